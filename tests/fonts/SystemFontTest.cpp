// The system font: a contiguous code table over "font2_image", one line, spacing scaled.
#include <gtest/gtest.h>

#include <string>

#include "Font.h"
#include "FontsTestSupport.h"

using V2 = TK::Vector2<float>;

namespace {

// Font draws from "font2_image" whatever image a description names, so the fixture supplies that
// atlas and the descriptions can name images that do not exist.
class SystemFont : public fontstest::FontTest {
protected:
    void SetUp() override {
        FontTest::SetUp();
        // Wide enough for the cells of asciiWithGap: the furthest, code 125, starts at texel 93
        // and is 7 wide, ending at 100.
        addAtlas("font2_image", 128, 64);
    }
    // Codes 32 to 126 without 65 ('A'): code c at x = c - 32, width 5 + c % 3, height 12.
    static std::string asciiWithGap() {
        std::string text = "Image = \"ignored\"\nCharList = {\n";
        for (int c = 32; c <= 126; ++c)
            if (c != 65)
                text += "  { " + std::to_string(c) + ", " + std::to_string(c - 32) + ", 0, " +
                        std::to_string(5 + c % 3) + ", 12 },\n";
        return text + "}\n";
    }
};

TEST_F(SystemFont, DrawsBytesThroughTheCodeTable) {
    addFile("sys_fnt", "/fonts/sys.lua", asciiWithGap());
    Font font("sys_fnt");
    EXPECT_EQ(font.getFirst(), 32);
    EXPECT_EQ(font.getLast(), 126);
    // The count spans the code range, gap included: 126 - 32 + 1 = 95. The missing 'A' keeps its
    // slot, marked by index -1.
    EXPECT_EQ(font.getCount(), 95);
    ASSERT_NE(font.getGlyph(65 - 32), nullptr);
    EXPECT_EQ(font.getGlyph(65 - 32)->index, -1);

    // 'A' is a gap: nothing drawn, no room taken. A byte below 32 wraps past the table.
    font.drawText(V2(3, 4), "BA\x1F" "C", 1.0f, TK::Color(255, 0, 0, 255));
    // Only 'B' and 'C' leave quads. The literal is split before "C" because a hex escape would
    // otherwise take that letter as another digit.
    ASSERT_EQ(quads().size(), 2u);
    const float widthB = 5 + 66 % 3;
    EXPECT_FLOAT_EQ(quads()[0].x0, 3.0f);
    EXPECT_FLOAT_EQ(quads()[0].y0, 4.0f);
    EXPECT_FLOAT_EQ(quads()[0].x1 - quads()[0].x0, widthB);
    EXPECT_FLOAT_EQ(quads()[0].y1 - quads()[0].y0, 12.0f);
    // Code 66 has its cell at x = 66 - 32 = 34, which shows that the right table entry was used.
    EXPECT_NEAR(quads()[0].u0, 66 - 32, 1e-3);
    EXPECT_FLOAT_EQ(quads()[1].x0, 3.0f + widthB);
    EXPECT_EQ(quads()[1].argb, 0xFFFF0000u);

    // Scale 2 doubles the spacing, not the glyphs.
    quads().clear();
    font.drawText(V2(0, 0), "BB", 2.0f, TK::Color(255, 255, 255, 255));
    ASSERT_EQ(quads().size(), 2u);
    // The glyph is 5 wide, so the second starts at 10 yet stays 5 wide.
    EXPECT_FLOAT_EQ(quads()[1].x0, 2 * widthB);
    EXPECT_FLOAT_EQ(quads()[1].x1 - quads()[1].x0, widthB);

    quads().clear();
    font.drawText(V2(0, 0), "", 1.0f, TK::Color(255, 255, 255, 255));
    font.drawText(V2(0, 0), nullptr, 1.0f, TK::Color(255, 255, 255, 255));
    EXPECT_TRUE(quads().empty());
}

TEST_F(SystemFont, MalformedEntriesAreSkippedAndBadCodesReported) {
    // The first entry lacks a height and the second is no table, so both are dropped silently;
    // 1e12 is too large for a character code and is logged. Codes 48 and 50 remain, with 49 as a
    // gap, hence a count of 3.
    addFile("sys_fnt", "/fonts/sys.lua",
            "Image = \"x\"\nCharList = { { 40, 0, 0, 4 }, \"x\", { 48, 0, 0, 4, 8 }, { 1e12, 0, 0, 1, 1 }, "
            "{ 50, 8, 0, 4, 8 } }\n");
    Font font("sys_fnt");
    EXPECT_EQ(font.getFirst(), 48);
    EXPECT_EQ(font.getLast(), 50);
    EXPECT_EQ(font.getCount(), 3);
    EXPECT_EQ(log().count("ERROR: Font sys_fnt: bad character code"), 1);
    font.drawText(V2(0, 0), "0(12", 1.0f, TK::Color(255, 255, 255, 255));
    // '(' is code 40, below the first code, and '1' is the gap at 49.
    EXPECT_EQ(quads().size(), 2u);  // '0' and '2'
}

TEST_F(SystemFont, DescriptionFaultsAreFatal) {
    // EXPECT_EXIT runs the constructor in a child process, so the exit with code 255 does not end
    // the test program.
    EXPECT_EXIT(Font("missing_fnt"), ::testing::ExitedWithCode(255), "Description:\n  \n");
    // An empty CharList is accepted on its own, so the fault here is the Image that is a number.
    addFile("noimage_fnt", "/fonts/a.lua", "Image = 3\nCharList = {}\n");
    EXPECT_EXIT(Font("noimage_fnt"), ::testing::ExitedWithCode(255), "Description:\n  \n");
    addFile("nolist_fnt", "/fonts/b.lua", "Image = \"x\"\n");
    EXPECT_EXIT(Font("nolist_fnt"), ::testing::ExitedWithCode(255), "Description:\n  \n");
    // Descending or repeated codes: more entries than the code range holds.
    addFile("desc_fnt", "/fonts/c.lua", "Image = \"x\"\nCharList = { { 40, 0, 0, 4, 8 }, { 35, 0, 0, 4, 8 } }\n");
    EXPECT_EXIT(Font("desc_fnt"), ::testing::ExitedWithCode(255), "Description:\n  \n");
    // Three entries for the two codes 40 and 41.
    addFile("dup_fnt", "/fonts/d.lua",
            "Image = \"x\"\nCharList = { { 40, 0, 0, 4, 8 }, { 40, 0, 0, 4, 8 }, { 41, 0, 0, 4, 8 } }\n");
    EXPECT_EXIT(Font("dup_fnt"), ::testing::ExitedWithCode(255), "Description:\n  \n");
}

TEST_F(SystemFont, EmptyListDrawsNothing) {
    // An empty list, unlike an absent one, still makes a font, and every character then falls
    // outside its table.
    addFile("sys_fnt", "/fonts/sys.lua", "Image = \"x\"\nCharList = {}\n");
    Font font("sys_fnt");
    EXPECT_EQ(font.getCount(), 0);
    font.drawText(V2(0, 0), "abc", 1.0f, TK::Color(255, 255, 255, 255));
    EXPECT_TRUE(quads().empty());
}

}  // namespace
