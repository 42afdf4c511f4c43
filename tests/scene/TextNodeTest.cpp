// Text scene nodes through the real device: the text box, glyph limit, clip and localised text
// read back from the frame; presets and the box tracks; copies; font references; records and the
// state stream; and Text objects of scene documents.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "Application.h"
#include "ConfigManager.h"
#include "FastSprite.h"
#include "NotificationDispatcher.h"
#include "RenderSystem.h"
#include "SceneTestSupport.h"
#include "Sprite.h"
#include "SpriteManager.h"
#include "TextureManager.h"
#include "animationeditor/SceneXmlLoader.h"
#include "animationeditor/TextSceneNode.h"
#include "animationeditor/VectorStream.h"
#include "sprites/SpriteTestSupport.h"
#include "support/EngineManagers.h"
#include "support/FramePixels.h"
#include "support/LogCapture.h"
#include "support/RenderDevice.h"
#include "ui/TextManager.h"
#include "ui/UIFontManager.h"

using AE::ISceneNode;
using AE::TextSceneNode;
using TK::Color;
using namespace scenetest;

namespace {

struct Rgb {
    int r, g, b;
};
// The colours follow 80 * index + 15 for column and row: cell (1, 1) gives 95, 95 and cell (2, 1)
// gives 175, 95. The two glyphs differ in red alone.
const Rgb kA{95, 95, 128};   // glyph "a": atlas cell (1, 1)
const Rgb kB{175, 95, 128};  // glyph "b": atlas cell (2, 1)
const Rgb kBlack{0, 0, 0};

// The device is shared by the suite, while the font and text managers are made anew for each test.
// Both exist before the test body runs, since nodes receive only a font name and look the font up
// through the manager.
class TextNodes : public ::testing::Test {
public:
    static void SetUpTestSuite() {
        ASSERT_TRUE(sEngine.open({.content = std::string(TEST_FIXTURE_DIR) + "/", .files = true, .width = 128,
                                  .height = 64, .sprites = true, .fastSprites = true, .window = "text node test"}));
        sEngine.map("atlas", "atlas.png");
        sEngine.map("text_font", "text_font.lua");
        sEngine.map("text_font_alt", "text_font_alt.lua");
        sEngine.map("font_presets_lua", "text_presets.lua");
        sEngine.map("text_strings", "text_strings.xml");
        sTextures = &sEngine.textures();
        sDevice = sEngine.device();
    }
    static void TearDownTestSuite() { sEngine.close(); }

protected:
    testsupport::LogScope log;
    std::unique_ptr<TK::UIFontManager> fonts = std::make_unique<TK::UIFontManager>();
    std::unique_ptr<TK::TextManager> texts = makeTexts();

    // This runs after the body's local nodes are gone but before the managers are destroyed. A
    // font still counted here is a reference that some node did not give back.
    void TearDown() override {
        EXPECT_EQ(fonts->getFontCount(), 0u) << "every font reference of the test's nodes was given back";
    }

    // The text manager can be made more than once in a test: the translation test destroys it and
    // later needs a loaded one again.
    static std::unique_ptr<TK::TextManager> makeTexts() {
        auto t = std::make_unique<TK::TextManager>();
        t->loadFile("text_strings", "default");
        return t;
    }

    static testsupport::Image draw(ISceneNode& root) {
        sTextures->update();
        sDevice->beginFrame();
        root.render();
        sDevice->flush();
        const TK::GL::Framebuffer& target = sDevice->getFrameTarget();
        // The pixels are read after flush and before endFrame, while the target still belongs to
        // the frame just drawn.
        testsupport::Image image =
            testsupport::readFramebuffer(target.getName(), target.getWidth(), target.getHeight(), false);
        sDevice->endFrame();
        return image;
    }
    static ::testing::AssertionResult pixelIs(const testsupport::Image& f, int x, int y, Rgb e) {
        return testsupport::pixelNear(f, x, y, testsupport::Rgba{e.r, e.g, e.b, -1}, 3);
    }
    // A text node at (20, 20) with a 64 x 16 box, under the root.
    static TextSceneNode* textNode(ISceneNode* root, const std::u16string& text) {
        // The root takes the node over; the returned pointer is valid only as long as the root
        // lives.
        auto* n = new TextSceneNode("text_font", text);
        n->setPosition(V2(20, 20));
        n->setSize(V2(64, 16));
        root->addChild(n, true);
        return n;
    }
    static void seek(ISceneNode* n, float seconds) {
        // setTime only places the clock, and the zero-length update then evaluates the tracks
        // there. With 24 frames to the second, 0.5 s is frame 12.
        n->setTime(seconds, false);
        n->update(0.0f);
    }

    static inline testsupport::EngineManagers sEngine;
    static inline TK::TextureManager* sTextures = nullptr;
    static inline TK::RenderSystem* sDevice = nullptr;
};

}  // namespace

TEST_F(TextNodes, TheTextIsDrawnInItsBoxThroughTheDevice) {
    // Glyphs are 8 x 16; the box spans x 20..84, y 20..36.
    struct Case {
        const char* name;
        std::u16string text;
        std::function<void(TextSceneNode&)> setUp;
        // The points are glyph centres. Left aligned, "a" covers x 20 to 28 and "b" 28 to 36.
        // Right aligned, the 16 pixels of text end at 84, so "a" covers 68 to 76 and "b" 76 to 84.
        Rgb at24, at32, at72, at80;  // colours at y 28 and these x
    } cases[] = {
        {"left aligned", u"ab", [](TextSceneNode&) {}, kA, kB, kBlack, kBlack},
        {"right aligned", u"ab", [](TextSceneNode& n) { n.setHAlign(2); }, kBlack, kBlack, kA, kB},
        {"glyph limit 1", u"ab", [](TextSceneNode& n) { n.setMaxChar(1); }, kA, kBlack, kBlack, kBlack},
        {"glyph limit 0 is no limit", u"ab", [](TextSceneNode& n) { n.setMaxChar(0); }, kA, kB, kBlack, kBlack},
        {"clipped after the first glyph", u"ab",
         [](TextSceneNode& n) {
             // The corners count from the node's origin, so 0 to 8 keeps x 20 to 28, exactly the
             // first glyph.
             n.setClipping(true);
             n.setClipLeftTop(V2(0, 0));
             n.setClipRightBottom(V2(8, 16));
         },
         kA, kBlack, kBlack, kBlack},
        {"localised key", u"GREETING", [](TextSceneNode& n) { n.setLocalized(true); }, kB, kA, kBlack, kBlack},
        {"disabled", u"ab", [](TextSceneNode& n) { n.setEnabled(false); }, kBlack, kBlack, kBlack, kBlack},
        {"empty text", u"", [](TextSceneNode& n) { n.setLocalized(true); }, kBlack, kBlack, kBlack, kBlack},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new scene for each case keeps flags such as clipping or the glyph limit from leaking
        // into the next.
        std::unique_ptr<ISceneNode> root(node("root"));
        TextSceneNode* n = textNode(root.get(), c.text);
        // The change comes before update and draw, so both see it.
        c.setUp(*n);
        root->update(0.0f);
        const testsupport::Image f = draw(*root);
        EXPECT_TRUE(pixelIs(f, 24, 28, c.at24));
        EXPECT_TRUE(pixelIs(f, 32, 28, c.at32));
        EXPECT_TRUE(pixelIs(f, 72, 28, c.at72));
        EXPECT_TRUE(pixelIs(f, 80, 28, c.at80));
        // The box ends at y 36, so row 40 must stay black even where a glyph stands above it.
        EXPECT_TRUE(pixelIs(f, 24, 40, kBlack)) << "nothing below the line";
    }
}

// The clip's 11 pixels from the origin at x 20 end at 31. If they were scaled as the glyphs are,
// the clip would reach 20 + 22 = 42 and the pixel at 32, which the doubled "a" covers, would be
// visible.
TEST_F(TextNodes, ClipCornersFollowTheOriginButNotTheScale) {
    std::unique_ptr<ISceneNode> root(node("root"));
    TextSceneNode* n = textNode(root.get(), u"ab");
    n->setScaleX(2.0f);  // "a" now covers x 20..36
    n->setClipping(true);
    n->setClipLeftTop(V2(0, 0));
    n->setClipRightBottom(V2(11, 16));
    root->update(0.0f);
    const testsupport::Image f = draw(*root);
    EXPECT_FALSE(pixelIs(f, 24, 28, kBlack)) << "inside the clip rectangle";
    EXPECT_TRUE(pixelIs(f, 32, 28, kBlack)) << "the clip ends at x 31, unscaled";
}

// Two getters are told apart: textToShow gives what the next draw would use, while getShownText
// gives what the last draw did use and changes only with a draw.
TEST_F(TextNodes, ALocalisedTextIsTranslatedOnceAfterEachChange) {
    std::unique_ptr<ISceneNode> root(node("root"));
    TextSceneNode* n = textNode(root.get(), u"");
    n->setText("GREETING");
    n->setLocalized(true);
    root->update(0.0f);
    EXPECT_EQ(n->textToShow(), u"ba") << "what the next draw shows is known before it";
    draw(*root);
    EXPECT_EQ(n->getShownText(), u"ba");
    // With the manager gone, the second draw can only use the translation kept from the first.
    texts.reset();  // a second draw must not ask again
    const testsupport::Image f = draw(*root);
    EXPECT_EQ(n->getShownText(), u"ba");
    EXPECT_EQ(n->textToShow(), u"ba");
    EXPECT_TRUE(pixelIs(f, 24, 28, kB));
    // A manager is needed again because setText makes the kept translation stale and the next
    // question looks the new key up.
    texts = makeTexts();
    n->setText("NO_SUCH_KEY");
    EXPECT_EQ(n->textToShow(), u"!ERROR!");
    EXPECT_EQ(n->getShownText(), u"ba") << "asking does not change what was drawn";
    draw(*root);
    EXPECT_EQ(n->getShownText(), u"!ERROR!") << "a missing key shows the text manager's answer";
}

// storeKeyFrame records the node's current values, so setting values and storing twice builds two
// keys, at frames 0 and 24. The node's remaining flags are set after that and belong to no key.
TEST_F(TextNodes, CopiesKeepTheirTextAndGoOnAnimatingTheirBox) {
    std::unique_ptr<ISceneNode> root(node("root"));
    TextSceneNode* n = textNode(root.get(), u"ab");
    n->setSize(V2(0, 0));
    n->setMaxChar(0);
    n->storeKeyFrame(0);
    n->setSize(V2(24, 48));
    n->setMaxChar(8);
    n->setClipRightBottom(V2(10, 20));
    n->storeKeyFrame(24);
    n->setWordWrap(true);
    n->setLocalized(true);
    n->setStencil(true);
    std::unique_ptr<TextSceneNode> copy(static_cast<TextSceneNode*>(n->clone(nullptr)));
    EXPECT_EQ(copy->getText(), u"ab");
    EXPECT_TRUE(copy->getWordWrap());
    EXPECT_TRUE(copy->isLocalized());
    EXPECT_TRUE(copy->getStencil());
    // Both nodes hold the same font object, counted once for each of them by the manager.
    EXPECT_EQ(copy->getFont(), n->getFont());
    // Halfway between the keys each value is half of the second key's: (24, 48) gives (12, 24),
    // the limit 8 gives 4 and the corner (10, 20) gives (5, 10).
    seek(copy.get(), 0.5f);  // frame 12 of 24
    EXPECT_EQ(copy->getTextArea(), V2(12, 24));
    EXPECT_EQ(copy->getMaxChar(), 4);
    EXPECT_EQ(copy->getClipRightBottom(), V2(5, 10));
    EXPECT_EQ(n->getTextArea(), V2(24, 48)) << "the source is not driven by the copy's clock";
    EXPECT_EQ(n->getSize(), V2(24, 48));
    // Only an area with both sides 0 is replaced by 64 x 64; (0, 1) below is returned as it is.
    n->setSize(V2(0, 0));
    EXPECT_EQ(n->getSize(), V2(64, 64)) << "an empty area counts as 64 x 64";
    n->setSize(V2(0, 1));
    EXPECT_EQ(n->getSize(), V2(0, 1));
}

// While a preset is on, its values and later setter calls rule the box and the keys are kept but
// not applied. Turning it off binds the tracks again.
TEST_F(TextNodes, APresetSetsTheBoxAndStopsItsTracks) {
    std::unique_ptr<ISceneNode> root(node("root"));
    TextSceneNode* n = textNode(root.get(), u"ab");
    n->setSize(V2(0, 0));
    n->storeKeyFrame(0);
    n->setSize(V2(24, 48));
    n->storeKeyFrame(24);
    n->setPreset("RightRed");
    n->setUsePreset(true);
    // This is fatal because switching on can fail and leave the flag false, as the "Ghost" case
    // below shows; the following checks would then say nothing about the preset.
    ASSERT_TRUE(n->getUsePreset());
    EXPECT_EQ(n->getHAlign(), 2);
    EXPECT_EQ(n->getVAlign(), 1);
    EXPECT_FLOAT_EQ(n->getXCoeff(), 0.5f);
    EXPECT_FLOAT_EQ(n->getYCoeff(), 0.25f);
    EXPECT_TRUE(n->getWordWrap());
    EXPECT_EQ(n->getColor().argb, 0xFFFF0000u);
    EXPECT_EQ(n->getResourceFile(), "text_font_alt");
    // (30, 30) differs from the (12, 24) the track has at frame 12, so the check after seek shows
    // which of the two won.
    n->setSize(V2(30, 30));
    seek(n, 0.5f);
    EXPECT_EQ(n->getTextArea(), V2(30, 30)) << "the area track does not drive the node while the preset is on";

    std::unique_ptr<TextSceneNode> copy(static_cast<TextSceneNode*>(n->clone(nullptr)));
    EXPECT_TRUE(copy->getUsePreset());
    EXPECT_EQ(copy->getPreset(), "RightRed");
    EXPECT_EQ(copy->getResourceFile(), "text_font_alt");

    n->setUsePreset(false);
    seek(n, 0.5f);
    EXPECT_EQ(n->getTextArea(), V2(12, 24)) << "bound again";

    n->setUsePreset(true);
    // With the preset already on, a new name is read at once. A failure clears the flag, and the
    // tracks drive the node again: 0.25 s is frame 6, a quarter of (24, 48).
    n->setPreset("Ghost");
    EXPECT_FALSE(n->getUsePreset()) << "a preset that cannot be read falls back to the tracks";
    seek(n, 0.25f);
    EXPECT_EQ(n->getTextArea(), V2(6, 12));
}

// The nodes are raw pointers here so that each delete happens at a chosen moment, between two
// looks at the manager.
TEST_F(TextNodes, FontReferencesBalance) {
    auto* a = new TextSceneNode("text_font", u"ab");
    ASSERT_NE(a->getFont(), nullptr);
    EXPECT_EQ(fonts->getFontCount(), 1u);
    a->setFont("text_font_alt");
    EXPECT_EQ(fonts->findFont("text_font"), nullptr) << "the font held before is given back";
    // Setting the font already held must leave the number of references unchanged. One taken too
    // many would keep the font alive after both deletes below.
    a->setFont("text_font_alt");
    a->setFont("not_listed");
    EXPECT_EQ(a->getResourceFile(), "text_font_alt") << "a font that is not listed changes nothing";
    EXPECT_EQ(fonts->getFontCount(), 1u);

    // The clone is made before the original is deleted, so the font survives only if the clone
    // took a reference of its own.
    ISceneNode* b = a->clone(nullptr);
    delete a;
    EXPECT_NE(fonts->findFont("text_font_alt"), nullptr) << "the copy holds its own reference";
    delete b;
    EXPECT_EQ(fonts->getFontCount(), 0u);

    auto* p = new TextSceneNode("text_font", u"ab");
    p->setPreset("RightRed");
    p->setUsePreset(true);
    EXPECT_EQ(fonts->findFont("text_font"), nullptr) << "the preset's font replaces the constructor's";
    std::vector<uint8_t> bytes;
    AE::VectorStream out(bytes);
    // The preset is switched off before writing, so the state read back is that of a node without
    // one.
    p->setUsePreset(false);
    p->writeState(out, false);
    AE::VectorStream in(bytes);
    // The node already holds a font when it reads its state. The old reference has to be given
    // back as the new one is taken, or the count after the delete would not be 0.
    p->readState(in);  // takes the font again
    delete p;
    EXPECT_EQ(fonts->getFontCount(), 0u);
    // An unlisted font leaves the node without one; deleting such a node must not give back a
    // reference it never took.
    auto* none = new TextSceneNode("not_listed", u"ab");
    EXPECT_EQ(none->getFont(), nullptr);
    delete none;
}

TEST_F(TextNodes, RecordsAndTheStreamKeepTheTextNodesState) {
    TextSceneNode source("text_font", u"ab\u0416");
    // The preset comes first, because switching one on writes alignment, coefficients and word
    // wrap into the node, as RightRed does above. The setters after it then put in the values
    // under test.
    source.setPreset("Empty");
    source.setUsePreset(true);
    source.setSize(V2(40, 12));
    source.setClipLeftTop(V2(1, 2));
    source.setClipRightBottom(V2(30, 40));
    source.setWordWrap(true);
    source.setClipping(true);
    source.setPixelPrecision(false);
    source.setLocalized(true);
    source.setXCoeff(0.75f);
    source.setYCoeff(1.5f);
    source.setVAlign(2);
    source.setHAlign(1);
    source.setMaxChar(7);
    source.setStencil(true);
    source.setDistortion(true);
    source.setPosition(V2(5, 6));
    // One set of checks serves both ways of carrying the state. withText is off for the record,
    // which leaves the target's text alone.
    auto same = [](const TextSceneNode& n, bool withText) {
        if (withText) {
            EXPECT_EQ(n.getText(), u"ab\u0416");
        }
        EXPECT_TRUE(n.getUsePreset());
        EXPECT_EQ(n.getPreset(), "Empty");
        EXPECT_EQ(n.getTextArea(), V2(40, 12));
        EXPECT_EQ(n.getClipLeftTop(), V2(1, 2));
        EXPECT_EQ(n.getClipRightBottom(), V2(30, 40));
        EXPECT_TRUE(n.getWordWrap());
        EXPECT_TRUE(n.getClipping());
        EXPECT_FALSE(n.getPixelPrecision());
        EXPECT_TRUE(n.isLocalized());
        EXPECT_FLOAT_EQ(n.getXCoeff(), 0.75f);
        EXPECT_FLOAT_EQ(n.getYCoeff(), 1.5f);
        EXPECT_EQ(n.getVAlign(), 2);
        EXPECT_EQ(n.getHAlign(), 1);
        EXPECT_EQ(n.getMaxChar(), 7);
        EXPECT_TRUE(n.getDistortion());
        EXPECT_EQ(n.getPosition(), V2(5, 6));
    };
    {
        SCOPED_TRACE("stream");
        std::vector<uint8_t> bytes;
        AE::VectorStream out(bytes);
        source.writeState(out, false);
        EXPECT_EQ(bytes[0], 1) << "the preset flag leads";
        // The target starts with an empty text, so the text found afterwards must have come from
        // the stream.
        TextSceneNode read("text_font", u"");
        AE::VectorStream in(bytes);
        read.readState(in);
        same(read, true);
        EXPECT_TRUE(read.getStencil());
    }
    {
        SCOPED_TRACE("record");
        std::unique_ptr<AE::ISceneNodeData> record(source.createNodeData(false));
        // The other text makes it visible that applying a record leaves the target's text in
        // place.
        TextSceneNode applied("text_font", u"other");
        applied.applyNodeData(*record);
        same(applied, false);
        EXPECT_EQ(applied.getText(), u"other") << "a record does not bring the text back";
    }
    {
        SCOPED_TRACE("key record");
        // The key stores the node's current values at frame 3, and createFrameData builds a record
        // from that key.
        source.storeKeyFrame(3);
        std::unique_ptr<AE::IFrameData> key(source.createFrameData(3, false));
        // The call returns the base type; the text fields exist only if the object behind it is a
        // TextFrameData.
        auto* t = dynamic_cast<AE::TextFrameData*>(key.get());
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->mTextArea, V2(40, 12));
        EXPECT_EQ(t->mMaxChar, 7);
        EXPECT_EQ(t->mClipRB, V2(30, 40));
        EXPECT_EQ(t->mHAlign, 1);
    }
}

// Each document is a string parsed on the spot and handed to the loader as a single object, so no
// scene file is involved and every case shows its input beside its checks.
TEST_F(TextNodes, TextObjectsOfSceneDocuments) {
    struct Case {
        const char* name;
        std::string xml;
        std::function<void(TextSceneNode&)> check;
    } cases[] = {
        {"every parameter",
         "<Object type='Text' name='t' filename='text_font'><Parameters X='3' Y='4' scaleX='1' scaleY='1' A='1' "
         "R='1' G='1' B='1' Enable='1' Text='ab' WordWrap='1' Clipping='1' LocaleEnable='1' PixelPrec='1' "
         "XCoeff='0.5' YCoeff='2' VAlign='2' HAlign='1' TextAreaX='50' TextAreaY='20' ClipRect0='1' "
         "ClipRect1='2' ClipRect3='4' ClipRect2='3' MaxChar='5' Stencil='1' Distortion='1'/></Object>",
         [](TextSceneNode& n) {
             EXPECT_EQ(n.getName(), "t");
             EXPECT_NE(n.getFont(), nullptr);
             EXPECT_EQ(n.getText(), u"ab");
             EXPECT_TRUE(n.getWordWrap() && n.getClipping() && n.isLocalized() && n.getPixelPrecision());
             EXPECT_FLOAT_EQ(n.getXCoeff(), 0.5f);
             EXPECT_FLOAT_EQ(n.getYCoeff(), 2.0f);
             EXPECT_EQ(n.getVAlign(), 2);
             EXPECT_EQ(n.getHAlign(), 1);
             EXPECT_EQ(n.getTextArea(), V2(50, 20));
             // ClipRect0 to ClipRect3 are left, top, right and bottom. The document lists 3 before
             // 2, so a reader going by position instead of name would give (4, 3) for the second
             // corner.
             EXPECT_EQ(n.getClipLeftTop(), V2(1, 2));
             EXPECT_EQ(n.getClipRightBottom(), V2(3, 4));
             EXPECT_EQ(n.getMaxChar(), 5);
             EXPECT_TRUE(n.getStencil() && n.getDistortion());
             EXPECT_EQ(n.getPosition(), V2(3, 4));
         }},
        {"defaults", "<Object type='Text' filename='text_font'/>",
         [](TextSceneNode& n) {
             // There is no Parameters element at all, so these are the values an absent attribute
             // reads as. The scale is then 0, not 1, and the empty area counts as 64 x 64.
             EXPECT_TRUE(n.getText().empty());
             EXPECT_FALSE(n.getPixelPrecision()) << "absent PixelPrec reads false";
             EXPECT_EQ(n.getMaxChar(), 0);
             EXPECT_EQ(n.getSize(), V2(64, 64));
             EXPECT_FALSE(n.getUsePreset());
             EXPECT_EQ(n.getScaleX(), 0.0f);
         }},
        {"UTF-8 text", "<Object type='Text' filename='text_font'><Parameters Text='\xD0\x96\xC3\xA9'/></Object>",
         [](TextSceneNode& n) { EXPECT_EQ(n.getText(), u"\u0416\u00E9"); }},
        {"preset", "<Object type='Text' filename='text_font'><Parameters Preset='RightRed' UsePreset='1'/></Object>",
         [](TextSceneNode& n) {
             // Preset and UsePreset together switch the preset on during the load, and its font
             // replaces the one named by the object.
             EXPECT_TRUE(n.getUsePreset());
             EXPECT_EQ(n.getHAlign(), 2);
             EXPECT_EQ(n.getResourceFile(), "text_font_alt");
         }},
        {"key frames",
         "<Object type='Text' filename='text_font'><Parameters TextAreaX='9'/><frames>"
         "<frame StartFrame='24'><Attributes TextAreaX='24' TextAreaY='48' MaxChar='8' HAlign='2' XCoeff='1' "
         "ClipRect2='10' scaleX='1' scaleY='1' bezierCoeffScaleX='0.25' shear01='3'/></frame>"
         "<frame StartFrame='0'><Attributes scaleX='1' scaleY='1'/></frame></frames></Object>",
         [](TextSceneNode& n) {
             // The key at frame 0 has no area attributes and so holds (0, 0), which replaces the 9
             // from Parameters.
             EXPECT_EQ(n.getTextArea(), V2(0, 0)) << "the first key's values at the end of the load";
             AE::SceneNodeAnimation& a = *n.getAnimation();
             // Index 1 is the key at frame 24 although the document lists it first: keys are
             // ordered by frame, not by their place in the file.
             EXPECT_EQ(a.getValue<V2>("textArea", 1), V2(24, 48));
             EXPECT_EQ(a.getValue<int>("maxChar", 1), 8);
             EXPECT_EQ(a.getValue<int>("halign", 1), 2);
             EXPECT_FLOAT_EQ(a.getValue<float>("xcoeff", 1), 1.0f);
             // Attributes missing from a key read as 0, so ClipRect2 alone gives (10, 0).
             EXPECT_EQ(a.getValue<V2>("clipRB", 1), V2(10, 0));
             EXPECT_FLOAT_EQ(a.getBezierCoeff("scaleX", 1), 0.25f);
             // The key does carry shear01='3', but the shear of a key counts only when Parameters
             // has shear00; otherwise the key gets the identity.
             EXPECT_FLOAT_EQ(a.getValue<float>("shear01", 1), 0.0f) << "no shear00 in Parameters: identity";
             EXPECT_FLOAT_EQ(a.getValue<float>("shear00", 1), 1.0f);
             n.setTime(0.5f, false);
             n.update(0.0f);
             EXPECT_EQ(n.getTextArea(), V2(12, 24));
             // The keys hold 0 and 2. Blending would give 1 at the halfway point, while a stepped
             // track keeps 0 until frame 24.
             EXPECT_EQ(n.getHAlign(), 0) << "alignment steps, it does not blend";
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_string(c.xml.c_str()));
        AE::SceneXmlLoader loader;
        // With a null parent the returned node belongs to the caller.
        std::unique_ptr<ISceneNode> n(loader.readObject(nullptr, doc.child("Object")));
        ASSERT_NE(n, nullptr);
        // This has to be fatal, because the static_cast below relies on the type being right.
        ASSERT_EQ(n->getType(), AE::SCENE_NODE_TEXT);
        // The update lets the tracks write the first key's values into the node before the checks
        // read them.
        n->update(0.0f);
        c.check(static_cast<TextSceneNode&>(*n));
    }
}
