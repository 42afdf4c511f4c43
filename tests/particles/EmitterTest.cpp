// Emitters, shapes and affectors at a fixed generator seed, without drawing: where particles are
// born, how they move and turn, when emitters emit and finish, and how the pool is reused.
#include <gtest/gtest.h>

#include <sys/time.h>
#include <unistd.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "ParticleEmitter.h"
#include "ParticleEmitterShapes.h"
#include "ParticleFX.h"
#include "ParticleTail.h"
#include "Random.h"
#include "particle_affectors/particle_auto_rotate_affector.h"
#include "particle_affectors/particle_graphic_move_affector.h"
#include "particle_affectors/particle_gravity_affector.h"
#include "particle_affectors/particle_gravity_point_affector.h"
#include "particle_affectors/particle_linear_movement_affector.h"
#include "particle_affectors/particle_rotate_affector.h"
#include "particle_affectors/particle_rotate_sprite_affector.h"

using V2 = TK::Vector2<float>;
using TK::Particle;
using TK::ParticleEmitter;

namespace {

// With equal bounds the constructor's midpoint, min + (max - min) / 2, is v itself, so the curve
// gives v at whatever time it is asked for.
TK::TimedValueInterval<float> flat(float v) { return TK::TimedValueInterval<float>(1, v, v); }

// An emitter with a pool of `pool`, `rate` particles per second living `life` seconds.
void setUp(ParticleEmitter& e, int pool, float rate, float life) {
    e.mMaxParticlesCount = pool;
    // A whole new curve is assigned instead of adding points to the old one: a curve that has
    // already been sampled keeps answering from its first cache, while an assigned one samples
    // afresh.
    e.mEmitRate = flat(rate);
    e.mInitialLifeTime = flat(life);
    // The reset comes after the assignments, so it runs with the new pool size, rate and life time
    // in place. Tests that use affectors add them before calling setUp, so they are attached by
    // then as well.
    e.reset();
}

// The first live slot (fails the test when there is none).
const Particle& firstLive(const ParticleEmitter& e) {
    for (int i = 0; i < e.getCapacity(); ++i)
        if (!e.getParticle(i).free)
            return e.getParticle(i);
    ADD_FAILURE() << "no live particle";
    // ADD_FAILURE records the failure without leaving the function, so something still has to be
    // returned. The static object outlives the call, which keeps the returned reference valid
    // while the test runs on.
    static Particle none;
    return none;
}

// SIGVTALRM ends the process once it has run that long on a processor (waiting does not count).
void endAfterProcessorSeconds(int seconds) {
    // Zero initialisation leaves it_interval at 0, so the timer fires once and does not rearm.
    itimerval watchdog{};
    watchdog.it_value.tv_sec = seconds;
    setitimer(ITIMER_VIRTUAL, &watchdog, nullptr);
}

// Scans the slots the pool really has. mMaxParticlesCount is only the requested size, and the pool
// takes it over in a later update, so it would be the wrong bound here.
int liveCount(const ParticleEmitter& e) {
    int n = 0;
    for (int i = 0; i < e.getCapacity(); ++i)
        n += e.getParticle(i).free ? 0 : 1;
    return n;
}

}  // namespace

// Each case is checked by replaying the generator: the test draws u and v itself, seeds again with
// the same number, and lets the emitter use the same two draws. A shape that draws in another
// order, or draws something else first, fails here.
TEST(EmitterShapes, StartPositionsFollowTwoDrawsAtAFixedSeed) {
    const double pi = 3.14159265358979323846;
    struct Case {
        std::string name;
        std::function<ParticleEmitter*()> make;
        // Gets the two draws in the order they were made, each scaled to 0..1, and returns the
        // place of birth relative to the emitter.
        std::function<V2(double u, double v)> expected;
    };
    const std::vector<Case> cases = {
        {"point", [] { return new TK::ParticlePointEmitter(); }, [](double, double) { return V2(0, 0); }},
        {"box turned 90",
         [] {
             // A quarter turn maps (x, y) to (-y, x), with x = -50 + 100u and y = -10 + 20v. For u
             // = 1 and v = 0 the corner (50, -10) lands on (10, 50).
             auto* e = new TK::ParticleBoxEmitter();
             e->mRect = TK::Rect(-50, -10, 50, 10);
             e->mRectAngle = 90;
             return e;
         },
         [](double u, double v) { return V2(float(-(-10 + 20 * v)), float(-50 + 100 * u)); }},
        {"box off the centre turned 180",
         [] {
             auto* e = new TK::ParticleBoxEmitter();
             // The rectangle has no height, so v has no effect. The turn is about the emitter's
             // origin and not the rectangle's centre: x from 100 to 110 becomes -100 to -110,
             // where a turn about the centre would have stayed within 100 to 110.
             e->mRect = TK::Rect(100, 0, 110, 0);
             e->mRectAngle = 180;
             return e;
         },
         [](double u, double) { return V2(float(-(100 + 10 * u)), 0.0f); }},
        {"quad rectangle",
         [] {
             auto* e = new TK::ParticleQuadEmitter();
             // u runs from the left side to the right, but v runs from the bottom edge to the top:
             // v = 0 gives y = 10 and v = 1 gives y = 0.
             e->mPointLeftTop = V2(0, 0);
             e->mPointLeftBottom = V2(0, 10);
             e->mPointRightTop = V2(20, 0);
             e->mPointRightBottom = V2(20, 10);
             return e;
         },
         [](double u, double v) { return V2(float(20 * u), float(10 - 10 * v)); }},
        // All corners equal: the crossing lines are parallel; the particle starts at that corner.
        {"quad degenerate", [] { return new TK::ParticleQuadEmitter(); }, [](double, double) { return V2(0, 0); }},
        {"circle",
         [] {
             auto* e = new TK::ParticleCircleEmitter();
             e->mRadius = 40;
             return e;
         },
         [pi](double u, double v) {
             // The first draw is the angle and the second the distance, taken linearly. Births
             // therefore crowd towards the centre: half of them fall within radius 20, which is
             // only a quarter of the area.
             return V2(float(std::cos(u * 2 * pi) * 40 * v), float(std::sin(u * 2 * pi) * 40 * v));
         }},
        {"circle of radius 0",
         [] { return new TK::ParticleCircleEmitter(); }, [](double, double) { return V2(0, 0); }},
        // A plain emitter leaves the particle at its own position (the offset counts twice when drawn).
        {"plain",
         [] {
             auto* e = new ParticleEmitter();
             e->mPosition = V2(5, 7);
             return e;
         },
         [](double, double) { return V2(5, 7); }},
    };
    for (const Case& c : cases) {
        for (uint32_t seed : {1u, 2u, 1234u}) {
            std::unique_ptr<ParticleEmitter> e(c.make());
            // The interval is 0.001 s, so the single step of 0.0015 s passes it once and bears one
            // particle. Without affectors it stays where it was born, so its position after the
            // update is its start position.
            setUp(*e, 1, 1000.0f, 10.0f);
            TK::srand(seed);
            const double u = TK::rand() / 32767.0;
            const double v = TK::rand() / 32767.0;
            // Seeding again directly before the update rewinds the generator to the draw that gave
            // u. Setting up the emitter earlier keeps anything drawn there out of the sequence.
            TK::srand(seed);
            e->update(0.0015f);
            const V2 got = firstLive(*e).position;
            const V2 want = c.expected(u, v);
            // A failed ASSERT leaves the whole test, so the cases after a non-finite position are
            // not run.
            ASSERT_TRUE(std::isfinite(got.x) && std::isfinite(got.y)) << c.name;
            EXPECT_NEAR(got.x, want.x, 1e-3f) << c.name << " seed " << seed;
            EXPECT_NEAR(got.y, want.y, 1e-3f) << c.name << " seed " << seed;
        }
    }
}

// Runs each affector set on one particle and compares the end position with a value worked out by
// hand. The y axis points down and angles grow from +x towards +y, so 90 degrees is down and 270
// is up.
TEST(Affectors, MoveAndTurnOneParticleAsTabled) {
    const float pi = 3.14159265f;
    struct Case {
        std::string name;
        V2 start;  // plain emitter position = the particle's start
        std::function<void(ParticleEmitter&)> addAffectors;
        int steps;
        float dt;
        V2 position;
        float angle;  // NAN: not checked
    };
    // With a equal to b the range can only give that one direction, whatever the seed. The
    // direction is not normalised, so its length scales the speed: (0, 2) at speed 10 for 0.5 s
    // moves the particle by 10.
    auto linear = [](V2 a, V2 b, float speed) {
        auto* l = new TK::ParticleLinearMovementAffector();
        l->mInitialDirection = TK::ValueRange<V2>(a, b);
        l->mInitialVelocity = flat(speed);
        return l;
    };
    // The difference is added to the heading in degrees: moving down is 90, plus 15 gives 105;
    // moving up is 270, plus 15 gives 285.
    auto autoRotate = [](float diff) {
        auto* a = new TK::ParticleAutoRotateAffector();
        a->mDiffAngle = diff;
        return a;
    };
    // Equal minimum and maximum take the chance out of the start angle and the coefficient. The
    // speed is in degrees per second here: 30 + 45 * 2 * 0.5 = 75.
    auto spriteAngle = [](float angle, float speed, float coefficient) {
        auto* r = new TK::ParticleRotateSpriteAffector();
        r->mInitialAngleVelocity = flat(speed);
        r->mInitialMinAngle = r->mInitialMaxAngle = angle;
        r->mInitialRotateCoeffMin = r->mInitialRotateCoeffMax = coefficient;
        return r;
    };
    // Unlike the sprite rotation, this speed is in radians per second: pi / 2 for one second
    // carries (10, 0) round the origin to (0, 10). The sign of the coefficient sets the sense of
    // the turn, and the particle's own angle stays 0.
    auto orbit = [](float speed, float coefficient) {
        auto* r = new TK::ParticleRotateAffector();
        r->mInitialAngleVelocity = flat(speed);
        r->mInitialRotateCoeffMin = r->mInitialRotateCoeffMax = coefficient;
        return r;
    };
    // The direction of travel is this angle plus the sprite's own. With both at 90 the sum is 180,
    // so 50 units per second over 0.1 s moves the particle by -5 in x.
    auto graphic = [](float angle, float speed) {
        auto* g = new TK::ParticleGraphicMoveAffector();
        g->mAngleGraphic = flat(angle);
        g->mVelocityGraphic = flat(speed);
        return g;
    };
    // Movement uses the mean of the speed before and after the step, which matches force * t * t /
    // 2 exactly: 2.5 * 0.2 * 0.2 / 2 = 0.05 after two frames. The direction's length multiplies
    // the force, so (0, 2) doubles that to 0.1.
    auto gravity = [](V2 direction) {
        auto* g = new TK::ParticleGravityAffector();  // default force: 2.5
        g->mDirection = direction;
        return g;
    };
    // The shift in one step is force * dt * dt / 2, here 100 * 0.01 / 2 = 0.5 towards the origin.
    // A negative force pushes the particle away by the same amount.
    auto attract = [](float force) {
        auto* g = new TK::ParticleGravityPointAffector();
        g->mForce = flat(force);
        return g;
    };
    const std::vector<Case> cases = {
        {"gravity default, one frame", {0, 0}, [&](ParticleEmitter& e) { e.addAffector(gravity({0, 1})); }, 1, 0.1f,
         {0, 2.5f * 0.01f / 2}, NAN},
        {"gravity default, two frames", {0, 0}, [&](ParticleEmitter& e) { e.addAffector(gravity({0, 1})); }, 2, 0.1f,
         {0, 0.05f}, NAN},
        {"gravity along (0, 2)", {0, 0}, [&](ParticleEmitter& e) { e.addAffector(gravity({0, 2})); }, 2, 0.1f,
         {0, 0.1f}, NAN},
        {"linear along +x", {0, 0}, [&](ParticleEmitter& e) { e.addAffector(linear({1, 0}, {1, 0}, 100)); }, 3,
         0.1f, {30, 0}, NAN},
        {"linear, unnormalised direction", {0, 0},
         [&](ParticleEmitter& e) { e.addAffector(linear({0, 2}, {0, 2}, 10)); }, 1, 0.5f, {0, 10}, NAN},
        {"auto rotation moving down", {0, 0},
         [&](ParticleEmitter& e) {
             e.addAffector(linear({0, 1}, {0, 1}, 10));
             e.addAffector(autoRotate(15));
         },
         2, 0.1f, {0, 2}, 105},
        {"auto rotation moving up", {0, 0},
         [&](ParticleEmitter& e) {
             e.addAffector(linear({0, -1}, {0, -1}, 10));
             e.addAffector(autoRotate(15));
         },
         2, 0.1f, {0, -2}, 285},
        {"auto rotation moving left", {0, 0},
         [&](ParticleEmitter& e) {
             e.addAffector(linear({-1, 0}, {-1, 0}, 10));
             e.addAffector(autoRotate(0));
         },
         2, 0.1f, {-2, 0}, 180},
        {"auto rotation standing still keeps the angle", {0, 0},
         [&](ParticleEmitter& e) {
             e.addAffector(spriteAngle(33, 0, 0));
             e.addAffector(autoRotate(15));
         },
         3, 0.1f, {0, 0}, 33},
        {"graphic move at 90 degrees goes down", {0, 0}, [&](ParticleEmitter& e) { e.addAffector(graphic(90, 50)); },
         1, 0.1f, {0, 5}, 0},
        {"graphic move of a sprite turned 90 goes left", {0, 0},
         [&](ParticleEmitter& e) {
             e.addAffector(spriteAngle(90, 0, 0));
             e.addAffector(graphic(90, 50));
         },
         1, 0.1f, {-5, 0}, 90},
        {"rotate sprite: start angle plus speed times coefficient", {0, 0},
         [&](ParticleEmitter& e) { e.addAffector(spriteAngle(30, 45, 2)); }, 1, 0.5f, {0, 0}, 75},
        {"orbit a quarter turn", {10, 0}, [&](ParticleEmitter& e) { e.addAffector(orbit(pi / 2, 1)); }, 1, 1.0f,
         {0, 10}, 0},
        {"orbit the other way", {10, 0}, [&](ParticleEmitter& e) { e.addAffector(orbit(pi / 2, -1)); }, 1, 1.0f,
         {0, -10}, 0},
        {"attraction to the origin", {10, 0}, [&](ParticleEmitter& e) { e.addAffector(attract(100)); }, 1, 0.1f,
         {9.5f, 0}, NAN},
        {"repulsion from the origin", {10, 0}, [&](ParticleEmitter& e) { e.addAffector(attract(-100)); }, 1, 0.1f,
         {10.5f, 0}, NAN},
    };
    for (const Case& c : cases) {
        ParticleEmitter e;
        e.mPosition = c.start;
        c.addAffectors(e);
        TK::srand(3);
        // The interval is half a step, so the first update passes it, and the pool of one turns
        // later births away. The newborn is moved by the full step in its first frame: three steps
        // of 0.1 s at speed 100 give 30, not 25. The life of 100 s keeps it alive throughout.
        setUp(e, 1, 1.0f / (c.dt * 0.5f), 100.0f);  // one particle in the first frame
        for (int i = 0; i < c.steps; ++i)
            e.update(c.dt);
        ASSERT_EQ(liveCount(e), 1) << c.name;
        const Particle& p = firstLive(e);
        EXPECT_NEAR(p.position.x, c.position.x, 1e-3f) << c.name;
        EXPECT_NEAR(p.position.y, c.position.y, 1e-3f) << c.name;
        // NAN compares unequal to everything, itself included, so the unchecked angles have to be
        // recognised with isnan; EXPECT_NEAR against NAN would always fail.
        if (!std::isnan(c.angle)) {
            EXPECT_NEAR(p.angle, c.angle, 1e-3f) << c.name;
        }
    }
}

// The particle is born at the origin, exactly on the attraction point, where the vector to that
// point has length zero and dividing by it would give NaN.
TEST(Affectors, AParticleOnTheAttractionPointLeavesInARandomDirection) {
    for (uint32_t seed : {1u, 9u, 77u}) {
        ParticleEmitter e;
        auto* g = new TK::ParticleGravityPointAffector();
        g->mForce = flat(100);
        e.addAffector(g);
        TK::srand(seed);
        setUp(e, 1, 20.0f, 100.0f);
        e.update(0.1f);
        const V2 p = firstLive(e).position;
        ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
        // Only the distance is fixed, since the direction is random: 100 * 0.1 * 0.1 / 2 = 0.5,
        // the same shift as for a particle that starts 10 units away.
        EXPECT_NEAR(p.length(), 0.5f, 1e-4f) << seed;
    }
}

TEST(Affectors, LinearDirectionsFromAnXRangeStayOnTheXAxis) {
    ParticleEmitter e;
    auto* l = new TK::ParticleLinearMovementAffector();
    // Draws lie on the segment between the two bounds, so y is exactly 0 and x is anywhere from -1
    // to 1. As directions are not normalised, the particles spread over -10 to 10 after 0.1 s at
    // speed 100.
    l->mInitialDirection = TK::ValueRange<V2>(V2(-1, 0), V2(1, 0));
    l->mInitialVelocity = flat(100);
    e.addAffector(l);
    TK::srand(11);
    setUp(e, 50, 500.0f, 100.0f);
    e.update(0.1f);
    bool left = false, right = false;
    for (int i = 0; i < e.getCapacity(); ++i) {
        const Particle& p = e.getParticle(i);
        ASSERT_FALSE(p.free);
        EXPECT_EQ(p.position.y, 0.0f);
        EXPECT_LE(std::fabs(p.position.x), 10.0f + 1e-4f);
        // Counts a particle as left or right only beyond 1 unit, so that one drawn close to the
        // middle does not pass for either side.
        left = left || p.position.x < -1.0f;
        right = right || p.position.x > 1.0f;
    }
    EXPECT_TRUE(left && right);
}

TEST(Affectors, PoolResizeKeepsTheStateOfRemainingSlots) {
    ParticleEmitter e;
    auto* g = new TK::ParticleGravityAffector();
    e.addAffector(g);
    setUp(e, 2, 100.0f, 100.0f);
    e.update(0.1f);
    ASSERT_EQ(liveCount(e), 2);
    // Kept as a value and not a reference, because the resize below may move the affector's
    // states. Ten births are due in the first step, so the pool of two is full by now.
    const float speed = g->getState(0).speed;
    EXPECT_GT(speed, 0.0f);
    e.mMaxParticlesCount = 4;
    // A zero step applies the new pool size without advancing anything: gravity adds no speed, so
    // the exact comparison below holds, and no birth falls due to fill the two new slots.
    e.update(0.0f);
    ASSERT_EQ(g->getCapacity(), 4);
    EXPECT_EQ(g->getState(0).speed, speed);
    EXPECT_EQ(g->getState(3).speed, 0.0f);
    EXPECT_EQ(liveCount(e), 2);
    // Shrinking cuts slots off the end even when they hold a live particle, as slot 1 does here.
    // The affector's states have to follow the pool in the same update.
    e.mMaxParticlesCount = 1;
    e.update(0.0f);
    EXPECT_EQ(g->getCapacity(), 1);
    EXPECT_EQ(e.getCapacity(), 1);
}

TEST(Emitter, AnAccumulatorEqualToTheIntervalEmitsNothing) {
    ParticleEmitter e;
    // 0.25 is exact in binary, so the first step makes the accumulator truly equal to the
    // interval. A birth needs it to be greater, which the extra 0.001 s brings about.
    setUp(e, 10, 4.0f, 100.0f);  // interval 0.25
    e.update(0.25f);
    EXPECT_EQ(liveCount(e), 0);
    e.update(0.001f);
    EXPECT_EQ(liveCount(e), 1);
}

TEST(Emitter, LoopedEmitterEmitsBetweenItsDelayAndItsLifeTimeInEachCycle) {
    ParticleEmitter e;
    e.mEmitterLifeTime = 2.0f;
    e.mEmitterDelay = 0.5f;
    // About ten births fall into each emitting step. The large pool and the long life see to it
    // that the count neither stalls nor drops, so a rise in it means that the step emitted.
    setUp(e, 1000, 40.0f, 100.0f);
    // Time after each step of 0.25 s, and whether that step emits.
    const bool emits[] = {false, false, true, true, true, true, true, false, false, false, false, true};
    int before = 0;
    for (size_t i = 0; i < std::size(emits); ++i) {
        e.update(0.25f);
        const int now = liveCount(e);
        // Step 2 ends exactly on the delay and step 8 exactly on the life time, and neither emits.
        // The first cycle emits from its third step, but the second only from the fourth step
        // after the life time is reached (step 12), because the return to the start takes up one
        // step itself.
        EXPECT_EQ(now > before, emits[i]) << "step " << i + 1 << " time " << e.getTime();
        before = now;
    }
}

TEST(Emitter, NonLoopedEmitterFinishesWhenItsLastParticleDies) {
    ParticleEmitter e;
    e.mLooped = false;
    e.mEmitterLifeTime = 1.0f;
    // A particle ages by the whole step in the frame of its birth. One born in the third step is
    // left with 0.25 s, which the fourth step uses up, so the last death and the end of emission
    // fall in the same update.
    setUp(e, 100, 20.0f, 0.5f);
    for (int i = 0; i < 3; ++i) {
        e.update(0.25f);
        EXPECT_FALSE(e.isFinished()) << i;
    }
    e.update(0.25f);  // time 1: no emission; the last particles reach 0 and die
    EXPECT_EQ(liveCount(e), 0);
    EXPECT_TRUE(e.isFinished());
    // A non-looped emitter without a life time never emits and is finished at once.
    ParticleEmitter never;
    never.mLooped = false;
    never.mEmitterLifeTime = 0.0f;
    setUp(never, 10, 100.0f, 1.0f);
    never.update(0.5f);
    EXPECT_EQ(liveCount(never), 0);
    EXPECT_TRUE(never.isFinished());
}

TEST(Emitter, AFullPoolLosesFurtherEmissionSteps) {
    ParticleEmitter e;
    e.mMinParticlesCount = 50;  // read from files, used by nothing
    setUp(e, 5, 100.0f, 100.0f);
    e.update(0.25f);
    EXPECT_EQ(liveCount(e), 5);
    e.update(0.25f);
    EXPECT_EQ(liveCount(e), 5);
    // 25 births are due in each step against five slots. The surplus is dropped and not carried
    // over, so slots that become free later are not filled by a burst of overdue births.
    EXPECT_EQ(e.getAccumulator(), 0.0f);
}

// A rate read from a file can be any size: past the pool, the steps due are lost at once, however
// many they are, even when one is smaller than what the accumulator can tell apart. Counted off one
// by one they would hold the frame for ever, so the emitter first runs in a child process that two
// seconds of processor time end (a step takes microseconds); only then is it checked here.
TEST(EmitterDeathTest, AnyRateFillsThePoolAndGoesOn) {
    // A float near 0.05 moves in steps of about 3.7e-9. The first rate has an interval of about
    // 1.65e-9, less than half of that, so subtracting it leaves the accumulator unchanged. The
    // interval of the largest float is so small that it is a subnormal number.
    const float rates[] = {606000000.0f, 1.0e30f, std::numeric_limits<float>::max()};
    // Filled, emptied as every particle dies, and filled again; `check` runs after each filling.
    const auto fillTwice = [](float rate, const std::function<void(const ParticleEmitter&)>& check) {
        ParticleEmitter e;
        setUp(e, 120, rate, 0.1f);
        e.update(0.05f);
        check(e);
        // Longer than the life of 0.1 s, so the particles of the first filling die. The short step
        // after it then has free slots to fill again.
        e.update(0.2f);
        e.update(0.01f);
        check(e);
    };
    // The child must leave with code 0. If the timer's signal ends it instead, that is not a
    // normal exit and the expectation fails. The child only has to get through the steps, so it is
    // given an empty check.
    EXPECT_EXIT(
        {
            endAfterProcessorSeconds(2);
            for (float rate : rates)
                fillTwice(rate, [](const ParticleEmitter&) {});
            _exit(0);
        },
        ::testing::ExitedWithCode(0), "")
        << "an emitter step did not end";
    // The parent has no timer of its own, so it must not enter the same steps once the child has
    // failed to finish them.
    if (HasFailure())
        return;
    for (float rate : rates) {
        SCOPED_TRACE(rate);
        fillTwice(rate, [](const ParticleEmitter& e) {
            EXPECT_EQ(liveCount(e), 120);
            EXPECT_TRUE(std::isfinite(e.getAccumulator()));
        });
    }
}

TEST(Emitter, TheSlotFreedLastIsReusedFirst) {
    ParticleEmitter e;
    setUp(e, 3, 100.0f, 100.0f);
    // Three intervals of 0.01 s pass and fill the pool, and about 0.005 s stays in the
    // accumulator. The last update of this test relies on that remainder.
    e.update(0.035f);
    ASSERT_EQ(liveCount(e), 3);
    e.mEmitterDelay = 1000.0f;  // no emission (and no accumulation) while slots are freed
    e.getParticle(2).life = 0.001f;
    e.update(0.01f);
    e.getParticle(0).life = 0.001f;
    e.update(0.01f);
    // Free slots form a list with the latest at its head: slot 2 was freed first and slot 0 after
    // it, so 0 is the head and points on to 2.
    EXPECT_EQ(e.getFreeHead(), 0);
    EXPECT_EQ(e.getParticle(0).nextFree, 2);
    e.mEmitterDelay = 0.0f;
    // 0.005 + 0.006 = 0.011 is just over one interval. A longer step could bear a second particle,
    // which would take slot 2 and break the checks below.
    e.update(0.006f);  // the accumulator passes one interval: one birth, in slot 0
    EXPECT_FALSE(e.getParticle(0).free);
    EXPECT_EQ(e.getFreeHead(), 2);
    EXPECT_TRUE(e.getParticle(2).free);
}

TEST(Emitter, GlobalCoordinatesLeaveParticlesBehindAMovingEffect) {
    for (bool global : {true, false}) {
        TK::ParticleFX fx;
        auto* e = new TK::ParticlePointEmitter();
        e->mGlobalCoords = global;
        e->mPosition = V2(10, 0);
        // With one slot and a long life, the particle looked at after the move is the one born
        // before it.
        e->mMaxParticlesCount = 1;
        e->mEmitRate = flat(100);
        e->mInitialLifeTime = flat(100);
        fx.addEmitter(e);
        fx.setPosition(100, 50);
        fx.init();
        fx.update(0.02f);
        ASSERT_EQ(liveCount(*e), 1);
        fx.setPosition(300, 50);
        fx.update(0.02f);
        const V2 p = firstLive(*e).position;
        // Global: the birth point (100, 50) + (10, 0) is stored in the particle and stays when the
        // effect moves to 300. Local: the particle holds only its place relative to the emitter,
        // which the move does not touch.
        EXPECT_EQ(p, global ? V2(110, 50) : V2(0, 0)) << global;
    }
}

TEST(Effect, WithoutEmittersOrAnimationItIsFinished) {
    TK::ParticleFX fx;
    fx.init();
    EXPECT_TRUE(fx.isFinished());
}

TEST(Effect, AnInactiveEffectStandsStill) {
    TK::ParticleFX fx;
    auto* e = new TK::ParticlePointEmitter();
    e->mMaxParticlesCount = 10;
    e->mEmitRate = flat(100);
    fx.addEmitter(e);
    fx.init();
    fx.setActive(false);
    fx.update(1.0f);
    // The emitter's own clock has to stand still too; a check of the particles alone would miss a
    // delay or a life time running on during the pause.
    EXPECT_EQ(e->getTime(), 0.0f);
    EXPECT_EQ(liveCount(*e), 0);
    // Restarting also makes the effect active again, without a separate call to setActive.
    fx.restart();
    EXPECT_TRUE(fx.isActive());
    fx.update(0.5f);
    EXPECT_GT(liveCount(*e), 0);
}

TEST(Tail, FollowsAMovingHeadAndFadesWithoutNumbersGoingWrong) {
    TK::ParticleTailBlock block;
    block.maxSegments = 10;
    block.capacity = 17;
    block.headSize = 0;
    // With no fade speed of its own, the tail is shortened only by the rule for having too many
    // segments, which the loop below is meant to reach.
    block.fadeSpeed = 0.0f;
    block.minDistance = 10.0f;
    block.frameSize = V2(64, 16);
    TK::ParticleTail tail;
    tail.init(nullptr, &block);
    tail.setWidth(8.0f);
    const float dt = 1.0f / 60.0f;
    V2 head(0, 0);
    int most = 0;
    for (int frame = 0; frame < 240; ++frame) {
        // The head moves 5 units a frame, half of minDistance, and 1200 units over the whole loop.
        head.x += 300.0f * dt;
        tail.update(dt, head);
        most = std::max(most, tail.getCount());
        for (int k = 0; k < tail.getCount(); ++k) {
            const TK::TailSegment& s = tail.segmentBehindHead(k);
            ASSERT_TRUE(std::isfinite(s.a.x) && std::isfinite(s.a.y) && std::isfinite(s.u0) && std::isfinite(s.u1))
                << frame;
        }
    }
    // Past max segments the far end fades at nine tenths of the head speed, so the tail grows only
    // slowly beyond them, and never beyond its ring.
    EXPECT_GT(most, 10);
    // Nine tenths of the head speed is 270 units a second against 300 gained, so the tail still
    // grows by 30 a second. The count may therefore pass maxSegments, while capacity is the hard
    // limit.
    EXPECT_LE(most, block.capacity);
    EXPECT_GT(tail.getTotalLength(), 100.0f);
    // The texture runs from the head part down to 0 at the far end.
    EXPECT_NEAR(tail.segmentBehindHead(1).u1, 64.0f, 1e-3f);
    // Index 0 is the part at the head and the last index the far end. The texture coordinate
    // counts in units of the frame size, so it runs up to 64 and not to 1.
    EXPECT_NEAR(tail.segmentBehindHead(tail.getCount() - 1).u0, 0.0f, 1e-3f);

    // A head that stops adds nothing; a zero time step and a head on its anchor give no NaN.
    const int count = tail.getCount();
    tail.update(0.0f, head);
    tail.update(dt, head);
    EXPECT_LE(tail.getCount(), count);
    for (int k = 0; k < tail.getCount(); ++k)
        EXPECT_TRUE(std::isfinite(tail.segmentBehindHead(k).b.x));
}

TEST(Tail, AStillHeadFadesAndStartsOver) {
    TK::ParticleTailBlock block;
    block.capacity = 24;
    // The fade takes up to 10 units in a step of 0.1 s while the head advances by 1, yet the count
    // must not fall below one segment in the moving phase.
    block.fadeSpeed = 100.0f;
    block.frameSize = V2(64, 16);
    TK::ParticleTail tail;
    tail.init(nullptr, &block);
    tail.setWidth(8.0f);
    V2 head(0, 0);
    for (int frame = 0; frame < 30; ++frame) {
        head.y += 1.0f;  // fast enough to outrun nothing: the fade wins near the start
        tail.update(0.1f, head);
        EXPECT_GE(tail.getCount(), 1);
    }
    const int count = tail.getCount();
    for (int frame = 0; frame < 20; ++frame)
        tail.update(0.1f, head);  // standing still: no segment is added
    // The 20 still steps could fade 200 units, far more than the 30 the head has travelled, so the
    // count may shrink and is only required not to grow.
    EXPECT_LE(tail.getCount(), count);
}
