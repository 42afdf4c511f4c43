// Sprites over real textures (decoded images; the GL upload is not needed for texel maths).
#include <gtest/gtest.h>

#include <memory>

#include "ConfigManager.h"
#include "FastSprite.h"
#include "SpriteAnimation.h"
#include "RenderData.h"
#include "Sprite.h"
#include "SpriteManager.h"
#include "SpriteTestSupport.h"
#include "Texture.h"
#include "TextureManager.h"
#include "VertexBuffer.h"
#include "XmlDataReader.h"

using TK::Color;
using TK::FastSprite;
using TK::Rect;
using TK::Sprite;
using V2 = TK::Vector2<float>;

namespace {

using spritestest::quadPos;
using spritestest::quadUV;

// The tolerance is tighter than the shared default of 1e-4. One texel of a 64-texel texture is
// 1/64, about 0.0156, so an edge that is off by one texel cannot pass.
void expectUV(const V2& got, const V2& want, const char* what) { spritestest::expectNear(got, want, what, 1e-5f); }

// Runs sprites over small fixture images without the start-up path: each script and image is
// mapped by hand, and the texture manager is built on top of that file system.
class TexturedFixture : public ::testing::Test {
protected:
    void SetUp() override {
        env = std::make_unique<spritestest::ContentEnvironment>(std::string(TEST_FIXTURE_DIR) + "/");
        env->map("atlas", "atlas.png");
        env->map("textured", "textured.lua");
        env->map("rects", "rects.lua");
        textures = std::make_unique<TK::TextureManager>();
    }
    void TearDown() override {
        // Reverse order of SetUp: the texture manager goes while the log, allocators and file
        // system of the environment are still there. The sprites from load() are locals of the
        // test body, so they have already let go of their textures.
        textures.reset();
        env.reset();
    }
    // Builds a fresh sprite from one table of the "textured" script. The caller owns it and must
    // drop it before TearDown resets the texture manager.
    std::unique_ptr<Sprite> load(const char* table) {
        auto s = std::make_unique<Sprite>();
        s->loadFromScript("textured", "default", table);
        return s;
    }

    std::unique_ptr<spritestest::ContentEnvironment> env;
    std::unique_ptr<TK::TextureManager> textures;
};

// The real start-up path: "/config.lua" and the file lists name the bundled sprite content.
class BundledFixture : public ::testing::Test {
protected:
    // The content path is relative, so the test has to run from a directory that holds "media". A
    // failed assertion here skips the test body, but googletest still runs TearDown, so close() is
    // also called after an open that failed.
    void SetUp() override { ASSERT_TRUE(engine.open({.content = "./media/", .fileLists = true, .textures = true})); }
    void TearDown() override { engine.close(); }
    testsupport::EngineManagers engine;
};

}  // namespace

TEST_F(TexturedFixture, WholeTextureByDefault) {
    auto s = load("whole");
    EXPECT_EQ(s->getTextureCount(), 1u);
    EXPECT_EQ(s->getFrameRect(0), Rect(0, 0, 64, 64));
    EXPECT_EQ(s->getSize(), V2(64, 64));
    EXPECT_EQ(s->getRotationCenter(), V2(32, 32));
    // The texel scale is the factor from texels to texture coordinates, here 1/64 on both axes.
    // Vertex 0 of the quad is its top-left corner and vertex 2 the one diagonally opposite, so
    // together they show that the full range 0 to 1 is sampled.
    EXPECT_EQ(s->getTexelScale(), V2(1.0f / 64, 1.0f / 64));
    s->render();
    expectUV(quadUV(s->getQuad(), 0), V2(0, 0), "top-left");
    expectUV(quadUV(s->getQuad(), 2), V2(1, 1), "bottom-right");
}

TEST_F(TexturedFixture, FrameDefaultsGapsAndReferences) {
    auto second = load("second_defaults");
    ASSERT_EQ(second->getFrameCount(), 2u);
    EXPECT_EQ(second->getFrameRect(1), Rect(16, 0, 32, 16));  // SrcRect1 missing: frame 0's rectangle
    EXPECT_EQ(second->getSize(), V2(16, 16));
    EXPECT_EQ(load("gap")->getTextureCount(), 1u);  // Image2 is not read after a missing Image1
    EXPECT_EQ(load("referenced")->getFrameRect(0), Rect(48, 16, 64, 32));
    // The load ends the process, so EXPECT_EXIT runs it in a child process and matches the message
    // against that child's error output.
    EXPECT_EXIT(load("not_an_image"), ::testing::ExitedWithCode(255), "Failed to load texture");
}

// Mirroring replaces u by 1 - u over the whole texture, not within the frame. The left quarter
// spans u from 0 to 0.25, so its left edge samples 1.0 and its right edge 0.75.
TEST_F(TexturedFixture, MirroringReflectsAcrossTheWholeTexture) {
    auto s = load("left_quarter");
    s->render();
    // Frame 0 is the left quarter; mirrored it samples the right quarter, reversed.
    expectUV(quadUV(s->getQuad(), 0), V2(1.0f, 0.0f), "top-left");
    expectUV(quadUV(s->getQuad(), 1), V2(0.75f, 0.0f), "top-right");
    // The first flag is horizontal and the second vertical. With only the second set, the
    // top-right vertex gets its plain u of 0.25 back while its v turns from 0 into 1.
    s->setMirror(false, true);
    s->render();
    expectUV(quadUV(s->getQuad(), 1), V2(0.25f, 1.0f), "vertical only");
}

// The 16 x 16 frame is drawn at 16 x 16, so one clipped pixel is one texel. The clip rectangle
// cuts the left edge to 4, the top to 2 and the right to 12; its bottom of 100 lies outside the
// quad, so that edge stays at 16.
TEST_F(TexturedFixture, ClipShiftKeepsTheTextureInPlaceAtSourceSize) {
    Sprite s;
    s.setTexture(textures->getTexture("atlas", "default"));
    s.setFrameRect(Rect(0, 0, 16, 16), 0, true);
    s.setSize(V2(16, 16));
    s.setPosition(0, 0);
    s.setClipRect(Rect(4, 2, 12, 100));
    s.setClipEnabled(true);
    s.render();
    EXPECT_EQ(quadPos(s.getQuad(), 0), V2(4, 2));
    expectUV(quadUV(s.getQuad(), 0), V2(4.0f / 64, 2.0f / 64), "left/top edges moved in");
    EXPECT_EQ(quadPos(s.getQuad(), 2), V2(12, 16));
    expectUV(quadUV(s.getQuad(), 2), V2(12.0f / 64, 16.0f / 64), "right edge moved in");

    FastSprite f;
    f.setTexture(textures->getTexture("atlas", "default"));
    f.setFrameRect(Rect(0, 0, 16, 16), 0);
    f.setSize(V2(16, 16));
    f.setClipRect(Rect(4, 2, 12, 100));
    f.setClipEnabled(true);
    f.render();
    expectUV(quadUV(f.getQuad(), 0), V2(4.0f / 64, 2.0f / 64), "fast sprite");
    expectUV(quadUV(f.getQuad(), 2), V2(12.0f / 64, 16.0f / 64), "fast sprite");

    // Under a matrix the fast sprite shifts one texel per screen pixel.
    f.renderTransformed(TK::Matrix3(2, 0, 0, 0, 2, 0, 0, 0, 1));
    // The matrix doubles the quad to 32 x 32, so 4 screen pixels cover 2 texels of the enlarged
    // picture. The coordinate still moves by 4 texels, because the shift takes no account of the
    // matrix scale.
    EXPECT_EQ(quadPos(f.getQuad(), 0), V2(4, 2));
    expectUV(quadUV(f.getQuad(), 0), V2(4.0f / 64, 2.0f / 64), "transformed");
}

// The frame covers a quarter of the width, so the right edge has u = 16/64 = 0.25 plain and 1 -
// 0.25 = 0.75 mirrored. The mirror flag stays set throughout; only the clip switch decides whether
// it shows.
TEST_F(TexturedFixture, FastSpriteMirrorsOnlyWhileClipping) {
    FastSprite f;
    f.setTexture(textures->getTexture("atlas", "default"));
    f.setFrameRect(Rect(0, 0, 16, 64), 0);
    f.setMirror(true, false);
    f.render();
    expectUV(quadUV(f.getQuad(), 1), V2(0.25f, 0.0f), "not clipped: unmirrored");
    f.setClipEnabled(true);
    f.render();
    expectUV(quadUV(f.getQuad(), 1), V2(0.75f, 0.0f), "clipped: mirrored");
    // No render() follows this call or the frame change below: both setters must rewrite the
    // quad's coordinates themselves. The new frame ends at 48/64 = 0.75 and 16/64 = 0.25.
    f.setClipEnabled(false);  // turning clipping off restores the plain coordinates
    expectUV(quadUV(f.getQuad(), 1), V2(0.25f, 0.0f), "restored");
    f.setFrameRect(Rect(32, 0, 48, 16), 0);  // changes what the next draw samples at once
    expectUV(quadUV(f.getQuad(), 2), V2(0.75f, 0.25f), "new frame");
}

TEST_F(TexturedFixture, RelativeFramesCopiesAndReferences) {
    TK::Texture* atlas = textures->getTexture("atlas", "default");
    // Held by a raw pointer so that the test can delete the manager half way and look at the
    // texture manager afterwards.
    auto* sprites = new TK::SpriteManager<Sprite>();
    Sprite* s = sprites->createSprite(atlas);
    EXPECT_EQ(atlas->getRefCount(), 2);  // quad and mesh
    s->setFrameRectRelative(Rect(0.25f, 0.5f, 0.5f, 1.0f), 0);
    // Relative rectangles are fractions of the texture size: 0.25 * 64 = 16, 0.5 * 64 = 32 and 1.0
    // * 64 = 64. Mesh vertex (1, 1) is the bottom-right corner, and its coordinates are in texels
    // too.
    EXPECT_EQ(s->getFrameRect(0), Rect(16, 32, 32, 64));
    EXPECT_EQ(s->getVertexUV(1, 1), V2(32, 64));

    Sprite* copy = sprites->createSpriteCopy(*s);
    // The copy takes two references of its own, so the texture outlives the original sprite: 2 + 2
    // = 4, then 2 again once the original is destroyed.
    EXPECT_EQ(atlas->getRefCount(), 4);
    sprites->destroySprite(s);
    EXPECT_EQ(atlas->getRefCount(), 2);
    EXPECT_EQ(copy->getTexture(0), atlas);
    copy->render();
    expectUV(quadUV(copy->getQuad(), 0), V2(0.25f, 0.5f), "copy samples the copied frame");
    delete sprites;  // deletes the copy: the last references go back
    // The lookup by getTexture() above added no reference, so the texture leaves the manager with
    // its last sprite. The atlas pointer must not be used from here on.
    EXPECT_EQ(textures->findTexture("atlas", "default"), nullptr);
}

TEST_F(BundledFixture, DemoDescriptionUsesEveryKeyInBothForms) {
    auto lua = std::make_unique<Sprite>();
    lua->loadFromScript("demo_sprites", "default", "demo_all");
    TK::XmlDataReader reader;
    ASSERT_TRUE(reader.load("demo_sxml", "default"));
    // loadFromXml() reads the node that is currently open, so the reader has to be moved to the
    // sprite's node first.
    ASSERT_TRUE(reader.openNode("demo_all"));
    auto xml = std::make_unique<Sprite>();
    xml->loadFromXml(reader);

    for (Sprite* s : {lua.get(), xml.get()}) {
        SCOPED_TRACE(s == lua.get() ? "lua" : "xml");
        EXPECT_EQ(s->getPosition(), V2(100, 80));
        EXPECT_TRUE(s->isMirrorH());
        EXPECT_FALSE(s->isMirrorV());
        EXPECT_EQ(s->getAngle(), 15.0f);
        EXPECT_EQ(s->getBlendMode(), 2);
        EXPECT_EQ(s->getTextureCount(), 2u);
        EXPECT_EQ(s->getFrameRect(0), Rect(0, 0, 32, 16));
        EXPECT_EQ(s->getFrameRect(1), Rect(16, 0, 32, 16));
        EXPECT_EQ(s->getSize(), V2(128, 64));
        EXPECT_EQ(s->getRotationCenter(), V2(64, 32));
        EXPECT_EQ(s->getClipRect(), Rect(0, 0, 800, 600));
        EXPECT_EQ(s->getVertexColor(0, 0).argb, Color(255, 255, 255, 200).argb);
        EXPECT_EQ(s->getSizeX(), 2u);
        // The mesh is two cells wide, so column 1 lies half way: x = 128 / 2 = 64, and u = 32 / 2
        // = 16 within frame 0. The y of -10 differs from the 0 of a flat grid, which shows that
        // the described vertex positions were read.
        EXPECT_EQ(s->getMeshPosition(1, 0), V2(64, -10));
        EXPECT_EQ(s->getVertexColor(1, 1).argb, Color(0, 0, 255, 255).argb);
        EXPECT_EQ(s->getVertexUV(1, 0), V2(16, 0));
    }
}

TEST_F(BundledFixture, EveryBundledDescriptionLoadsAndAnimates) {
    TK::SpriteManager<Sprite> sprites;
    TK::SpriteManager<FastSprite> fast;
    struct Case {
        const char* table;
        bool animated;
    } cases[] = {{"atlas_full", false}, {"demo_all", true},    {"cell_walk", true},
                 {"mesh_wave", true},   {"untextured", false}, {"fast_button", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        Sprite* s = sprites.createSpriteFromScript("demo_sprites", c.table, "default");
        TK::SpriteAnimation anim;
        // The sprite belongs to the manager outside the loop and the animation to this iteration,
        // so the bound sprite outlives the animation that writes to it.
        s->bindAnimation(anim);
        EXPECT_EQ(anim.loadFromScript("demo_sprites", c.table, "default"), c.animated);
        if (!c.animated)
            continue;
        EXPECT_GT(anim.getFrameCount(), 1u);
        EXPECT_TRUE(anim.getLoop());
        const TK::Rect before = s->getFrameRect(0);
        const V2 uv = s->getVertexUV(1, 1);
        // Five steps make 0.35 s. As the animation loops, it must still be playing then, however
        // short it is.
        for (int i = 0; i < 5; ++i)
            anim.update(0.07f);
        EXPECT_TRUE(anim.isPlaying());
        // The descriptions animate different things, so any one sign of movement will do: another
        // frame rectangle, other mesh coordinates or a sprite marked dirty.
        EXPECT_TRUE(s->getFrameRect(0) != before || s->getVertexUV(1, 1) != uv || s->isDirty()) << "nothing moved";
    }
    FastSprite* f = fast.createSpriteFromScript("demo_sprites", "fast_button", "default");
    EXPECT_EQ(f->getFrameRect(0), Rect(16, 16, 48, 48));
    EXPECT_EQ(f->getBlendMode(), 1);

    // The XML twin names the same sprites.
    TK::XmlDataReader reader;
    ASSERT_TRUE(reader.load("demo_sxml", "default"));
    for (const Case& c : cases) {
        // openNode() descends from the current node, and the previous round left its node open.
        // Without going back to the root, the next name would be looked up inside the last sprite.
        reader.setRoot();
        ASSERT_TRUE(reader.openNode(c.table)) << c.table;
        // Loaded afresh, because the sprites of the first loop have been moved on by their
        // animations and no longer hold the described values.
        Sprite* lua = sprites.createSpriteFromScript("demo_sprites", c.table, "default");
        Sprite* xml = sprites.createSpriteFromXml(reader);
        EXPECT_EQ(xml->getPosition(), lua->getPosition()) << c.table;
        EXPECT_EQ(xml->getSize(), lua->getSize()) << c.table;
        EXPECT_EQ(xml->getFrameRect(0), lua->getFrameRect(0)) << c.table;
        EXPECT_EQ(xml->getClipRect(), lua->getClipRect()) << c.table;
        EXPECT_EQ(xml->getBlendMode(), lua->getBlendMode()) << c.table;
        EXPECT_EQ(xml->getVertexColor(0, 0).argb, lua->getVertexColor(0, 0).argb) << c.table;
        EXPECT_EQ(xml->getSizeX(), lua->getSizeX()) << c.table;
    }
}
