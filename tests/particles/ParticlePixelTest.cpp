// Effects drawn through the real GL device and read back from the frame texture. The particle
// sprites are cells of the bundled "particle_atlas"; "particle_block" is an opaque white square
// of 32 pixels, so a particle's colour reaches the frame as it is (after the curve arithmetic).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ParticleEmitter.h"
#include "ParticleEmitterShapes.h"
#include "ParticleFX.h"
#include "ParticleSystem.h"
#include "Random.h"
#include "RenderSystem.h"
#include "TextureManager.h"
#include "support/EngineManagers.h"
#include "support/FramePixels.h"

using TK::Color;
using TK::ParticleFX;
using V2 = TK::Vector2<float>;
using Frame = testsupport::Image;
using testsupport::Rgba;

namespace {

// The probe points below assume this size: block effects sit at x 40 or 120, one in each half, and
// a 32-pixel square around either stays wholly inside the frame.
constexpr int kWidth = 160;
constexpr int kHeight = 120;
const Rgba kBackground{0, 0, 0, -1};

// The same value is passed for both ends of the interval, so what a test expects does not depend
// on the particle's age or on a random pick between two bounds.
TK::TimedValueInterval<float> flat(float v) { return TK::TimedValueInterval<float>(1, v, v); }
TK::TimedValueInterval<Color> flat(Color c) { return TK::TimedValueInterval<Color>(1, c, c); }

// Must be called between begin() and end(), while the frame is still open. The flush comes first
// so that sprites still queued in the render system reach the target before its pixels are read,
// and the size is taken from the target itself.
Frame readFrame() {
    TK::RenderSystem* rs = TK::RenderSystem::getInstance();
    rs->flush();
    const TK::GL::Framebuffer& target = rs->getFrameTarget();
    return testsupport::readFramebuffer(target.getName(), target.getWidth(), target.getHeight(), false);
}

::testing::AssertionResult pixelIs(const Frame& f, int x, int y, Rgba e, int tolerance = 3) {
    // The expected alpha is replaced by -1 whatever the caller put in e, so a check made through
    // here depends on red, green and blue alone.
    return testsupport::pixelNear(f, x, y, Rgba{e.r, e.g, e.b, -1}, tolerance);
}

// One engine and window serve the whole suite, so the particle system carries over from test to
// test. A test that creates effects through sSystem has to hand them back or play them to their
// end.
class ParticlePixels : public ::testing::Test {
public:
    static void SetUpTestSuite() {
        // ASSERT_TRUE returns from this function on failure, so the names below are not mapped and
        // the three pointers stay null if the engine does not open.
        ASSERT_TRUE(sEngine.open({.content = std::string(PELLORAN_SOURCE_DIR) + "/media/", .files = true,
                                  .width = kWidth, .height = kHeight, .sprites = true, .fastSprites = true,
                                  .particles = true, .window = "particle test"}));
        sEngine.map("particle_atlas", "textures/particle_atlas.png");
        sEngine.map("particle_sprites", "particles/particle_sprites.lua");
        sEngine.map("comet_fx", "particles/comet.xml");
        sEngine.map("pop_fx", "particles/pop.xml");
        // Borrowed pointers into sEngine. They are valid only between open() here and close() in
        // TearDownTestSuite, and nothing deletes them.
        sTextures = &sEngine.textures();
        sSystem = sEngine.particles();
        sDevice = sEngine.device();
    }
    static void TearDownTestSuite() { sEngine.close(); }

protected:
    // An effect at `at` with one emitter of one particle of the block sprite, born in the first
    // update and living long.
    static std::unique_ptr<ParticleFX> blockEffect(TK::ParticleEmitter* e, V2 at, Color colour, int blend = 0,
                                                   float scale = 1.0f) {
        auto fx = std::make_unique<ParticleFX>();
        // A rate of 100 over the single step of 0.02 comes to 2, more than the one slot allows, so
        // exactly one particle is wanted after the update. Its lifetime of 100 keeps it alive far
        // beyond the frame that is read.
        e->mMaxParticlesCount = 1;
        e->mEmitRate = flat(100.0f);
        e->mInitialLifeTime = flat(100.0f);
        e->mParticleColor = flat(colour);
        e->mInitialScaleX = flat(scale);
        e->mInitialScaleY = flat(scale);
        e->mBlendMode = blend;
        e->mSpriteFileName = "particle_sprites";
        e->mSpriteTableName = "particle_block";
        fx->addEmitter(e);
        // The position is set before init() and update(), because the particle is born in that
        // update and should start from the final place.
        fx->setPosition(at);
        fx->init();
        fx->update(0.02f);
        return fx;
    }
    // Draws the effects of a frame once the textures they asked for are ready.
    void SetUp() override {}
    static void begin() {
        // Textures are brought up to date before the frame opens, so the effects that ask for them
        // have to be built before begin() is called.
        sTextures->update();
        sDevice->beginFrame();
    }
    static void end() { sDevice->endFrame(); }

    static inline testsupport::EngineManagers sEngine;
    static inline TK::TextureManager* sTextures = nullptr;
    static inline TK::ParticleSystem* sSystem = nullptr;
    static inline TK::RenderSystem* sDevice = nullptr;
};


}  // namespace

TEST_F(ParticlePixels, ParticlesAreDrawnCentredInTheirCurveColour) {
    // A flat opaque red comes out of the colour curve as 253 (two weighted products).
    auto fx = blockEffect(new TK::ParticlePointEmitter(), V2(40, 40), Color(255, 0, 0, 255));
    // Half scale: a 16-pixel square about the same kind of centre.
    auto small = blockEffect(new TK::ParticlePointEmitter(), V2(120, 40), Color(0, 255, 0, 255), 0, 0.5f);
    begin();
    fx->render();
    small->render();
    Frame f = readFrame();
    end();
    // The full-size square spans 24 to 56 around 40, so 26 is just inside and 60 just outside. At
    // half scale it spans 112 to 128 around 120, which puts 126 inside and 131 outside.
    EXPECT_TRUE(pixelIs(f, 40, 40, {253, 0, 0, -1}));
    EXPECT_TRUE(pixelIs(f, 26, 26, {253, 0, 0, -1}));
    EXPECT_TRUE(pixelIs(f, 60, 40, kBackground));
    EXPECT_TRUE(pixelIs(f, 40, 60, kBackground));
    EXPECT_TRUE(pixelIs(f, 120, 40, {0, 253, 0, -1}));
    EXPECT_TRUE(pixelIs(f, 126, 46, {0, 253, 0, -1}));
    EXPECT_TRUE(pixelIs(f, 131, 40, kBackground));
}

// The effect stands at x 30 and the emitter's offset is 30, so the particle lands at 30 + 30 + 30
// = 90 and covers 74 to 106. Counting the offset once would centre it on 60, which is therefore
// checked to be empty.
TEST_F(ParticlePixels, APlainEmitterCountsItsOffsetTwice) {
    auto* e = new TK::ParticleEmitter();
    e->mPosition = V2(30, 0);
    auto fx = blockEffect(e, V2(30, 60), Color(255, 255, 255, 255));
    begin();
    fx->render();
    Frame f = readFrame();
    end();
    EXPECT_TRUE(pixelIs(f, 90, 60, {253, 253, 253, -1}));
    EXPECT_TRUE(pixelIs(f, 60, 60, kBackground));
}

TEST_F(ParticlePixels, BlendModesAndTheAlphaMultiplier) {
    // Additive: two overlapping particles add up; alpha blending with the multiplier 0.5 halves.
    auto red = blockEffect(new TK::ParticlePointEmitter(), V2(40, 60), Color(120, 0, 0, 255), 2);
    auto green = blockEffect(new TK::ParticlePointEmitter(), V2(56, 60), Color(0, 120, 0, 255), 2);
    auto half = blockEffect(new TK::ParticlePointEmitter(), V2(120, 60), Color(255, 255, 255, 255), 0);
    // Set after blockEffect has already run its update, so the multiplier has to act on a particle
    // that is alive, not just on new ones.
    half->setAlpha(0.5f);
    begin();
    red->render();
    green->render();
    half->render();
    Frame f = readFrame();
    end();
    const int c = (120 * 255 >> 8) * 255 >> 8;  // 118
    // Red covers x 24 to 56 and green 40 to 72. The probes at 30, 48 and 66 therefore meet red
    // alone, the overlap and green alone.
    EXPECT_TRUE(pixelIs(f, 30, 60, {c, 0, 0, -1}));
    EXPECT_TRUE(pixelIs(f, 48, 60, {c, c, 0, -1}));
    EXPECT_TRUE(pixelIs(f, 66, 60, {0, c, 0, -1}));
    // Half of the 253 that full white gives is 126.5. The wider tolerance leaves room for rounding
    // in the additional multiplication.
    EXPECT_TRUE(pixelIs(f, 120, 60, {126, 126, 126, -1}, 4));
}

TEST_F(ParticlePixels, LayersDrawOnlyTheirOwnEffects) {
    // A set seed makes the burst the same on every run, which the pixel count below relies on.
    TK::srand(4);
    ParticleFX* top = sSystem->createParticleFX("pop_fx", true);
    ParticleFX* other = sSystem->createParticleFX("pop_fx", true);
    ASSERT_TRUE(top && other);
    top->setPosition(40, 60);
    other->setPosition(120, 60);
    sSystem->registerForLayer(top, 1);
    sSystem->registerForLayer(other, 2);
    sSystem->update(0.3f);
    begin();
    sSystem->renderLayer(1, 1.0f);
    Frame f = readFrame();
    end();
    int left = 0, right = 0;
    // The effects stand at x 40 and 120, so splitting the frame at 80 tells them apart. Only layer
    // 1 was rendered, so a lit pixel on the right would belong to the other layer's effect.
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const uint8_t* p = f.at(x, y);
            if (p[0] > 40)
                (x < kWidth / 2 ? left : right) += 1;
        }
    EXPECT_GT(left, 50);
    EXPECT_EQ(right, 0);
    // Plays both effects out, for at most 4 seconds, so that the shared system has no layer
    // entries left for the next test. The bound keeps an effect that never ends from hanging the
    // run.
    for (int i = 0; i < 40 && sSystem->getLayerCount() > 0; ++i)
        sSystem->update(0.1f);
    EXPECT_EQ(sSystem->getLayerCount(), 0u);
}

TEST_F(ParticlePixels, TailsDrawRibbonsBehindTheirHeads) {
    TK::srand(2);
    ParticleFX* comet = sSystem->createParticleFX("comet_fx", true);
    ASSERT_NE(comet, nullptr);
    comet->setPosition(20, 60);
    // Steps the effect directly, not through the system, for 50/60 or about 0.83 seconds, so that
    // the heads have travelled far enough to leave a ribbon.
    for (int i = 0; i < 50; ++i)
        comet->update(1.0f / 60.0f);
    begin();
    comet->render();
    Frame f = readFrame();
    end();
    // The extremes start crossed over: if no pixel is lit, maxX - minX is 0 - 160 = -160 and the
    // width check fails too. The picture is written only when the count check fails, since
    // googletest evaluates the streamed message only then.
    int lit = 0, minX = kWidth, maxX = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            if (f.at(x, y)[0] > 30) {
                ++lit;
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
            }
    // One ribbon of about 16 pixels across, stretched over tens of pixels along its path.
    EXPECT_GT(lit, 300) << testsupport::writePng(f, testsupport::currentTestName());
    EXPECT_GT(maxX - minX, 40);
    sSystem->releaseParticleFX(comet);
}
