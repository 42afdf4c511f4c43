// The widget atlas the dialogs, the shop and the widget gallery cut their pieces from: the window
// panel hides what lies under a dialog, the check mark is a mark and not a filled square, and the
// close button's face shows a light cross on a darker disc.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "ImageWriter.h"
#include "PngImage.h"

namespace {

struct Pixel {
    uint8_t r, g, b, a;
};

class WidgetAtlas : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(TK::ImageWriter::readFile("./media/ui/ui_gallery_atlas.png", file));
        ASSERT_EQ(image.loadFromMemory(file.data(), file.size(), "ui_gallery_atlas"), 0);
        ASSERT_EQ(image.getWidth(), 144u);
        ASSERT_EQ(image.getHeight(), 128u);
    }
    Pixel at(int x, int y) const {
        const uint8_t* p = image.getData() + size_t(y) * image.getPitch() + size_t(x) * 4;
        return Pixel{p[0], p[1], p[2], p[3]};
    }

    std::vector<uint8_t> file;
    TK::PngImage image;
};

TEST_F(WidgetAtlas, PanelIsOpaqueEverywhere) {
    // (70, 94)-(102, 126): the dialog windows' body, the dim backdrop and the list masks, with the
    // 2-pixel gutter around it that repeats its edge.
    for (int y = 92; y < 128; ++y)
        for (int x = 68; x < 104; ++x)
            ASSERT_EQ(at(x, y).a, 255) << "panel pixel (" << x << ", " << y << ") lets the scene under it through";
}

TEST_F(WidgetAtlas, CheckMarkIsATickOnTransparency) {
    // (90, 2)-(106, 18): the tick of check boxes and taken bonuses.
    int opaque = 0;
    for (int y = 2; y < 18; ++y)
        for (int x = 90; x < 106; ++x)
            opaque += at(x, y).a == 255;
    EXPECT_GT(opaque, 20) << "the mark is too thin to see";
    EXPECT_LT(opaque, 16 * 16 / 2) << "the mark fills its cell like a square";
    // The short stroke rises to the left, the long one to the upper right; the corners between
    // them stay clear.
    EXPECT_EQ(at(90 + 1, 2 + 1).a, 0) << "upper left corner";
    EXPECT_EQ(at(90 + 1, 2 + 14).a, 0) << "lower left corner";
    EXPECT_EQ(at(90 + 14, 2 + 14).a, 0) << "lower right corner";
    EXPECT_EQ(at(90 + 6, 2 + 3).a, 0) << "above the bend";
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{{3, 8}, {6, 12}, {10, 8}, {13, 3}}) {
        const Pixel p = at(90 + x, 2 + y);
        EXPECT_EQ(p.a, 255) << "stroke at (" << x << ", " << y << ")";
        EXPECT_GT(p.g, p.r) << "stroke at (" << x << ", " << y << ") is not green";
    }
}

TEST_F(WidgetAtlas, CloseFaceShowsACross) {
    // (110, 94)-(142, 126): a disc, clear in its corners, with a light cross over its centre and
    // darker body between the arms.
    EXPECT_EQ(at(110, 94).a, 0);
    EXPECT_EQ(at(141, 125).a, 0);
    const Pixel centre = at(110 + 16, 94 + 16), arm = at(110 + 11, 94 + 11), between = at(110 + 16, 94 + 7);
    for (const Pixel& p : {centre, arm, between})
        EXPECT_EQ(p.a, 255);
    EXPECT_GT(centre.g, 200);
    EXPECT_GT(arm.g, 200);
    EXPECT_LT(between.g, 120) << "the cross would not stand out from the disc";
}

}  // namespace
