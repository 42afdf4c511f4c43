// Sprite scene nodes through the real device: source rectangles and frame selection, alpha,
// clipping, stencil masks, the quad hit test, copies, the state stream, the sprite XML cache and
// sprite objects of scene documents.
#include <gtest/gtest.h>

#include <memory>

#include "Application.h"
#include "ConfigManager.h"
#include "NotificationDispatcher.h"
#include "RenderSystem.h"
#include "SceneTestSupport.h"
#include "Sprite.h"
#include "SpriteManager.h"
#include "TextureManager.h"
#include "XmlDataReader.h"
#include "animationeditor/SceneXmlLoader.h"
#include "animationeditor/SpriteSceneNode.h"
#include "animationeditor/SpriteXmlCache.h"
#include "animationeditor/VectorStream.h"
#include "sprites/SpriteTestSupport.h"
#include "support/EngineManagers.h"
#include "support/FramePixels.h"
#include "support/LogCapture.h"
#include "support/RenderDevice.h"

using AE::ISceneNode;
using AE::SpriteSceneNode;
using TK::Color;
using TK::Rect;
using namespace scenetest;

namespace {

// Expected colour in whole channel values; the atlas cells differ in red and green only, and blue
// stays 128.
struct Rgb {
    int r, g, b;
};
// Cell (column c, row r) of the atlas.
Rgb cell(int column, int row) { return Rgb{80 * column + 15, 80 * row + 15, 128}; }
const Rgb kBlack{0, 0, 0};

// One engine, with its device and texture manager, serves the whole suite, because opening a
// device for each test would be slow. The tests therefore share two global states, the XML cache
// and the data version, and must leave both as they found them.
class SpriteNodes : public ::testing::Test {
public:
    static void SetUpTestSuite() {
        // A failed open returns from this function at once, so the two pointers below stay null.
        // The frame is 128 x 64, and every pixel the tests read lies inside it.
        ASSERT_TRUE(sEngine.open({.content = std::string(TEST_FIXTURE_DIR) + "/", .files = true, .width = 128,
                                  .height = 64, .sprites = true, .window = "sprite node test"}));
        sEngine.map("atlas", "atlas.png");
        sEngine.map("scene_sprites", "scene_sprites.lua");
        // The name has to follow the rule the cache test checks: the sprite file "scene_sprites"
        // has its XML twin under "scene_sxml".
        sEngine.map("scene_sxml", "scene_sxml.xml");
        sEngine.map("sprite_scene_xml", "sprite_scene.xml");
        sTextures = &sEngine.textures();
        sDevice = sEngine.device();
    }
    static void TearDownTestSuite() {
        // Cached XML readers are dropped while the engine that served their files is still open.
        AE::clearSpriteXmlCache();
        sEngine.close();
    }

protected:
    testsupport::LogScope log;
    // The data version is global and decides whether sprite descriptions come from XML or Lua.
    // Resetting it on both sides of a test also covers one that leaves early through a failed
    // ASSERT while the version is 1.
    void SetUp() override { AE::setDataVersion(0); }
    void TearDown() override { AE::setDataVersion(0); }

    // Draws the scene in a frame (textures uploaded first) and reads the frame back.
    static testsupport::Image draw(ISceneNode& root) {
        // Nothing here updates the scene, so a test has to call root->update(0.0f) first for its
        // keys to take effect.
        sTextures->update();
        sDevice->beginFrame();
        root.render();
        sDevice->flush();
        const TK::GL::Framebuffer& target = sDevice->getFrameTarget();
        // The read sits between flush and endFrame: the drawing has been sent by then and the
        // frame target is still the one of this frame.
        testsupport::Image image =
            testsupport::readFramebuffer(target.getName(), target.getWidth(), target.getHeight(), false);
        sDevice->endFrame();
        return image;
    }
    // Neighbouring cells lie 80 apart in red or green, so a tolerance of 3 cannot take one cell
    // for another. For cell (2, 0) the expected colour is (175, 15, 128).
    static ::testing::AssertionResult pixelIs(const testsupport::Image& f, int x, int y, Rgb e) {
        return testsupport::pixelNear(f, x, y, testsupport::Rgba{e.r, e.g, e.b, -1}, 3);
    }
    // A sprite node of the "cell" description with its three frames, placed at `at`.
    static SpriteSceneNode* cellNode(ISceneNode* parent, V2 at) {
        // With a parent the node joins its tree and the tests hold only the root. With a null
        // parent the caller owns the returned node and has to delete it.
        auto* n = new SpriteSceneNode();
        n->loadSprite("scene_sprites", "cell");
        // This comes after loadSprite and changes the rectangle: the description alone gives (16,
        // 0, 32, 16), as the data version test shows, while the first frame is (0, 0, 16, 16).
        n->loadFrameAnimation("cell", 0, 0, 1);
        n->setPosition(at);
        if (parent)
            parent->addChild(n, true);
        return n;
    }

    // Inline static members need no definition outside the class; all tests of the suite see the
    // same three objects.
    static inline testsupport::EngineManagers sEngine;
    static inline TK::TextureManager* sTextures = nullptr;
    static inline TK::RenderSystem* sDevice = nullptr;
};

}  // namespace

// Frames are 16 pixels wide and lie side by side in the atlas, so frame index 2 starts at x = 2 *
// 16 = 32 and shows the colour of cell (2, 0).
TEST_F(SpriteNodes, TheFrameIndexKeyPicksTheSourceRectangle) {
    std::unique_ptr<ISceneNode> root(node("root"));
    SpriteSceneNode* n = cellNode(root.get(), V2(10, 10));
    ASSERT_TRUE(n->hasSprite());
    EXPECT_EQ(n->getFrameCount(), 3);
    EXPECT_EQ(n->getSrcRect(), Rect(0, 0, 16, 16)) << "the first frame's rectangle";
    // The key repeats the position 10, 10 because update writes the key's values into the node.
    // The 2 between the two V2 arguments is the frame index under test.
    n->setKeyFrame(10, 10, 0, 0, 1, 1, Color::fromARGB(0xFFFFFFFFu), 0, V2(0, 0), 2, V2(0, 0), TK::Matrix3(), false,
                   false, Rect(), 0);
    // A step of zero seconds leaves the time alone but still evaluates the keys; only then does
    // the source rectangle follow the index.
    root->update(0.0f);
    EXPECT_EQ(n->getSrcRect(), Rect(32, 0, 48, 16));
    testsupport::Image f = draw(*root);
    // The sprite covers x 10 to 26. Pixel 18 is its middle, and 28 lies two pixels past its right
    // edge.
    EXPECT_TRUE(pixelIs(f, 18, 18, cell(2, 0)));
    EXPECT_TRUE(pixelIs(f, 28, 18, kBlack)) << "16 pixels wide";

    // The reference returned by getKeyValue lets the test write an index that three frames do not
    // have (0 to 2 are valid). The node neither wraps to the first rectangle nor clears the
    // current one.
    n->getKeyValue<int>(0, "frameIndex") = 3;  // one past the keys: the last rectangle stays
    root->update(0.0f);
    EXPECT_EQ(n->getSrcRect(), Rect(32, 0, 48, 16));
}

TEST_F(SpriteNodes, AlphaBelowTwoIsNotDrawn) {
    // 1 is the highest alpha that is skipped and 2 the lowest that is drawn, so both sides of the
    // limit are covered.
    for (uint32_t alpha : {1u, 2u}) {
        // A root: its derived colour is its own (under a parent, 2 would become (2 * 255) >> 8).
        std::unique_ptr<SpriteSceneNode> root(cellNode(nullptr, V2(10, 10)));
        SpriteSceneNode* n = root.get();
        // For alpha 2 this gives 0x02FFFFFF: white, with only the top byte changing between the
        // passes.
        n->setColor(Color::fromARGB((alpha << 24) | 0xFFFFFFu));
        root->update(0.0f);
        // The image is dropped on purpose. With ordinary alpha blending, alpha 2 would change a
        // channel of 128 by about 128 * 2 / 255 = 1, which pixelIs with its tolerance of 3 could
        // not tell from black.
        draw(*root);
        // A draw hands the node's colour to the sprite.
        const uint32_t drawn = n->getSprite()->getVertexColor(0, 0).argb;
        if (alpha == 2) {
            EXPECT_EQ(drawn, 0x02FFFFFFu) << "drawn with the node's colour";
        } else {
            // A skipped draw never reaches the sprite, so its vertex colour is still the earlier
            // one and not the node's 0x01FFFFFF.
            EXPECT_NE(drawn, 0x01FFFFFFu) << "not drawn";
        }
    }
}

TEST_F(SpriteNodes, AClipRectangleCutsTheSprite) {
    std::unique_ptr<ISceneNode> root(node("root"));
    SpriteSceneNode* n = cellNode(root.get(), V2(10, 10));
    n->setClipEnabled(true);
    // The rectangle is relative to the node: at (10, 10) it keeps x 10 to 18 of the sprite's 10 to
    // 26. Pixel 13 is therefore visible, and pixel 22, inside the unclipped sprite, is black.
    n->setClipRect(Rect(0, 0, 8, 16));
    root->update(0.0f);
    testsupport::Image f = draw(*root);
    EXPECT_TRUE(pixelIs(f, 13, 18, cell(0, 0)));
    EXPECT_TRUE(pixelIs(f, 22, 18, kBlack));
}

// The mask covers x 40 to 56 and y 10 to 26, the larger clipped child x 32 to 64 and y 2 to 34.
// Stencil value 1 marks the mask and 2 the node that is cut by it; the child has to be a
// descendant of the mask.
TEST_F(SpriteNodes, AStencilMaskShowsItsClippedDescendantsOnlyWhereItCovers) {
    std::unique_ptr<ISceneNode> root(node("root"));
    SpriteSceneNode* mask = cellNode(root.get(), V2(40, 10));
    mask->setUseStencil(1);
    SpriteSceneNode* clipped = cellNode(mask, V2(-8, -8));  // 16 x 16 scaled to 32 x 32 at (32, 2)
    clipped->setScaleX(2.0f);
    clipped->setScaleY(2.0f);
    clipped->setUseStencil(2);
    // Frame index 1 gives the child another colour than the mask, which shows cell (0, 0), so the
    // centre pixel proves that the child was drawn and not just the mask. Position -8, -8 and
    // scale 2 are restated because update takes them from the key.
    clipped->setKeyFrame(-8, -8, 0, 0, 2, 2, Color::fromARGB(0xFFFFFFFFu), 0, V2(0, 0), 1, V2(0, 0), TK::Matrix3(),
                         false, false, Rect(), 0);
    root->update(0.0f);
    testsupport::Image f = draw(*root);
    EXPECT_TRUE(pixelIs(f, 48, 18, cell(1, 0))) << "the clipped sprite where the mask is";
    // Both black pixels, (36, 6) and (60, 30), lie inside the child's square but outside the
    // mask's. Without the stencil test they would show cell (1, 0).
    EXPECT_TRUE(pixelIs(f, 36, 6, kBlack)) << "nothing outside the mask";
    EXPECT_TRUE(pixelIs(f, 60, 30, kBlack));
}

TEST_F(SpriteNodes, HitTestCoversTheQuadIncludingItsFarCorner) {
    std::unique_ptr<ISceneNode> root(node("root"));
    SpriteSceneNode* n = cellNode(root.get(), V2(10, 10));
    root->update(0.0f);
    // The far edge counts as inside: u = (26 - 10) / 16 = 1 still hits, while x = 27 gives 17 / 16
    // and misses.
    EXPECT_TRUE(n->hitTest(26, 26, false)) << "u = v = 1";
    EXPECT_TRUE(n->hitTest(10, 10, false));
    EXPECT_FALSE(n->hitTest(27, 20, false));
    // With alpha 0 the last argument decides: true makes an invisible node miss, false tests the
    // quad alone.
    n->setColor(Color::fromARGB(0x00FFFFFFu));
    root->update(0.0f);
    EXPECT_FALSE(n->hitTest(15, 15, true));
    EXPECT_TRUE(n->hitTest(15, 15, false));
    // A scale this close to zero makes even the node's own corner miss, though the same point was
    // hit at scale 1. No update is needed in between.
    n->setScaleY(0.00009f);
    EXPECT_FALSE(n->hitTest(10, 10, false));
}

TEST_F(SpriteNodes, CopiesSpritesAndStreams) {
    std::unique_ptr<ISceneNode> root(node("root"));
    SpriteSceneNode* n = cellNode(root.get(), V2(10, 10));
    n->setUseStencil(2);
    n->setBlendMode(2);
    // A clone made with a null parent belongs to the caller, hence the unique_ptr.
    std::unique_ptr<ISceneNode> copy(n->clone(nullptr));
    auto* c = dynamic_cast<SpriteSceneNode*>(copy.get());
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(c->hasSprite());
    // Each node needs a sprite of its own, because a draw writes the node's colour into it and a
    // shared one would mix the two nodes.
    EXPECT_NE(c->getSprite(), n->getSprite());
    EXPECT_EQ(c->getFrameCount(), 3);
    EXPECT_EQ(c->getUseStencil(), 2);

    // Setting the same pointer is the risky case: a setter that freed the old sprite before
    // storing the new one would keep a dangling pointer.
    TK::Sprite* held = n->getSprite();
    n->setSprite(held);
    EXPECT_EQ(n->getSprite(), held) << "setting the held sprite again changes nothing";
    // Only the source loses its sprite here. The copy c keeps its own, which is why the stream
    // below is written from c.
    n->setSprite(nullptr);
    std::unique_ptr<ISceneNode> empty(n->clone(nullptr));
    EXPECT_FALSE(static_cast<SpriteSceneNode*>(empty.get())->hasSprite()) << "no sprite, no sprite in the copy";

    std::vector<uint8_t> buffer;
    AE::VectorStream out(buffer);
    c->writeState(out, false);
    SpriteSceneNode back;
    // A second stream over the same buffer starts reading at byte 0.
    AE::VectorStream in(buffer);
    back.readState(in);
    // Nothing may be left over: a field added to writeState but not to readState, or the other way
    // round, shows up here.
    EXPECT_EQ(in.remaining(), 0);
    EXPECT_EQ(back.getFrameCount(), 3);
    EXPECT_EQ(back.getBlendMode(), 2);
    EXPECT_TRUE(back.hasSprite()) << "rebuilt from its description";
}

TEST_F(SpriteNodes, TheXmlCacheHandsEachEntryToOneUserAtATime) {
    // Only the last "_sprites" is replaced by "_sxml", so "a_sprites_sprites" keeps its first one.
    // A name without that ending, such as "menu", gets "_sxml" appended.
    struct Case {
        const char* name;
        const char* document;
    } names[] = {{"ui_sprites", "ui_sxml"}, {"a_sprites_sprites", "a_sprites_sxml"}, {"menu", "menu_sxml"}};
    for (const Case& c : names)
        EXPECT_EQ(AE::SpriteXmlCache::documentName(c.name), c.document);

    // The cache is global and an earlier test may have filled it; the expected numbers (0) and (1)
    // need it empty, and the log must not hold older lines.
    AE::clearSpriteXmlCache();
    log.lines->clear();
    TK::XmlDataReader* first = AE::SpriteXmlCache::acquire("scene_sprites", "default");
    // The first entry is still held, so the same name gets a second reader. Two users therefore
    // never move the same cursor.
    TK::XmlDataReader* second = AE::SpriteXmlCache::acquire("scene_sprites", "default");
    EXPECT_NE(first, second);
    EXPECT_TRUE(log.lines->has(">>> XML Cache", ">>> XML Cache default: scene_sprites (0)"));
    EXPECT_TRUE(log.lines->has(">>> XML Cache", ">>> XML Cache default: scene_sprites (1)"));
    // Opening "cell" moves the cursor off the root, which sets up the check for "mask" below.
    EXPECT_TRUE(first->openNode("cell")) << "the document of the description";
    AE::SpriteXmlCache::release(first);
    // Clearing here lets the count of 0 below prove that reusing an entry logs no new cache line.
    log.lines->clear();
    EXPECT_EQ(AE::SpriteXmlCache::acquire("scene_sprites", "default"), first) << "a free entry is reused";
    EXPECT_TRUE(first->openNode("mask")) << "its cursor is back at the root";
    EXPECT_EQ(log.lines->count(">>> XML Cache"), 0);
    AE::SpriteXmlCache::release(second);
    // Clearing removes only released entries: second goes, while first, acquired again above,
    // survives until its own release.
    AE::clearSpriteXmlCache();
    EXPECT_EQ(AE::SpriteXmlCache::getEntryCount(), 1u) << "the held entry stays";
    AE::SpriteXmlCache::release(first);
    AE::clearSpriteXmlCache();
    EXPECT_EQ(AE::SpriteXmlCache::getEntryCount(), 0u);
}

// The same sprite has different rectangles in the two files, (16, 16, 32, 32) in XML and (16, 0,
// 32, 16) in Lua, so each rectangle tells which file was read. The frame counts differ as well, 2
// against 3.
TEST_F(SpriteNodes, TheDataVersionChoosesTheXmlDescriptionWithLuaAsFallBack) {
    AE::setDataVersion(1);
    SpriteSceneNode xml;
    xml.loadSprite("scene_sprites", "cell");
    EXPECT_EQ(xml.getSrcRect(), Rect(16, 16, 32, 32)) << "read from the XML twin";
    xml.loadFrameAnimation("cell", 0, 0, 1);
    EXPECT_EQ(xml.getFrameCount(), 2);
    SpriteSceneNode lua;
    // "luaonly" is found although the version still asks for XML, so the fallback works for a
    // single description and not just for a whole file.
    lua.loadSprite("scene_sprites", "luaonly");
    ASSERT_TRUE(lua.hasSprite());
    EXPECT_EQ(lua.getSrcRect(), Rect(48, 48, 64, 64));
    AE::setDataVersion(0);
    SpriteSceneNode plain;
    plain.loadSprite("scene_sprites", "cell");
    EXPECT_EQ(plain.getSrcRect(), Rect(16, 0, 32, 16));
}

TEST_F(SpriteNodes, SpriteObjectsOfASceneDocument) {
    std::unique_ptr<ISceneNode> root(AE::loadScene("sprite_scene_xml"));
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(log.lines->has("ERROR:", "Failed to create sprite from scene_sprites nothing"));
    EXPECT_EQ(root->findNode("missing"), nullptr);
    EXPECT_EQ(root->findNode("lost"), nullptr) << "the children of a dropped sprite are not read";
    // The dropped sprite takes its subtree with it; only "image" and "cell" remain.
    ASSERT_EQ(root->getChildCount(), 2);

    auto* image = dynamic_cast<SpriteSceneNode*>(root->findNode("image"));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->getSize(), V2(64, 64)) << "a single image as the whole sprite";

    auto* c = dynamic_cast<SpriteSceneNode*>(root->findNode("cell"));
    ASSERT_NE(c, nullptr);
    // The second argument of getValue is the position of the key in its track, not a frame number.
    AE::SceneNodeAnimation* a = c->getAnimation();
    EXPECT_EQ(a->getValue<int>("frameIndex", 0), 0) << "frame index 3 of 3 frames becomes 0";
    EXPECT_EQ(a->getValue<int>("frameIndex", 1), 1);
    EXPECT_TRUE(a->getValue<bool>("clipEnabled", 0)) << "from Parameters";
    EXPECT_EQ(a->getValue<float>("clipRectR", 0), 8.0f);
    EXPECT_FALSE(a->getValue<bool>("clipEnabled", 1));
    EXPECT_FALSE(a->getValue<bool>("clipEnabled", 2)) << "carried over from the frame before";
    EXPECT_EQ(a->getValue<float>("shear01", 0), 0.0f) << "no shear00 in Parameters: identity keys";

    // goToFrame evaluates the keys itself, with no update after it. The rectangle is that of frame
    // index 2.
    c->goToFrame(20);
    EXPECT_EQ(c->getSrcRect(), Rect(32, 0, 48, 16));
}

// Keys are written at frames 0, 10 and 20, so they have the indices 0, 1 and 2. Each step makes
// the possible sources of a value differ, so that the stored value shows where it came from.
TEST_F(SpriteNodes, SpriteTracksOfAWrittenKeyComeFromTheRecordThePreviousKeyOrTheNode) {
    SpriteSceneNode n;
    n.loadSprite("scene_sprites", "cell");
    n.setBlendMode(2);
    n.setClipEnabled(true);
    AE::IFrameData common;
    n.writeFrameData(0, common);  // first key, no sprite record: the node's own values
    AE::SceneNodeAnimation* a = n.getAnimation();
    EXPECT_EQ(a->getValue<int>("blendMode", 0), 2);
    EXPECT_TRUE(a->getValue<bool>("clipEnabled", 0));

    // After these two lines the previous key holds blend mode 2 and texPos (3, 4) while the node
    // holds blend mode 0. A new key taking its values from the node would fail both checks.
    a->getValue<V2>("texPos", 0) = V2(3, 4);
    n.setBlendMode(0);
    n.writeFrameData(10, common);  // a later key: the previous key's values
    EXPECT_EQ(a->getValue<int>("blendMode", 1), 2);
    EXPECT_EQ(a->getValue<V2>("texPos", 1), V2(3, 4));

    // The record leaves clipping at its default, off, while the node and the first key have it on,
    // so the false checked below can only come from the record.
    AE::SpriteFrameData sprite;
    sprite.mBlendMode = 1;
    sprite.mFrameIndex = 2;
    sprite.mClipRect = Rect(1, 2, 3, 4);
    n.writeFrameData(20, sprite);  // a sprite record: its own fields
    EXPECT_EQ(a->getValue<int>("blendMode", 2), 1);
    EXPECT_EQ(a->getValue<int>("frameIndex", 2), 2);
    EXPECT_EQ(a->getValue<float>("clipRectB", 2), 4.0f);
    EXPECT_FALSE(a->getValue<bool>("clipEnabled", 2));

    // createFrameData hands over a new record. Its dynamic type has to be the sprite one, or the
    // sprite tracks would be lost on the way through IFrameData.
    std::unique_ptr<AE::IFrameData> back(n.createFrameData(20, false));
    auto* typed = dynamic_cast<AE::SpriteFrameData*>(back.get());
    ASSERT_NE(typed, nullptr);
    EXPECT_EQ(typed->mFrameIndex, 2);
    EXPECT_EQ(typed->mClipRect, Rect(1, 2, 3, 4));

    n.copyKeyFrame(20, 30);
    EXPECT_EQ(a->getValue<int>("frameIndex", 3), 2) << "copies carry the sprite tracks";
    // The new key takes index 3 and pushes the copy at frame 30 to index 4. The keys on both sides
    // have blend mode 1, so the value at 25 is 1 too.
    n.insertKeyFrame(25);  // between 20 and 30: the evaluated values at frame 25
    EXPECT_EQ(a->getValue<int>("blendMode", 3), 1);
}
