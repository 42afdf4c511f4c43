// Font descriptions, levels, the font manager's reference counts and settings, and presets.
#include <gtest/gtest.h>

#include "Font.h"
#include "FontsTestSupport.h"
#include "ui/FontPreset.h"
#include "ui/UIFont.h"

using fontstest::GlyphSpec;
using TK::Rect;
using V2 = TK::Vector2<float>;

namespace {

// A glyph is given as character code, x, y, width and height in its image. The three lists
// describe the same characters at sizes 1, 0.5 and 2, so a test can tell from a number which level
// was used: 'b' starts at x 14, 7 or 28.
const std::vector<GlyphSpec> kSmall = {{32, 0, 0, 4, 20}, {'a', 4, 0, 10, 20}, {'b', 14, 0, 12, 18}};
const std::vector<GlyphSpec> kHalf = {{32, 0, 0, 2, 10}, {'a', 2, 0, 5, 10}, {'b', 7, 0, 6, 9}};
const std::vector<GlyphSpec> kDouble = {{32, 0, 0, 8, 40}, {'a', 8, 0, 20, 40}, {'b', 28, 0, 24, 36}};

class FontManager : public fontstest::FontTest {
protected:
    void SetUp() override {
        FontTest::SetUp();
        // Each image is large enough for its list: in the double-size one 'b' ends at 28 + 24 = 52
        // of 64. The width of 64 also decides the out-of-range case further down.
        addAtlas("x1_img", 64, 32);
        addAtlas("x05_img", 32, 16);
        addAtlas("x2_img", 64, 64);
    }
    // Registers the text under the font's resource name. A second call with the same name replaces
    // the description, which the reload test and the bad-description test depend on.
    void addFont(const std::string& name, const std::string& text) { addFile(name, "/fonts/" + name + ".lua", text); }
    std::string oneLevel() { return "Image = \"x1_img\"\n" + fontstest::glyphTable("CharList", kSmall); }
};

// MIP2 is given without MIP1, yet it becomes level 1: levels are numbered without gaps, and the
// second level takes CharList1 whatever key named its image. The scale, however, comes from the
// key that belongs to the image, so the stray MIP1Scale of 0.25 has no effect.
TEST_F(FontManager, ImageAndMip2GiveTwoLevelsWithDenseGlyphLists) {
    addFont("f_fnt", "Image = \"x1_img\"\nMIP2 = \"x2_img\"\nMIP2Scale = 2.0\nMIP1Scale = 0.25\n" +
                         fontstest::glyphTable("CharList", kSmall) + fontstest::glyphTable("CharList1", kDouble));
    UIFont* font = fonts().acquireFont("f_fnt");
    ASSERT_NE(font, nullptr);
    ASSERT_EQ(font->getLevelCount(), 2);
    EXPECT_FLOAT_EQ(font->getLevel(0).scale, 1.0f);
    EXPECT_FLOAT_EQ(font->getLevel(1).scale, 2.0f);  // MIP2Scale, not MIP1Scale
    EXPECT_EQ(font->getLevel(1).image, "x2_img");
    EXPECT_EQ(font->getGlyphCount(), 3u);
    const UIFont::Glyph* b = font->findGlyph('b', &font->getLevel(1));
    ASSERT_NE(b, nullptr);
    EXPECT_FLOAT_EQ(b->x, 28.0f);
    EXPECT_FLOAT_EQ(font->getCharWidth('b'), 12.0f);  // no level: level 0
    // Largest glyphs of level 0 and the characters that have them.
    EXPECT_FLOAT_EQ(font->getLargestGlyphWidth(), 12.0f);
    EXPECT_FLOAT_EQ(font->getLargestGlyphHeight(), 20.0f);
    EXPECT_EQ(font->getWidestCharacter(), 'b');
    // The space and 'a' are both 20 high and the earlier entry is reported, so a later glyph has
    // to be strictly taller to replace it.
    EXPECT_EQ(font->getTallestCharacter(), ' ');
    // Neither code is in the font, and the second does not even fit in 16 bits; the lookup answers
    // null for both instead of wrapping 0x10000 round to 0.
    EXPECT_EQ(font->findGlyph(0xFFFF), nullptr);
    EXPECT_EQ(font->findGlyph(0x10000), nullptr);
}

TEST_F(FontManager, NearestLevelWinsAndTheLaterLevelTakesTies) {
    addFont("f_fnt", "Image = \"x1_img\"\nMIP1 = \"x05_img\"\nMIP1Scale = 0.5\n" +
                         fontstest::glyphTable("CharList", kSmall) + fontstest::glyphTable("CharList1", kHalf));
    UIFont* font = fonts().acquireFont("f_fnt");
    ASSERT_NE(font, nullptr);
    // The levels have scales 1 and 0.5. A request for 0.75 is 0.25 away from both, and the tie
    // goes to the later level; 0.8 is 0.2 from level 0 and 0.3 from level 1; 3.0 is beyond both
    // and gets the larger.
    EXPECT_EQ(font->nearestLevel(0.75f), 1);
    EXPECT_EQ(font->nearestLevel(0.8f), 0);
    EXPECT_EQ(font->nearestLevel(3.0f), 0);

    // A window at three quarters of the design: the half-size level is drawn at level-0 sizes,
    // and only its sprite exists.
    fontstest::DeviceEnvironment::get()->setWindowSize(192, 96);
    font->setColor(TK::Color(255, 255, 255, 255));
    font->drawText(V2(0, 0), u"ab", false, 100, 50, 0, 0, 0, 0);
    ASSERT_EQ(quads().size(), 2u);
    // Positions and sizes come from level 0, where 'a' is 10 wide and 'b' 12. The image
    // coordinates come from the half-size level, where 'b' runs from 7 to 7 + 6 = 13.
    EXPECT_FLOAT_EQ(quads()[1].x0, 10.0f);
    EXPECT_FLOAT_EQ(quads()[1].x1 - quads()[1].x0, 12.0f);
    EXPECT_NEAR(quads()[1].u0, 7.0f, 1e-3);
    EXPECT_NEAR(quads()[1].u1, 13.0f, 1e-3);
    // Sprites are loaded when a level is drawn, not when the font is acquired, so the level that
    // was never drawn has none.
    EXPECT_EQ(font->getLevel(0).sprite, nullptr);
    ASSERT_NE(font->getLevel(1).sprite, nullptr);
    EXPECT_EQ(mFastSprites->getSpriteCount(), 1u);

    // Back at the design size level 0 is loaded again and level 1's sprite is given back.
    fontstest::DeviceEnvironment::get()->setWindowSize(fontstest::kWidth, fontstest::kHeight);
    quads().clear();
    font->drawText(V2(0, 0), u"b", false, 100, 50, 0, 0, 0, 0);
    ASSERT_EQ(quads().size(), 1u);
    // 14 is where 'b' starts in the level-0 image, which proves that the level changed along with
    // the window.
    EXPECT_NEAR(quads()[0].u0, 14.0f, 1e-3);
    EXPECT_EQ(font->getLevel(1).sprite, nullptr);
    EXPECT_EQ(mFastSprites->getSpriteCount(), 1u);
}

TEST_F(FontManager, TransformedTextTakesTheChosenLevelSizeOverItsScale) {
    addFont("f_fnt", "Image = \"x1_img\"\nMIP1 = \"x2_img\"\nMIP1Scale = 2.0\n" +
                         fontstest::glyphTable("CharList", kSmall) + fontstest::glyphTable("CharList1", kDouble));
    UIFont* font = fonts().acquireFont("f_fnt");
    ASSERT_NE(font, nullptr);
    font->setColor(TK::Color(255, 255, 255, 255));
    // Twice the design size, so the level with scale 2 is chosen. Its 'b' is 24 by 36 and is
    // divided by 2 to give the design size of 12 by 18; without the division the text would come
    // out twice as large.
    fontstest::DeviceEnvironment::get()->setWindowSize(512, 256);
    font->drawTransformed(TK::Matrix3(), u"b", false, V2(100, 50), 0, 0, 0, 0);
    ASSERT_EQ(quads().size(), 1u);
    EXPECT_FLOAT_EQ(quads()[0].x1 - quads()[0].x0, 12.0f);  // 24 / 2
    EXPECT_FLOAT_EQ(quads()[0].y1 - quads()[0].y0, 18.0f);
}

TEST_F(FontManager, ReferencesBalanceAndTheLastReleaseDestroys) {
    addFont("f_fnt", oneLevel());
    UIFont* first = fonts().acquireFont("f_fnt");
    UIFont* second = fonts().acquireFont("f_fnt");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    EXPECT_EQ(first->getReferenceCount(), 2u);
    fonts().releaseFont(first);
    // Looking a font up by name adds no reference: the single release that follows is enough to
    // destroy it.
    EXPECT_EQ(fonts().findFont("f_fnt"), first);
    fonts().releaseFont(first);
    EXPECT_EQ(fonts().getFontCount(), 0u);
    EXPECT_EQ(mFastSprites->getSpriteCount(), 0u);  // its level sprite went with it

    // Acquired again, the description is read again.
    addFont("f_fnt", "Image = \"x1_img\"\n" + fontstest::glyphTable("CharList", {{32, 0, 0, 7, 20}}));
    // The space is now 7 wide instead of 4, so the width check fails if the destroyed font's data
    // were still kept somewhere.
    UIFont* again = fonts().acquireFont("f_fnt");
    ASSERT_NE(again, nullptr);
    EXPECT_FLOAT_EQ(again->getCharWidth(32), 7.0f);
    EXPECT_EQ(fonts().acquireFont(""), nullptr);
    fonts().releaseFont(nullptr);
    // The address of an int stands for a pointer the manager never handed out. Releasing it, or
    // null, must leave the count of the real font at 1.
    int notOurs = 0;
    fonts().releaseFont(reinterpret_cast<UIFont*>(&notOurs));  // ignored
    EXPECT_EQ(again->getReferenceCount(), 1u);
}

// A preset names a font and its text settings in a Lua table. Loading one acquires the font, so
// the caller has to release it again through takeFont; missing keys get defaults, with
// system_font_fnt as the font.
TEST_F(FontManager, PresetsHoldOneReferenceAndTakeDefaults) {
    addFont("system_font_fnt", oneLevel());
    addFont("f_fnt", oneLevel());
    addFile("presets_lua", "/fonts/presets.lua",
            "Full = { font = \"f_fnt\", halign = 2.7, valign = 1, xcoeff = 0.5, ycoeff = -1, wordWrap = 1, "
            "color = { 10, 20, 30, 40 } }\n"
            "Bare = {}\n"
            "BoolWrap = { wordWrap = true }\n");
    TK::FontPreset full;
    ASSERT_EQ(fonts().loadPreset("presets_lua", "Full", &full), 0);
    // The 2.7 in the table is cut to 2, not rounded to 3.
    EXPECT_EQ(full.halign, 2);
    EXPECT_EQ(full.valign, 1);
    EXPECT_FLOAT_EQ(full.xcoeff, 0.5f);
    EXPECT_FLOAT_EQ(full.ycoeff, -1.0f);
    EXPECT_EQ(full.wordWrap, 1);
    EXPECT_EQ(full.color, TK::Color(10, 20, 30, 40));
    ASSERT_NE(full.font, nullptr);
    EXPECT_EQ(full.font->getName(), "f_fnt");

    TK::FontPreset bare;
    ASSERT_EQ(fonts().loadPreset("presets_lua", "Bare", &bare), 0);
    EXPECT_EQ(bare.color, TK::Color(255, 255, 255, 255));
    EXPECT_EQ(bare.halign, 0);
    EXPECT_EQ(bare.wordWrap, 0);
    ASSERT_NE(bare.font, nullptr);
    EXPECT_EQ(bare.font->getName(), "system_font_fnt");

    TK::FontPreset boolWrap;
    ASSERT_EQ(fonts().loadPreset("presets_lua", "BoolWrap", &boolWrap), 0);
    EXPECT_EQ(boolWrap.wordWrap, 0);  // a Lua boolean reads as off
    // Two presets, Bare and BoolWrap, fell back to the same system font, and each holds a
    // reference of its own.
    EXPECT_EQ(bare.font->getReferenceCount(), 2u);

    // Failures leave the preset as it was.
    TK::FontPreset untouched;
    // A value that no default would give, so any write by a failing load is noticed. The three
    // failures are an absent table, an absent file and a null target.
    untouched.halign = 9;
    EXPECT_EQ(fonts().loadPreset("presets_lua", "Missing", &untouched), 1);
    EXPECT_EQ(fonts().loadPreset("no_such_lua", "Full", &untouched), 1);
    EXPECT_EQ(fonts().loadPreset("presets_lua", "Full", nullptr), 1);
    EXPECT_EQ(untouched.halign, 9);
    EXPECT_EQ(untouched.font, nullptr);

    // Taking the font out takes the reference over; releasing everything empties the table.
    fonts().releaseFont(full.takeFont());
    EXPECT_EQ(full.font, nullptr);
    fonts().releaseFont(bare.takeFont());
    fonts().releaseFont(boolWrap.takeFont());
    EXPECT_EQ(fonts().getFontCount(), 0u);
}

TEST_F(FontManager, SettingsNameTheFontPackageOnce) {
    struct Setting {
        const char* xml;  // null: no settings file
        const char* package;
    };
    // A missing file gives "default", but a file that names no package gives an empty string. The
    // case without a file has to stay first, because every round leaves a settings file behind.
    const Setting cases[] = {
        {nullptr, "default"},
        {"<root><package value=\"fonts_ru\"/></root>", "fonts_ru"},
        {"<root><package/></root>", ""},
        {"<root/>", ""},
    };
    for (const Setting& c : cases) {
        SCOPED_TRACE(c.package);
        // Settings are read once per manager, so each case needs a new one. The file written after
        // the first call would otherwise have to be seen, and the second loadSettings shows that
        // it is not.
        mFonts = std::make_unique<TK::UIFontManager>();
        if (c.xml)
            addFile("font_settings_xml", "/fonts/settings.xml", c.xml);
        EXPECT_EQ(fonts().loadSettings(), c.package);
        addFile("font_settings_xml", "/fonts/settings.xml", "<root><package value=\"later\"/></root>");
        EXPECT_EQ(fonts().loadSettings(), c.package);  // read once
    }
}

TEST_F(FontManager, MalformedSettingsAreFatal) {
    addFile("font_settings_xml", "/fonts/settings.xml", "<root><package");
    // The exit happens in the child process that EXPECT_EXIT starts, so the test program and its
    // font manager carry on.
    EXPECT_EXIT(fonts().loadSettings(), ::testing::ExitedWithCode(255), "Failed to parse XML");
}

// These faults are reported and survived: the caller gets null, the log gets one error and no
// half-built font stays in the table. The next test has the faults that end the program instead.
TEST_F(FontManager, UntrustworthyDescriptionsGiveAnErrorAndNoFont) {
    struct Bad {
        const char* name;
        std::string text;
        const char* error;
    };
    const std::string image = "Image = \"x1_img\"\nMIP1 = \"x2_img\"\n";
    // The numbers sit just past a rule: three second-level glyphs against one in CharList, a code
    // of 70000 above the 16-bit limit of 65535, and a rectangle from 60 that is 8 wide and so ends
    // at 68 in an image 64 wide.
    const Bad cases[] = {
        {"longer second list", image + fontstest::glyphTable("CharList", {{32, 0, 0, 4, 20}}) +
                                   fontstest::glyphTable("CharList1", kDouble),
         "longer than CharList"},
        {"negative code", "Image = \"x1_img\"\nCharList = { { -1, 0, 0, 4, 4 } }\n", "bad character code -1"},
        {"code past 16 bits", "Image = \"x1_img\"\nCharList = { { 70000, 0, 0, 4, 4 } }\n", "bad character code"},
        {"fractional code", "Image = \"x1_img\"\nCharList = { { 65.5, 0, 0, 4, 4 } }\n", "bad character code"},
        {"negative rectangle", "Image = \"x1_img\"\nCharList = { { 65, -4, 0, 4, 4 } }\n", "outside the image"},
        {"rectangle past the image", "Image = \"x1_img\"\nCharList = { { 65, 60, 0, 8, 4 } }\n",
         "outside the image"},
    };
    for (const Bad& c : cases) {
        SCOPED_TRACE(c.name);
        addFont("bad_fnt", c.text);
        // The log keeps growing and the cases share one font name, so the test compares with the
        // count taken before the call.
        const int before = log().count("ERROR: Font bad_fnt");
        EXPECT_EQ(fonts().acquireFont("bad_fnt"), nullptr);
        EXPECT_EQ(log().count("ERROR: Font bad_fnt"), before + 1);
        EXPECT_TRUE(log().has("ERROR: Font bad_fnt", c.error));
        EXPECT_EQ(fonts().getFontCount(), 0u);
    }
    EXPECT_EQ(mFastSprites->getSpriteCount(), 0u);
}

TEST_F(FontManager, DescriptionFaultsTheFormatCallFatal) {
    addFont("no_list_fnt", "Image = \"x1_img\"\n");
    EXPECT_EXIT(fonts().acquireFont("no_list_fnt"), ::testing::ExitedWithCode(255), "Description:\n  \n");
    EXPECT_EXIT(fonts().acquireFont("missing_fnt"), ::testing::ExitedWithCode(255),
                "Failed to load missing_fnt in default package");
    // MIP3 adds a second level, and a second level needs CharList1, which this description lacks.
    addFont("no_second_fnt", "Image = \"x1_img\"\nMIP3 = \"x2_img\"\n" + fontstest::glyphTable("CharList", kSmall));
    EXPECT_EXIT(fonts().acquireFont("no_second_fnt"), ::testing::ExitedWithCode(255),
                "Failed to open font CharList table!");
    // The code 65535 still fits in 16 bits but ends the program, while 70000 in the test above
    // merely gives an error and no font.
    addFont("ffff_fnt", "Image = \"x1_img\"\nCharList = { { 65535, 0, 0, 4, 4 } }\n");
    EXPECT_EXIT(fonts().acquireFont("ffff_fnt"), ::testing::ExitedWithCode(255), "Description:\n  \n");
    addFont("entry_fnt", "Image = \"x1_img\"\nCharList = { 65 }\n");
    EXPECT_EXIT(fonts().acquireFont("entry_fnt"), ::testing::ExitedWithCode(255), "Description:\n  \n");
}

// Two ways to have nothing to draw: an image without glyphs, and a glyph without an image. Both
// still load as fonts, add no quads and measure as zero width, and the bounds shrink to the
// starting x of 3 whatever the other arguments ask for.
TEST_F(FontManager, FontsWithoutLevelsOrGlyphsDrawAndMeasureNothing) {
    addFont("empty_fnt", "Image = \"x1_img\"\nCharList = {}\n");
    addFont("nolevel_fnt", "CharList = { { 65, 0, 0, 4, 4 } }\n");
    for (const char* name : {"empty_fnt", "nolevel_fnt"}) {
        SCOPED_TRACE(name);
        UIFont* font = fonts().acquireFont(name);
        ASSERT_NE(font, nullptr);
        font->setColor(TK::Color(255, 255, 255, 255));
        font->drawText(V2(3, 4), u"AB", true, 100, 50, 1, 1, 0, 0);
        const Rect r = font->getTextBounds(V2(3, 4), u"AB", true, 100, 50, 2, 2, 0, 1.0f);
        EXPECT_FLOAT_EQ(r.left, 3.0f);
        EXPECT_FLOAT_EQ(r.right, 3.0f);
        EXPECT_FLOAT_EQ(font->measureText(u"AB", 1.0f), 0.0f);
    }
    EXPECT_TRUE(quads().empty());
}

}  // namespace

namespace {

// Loads the real font files from the media folder instead of generated ones, so a change to a
// description or image that breaks a level shows up here.
TEST_F(FontManager, BundledFontsLoadWithTheirLevels) {
    struct Bundled {
        const char* name;
        const char* description;
        std::vector<std::pair<const char*, const char*>> images;
        std::vector<float> scales;
    };
    // The trailing underscore keeps the array from hiding the fixture's fonts(), which the loop
    // calls. The scales are in level order, so the title font has its half-size image before the
    // double-size one.
    const Bundled fonts_[] = {
        {"system_font_fnt", "/fonts/system_font.lua", {{"font2_image", "/fonts/font2_image.png"}}, {1.0f}},
        {"font2_fnt", "/fonts/font2.lua", {{"font2_image", "/fonts/font2_image.png"}}, {1.0f}},
        {"small_font_fnt", "/fonts/small_font.lua",
         {{"small_font_x1_img", "/fonts/small_font_x1.png"}, {"small_font_x2_img", "/fonts/small_font_x2.png"}},
         {1.0f, 2.0f}},
        {"title_font_fnt", "/fonts/title_font.lua",
         {{"title_font_x1_img", "/fonts/title_font_x1.png"},
          {"title_font_x05_img", "/fonts/title_font_x05.png"},
          {"title_font_x2_img", "/fonts/title_font_x2.png"}},
         {1.0f, 0.5f, 2.0f}},
    };
    for (const Bundled& b : fonts_) {
        SCOPED_TRACE(b.name);
        // The description refers to its images by resource name, so they have to be registered
        // before acquireFont reads it.
        addMediaFile(b.name, b.description);
        for (const auto& image : b.images)
            addMediaFile(image.first, image.second);
        UIFont* font = fonts().acquireFont(b.name);
        ASSERT_NE(font, nullptr);
        ASSERT_EQ(font->getLevelCount(), int(b.scales.size()));
        for (size_t i = 0; i < b.scales.size(); ++i) {
            EXPECT_FLOAT_EQ(font->getLevel(int(i)).scale, b.scales[i]);
            // Every level has every glyph of the set: ASCII and the Cyrillic letters.
            for (uint32_t code : {32u, 65u, 126u, 0x401u, 0x41Fu, 0x44Fu, 0x451u})
                EXPECT_NE(font->findGlyph(code, &font->getLevel(int(i))), nullptr) << code;
        }
        // The first entry (the space) has the full line height.
        EXPECT_FLOAT_EQ(font->getCharHeight(32), font->getLargestGlyphHeight());
    }
    // The system font reads the same description with its own reader.
    Font system("system_font_fnt");
    // The range covers the lowest and highest codes in the description, from the space to 0x451,
    // and does not promise a glyph for each code between them.
    EXPECT_EQ(system.getFirst(), 32);
    EXPECT_EQ(system.getLast(), 0x451);
}

}  // namespace
