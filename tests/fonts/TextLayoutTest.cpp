// Text layout of UIFont checked through the quads the render device receives: a golden table of
// texts, boxes and flags against glyph corners, sizes and source rectangles, for the drawing
// layout, the bounds layout, the break rules of CJK languages and the glyph limit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FontsTestSupport.h"
#include "Matrix3.h"
#include "ui/UIFont.h"

using fontstest::GlyphSpec;
using TK::Rect;
using V2 = TK::Vector2<float>;

namespace {

// "grid_fnt" over a white 256 x 64 atlas: letters 10 wide, the space 4, 'W' 16, U+041F 12,
// U+3002 8, U+FFE9 6 and U+00E9 9, all 20 high. 'Q' and the line feed have no glyph.
std::vector<GlyphSpec> gridGlyphs() {
    std::vector<GlyphSpec> g;
    g.push_back({32, 0, 40, 4, 20});
    for (int i = 0; i < 26; ++i)
        if ('a' + i != 'q')
            g.push_back({uint32_t('a' + i), float(10 + (i % 13) * 10), float((i / 13) * 20), 10, 20});
    g.push_back({'W', 150, 0, 16, 20});
    g.push_back({0x41F, 170, 0, 12, 20});
    g.push_back({0x3002, 190, 0, 8, 20});
    g.push_back({0xFFE9, 200, 0, 6, 20});
    g.push_back({0xE9, 210, 0, 9, 20});
    return g;
}

const GlyphSpec* specOf(uint32_t code) {
    static const std::vector<GlyphSpec> glyphs = gridGlyphs();
    for (const GlyphSpec& g : glyphs)
        if (g.code == code)
            return &g;
    return nullptr;
}

class TextLayout : public fontstest::FontTest {
protected:
    void SetUp() override {
        FontTest::SetUp();
        addAtlas("grid_img", 256, 64);
        addFile("grid_fnt", "/fonts/grid.lua", "Image = \"grid_img\"\n" + fontstest::glyphTable("CharList", gridGlyphs()));
        font = fonts().acquireFont("grid_fnt");
        ASSERT_NE(font, nullptr);
        font->setColor(TK::Color(255, 255, 255, 255));
        quads().clear();
    }
    UIFont* font = nullptr;
};

// A glyph expected at a corner.
struct At {
    char16_t c;
    float x, y;
};

struct LayoutCase {
    const char* name;
    std::u16string text;
    bool wrap;
    float width, height;
    int halign, valign;
    float xcoeff, ycoeff;
    int maxChars;
    const char* language;
    std::vector<At> glyphs;
};

const std::u16string kCjk = u"\u041F\u041F\u3002\u041F\u041F";

const LayoutCase kCases[] = {
    {"no wrap, left top", u"ab cd", false, 100, 50, 0, 0, 0, 0, 0, "en",
     {{'a', 10, 5}, {'b', 20, 5}, {' ', 30, 5}, {'c', 34, 5}, {'d', 44, 5}}},
    {"right middle", u"ab cd", false, 100, 50, 2, 1, 0, 0, 0, "en",
     {{'a', 66, 20}, {'b', 76, 20}, {' ', 86, 20}, {'c', 90, 20}, {'d', 100, 20}}},
    {"centre bottom", u"ab cd", false, 100, 50, 1, 2, 0, 0, 0, "en",
     {{'a', 38, 35}, {'b', 48, 35}, {' ', 58, 35}, {'c', 62, 35}, {'d', 72, 35}}},
    {"unknown alignments act as left top", u"ab", false, 100, 50, 7, -1, 0, 0, 0, "en", {{'a', 10, 5}, {'b', 20, 5}}},
    // The space ends the first line and counts in its width: right alignment leaves its gap.
    {"wrap, right: the space stays on the first line", u"ab cd", true, 40, 50, 2, 0, 0, 0, 0, "en",
     {{'a', 26, 5}, {'b', 36, 5}, {' ', 46, 5}, {'c', 30, 25}, {'d', 40, 25}}},
    {"a line exactly as wide as the box wraps when drawn", u"ab cd", true, 44, 50, 0, 0, 0, 0, 0, "en",
     {{'a', 10, 5}, {'b', 20, 5}, {' ', 30, 5}, {'c', 10, 25}, {'d', 20, 25}}},
    {"an over-long word keeps a line of its own", u"abcdefgh ab", true, 30, 50, 0, 0, 0, 0, 0, "en",
     {{'a', 10, 5}, {'b', 20, 5}, {'c', 30, 5}, {'d', 40, 5}, {'e', 50, 5}, {'f', 60, 5}, {'g', 70, 5},
      {'h', 80, 5}, {' ', 90, 5}, {'a', 10, 25}, {'b', 20, 25}}},
    {"a line feed is an ordinary character without wrap", u"ab\ncd", false, 100, 50, 0, 0, 0, 0, 0, "en",
     {{'a', 10, 5}, {'b', 20, 5}, {'c', 30, 5}, {'d', 40, 5}}},
    {"a line feed breaks with wrap", u"ab\ncd", true, 100, 50, 0, 0, 0, 0, 0, "en",
     {{'a', 10, 5}, {'b', 20, 5}, {'c', 10, 25}, {'d', 20, 25}}},
    {"a word that does not fit, ended by a line feed", u"ab cd\nef", true, 40, 80, 0, 0, 0, 0, 0, "en",
     {{'a', 10, 5}, {'b', 20, 5}, {' ', 30, 5}, {'c', 10, 25}, {'d', 20, 25}, {'e', 10, 45}, {'f', 20, 45}}},
    // Two lines drawn (the empty last one is dropped): text height 40 at the bottom of 100.
    {"a and two line feeds draw two lines", u"a\n\n", true, 100, 100, 0, 2, 0, 0, 0, "en", {{'a', 10, 65}}},
    {"xcoeff spaces glyphs", u"abc", false, 100, 50, 0, 0, 0.4f, 0, 0, "en", {{'a', 10, 5}, {'b', 22, 5}, {'c', 34, 5}}},
    {"a negative xcoeff overlaps glyphs", u"abc", false, 100, 50, 0, 0, -0.4f, 0, 0, "en",
     {{'a', 10, 5}, {'b', 18, 5}, {'c', 26, 5}}},
    {"ycoeff adds the line spacing", u"ab cd", true, 40, 50, 0, 0, 0, 1.0f, 0, "en",
     {{'a', 10, 5}, {'b', 20, 5}, {' ', 30, 5}, {'c', 10, 30}, {'d', 20, 30}}},
    // One line is 20 + 5 high, two lines 2 x 25 - 5: middle of 100 puts the first at 5 + 27.5.
    {"two lines with spacing, middle", u"ab\ncd", true, 100, 100, 0, 1, 0, 1.0f, 0, "en",
     {{'a', 10, 32.5f}, {'b', 20, 32.5f}, {'c', 10, 57.5f}, {'d', 20, 57.5f}}},
    {"maxChars 3 draws three letters", u"abcdef", false, 100, 50, 0, 0, 0, 0, 3, "en",
     {{'a', 10, 5}, {'b', 20, 5}, {'c', 30, 5}}},
    {"maxChars 0 and -1 draw everything", u"abcd", false, 100, 50, 0, 0, 0, 0, -1, "en",
     {{'a', 10, 5}, {'b', 20, 5}, {'c', 30, 5}, {'d', 40, 5}}},
    {"a character without a glyph takes no room and does not count", u"aQbcd", false, 100, 50, 0, 0, 0, 0, 3,
     "en", {{'a', 10, 5}, {'b', 20, 5}, {'c', 30, 5}}},
    // With "ja" every character above 255 is a break, except before the full stop.
    {"ja: the full stop never begins a line", kCjk, true, 30, 100, 0, 0, 0, 0, 0, "ja",
     {{u'\u041F', 10, 5}, {u'\u041F', 10, 25}, {u'\u3002', 22, 25}, {u'\u041F', 10, 45}, {u'\u041F', 22, 45}}},
    {"CH takes the CJK rules too", kCjk, true, 30, 100, 0, 0, 0, 0, 0, "CH",
     {{u'\u041F', 10, 5}, {u'\u041F', 10, 25}, {u'\u3002', 22, 25}, {u'\u041F', 10, 45}, {u'\u041F', 22, 45}}},
    {"en: no break between letters above 255", kCjk, true, 30, 100, 0, 0, 0, 0, 0, "en",
     {{u'\u041F', 10, 5}, {u'\u041F', 22, 5}, {u'\u3002', 34, 5}, {u'\u041F', 42, 5}, {u'\u041F', 54, 5}}},
    {"Ja is not a CJK language", kCjk, true, 30, 100, 0, 0, 0, 0, 0, "Ja",
     {{u'\u041F', 10, 5}, {u'\u041F', 22, 5}, {u'\u3002', 34, 5}, {u'\u041F', 42, 5}, {u'\u041F', 54, 5}}},
};

TEST_F(TextLayout, GoldenTableOfGlyphCorners) {
    for (const LayoutCase& c : kCases) {
        SCOPED_TRACE(c.name);
        fontstest::DeviceEnvironment::get()->setLanguage(c.language);
        quads().clear();
        font->drawText(V2(10, 5), c.text, c.wrap, c.width, c.height, c.halign, c.valign, c.xcoeff, c.ycoeff, false,
                       Rect(), false, c.maxChars);
        ASSERT_EQ(quads().size(), c.glyphs.size());
        for (size_t i = 0; i < c.glyphs.size(); ++i) {
            SCOPED_TRACE(i);
            const fontstest::Quad& q = quads()[i];
            const GlyphSpec* g = specOf(c.glyphs[i].c);
            ASSERT_NE(g, nullptr);
            EXPECT_FLOAT_EQ(q.x0, c.glyphs[i].x);
            EXPECT_FLOAT_EQ(q.y0, c.glyphs[i].y);
            EXPECT_FLOAT_EQ(q.x1 - q.x0, g->w);  // drawn at the level-0 size
            EXPECT_FLOAT_EQ(q.y1 - q.y0, g->h);
            EXPECT_NEAR(q.u0, g->x, 1e-3);  // the glyph's own source rectangle
            EXPECT_NEAR(q.v0, g->y, 1e-3);
            EXPECT_NEAR(q.u1, g->x + g->w, 1e-3);
            EXPECT_EQ(q.argb, 0xFFFFFFFFu);
        }
    }
}

struct BoundsCase {
    const char* name;
    std::u16string text;
    bool wrap;
    float width, height;
    int halign, valign;
    float ycoeff;
    int maxChars;
    V2 position;
    bool pixelPrecision;
    Rect expected;
};

const BoundsCase kBounds[] = {
    {"a line exactly as wide as the box stays whole", u"ab cd", true, 44, 50, 0, 0, 0, 0, V2(10, 5), false,
     Rect(10, 5, 54, 25)},
    {"a word that does not fit starts the second line", u"ab cd", true, 40, 50, 0, 0, 0, 0, V2(10, 5), false,
     Rect(10, 5, 34, 45)},
    // Three lines (60 high) at the bottom of 100: 'a' at y 45; the rectangle starts at the position.
    {"a and two line feeds count three lines", u"a\n\n", true, 100, 100, 0, 2, 0, 0, V2(10, 5), false,
     Rect(10, 5, 20, 65)},
    {"right aligned", u"ab", false, 100, 50, 2, 0, 0, 0, V2(10, 5), false, Rect(10, 5, 110, 25)},
    {"empty text returns the position", u"", true, 100, 50, 1, 1, 0, 0, V2(10, 5), false, Rect(10, 5, 10, 5)},
    {"maxChars ends the bounds", u"abc", false, 100, 50, 0, 0, 0, 2, V2(10, 5), false, Rect(10, 5, 30, 25)},
    {"snapped corner", u"a", false, 100, 50, 0, 0, 0, 0, V2(10.6f, 5.4f), true, Rect(10.6f, 5, 21, 25)},
};

TEST_F(TextLayout, GoldenTableOfBounds) {
    for (const BoundsCase& c : kBounds) {
        SCOPED_TRACE(c.name);
        const Rect r = font->getTextBounds(c.position, c.text, c.wrap, c.width, c.height, c.halign, c.valign, 0.0f,
                                           c.ycoeff, false, Rect(), c.pixelPrecision, c.maxChars);
        EXPECT_FLOAT_EQ(r.left, c.expected.left);
        EXPECT_FLOAT_EQ(r.top, c.expected.top);
        EXPECT_FLOAT_EQ(r.right, c.expected.right);
        EXPECT_FLOAT_EQ(r.bottom, c.expected.bottom);
    }
    EXPECT_TRUE(quads().empty()) << "bounds draw nothing";
}

TEST_F(TextLayout, MeasuringAddsWidthAndSpacingOfGlyphsOnly) {
    EXPECT_FLOAT_EQ(font->measureText(u"ab cd", 0.0f), 44.0f);
    EXPECT_FLOAT_EQ(font->measureText(u"ab cd", 1.0f), 69.0f);  // five glyphs, 5 each after them
    EXPECT_FLOAT_EQ(font->measureText(u"aQ\n", 1.0f), 15.0f);   // 'Q' and the line feed add nothing
    EXPECT_FLOAT_EQ(font->measureText(u"", 1.0f), 0.0f);
    // Bytes widen as signed 8-bit values: 0xE9 is U+FFE9, not U+00E9.
    EXPECT_FLOAT_EQ(font->measureNarrowText("\xE9", 0.0f), 6.0f);
    EXPECT_FLOAT_EQ(font->measureText(u"\u00E9", 0.0f), 9.0f);
    EXPECT_FLOAT_EQ(font->getCharWidth('|'), 0.0f);
    EXPECT_FLOAT_EQ(font->getCharHeight('a'), 20.0f);
}

TEST_F(TextLayout, NarrowTextLooksUpWidenedCodes) {
    font->drawNarrowText(V2(0, 0), "a\xE9\xFF" "b", false, 100, 50, 0, 0, 0, 0);
    ASSERT_EQ(quads().size(), 3u);  // 0xFF widens to 0xFFFF, which no font has
    EXPECT_FLOAT_EQ(quads()[1].x0, 10.0f);
    EXPECT_FLOAT_EQ(quads()[1].x1 - quads()[1].x0, 6.0f);
    EXPECT_NEAR(quads()[1].u0, 200.0f, 1e-3);
    EXPECT_FLOAT_EQ(quads()[2].x0, 16.0f);
}

TEST_F(TextLayout, PixelSnappingRoundsAboveOneHalfAndTruncates) {
    struct Snap {
        V2 position;
        int halign;
        float boxWidth;
        int windowScale;
        V2 corner;
    };
    const Snap cases[] = {
        {V2(10.6f, 5.4f), 0, 100, 1, V2(11, 5)},
        {V2(0, 0), 1, 45, 1, V2(12, 0)},  // centre offset 12.5: exactly .5 is not rounded up
        {V2(-3.7f, 0), 0, 100, 1, V2(-3, 0)},  // negative values are truncated
        {V2(10.3f, 5.2f), 0, 100, 2, V2(10.5f, 5)},  // whole pixels of a window at scale 2
    };
    for (const Snap& c : cases) {
        fontstest::DeviceEnvironment::get()->setWindowSize(fontstest::kWidth * c.windowScale,
                                                           fontstest::kHeight * c.windowScale);
        quads().clear();
        font->drawText(c.position, u"ab", false, c.boxWidth, 50, c.halign, 0, 0, 0, false, Rect(), true);
        ASSERT_FALSE(quads().empty());
        EXPECT_FLOAT_EQ(quads()[0].x0, c.corner.x);
        EXPECT_FLOAT_EQ(quads()[0].y0, c.corner.y);
    }
}

TEST_F(TextLayout, ClippingCutsGlyphsAtTheRectangle) {
    font->drawText(V2(10, 5), u"ab", false, 100, 50, 0, 0, 0, 0, true, Rect(15, 0, 25, 15));
    ASSERT_EQ(quads().size(), 2u);
    EXPECT_FLOAT_EQ(quads()[0].x0, 15.0f);  // 'a' loses its left half
    EXPECT_FLOAT_EQ(quads()[0].y1, 15.0f);
    EXPECT_NEAR(quads()[0].u0, 15.0f, 1e-3);  // and the texture moves with it
    EXPECT_FLOAT_EQ(quads()[1].x1, 25.0f);
}

TEST_F(TextLayout, TransformedTextGoesThroughTheMatrix) {
    // Scale 2 and a translation: glyph offsets go through the 2 x 2 part.
    const TK::Matrix3 m(2, 0, 0, 0, 2, 0, 100.7f, 50, 1);
    font->drawTransformed(m, u"ab", false, V2(100, 50), 0, 0, 0, 0, false, Rect(), false, 0);
    ASSERT_EQ(quads().size(), 2u);
    EXPECT_FLOAT_EQ(quads()[1].x0, 120.7f);
    EXPECT_FLOAT_EQ(quads()[1].y0, 50.0f);
    EXPECT_FLOAT_EQ(quads()[1].x1, 140.7f);
    EXPECT_FLOAT_EQ(quads()[1].y1, 90.0f);
    quads().clear();
    // Whole pixels: the translation is truncated.
    font->drawTransformed(m, u"ab", false, V2(100, 50), 2, 0, 0, 0, false, Rect(), true, 1);
    ASSERT_EQ(quads().size(), 1u);
    EXPECT_FLOAT_EQ(quads()[0].x0, 2 * 80.0f + 100.0f);  // right aligned: 'a' at 80 in the box
}

TEST_F(TextLayout, NothingIsDrawnWithoutTextOrColour) {
    font->drawText(V2(0, 0), u"", false, 100, 50, 0, 0, 0, 0);
    font->setColor(TK::Color(255, 255, 255, 0));
    font->drawText(V2(0, 0), u"ab", false, 100, 50, 0, 0, 0, 0);
    font->drawTransformed(TK::Matrix3(), u"ab", false, V2(100, 50), 0, 0, 0, 0);
    EXPECT_TRUE(quads().empty());
}

TEST_F(TextLayout, LayoutStopsAt128LinesWithOneWarning) {
    std::u16string text;
    for (int i = 0; i < 200; ++i)
        text += u"a\n";
    font->drawText(V2(0, 0), text, true, 100, 50, 0, 0, 0, 0);
    ASSERT_EQ(quads().size(), 128u);
    EXPECT_FLOAT_EQ(quads().back().y0, 127 * 20.0f);
    font->getTextBounds(V2(0, 0), text, true, 100, 50, 0, 0, 0, 0);
    EXPECT_EQ(log().count("more than 128 lines"), 1);
}

TEST_F(TextLayout, VeryLongTextIsCutAtThePositionLimit) {
    std::u16string text(70000, u'a');
    const Rect r = font->getTextBounds(V2(0, 0), text, false, 0, 0, 0, 0, 0, 0);
    EXPECT_FLOAT_EQ(r.right, 65535 * 10.0f);
}

}  // namespace
