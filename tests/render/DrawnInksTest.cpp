// How the test support reads a part's ink (support/DrawnInks.h): on pictures drawn in memory, a
// caption whose letters run on past the area where its ink is looked for is read whole, the gap
// between two of its letters falling at the area's edge or not; parts that lie apart are read from
// one picture each, drawn over their areas alone.
#include <gtest/gtest.h>

#include "support/DrawnInks.h"

namespace {

using testsupport::DrawnRect;
using testsupport::Image;
using testsupport::InkPart;

constexpr int kWidth = 120, kHeight = 60;

// A dark picture with the given light rectangles.
Image pictureOf(const std::vector<DrawnRect>& inks) {
    Image image{kWidth, kHeight, std::vector<uint8_t>(size_t(kWidth) * kHeight * 4, 0)};
    for (const DrawnRect& ink : inks)
        for (int y = ink.top; y <= ink.bottom; ++y)
            for (int x = ink.left; x <= ink.right; ++x)
                for (int c = 0; c < 3; ++c)
                    image.rgba[(size_t(y) * kWidth + x) * 4 + c] = 255;
    return image;
}

TEST(DrawnInks, ACaptionRunningPastItsSearchedAreaIsReadWhole) {
    // A caption "F ull": its first letter, then the rest after a gap of 3 pixels; the area where
    // its ink is looked for ends in that gap, 2 pixels after the first letter.
    const DrawnRect first{20, 10, 24, 20}, rest{28, 10, 80, 22};
    const DrawnRect searched{0, 0, 26, kHeight - 1};
    for (const bool shownAlone : {false, true}) {
        SCOPED_TRACE(shownAlone ? "with a part apart" : "alone");
        const DrawnRect apart{100, 30, 104, 34};
        bool caption = true, other = true;
        int renders = 0;
        const auto render = [&] {
            ++renders;
            std::vector<DrawnRect> inks;
            if (caption) {
                inks.push_back(first);
                inks.push_back(rest);
            }
            if (other && shownAlone)
                inks.push_back(apart);
            return pictureOf(inks);
        };
        std::vector<InkPart> parts{{searched, [&](bool on) { caption = on; }}};
        if (shownAlone) {
            parts.push_back({DrawnRect{86, 16, 118, 50}, [&](bool on) { other = on; }});
        }
        const std::vector<DrawnRect> inks = testsupport::inksOf(render, render(), parts);
        ASSERT_EQ(inks.size(), parts.size());
        EXPECT_EQ(inks[0].text(), DrawnRect({20, 10, 80, 22}).text()) << "the whole caption";
        if (shownAlone) {
            EXPECT_EQ(inks[1].text(), apart.text());
        }
        EXPECT_EQ(renders, 3) << "one picture with all, one without the parts apart, one with the caption alone";
    }
}

TEST(DrawnInks, APartWellInsideItsAreaIsReadFromTheGroupsPicture) {
    const DrawnRect ink{40, 15, 60, 25};
    bool shown = true;
    int renders = 0;
    const auto render = [&] {
        ++renders;
        return pictureOf(shown ? std::vector<DrawnRect>{ink} : std::vector<DrawnRect>{});
    };
    const std::vector<DrawnRect> inks =
        testsupport::inksOf(render, render(), {{DrawnRect{20, 0, 80, kHeight - 1}, [&](bool on) { shown = on; }}});
    EXPECT_EQ(inks[0].text(), ink.text());
    EXPECT_EQ(renders, 2);
}

// A render that draws only the area it is given is asked for the smallest rectangle holding the
// areas of the parts hidden together, and for the whole picture where a part's ink is read again.
TEST(DrawnInks, AGroupIsDrawnOverItsPartsAreasAndAnInkReadAgainOverTheWhole) {
    const DrawnRect inner{22, 14, 28, 20}, nearEdge{62, 25, 70, 30};
    bool innerShown = true, nearShown = true;
    std::vector<std::string> asked;
    const auto render = [&](const DrawnRect& area) {
        asked.push_back(area.text());
        std::vector<DrawnRect> inks;
        if (innerShown)
            inks.push_back(inner);
        if (nearShown)
            inks.push_back(nearEdge);
        Image picture = pictureOf(inks);
        // Undrawn outside the area.
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                if (x < area.left || x > area.right || y < area.top || y > area.bottom)
                    std::fill_n(&picture.rgba[(size_t(y) * kWidth + x) * 4], 4, uint8_t(77));
        return picture;
    };
    const Image with = pictureOf({inner, nearEdge});
    const std::vector<DrawnRect> inks =
        testsupport::inksOf(render, with,
                            {{DrawnRect{10, 5, 40, 30}, [&](bool on) { innerShown = on; }},
                             {DrawnRect{60, 20, 100, 50}, [&](bool on) { nearShown = on; }}});
    EXPECT_EQ(inks[0].text(), inner.text());
    EXPECT_EQ(inks[1].text(), nearEdge.text());
    EXPECT_EQ(asked, (std::vector<std::string>{DrawnRect{10, 5, 100, 50}.text(),
                                               DrawnRect{0, 0, kWidth - 1, kHeight - 1}.text()}));
}

}  // namespace
