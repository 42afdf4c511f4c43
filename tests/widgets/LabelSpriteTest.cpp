// Labels and sprite widgets: texts, captions made from the owner's description, and what they
// draw, read back from the real GL frame.
#include "FastSprite.h"
#include "RenderData.h"
#include "VertexBuffer.h"
#include "WidgetLua.h"
#include "WidgetsTestSupport.h"
#include "ui/TextManager.h"
#include "ui/UIButton.h"
#include "ui/UIFont.h"
#include "ui/UILabel.h"
#include "ui/UISprite.h"

using namespace widgetstest;

namespace {

// A pixel that no widget draws on reads as black in these frames, so this colour is how the tests
// recognise empty space.
constexpr testsupport::Rgba kBlack{0, 0, 0, -1};
constexpr testsupport::Rgba kRed{255, 0, 0, -1};

class Labels : public WidgetTest {
protected:
    // The keys are pasted into the Lua description as they stand, so they must be a
    // comma-separated list without a trailing comma. The font is added before the load because the
    // description names it. The result is null if no UILabel called "label" came out of the load.
    TK::UILabel* label(const std::string& keys) {
        addBlockFont();
        load(root("{ id = \"label\", class = \"UILabel\", position = {20, 20}, size = {100, 40}, font = \"block_fnt\", " +
                  keys + ", " + states("label") + " }"));
        frame();
        return dynamic_cast<TK::UILabel*>(ui().getTopLevelWidgets()[0]->findChild("label"));
    }
};

TEST_F(Labels, ByteTextsAreLocalisedOrWidened) {
    // The escaped bytes are the UTF-8 form of three Cyrillic letters: D0 9F is U+041F, D1 80 is
    // U+0440 and D0 B8 is U+0438, the text expected below.
    addFile("test_strings", "/strings/test.xml",
            "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<root><string><text>GREETING</text>"
            "<translate>\xD0\x9F\xD1\x80\xD0\xB8</translate></string></root>\n");
    // The label is never handed this object, yet its "#" texts are looked up in it, so it is
    // filled before the label is built and lives until the end of the test.
    TK::TextManager texts;
    ASSERT_EQ(texts.loadFile("test_strings", "default"), 0);
    TK::UILabel* l = label("text = \"#GREETING\"");
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->getText(), u"\u041F\u0440\u0438");
    // A lone "#" stays plain text, while an unknown id gives a fixed error text. The byte E9 taken
    // as a signed char is -23, which is FFE9 in 16 bits.
    const struct {
        std::string in;
        std::u16string out;
    } cases[] = {
        {"#", u"#"},
        {"abc", u"abc"},
        {"#NO_SUCH_ID", u"!ERROR!"},
        {"caf\xE9", u"caf\uFFE9"},
        {"", u""},
    };
    // One label takes all the texts in turn, so the empty one at the end also shows that the text
    // before it is cleared.
    for (const auto& c : cases) {
        l->setText(c.in);
        EXPECT_EQ(l->getText(), c.out) << c.in;
    }
}

TEST_F(Labels, TextIsDrawnInItsBoxWithTheLabelsColourAndTransparency) {
    TK::UILabel* l = label("text = \"aa\", halign = 1, valign = 1, color = {255, 0, 0, 255}");
    ASSERT_NE(l, nullptr);
    // "aa" is 20 x 20, centred in the 100 x 40 box at (20, 20): (60, 30) to (80, 50).
    testsupport::Image image = drawFrame();
    // The red probes lie 2 pixels inside opposite corners of the text, the black ones 3 pixels
    // outside its left and right edges.
    EXPECT_TRUE(testsupport::pixelNear(image, 62, 32, kRed));
    EXPECT_TRUE(testsupport::pixelNear(image, 78, 48, kRed));
    EXPECT_TRUE(testsupport::pixelNear(image, 57, 40, kBlack));
    EXPECT_TRUE(testsupport::pixelNear(image, 83, 40, kBlack));

    l->setTransparency(0.5f);
    image = drawFrame();
    // Half of 255 is 127.5, cut to 127. Red at that alpha over black gives about 127 in the frame.
    EXPECT_EQ(l->getFont()->getColor().getAlpha(), 127);
    EXPECT_TRUE(testsupport::pixelNear(image, 70, 40, {127, 0, 0, -1}, 3));

    // A transparency of 1 is fully opaque, so only the colour's own zero alpha can hide the text
    // here.
    l->setTransparency(1.0f);
    l->setColor(TK::Color(255, 0, 0, 0));
    image = drawFrame();
    EXPECT_TRUE(testsupport::pixelNear(image, 70, 40, kBlack)) << "alpha 0 draws nothing";
}

TEST_F(Labels, ALabelWithoutColourDrawsNothingAndKeepsItsPresetFont) {
    addFile("test_presets", "/fonts/presets.lua", "Red = { font = \"block_fnt\", halign = 2, color = {255, 0, 0, 255} }\n");
    TK::UILabel* l = label("text = \"a\"");
    EXPECT_EQ(l->getColor().argb, 0u);
    EXPECT_TRUE(testsupport::pixelNear(drawFrame(), 25, 30, kBlack));
    // The second tree must become the first top-level widget for the lookups below, and the old
    // label must give up its hold on the font before references are counted.
    ui().destroyWidget(ui().getTopLevelWidgets()[0]);

    // The label() helper would not do here: it always writes a font key, and this font has to come
    // from the preset alone.
    load(root("{ id = \"p\", class = \"UILabel\", position = {20, 20}, size = {100, 40}, fontPreset = \"test_presets:Red\", "
              "text = \"a\", " + states("p") + " }"));
    frame();
    auto* p = dynamic_cast<TK::UILabel*>(ui().getTopLevelWidgets()[0]->findChild("p"));
    ASSERT_NE(p->getFont(), nullptr);
    EXPECT_EQ(p->getFont()->getName(), "block_fnt") << "the preset's font is not replaced by the default";
    EXPECT_EQ(p->getHAlign(), 2);
    // Right-aligned: the glyph ends at the box's right edge, 120.
    const testsupport::Image image = drawFrame();
    // The glyph is 10 pixels wide and so covers x from 110 to 120; 105 falls just left of it.
    EXPECT_TRUE(testsupport::pixelNear(image, 115, 30, kRed));
    EXPECT_TRUE(testsupport::pixelNear(image, 105, 30, kBlack));
    // One reference for the label only: the preset gave its own back.
    EXPECT_EQ(p->getFont()->getReferenceCount(), 1u);
    ui().destroyWidget(ui().getTopLevelWidgets()[0]);
    EXPECT_EQ(mFonts->findFont("block_fnt"), nullptr) << "the last label gave the font back";
}

TEST_F(Labels, AButtonsCaptionIsMadeFromTheButtonsOwnKeys) {
    addBlockFont();
    addAtlas();
    addFile("test_sprites", "/sprites/test_sprites.lua",
            "bg = { Image0 = \"test_atlas\", SrcRect0 = {0, 0, 16, 16}, Size = {80, 40}, Color = {0, 0, 255, 255} }\n");
    load(root("{ id = \"btn\", class = \"UIButton\", position = {100, 100}, text = \"ab\", font = \"block_fnt\", "
              "color = {255, 0, 0, 255}, " + states("btn") +
              ", childs = { { id = \"bg\", class = \"UISprite\", imagename = \"test_sprites\", tablename = \"bg\", " +
              states("bg") + " } } }"));
    frame();
    // The description lists only "bg" as a child; the button itself adds the one called "caption".
    TK::UIWidget* button = ui().getTopLevelWidgets()[0]->findChild("btn");
    auto* caption = dynamic_cast<TK::UILabel*>(button->findChild("caption"));
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(button->getChildren().back(), caption) << "without captionOrder the caption comes last";
    // The button's description gives no size, so the 80 x 40 here matches the background sprite.
    EXPECT_FLOAT_EQ(caption->getSize().x, 80.0f);
    EXPECT_FLOAT_EQ(caption->getSize().y, 40.0f);
    EXPECT_EQ(caption->getHAlign(), 1);
    EXPECT_EQ(caption->getVAlign(), 1);
    // Frames go by: the default "onIdle" of the caption fades it in over a quarter second.
    frames(20);
    const testsupport::Image image = drawFrame();
    // The blue background, and the red text centred over it: (130, 110) to (150, 130).
    EXPECT_TRUE(testsupport::pixelNear(image, 105, 105, {0, 0, 255, -1}));
    EXPECT_TRUE(testsupport::pixelNear(image, 140, 120, kRed));
    // This point is 5 pixels left of the text, where the background must still show through the
    // caption's box.
    EXPECT_TRUE(testsupport::pixelNear(image, 125, 120, {0, 0, 255, -1}));
}

TEST_F(WidgetTest, ASpriteWidgetIsTintedScaledAndFadedWhereItStands) {
    addAtlas();
    addFile("test_sprites", "/sprites/test_sprites.lua",
            "white = { Image0 = \"test_atlas\", SrcRect0 = {0, 0, 16, 16}, Size = {20, 10} }\n");
    load(root("{ id = \"pic\", class = \"UISprite\", imagename = \"test_sprites\", tablename = \"white\", "
              "position = {40, 30}, scale = {2, 3}, " + states("pic") + " }"));
    frame();
    auto* pic = dynamic_cast<TK::UISprite*>(ui().getTopLevelWidgets()[0]->findChild("pic"));
    ASSERT_NE(pic, nullptr);
    ASSERT_NE(pic->getSprite(), nullptr);
    // The 20 x 10 sprite scaled by 2 and 3 is 40 x 30, covering (40, 30) to (80, 60). The probes
    // below sit 2 pixels inside two corners and 2 pixels past the right and bottom edges.
    EXPECT_FLOAT_EQ(pic->getSize().x, 40.0f);
    EXPECT_FLOAT_EQ(pic->getSize().y, 30.0f);
    pic->setColor(TK::Color(128, 255, 255, 255));
    // Drawn again and again, the tint does not build up.
    testsupport::Image image;
    // A tint multiplied in anew at each draw would take red from 128 to about 64, 32 and 16, far
    // outside the tolerance of 3.
    for (int i = 0; i < 4; ++i)
        image = drawFrame();
    EXPECT_TRUE(testsupport::pixelNear(image, 42, 32, {128, 255, 255, -1}, 3));
    EXPECT_TRUE(testsupport::pixelNear(image, 78, 58, {128, 255, 255, -1}, 3));
    EXPECT_TRUE(testsupport::pixelNear(image, 82, 40, kBlack));
    EXPECT_TRUE(testsupport::pixelNear(image, 50, 62, kBlack));
    EXPECT_FLOAT_EQ(pic->getSprite()->getPosition().x, 0.0f) << "the sprite's own place is kept";
    // White takes the tint away, so the fade alone brings every channel to about 127.
    pic->setColor(TK::Color(255, 255, 255, 255));
    pic->setTransparency(0.5f);
    EXPECT_TRUE(testsupport::pixelNear(drawFrame(), 50, 40, {127, 127, 127, -1}, 3));
}

TEST_F(WidgetTest, ASpriteWidgetWithoutItsPictureIsReportedAndStillSized) {
    load(root("{ id = \"pic\", class = \"UISprite\", imagename = \"nothing\", tablename = \"none\", size = {30, 20}, " +
              states("pic") + " }"));
    auto* pic = dynamic_cast<TK::UISprite*>(ui().getTopLevelWidgets()[0]->findChild("pic"));
    ASSERT_NE(pic, nullptr);
    EXPECT_EQ(pic->getSprite(), nullptr);
    EXPECT_TRUE(log().has("ERROR:", "Can't load sprite nothing:none"));
    // With no sprite to measure, the width is the one from the size key.
    EXPECT_FLOAT_EQ(pic->getSize().x, 30.0f);
    // Nothing is checked after this: the test only needs an update and a draw to get through with
    // a null sprite.
    frame();
    drawFrame();
}

}  // namespace
