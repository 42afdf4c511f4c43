// Sprites drawn through the real GL device and read back from the frame texture. The atlas is
// 64 x 64 in 4 x 4 cells of 16 pixels; cell (column c, row r) is (80c + 15, 80r + 15, 128) with a
// darker one-pixel border, so every probe below sits well inside a cell.
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Application.h"
#include "ConfigManager.h"
#include "FastSprite.h"
#include "ImageWriter.h"
#include "LogSystem.h"
#include "NotificationDispatcher.h"
#include "PngImage.h"
#include "RenderSystem.h"
#include "Sprite.h"
#include "SpriteAnimation.h"
#include "SpriteManager.h"
#include "SpriteTestSupport.h"
#include "Texture.h"
#include "TextureManager.h"
#include "support/EngineManagers.h"
#include "support/FramePixels.h"
#include "support/LogCapture.h"
#include "support/RenderDevice.h"

using TK::Color;
using TK::FastSprite;
using TK::Rect;
using TK::Sprite;
using V2 = TK::Vector2<float>;

namespace {

struct Rgb {
    int r, g, b;
};

Rgb cell(int column, int row) { return Rgb{80 * column + 15, 80 * row + 15, 128}; }
const Rgb kBackground{0, 0, 0};

using Frame = testsupport::Image;

// The frame texture as drawn (rows top-down).
Frame readFrame() {
    TK::RenderSystem* rs = TK::RenderSystem::getInstance();
    rs->flush();
    const TK::GL::Framebuffer& target = rs->getFrameTarget();
    return testsupport::readFramebuffer(target.getName(), target.getWidth(), target.getHeight(), false);
}

// Colour only: the alpha of the frame is not checked.
::testing::AssertionResult pixelIs(const Frame& f, int x, int y, Rgb e, int tolerance = 3) {
    return testsupport::pixelNear(f, x, y, testsupport::Rgba{e.r, e.g, e.b, -1}, tolerance);
}

class SpritePixels : public ::testing::Test {
public:
    static void SetUpTestSuite() {
        ASSERT_TRUE(sEngine.open({.content = std::string(TEST_FIXTURE_DIR) + "/", .files = true, .width = 128,
                                  .height = 64, .sprites = true, .fastSprites = true, .window = "sprite test"}));
        sEngine.map("atlas", "atlas.png");
        sEngine.map("textured", "textured.lua");
        sTextures = &sEngine.textures();
        sSprites = &sEngine.sprites();
        sFast = &sEngine.fastSprites();
        sDevice = sEngine.device();
        sAtlas = sTextures->getTexture("atlas", "default");
        ASSERT_NE(sAtlas, nullptr);
        sAtlas->addRef();  // kept for the whole suite
        sTextures->update();
        ASSERT_TRUE(sAtlas->isReady());
    }
    static void TearDownTestSuite() {
        if (sAtlas)
            sTextures->release(sAtlas);
        sAtlas = nullptr;
        sEngine.close();
    }

protected:
    void SetUp() override { sDevice->beginFrame(); }
    void TearDown() override { sDevice->endFrame(); }

    // A 1 x 1 sprite of the atlas showing `frame` at `size`, placed at `pos`.
    Sprite* atlasSprite(const Rect& frame, V2 size, V2 pos) {
        Sprite* s = sSprites->createSprite(sAtlas);
        s->setFrameRect(frame, 0, true);
        s->setSize(size);
        s->setRotationCenter(size * 0.5f);
        s->setPosition(pos);
        return s;
    }

    static inline testsupport::EngineManagers sEngine;
    static inline TK::TextureManager* sTextures = nullptr;
    static inline TK::SpriteManager<Sprite>* sSprites = nullptr;
    static inline TK::SpriteManager<FastSprite>* sFast = nullptr;
    static inline TK::RenderSystem* sDevice = nullptr;
    static inline TK::Texture* sAtlas = nullptr;
};

}  // namespace

TEST_F(SpritePixels, FrameCellsLandWhereTheyBelong) {
    // Cells (1, 0) and (2, 0) side by side, drawn at twice their size.
    Sprite* s = atlasSprite(Rect(16, 0, 48, 16), V2(64, 32), V2(8, 8));
    s->render();
    Frame f = readFrame();
    EXPECT_TRUE(pixelIs(f, 24, 24, cell(1, 0)));
    EXPECT_TRUE(pixelIs(f, 56, 24, cell(2, 0)));
    EXPECT_TRUE(pixelIs(f, 4, 4, kBackground));
    EXPECT_TRUE(pixelIs(f, 76, 24, kBackground));
    sSprites->destroySprite(s);
}

TEST_F(SpritePixels, MirroringSamplesTheOppositeSideOfTheTexture) {
    Sprite* h = atlasSprite(Rect(0, 0, 32, 16), V2(32, 16), V2(0, 0));
    h->setMirror(true, false);  // cells 0, 1 of row 0 become cells 3, 2
    h->render();
    Sprite* v = atlasSprite(Rect(0, 0, 16, 32), V2(16, 32), V2(64, 0));
    v->setMirror(false, true);  // rows 0, 1 of column 0 become rows 3, 2
    v->render();
    Frame f = readFrame();
    EXPECT_TRUE(pixelIs(f, 8, 8, cell(3, 0)));
    EXPECT_TRUE(pixelIs(f, 24, 8, cell(2, 0)));
    EXPECT_TRUE(pixelIs(f, 72, 8, cell(0, 3)));
    EXPECT_TRUE(pixelIs(f, 72, 24, cell(0, 2)));
    sSprites->destroySprite(h);
    sSprites->destroySprite(v);
}

TEST_F(SpritePixels, RotationTurnsClockwiseAboutTheCentre) {
    // Cells 0 | 1 side by side, 64 x 32, centred at (64, 32); 90 degrees puts cell 0 on top.
    Sprite* s = atlasSprite(Rect(0, 0, 32, 16), V2(64, 32), V2(32, 16));
    s->setAngle(90);
    s->render();
    Frame f = readFrame();
    EXPECT_TRUE(pixelIs(f, 64, 14, cell(0, 0)));
    EXPECT_TRUE(pixelIs(f, 64, 50, cell(1, 0)));
    EXPECT_TRUE(pixelIs(f, 40, 32, kBackground));  // the old horizontal extent is empty now
    sSprites->destroySprite(s);
}

TEST_F(SpritePixels, ScaleStretchesFromThePosition) {
    Sprite* s = atlasSprite(Rect(0, 16, 16, 32), V2(16, 16), V2(10, 10));
    s->setScale(3, 2);  // 48 x 32 on screen
    s->render();
    Frame f = readFrame();
    EXPECT_TRUE(pixelIs(f, 40, 30, cell(0, 1)));
    EXPECT_TRUE(pixelIs(f, 62, 26, kBackground));
    EXPECT_TRUE(pixelIs(f, 30, 46, kBackground));
    sSprites->destroySprite(s);
}

TEST_F(SpritePixels, ClippingCutsEachSideAndKeepsTheTextureInPlace) {
    struct Case {
        const char* side;
        Rect clip;
        int inX, inY;  // inside the clip: texel = pixel - 20 (sprite at (20, 10), source size)
        int outX, outY;
    } cases[] = {
        {"left", Rect(38, 0, 128, 64), 40, 20, 36, 20},
        {"top", Rect(0, 28, 128, 64), 30, 30, 30, 26},
        {"right", Rect(0, 0, 34, 64), 31, 20, 37, 20},
        {"bottom", Rect(0, 0, 128, 24), 40, 22, 40, 27},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.side);
        Sprite* s = atlasSprite(Rect(0, 0, 32, 32), V2(32, 32), V2(20, 10));
        s->setClipRect(c.clip);
        s->setClipEnabled(true);
        s->render();
        Frame f = readFrame();
        const int tx = c.inX - 20, ty = c.inY - 10;
        EXPECT_TRUE(pixelIs(f, c.inX, c.inY, cell(tx / 16, ty / 16)));
        EXPECT_TRUE(pixelIs(f, c.outX, c.outY, kBackground));
        sSprites->destroySprite(s);
        sDevice->endFrame();
        sDevice->beginFrame();
    }
}

TEST_F(SpritePixels, VertexColoursModulateAndBlendAcrossCells) {
    // An untextured quad: the left vertices red, the right ones blue.
    Sprite* s = sSprites->createSprite(nullptr);
    s->setSize(V2(32, 32));
    s->setPosition(8, 8);
    s->setColor(Color(0, 0, 255, 255));
    s->setVertexColor(Color(255, 0, 0, 255), 0, 0);
    s->setVertexColor(Color(255, 0, 0, 255), 0, 1);
    s->render();
    // A textured sprite tinted half grey.
    Sprite* t = atlasSprite(Rect(48, 48, 64, 64), V2(16, 16), V2(80, 8));
    t->setColor(Color(128, 128, 128, 255));
    t->render();
    Frame f = readFrame();
    EXPECT_TRUE(pixelIs(f, 10, 24, Rgb{239, 0, 16}, 12));  // near the red edge
    EXPECT_TRUE(pixelIs(f, 38, 24, Rgb{16, 0, 239}, 12));  // near the blue edge
    const Rgb c = cell(3, 3);
    EXPECT_TRUE(pixelIs(f, 88, 16, Rgb{c.r * 128 / 255, c.g * 128 / 255, c.b * 128 / 255}, 4));
    sSprites->destroySprite(s);
    sSprites->destroySprite(t);
}

// A sliced sprite stretched unevenly keeps its border as thick as the smaller scale draws it on
// every side: the corner cells stay square, the edge cells stretch along their length, the middle
// fills the rest; both drawing paths, the sprite's own scale and a node's matrix.
TEST_F(SpritePixels, ASlicedSpriteKeepsItsBorderEvenWhenStretched) {
    struct Probe {
        int x, y;
        Rgb colour;
    };
    struct Case {
        const char* how;
        V2 scale;
        bool matrix;  // drawn by renderTransformed with the scale in the matrix, else by render
        std::vector<Probe> probes;
    };
    // Cells (0..2, 0..2) of 16 texels from (8, 8), probed inside the cells' borders. At scale
    // (2, 1) the corners are 16 pixels: the top edge runs from x 24 to 88 (drawn whole, x 8..40
    // would be the corner and x 72..104 the other one). At (1, 0.5) they are 8 pixels: the edge
    // runs from x 16 to 48 (whole, x 40..56 would be the corner).
    const Case cases[] = {
        {"own scale 2 x 1",
         V2(2, 1),
         false,
         {{16, 16, cell(0, 0)}, {36, 16, cell(1, 0)}, {76, 16, cell(1, 0)}, {96, 16, cell(2, 0)},
          {16, 32, cell(0, 1)}, {56, 32, cell(1, 1)}, {96, 32, cell(2, 1)}, {36, 48, cell(1, 2)},
          {96, 48, cell(2, 2)}, {108, 32, kBackground}}},
        {"matrix 1 x 0.5",
         V2(1, 0.5f),
         true,
         {{12, 12, cell(0, 0)}, {24, 12, cell(1, 0)}, {44, 12, cell(1, 0)}, {52, 12, cell(2, 0)},
          {12, 20, cell(0, 1)}, {30, 20, cell(1, 1)}, {52, 20, cell(2, 1)}, {30, 28, cell(1, 2)},
          {52, 28, cell(2, 2)}, {30, 36, kBackground}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        Sprite s;
        s.loadFromScript("textured", "default", "sliced_cells");
        ASSERT_TRUE(s.isSliced());
        EXPECT_EQ(s.getSizeX(), 3u);
        EXPECT_EQ(s.getSlice(), Rect(16, 16, 16, 16));
        if (c.matrix) {
            s.renderTransformed(TK::Matrix3::makeScale(c.scale.x, c.scale.y) * TK::Matrix3::makeTranslation(8, 8));
        } else {
            s.setPosition(8, 8);
            s.setScale(c.scale);
            s.render();
        }
        Frame f = readFrame();
        for (const Probe& p : c.probes)
            EXPECT_TRUE(pixelIs(f, p.x, p.y, p.colour)) << "at " << p.x << ", " << p.y;
        sDevice->endFrame();
        sDevice->beginFrame();
    }
}

// Insets wider than the frame shrink together; all-zero insets, a negative one or a sliced sprite
// with a mesh of its own draw the frame whole, the faulty descriptions with an error logged.
TEST_F(SpritePixels, SliceInsetsThatCannotBeKeptDrawTheFrameWholeOrFitted) {
    testsupport::LogScope log;
    {
        // 16 texels, insets 12 and 36 fitted to 4 and 12: the left 4 texels of cell (0, 0), the
        // empty middle and the right 12 texels, all of the cell from x 8 to 56.
        Sprite s;
        s.loadFromScript("textured", "default", "sliced_wide");
        s.setPosition(8, 8);
        s.setScale(3, 3);  // 12 and 36 pixels, all of the 48
        s.render();
        Frame f = readFrame();
        EXPECT_TRUE(pixelIs(f, 14, 16, cell(0, 0)));
        EXPECT_TRUE(pixelIs(f, 50, 16, cell(0, 0)));
        EXPECT_TRUE(pixelIs(f, 58, 16, kBackground));
        sDevice->endFrame();
        sDevice->beginFrame();
    }
    for (const char* table : {"sliced_negative", "sliced_mesh"}) {
        SCOPED_TRACE(table);
        log.lines->clear();
        Sprite s;
        s.loadFromScript("textured", "default", table);
        EXPECT_FALSE(s.isSliced());
        EXPECT_TRUE(log.lines->has("ERROR:", "slice")) << "no error logged";
    }
    // Insets put back to zero: one cell again, drawn as a whole frame.
    Sprite s;
    s.loadFromScript("textured", "default", "sliced_cells");
    s.setSlice(Rect());
    EXPECT_FALSE(s.isSliced());
    EXPECT_EQ(s.getSizeX(), 1u);
    s.setPosition(8, 8);
    s.setScale(2, 1);
    s.render();
    Frame f = readFrame();
    EXPECT_TRUE(pixelIs(f, 36, 16, cell(0, 0)));
    EXPECT_TRUE(pixelIs(f, 76, 16, cell(2, 0)));
}

TEST_F(SpritePixels, FastSpriteDrawsClipsAndMirrors) {
    FastSprite* f = sFast->createSpriteFromImage("atlas", "default");
    f->setFrameRect(Rect(0, 0, 32, 16), 0);
    f->setSize(V2(32, 16));
    f->setPosition(V2(10, 10));
    f->setMirror(true, false);
    f->render();  // clipping off: drawn unmirrored
    FastSprite* g = sFast->createSpriteFromImage("atlas", "default");
    g->setFrameRect(Rect(0, 0, 32, 16), 0);
    g->setSize(V2(32, 16));
    g->setPosition(V2(60, 10));
    g->setMirror(true, false);
    g->setClipRect(Rect(0, 0, 84, 64));  // cuts the right quarter
    g->setClipEnabled(true);
    g->render();
    Frame fr = readFrame();
    EXPECT_TRUE(pixelIs(fr, 18, 18, cell(0, 0)));
    EXPECT_TRUE(pixelIs(fr, 34, 18, cell(1, 0)));
    EXPECT_TRUE(pixelIs(fr, 68, 18, cell(3, 0)));
    EXPECT_TRUE(pixelIs(fr, 80, 18, cell(2, 0)));
    EXPECT_TRUE(pixelIs(fr, 88, 18, kBackground));
    sFast->destroySprite(f);
    sFast->destroySprite(g);
}

TEST_F(SpritePixels, SpriteSheetAnimationSwitchesCells) {
    Sprite* s = atlasSprite(Rect(0, 0, 16, 16), V2(32, 32), V2(8, 8));
    TK::SpriteAnimation anim;
    s->bindAnimation(anim);
    anim.addFrame(1);
    anim.addFrame(1);
    anim.addFrame(1);
    for (unsigned i = 0; i < 3; ++i) {
        anim.getParameterKey<V2>("pos", i) = V2(8, 8);
        anim.getParameterKey<V2>("scale", i) = V2(1, 1);
        anim.getParameterKey<V2>("rotCenter", i) = V2(16, 16);
        anim.getParameterKey<Color>("color", i) = Color(255, 255, 255, 255);
        anim.getParameterKey<Rect>("SrcRect0", i) = Rect(16.0f * i, 32, 16.0f * (i + 1), 48);
    }
    anim.update(1.5f);  // frame 1: cell (1, 2)
    s->render();
    Frame f = readFrame();
    // Half way between two white keys the colour track gives 126 + 126 = 252 per channel.
    const Rgb c = cell(1, 2);
    EXPECT_TRUE(pixelIs(f, 24, 24, Rgb{c.r * 252 / 255, c.g * 252 / 255, c.b * 252 / 255}));
    sSprites->destroySprite(s);
}

TEST_F(SpritePixels, DeviceFrameAndFadeSpritesAreManagedAndRebuiltAtReset) {
    // The frame and fade sprites of the device belong to the sprite manager (which the engine
    // destroys before the device, as this suite's tear-down does).
    const size_t before = sSprites->getSpriteCount();
    EXPECT_GE(before, 2u);
    sDevice->endFrame();
    sDevice->reset();
    EXPECT_EQ(sSprites->getSpriteCount(), before);  // old ones given back, new ones made
    sDevice->beginFrame();
    Sprite* s = atlasSprite(Rect(0, 0, 16, 16), V2(32, 32), V2(0, 0));
    s->render();
    sDevice->setFadeLevel(0.5f);
    sDevice->endFrame();  // fade (through the fade sprite) and blit (through the frame sprite)
    sDevice->setFadeLevel(1.0f);
    sDevice->beginFrame();
    sSprites->destroySprite(s);
}

// A sliced sprite whose frame changes between two drawings (set directly, or stepped by a frame
// animation) draws its border as the new frame's texels give, at an unchanged drawn scale. The
// frame (0, 0, 48, 48) shown 48 wide draws the 16-texel border 16 pixels wide; the whole atlas
// (0, 0, 64, 64) shown 48 wide draws it 12 pixels wide, the middle (cells 1 and 2) from 12 to 36.
TEST_F(SpritePixels, ASlicedSpritePlacesItsBorderForANewFrame) {
    struct Probe {
        int x, y;
        Rgb colour;
    };
    // At 8 + (14, 20): the middle's cell (1, 1), where the old border would show cell (0, 1); at
    // 8 + (20, 14) cell (1, 1), where the old top edge would show cell (1, 0); at 8 + (34, 20)
    // cell (2, 1), where the old right border would show cell (3, 1).
    const Probe probes[] = {{22, 28, cell(1, 1)}, {28, 22, cell(1, 1)}, {42, 28, cell(2, 1)},
                            {12, 12, cell(0, 0)}, {54, 28, cell(3, 1)}, {60, 28, kBackground}};
    const Rect first(0, 0, 48, 48), second(0, 0, 64, 64);
    enum How { Direct, Animated, Matrix };
    for (How how : {Direct, Animated, Matrix}) {
        SCOPED_TRACE(how == Direct ? "set directly" : how == Animated ? "frame animation" : "drawn by a matrix");
        Sprite s;
        s.loadFromScript("textured", "default", "sliced_cells");
        ASSERT_TRUE(s.isSliced());
        ASSERT_EQ(s.getSize(), V2(48, 48));
        s.setPosition(8, 8);
        TK::SpriteAnimation animation;
        if (how == Animated) {
            s.bindAnimation(animation);
            for (unsigned i = 0; i < 2; ++i) {
                animation.addFrame(1);
                animation.getParameterKey<V2>("pos", i) = V2(8, 8);
                animation.getParameterKey<V2>("scale", i) = V2(1, 1);
                animation.getParameterKey<V2>("rotCenter", i) = V2(24, 24);
                animation.getParameterKey<Color>("color", i) = Color(255, 255, 255, 255);
                animation.getParameterKey<Rect>("SrcRect0", i) = i == 0 ? first : second;
            }
            animation.update(0.5f);
            ASSERT_EQ(s.getFrameRect(0), first);
        }
        const TK::Matrix3 place = TK::Matrix3::makeTranslation(8, 8);
        auto draw = [&] {
            if (how == Matrix)
                s.renderTransformed(place);
            else
                s.render();
        };
        draw();  // the border placed for the first frame
        sDevice->endFrame();
        sDevice->beginFrame();
        if (how == Animated)
            animation.update(1.0f);
        else
            s.setFrameRect(second, 0, true);
        ASSERT_EQ(s.getFrameRect(0), second);
        draw();
        Frame f = readFrame();
        // The animation's colour blend of white with white ends a little below white.
        for (const Probe& p : probes)
            EXPECT_TRUE(pixelIs(f, p.x, p.y, p.colour, 8)) << "at " << p.x << ", " << p.y;
        sDevice->endFrame();
        sDevice->beginFrame();
    }
}

// A picture drawn over the whole frame, stretched: the frame's outermost pixels show the picture's
// own edge texels, filtered with nothing beyond them, whether the picture is a whole texture (the
// far side of the texture lies beyond its edges) or a PNG padded to a power of two (the padding
// does). Its quarters are blue, yellow, red and green, so that every edge lies against two others
// across the picture. A frame reaching beyond the texture still repeats it.
TEST_F(SpritePixels, APictureStretchedToTheFramesEdgesShowsItsOwnEdges) {
    constexpr uint32_t kW = 10, kH = 6;
    std::vector<uint8_t> rgba(kW * kH * 4);
    for (uint32_t y = 0; y < kH; ++y)
        for (uint32_t x = 0; x < kW; ++x) {
            const bool right = x >= kW / 2, bottom = y >= kH / 2;
            const uint32_t argb = !bottom ? (right ? 0xFFFFFF00u : 0xFF0000FFu) : (right ? 0xFF00FF00u : 0xFFFF0000u);
            uint8_t* p = &rgba[(y * kW + x) * 4];
            p[0] = uint8_t(argb >> 16);
            p[1] = uint8_t(argb >> 8);
            p[2] = uint8_t(argb);
            p[3] = 255;
        }
    std::vector<uint8_t> png;
    ASSERT_TRUE(TK::ImageWriter::writePngRgba(rgba.data(), kW, kH, png));
    const Rgb blue{0, 0, 255}, yellow{255, 255, 0}, red{255, 0, 0}, green{0, 255, 0};
    struct Case {
        const char* what;
        bool padded;
        Rect frame;
    };
    const Case cases[] = {{"a whole texture", false, Rect(0, 0, kW, kH)},
                          {"a padded picture", true, Rect(0, 0, kW, kH)},
                          {"a frame twice the texture's width", false, Rect(0, 0, 2 * kW, kH)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* image = new TK::PngImage();
        ASSERT_EQ(image->loadFromMemory(png.data(), png.size(), c.what), 0);
        if (c.padded) {
            ASSERT_EQ(image->expandToPowerOfTwo(), 0);
        }
        TK::Texture* texture = sTextures->createTextureFromImage(image, c.what, "default");
        ASSERT_NE(texture, nullptr);
        sTextures->update();
        Sprite* s = sSprites->createSprite(texture);
        s->setFrameRect(c.frame, 0, true);
        s->setSize(128, 64);
        s->render();
        Frame f = readFrame();
        const bool twice = c.frame.right > float(kW);
        // The corners and points along the edges; for the repeated picture (6.4 pixels a texel)
        // points of both of its copies.
        struct Probe {
            int x, y;
            Rgb colour;
        };
        const std::vector<Probe> probes =
            twice ? std::vector<Probe>{{20, 10, blue}, {45, 10, yellow}, {80, 10, blue}, {110, 10, yellow},
                                       {80, 50, red}, {110, 50, green}}
                  : std::vector<Probe>{{0, 0, blue}, {127, 0, yellow}, {0, 63, red}, {127, 63, green},
                                       {0, 16, blue}, {127, 48, green}, {32, 0, blue}, {96, 63, green}};
        for (const Probe& p : probes)
            EXPECT_TRUE(pixelIs(f, p.x, p.y, p.colour)) << "at " << p.x << ", " << p.y;
        sSprites->destroySprite(s);
        sDevice->endFrame();
        sDevice->beginFrame();
    }
}
