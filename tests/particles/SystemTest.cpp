// The particle system with real effect files: loading through the XML archive and the object
// factory, prototypes, the recycling pool, the layer list, damaged files, and writing back.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "ParticleEmitter.h"
#include "ParticleEmitterShapes.h"
#include "ParticleEnvironment.h"
#include "ParticleFX.h"
#include "ParticleSystem.h"
#include "SpriteAnimation.h"
#include "XmlIArchive.h"
#include "XmlOArchive.h"
#include "particle_affectors/particle_linear_movement_affector.h"

using particlestest::bundledText;
using particlestest::Environment;
using particlestest::replaced;
using TK::ParticleFX;

namespace {

// Resource names, not paths: they resolve through the bundled file lists, so a test that walks
// this table needs Environment(true). A new effect added here is also covered by the round trip
// through the archives.
const char* const kBundled[] = {"fire_fx",  "smoke_fx", "sparks_fx", "orbit_fx", "fountain_fx", "swirl_fx",
                                "magnet_fx", "comet_fx", "snow_fx",   "pop_fx",   "wanderer_fx", "pulse_fx"};

// "pop": a plain emitter of 5 slots, non-looped for 1 s, one linear movement affector.
std::string popText() { return bundledText("particles/pop.xml"); }

// Steps the whole system by 0.1 until the effect reports its end, at most the given number of
// times. The effect is read again after each update, so it must be one that the system pools when
// finished, not one that it destroys.
void runUntilFinished(TK::ParticleSystem& system, ParticleFX* effect, int frames) {
    for (int i = 0; i < frames && !effect->isFinished(); ++i)
        system.update(0.1f);
}

}  // namespace

TEST(ParticleSystem, BundledEffectsLoadAndTogetherUseEveryClassAndMode) {
    Environment env(true);
    std::set<std::string> classes;
    std::set<int> blendModes;
    // These flags gather over all the effects: each needs to be met in at least one file, not in
    // every one.
    bool tails = false, global = false, animated = false, plain = false, nonLooped = false;
    for (const char* name : kBundled) {
        // With false as the second argument an absent file gives null, so the assertion can name
        // the effect where true would end the process.
        ParticleFX* fx = env.system().createParticleFX(name, false);
        ASSERT_NE(fx, nullptr) << name;
        EXPECT_TRUE(fx->validate()) << name;
        EXPECT_EQ(fx->getName(), name);
        animated = animated || fx->getAnimation() != nullptr;
        for (TK::ParticleEmitter* e : fx->getEmitters()) {
            classes.insert(e->getTypeName());
            plain = plain || e->getTypeName() == "ParticleEmitter";
            for (TK::ParticleAffector* a : e->getAffectors())
                classes.insert(a->getTypeName());
            blendModes.insert(e->mBlendMode);
            tails = tails || e->mUseTails;
            global = global || e->mGlobalCoords;
            nonLooped = nonLooped || !e->mLooped;
        }
        // Runs 1.5 seconds of each effect, so that errors logged while playing, not just while
        // loading, are caught by the log check at the end.
        for (int i = 0; i < 30; ++i)
            fx->update(0.05f);
        env.system().releaseParticleFX(fx);
    }
    // The plain emitter is not in this list because the flag above already records it. Names come
    // from getTypeName(), so a class counts only if the factory really built it.
    for (const char* name :
         {"ParticlePointEmitter", "ParticleBoxEmitter", "ParticleQuadEmitter", "ParticleCircleEmitter",
          "ParticleLinearMovementAffector", "ParticleGraphicMoveAffector", "ParticleRotateAffector",
          "ParticleRotateSpriteAffector", "ParticleGravityAffector", "ParticleGravityPointAffector",
          "ParticleAutoRotateAffector"})
        EXPECT_TRUE(classes.count(name)) << name;
    // Comparing whole sets fails on a mode that no effect uses as well as on a value outside these
    // three.
    EXPECT_EQ(blendModes, (std::set<int>{0, 1, 2}));
    EXPECT_TRUE(tails && global && animated && plain && nonLooped);
    EXPECT_FALSE(env.lines().has("ERROR:", "Particle"));
}

TEST(ParticleSystem, HandsOutCopiesAndRecyclesReleasedEffectsInOrder) {
    Environment env(false);
    env.write("pop_fx", popText());
    TK::ParticleSystem& system = env.system();
    // Releasing null must be accepted and do nothing.
    system.releaseParticleFX(nullptr);

    ParticleFX* a = system.createParticleFX("pop_fx", true);
    ParticleFX* b = system.createParticleFX("pop_fx", true);
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    EXPECT_TRUE(system.isInUse(a) && system.isInUse(b));
    EXPECT_TRUE(system.hasPrototype("pop_fx"));
    // A copy has its own emitters with the prototype's values.
    ASSERT_EQ(a->getEmitters().size(), 1u);
    EXPECT_NE(a->getEmitters()[0], b->getEmitters()[0]);
    EXPECT_EQ(a->getEmitters()[0]->mMaxParticlesCount, 5);
    // Changes one copy only. The 5 still read from b shows that the two share no emitter data.
    a->getEmitters()[0]->mMaxParticlesCount = 9;
    EXPECT_EQ(b->getEmitters()[0]->mMaxParticlesCount, 5);

    // Moves the emitter's clock off zero before the release, so that the zero read after reuse
    // proves a restart.
    a->update(0.5f);
    // The order matters: a goes in before b, and the two creations further down expect them back
    // in that same order.
    system.releaseParticleFX(a);
    system.releaseParticleFX(b);
    EXPECT_FALSE(system.isInUse(a));
    EXPECT_EQ(system.getPooledCount("pop_fx"), 2u);
    // The one released first comes back first, restarted.
    EXPECT_EQ(system.createParticleFX("pop_fx", true), a);
    EXPECT_EQ(a->getEmitters()[0]->getTime(), 0.0f);
    EXPECT_TRUE(system.isInUse(a));
    // This takes the last pooled effect, so the pool is empty from here on and the count at the
    // end starts from zero.
    EXPECT_EQ(system.createParticleFX("pop_fx", true), b);

    // A further instance of a held effect.
    ParticleFX* c = system.createParticleFX(*a);
    EXPECT_NE(c, a);
    EXPECT_TRUE(system.isInUse(c));
    EXPECT_EQ(c->getName(), "pop_fx");

    // Releasing an effect that is not in use still pools it.
    ParticleFX* loose = new ParticleFX(*c);
    // The system takes over an object that the test made with new, so the test must not delete it.
    // The count of 1 is this effect alone, as a, b and c are still held.
    system.releaseParticleFX(loose);
    EXPECT_EQ(system.getPooledCount("pop_fx"), 1u);
}

TEST(ParticleSystem, ThePoolOfANameIsFinite) {
    Environment env(false);
    env.write("pop_fx", popText());
    std::vector<ParticleFX*> effects;
    // All the effects have to be held at once before the first release. Releasing inside this loop
    // would let the next creation take the pooled one back, and the pool would never grow past
    // one.
    for (int i = 0; i < TK::ParticleSystem::kDefaultPoolLimit + 3; ++i)
        effects.push_back(env.system().createParticleFX("pop_fx", true));
    for (ParticleFX* fx : effects)
        env.system().releaseParticleFX(fx);
    // Three more effects are released than the limit allows, and the count must stop at the limit.
    EXPECT_EQ(env.system().getPooledCount("pop_fx"), size_t(TK::ParticleSystem::kDefaultPoolLimit));
}

TEST(ParticleSystem, AMissingFileGivesNullAndLeavesNothingBehind) {
    Environment env(false);
    // The false marks the file as optional. The same call with true is fatal, as the death test
    // below shows.
    EXPECT_EQ(env.system().createParticleFX("nothing_fx", false), nullptr);
    EXPECT_FALSE(env.system().hasPrototype("nothing_fx"));
}

// The suite has a name of its own ending in DeathTest because googletest runs such suites before
// the others. EXPECT_DEATH executes the call in a child process, so this one survives it.
TEST(ParticleSystemDeathTest, AMissingFileThatMustExistIsFatal) {
    Environment env(false);
    EXPECT_DEATH(env.system().createParticleFX("nothing_fx", true), "");
}

TEST(ParticleSystem, DamagedFilesGiveAnErrorAndNoEffect) {
    struct Case {
        const char* what;
        std::string from, to;
        const char* error;
    };
    // Each case spoils one spot of a valid file. The limits are tried from both sides, and
    // 2000000000 still fits a 32-bit int, so it reaches the range check as a large number without
    // wrapping. ParticleGravityAffector is a real class, but not an emitter, and is refused in the
    // emitter list like an unknown name.
    const std::vector<Case> cases = {
        {"unknown emitter class", "<e0 class_name=\"\">\n", "<e0 class_name=\"NoSuchEmitter\">\n", "unknown class_name"},
        {"affector name in the emitter list", "<e0 class_name=\"\">\n", "<e0 class_name=\"ParticleGravityAffector\">\n",
         "unknown class_name"},
        {"unknown affector class", "ParticleLinearMovementAffector", "ParticleTeleportAffector", "unknown class_name"},
        {"negative pool", "<mMaxParticlesCount v=\"5\"/>", "<mMaxParticlesCount v=\"-3\"/>", "pool size"},
        {"huge pool", "<mMaxParticlesCount v=\"5\"/>", "<mMaxParticlesCount v=\"2000000000\"/>", "pool size"},
        {"negative tail length", "<mMaxSegments v=\"17\"/>", "<mMaxSegments v=\"-9\"/>", "tail length"},
        {"huge tail length", "<mMaxSegments v=\"17\"/>", "<mMaxSegments v=\"100000000\"/>", "tail length"},
        {"curve without lines", "<mLinesCount v=\"1\"/>", "<mLinesCount v=\"0\"/>", "claims 0 lines"},
        {"curve claiming more lines than it holds", "<mLinesCount v=\"1\"/>", "<mLinesCount v=\"1000000\"/>",
         "claims 1000000 lines"},
    };
    for (const Case& c : cases) {
        // A new environment for each case keeps the log lines and prototypes of one case from
        // satisfying the checks of the next.
        Environment env(false);
        // replaced() fails the test when the text to change is not found, so an edit to the
        // bundled file cannot leave a case loading undamaged content unnoticed.
        env.write("bad_fx", replaced(popText(), c.from, c.to));
        // The true covers only a file that is not there. One that exists but is damaged gives null
        // and does not end the process.
        EXPECT_EQ(env.system().createParticleFX("bad_fx", true), nullptr) << c.what;
        EXPECT_FALSE(env.system().hasPrototype("bad_fx")) << c.what;
        // Two errors are expected: one gives the cause, the other names the resource, so that the
        // broken file can be found from the log.
        EXPECT_TRUE(env.lines().has("ERROR:", c.error)) << c.what;
        EXPECT_TRUE(env.lines().has("ERROR:", "bad_fx is damaged")) << c.what;
    }
}

// Curve points and the effect itself have no factory class: a "class_name" on one of them
// leaves nothing to read into. The file is refused instead of copied with an empty slot.
TEST(ParticleSystem, AClassNameWithoutAFactoryClassIsRefused) {
    struct Case {
        const char* what;
        std::string from, to;
        const char* error;
    };
    // Many points share the same element name, so each search text carries the time and value as
    // well to hit the intended one. The element name returns in the message: e1 here is reported
    // as "point e1 of line e0".
    const std::string emitRatePoint = "<e1 class_name=\"\"><time v=\"100\"/><value v=\"2.000000\"/>";
    const std::string colourPoint = "<e0 class_name=\"\"><time v=\"0\"/><value r=\"255\" g=\"240\"";
    const std::string velocityPoint = "<e0 class_name=\"\"><time v=\"0\"/><value v=\"260.000000\"/>";
    // The inner replaced() changes the first pair of empty quotes, which is the class_name. The
    // third case uses a class the factory does know, to show that a registered name of the wrong
    // kind is refused too.
    const std::vector<Case> cases = {
        {"emit rate point", emitRatePoint, replaced(emitRatePoint, "\"\"", "\"x\""),
         "mEmitRate point e1 of line e0 has an unknown class_name"},
        {"colour point", colourPoint, replaced(colourPoint, "\"\"", "\"x\""),
         "mParticleColor point e0 of line e0 has an unknown class_name"},
        {"affector curve point with an emitter's name", velocityPoint,
         replaced(velocityPoint, "\"\"", "\"ParticlePointEmitter\""),
         "mInitialVelocity point e0 of line e0 has an unknown class_name"},
        {"effect", "<ParticleFX class_name=\"\">", "<ParticleFX class_name=\"x\">",
         "Particle effect element has an unknown class_name"},
    };
    const std::string comet = bundledText("particles/comet.xml");
    {
        // Loads the file unchanged first. Without this, a comet file that failed for some other
        // reason would also give null in the cases below.
        Environment env(false);
        env.write("comet_fx", comet);
        EXPECT_NE(env.system().createParticleFX("comet_fx", true), nullptr) << "the unchanged file loads";
    }
    for (const Case& c : cases) {
        Environment env(false);
        env.write("comet_fx", replaced(comet, c.from, c.to));
        EXPECT_EQ(env.system().createParticleFX("comet_fx", true), nullptr) << c.what;
        EXPECT_FALSE(env.system().hasPrototype("comet_fx")) << c.what;
        EXPECT_TRUE(env.lines().has("ERROR:", c.error)) << c.what;
        EXPECT_TRUE(env.lines().has("ERROR:", "comet_fx is damaged")) << c.what;
    }
}

TEST(ParticleSystem, BoolsReadTrueFromTheirFirstCharacter) {
    struct Case {
        const char* text;  // "" leaves the element out
        bool expected;
    };
    // Upper and lower case are both covered for t and y. The last row removes the element
    // altogether and expects false.
    const Case cases[] = {{"yes", true}, {"True", true}, {"1", true}, {"t", true},  {"Y", true},
                          {"no", false}, {"false", false}, {"0", false}, {"", false}};
    for (const Case& c : cases) {
        Environment env(false);
        // The first character is the terminating zero for the empty text, so the element becomes
        // an empty string and replaced() cuts it out of the file.
        const std::string element = *c.text ? std::string("<mDestroyIfDead v=\"") + c.text + "\"/>" : "";
        std::string text = replaced(popText(), "<mDestroyIfDead v=\"false\"/>", element);
        env.write("pop_fx", text);
        ParticleFX* fx = env.system().createParticleFX("pop_fx", true);
        ASSERT_NE(fx, nullptr) << c.text;
        EXPECT_EQ(fx->mDestroyIfDead, c.expected) << c.text;
    }
    // An absent animation loop flag reads false, not its default true.
    Environment env(false);
    env.write("pop_fx", replaced(popText(), "<mLoopedAnimation v=\"true\"/>", ""));
    EXPECT_FALSE(env.system().createParticleFX("pop_fx", true)->mLoopedAnimation);
    // A newly constructed effect has the flag set, so the false above can only come from reading
    // the file.
    EXPECT_TRUE(ParticleFX().mLoopedAnimation);
}

TEST(ParticleSystem, AnEffectWrittenAndReadBackKeepsItsValues) {
    Environment env(true);
    for (const char* name : kBundled) {
        ParticleFX* fx = env.system().createParticleFX(name, true);
        ASSERT_NE(fx, nullptr);
        TK::XmlOArchive out;
        // The effect goes from the object to text and from the text into a second object.
        // Comparing the two objects catches a field that is written but not read, or the other way
        // round.
        out & TK::make_nvp("ParticleFX", fx);
        const std::string text = out.saveToString();
        TK::XmlIArchive in(TK::XmlIArchive::FromText{}, text);
        // Starts as null because the archive creates the object. The system never learns of it,
        // which is why the test deletes it below, while fx goes back through releaseParticleFX.
        ParticleFX* back = nullptr;
        in & TK::make_nvp("ParticleFX", back);
        ASSERT_NE(back, nullptr) << name;
        ASSERT_TRUE(back->validate()) << name;
        EXPECT_EQ(back->mPosition, fx->mPosition);
        EXPECT_EQ(back->mAnimationFilename, fx->mAnimationFilename);
        ASSERT_EQ(back->getEmitters().size(), fx->getEmitters().size()) << name;
        for (size_t i = 0; i < fx->getEmitters().size(); ++i) {
            const TK::ParticleEmitter& a = *fx->getEmitters()[i];
            const TK::ParticleEmitter& b = *back->getEmitters()[i];
            // The type name shows that the class was written and the right subclass rebuilt. A
            // plain emitter in place of a shaped one would still pass the comparisons of the
            // common fields.
            EXPECT_EQ(b.getTypeName(), a.getTypeName()) << name;
            EXPECT_EQ(b.mMaxParticlesCount, a.mMaxParticlesCount) << name;
            EXPECT_EQ(b.mSpriteTableName, a.mSpriteTableName) << name;
            EXPECT_EQ(b.mBlendMode, a.mBlendMode) << name;
            EXPECT_EQ(b.mUseTails, a.mUseTails) << name;
            EXPECT_FLOAT_EQ(b.mEmitterLifeTime, a.mEmitterLifeTime) << name;
            // The sizes are asserted, not just expected, because the loop below indexes both lists
            // with the count of the first.
            ASSERT_EQ(b.getAffectors().size(), a.getAffectors().size()) << name;
            for (size_t k = 0; k < a.getAffectors().size(); ++k)
                EXPECT_EQ(b.getAffectors()[k]->getTypeName(), a.getAffectors()[k]->getTypeName()) << name;
            // Only the first line of the colour curve is compared, point by point.
            const auto& lineA = a.mParticleColor.getLines()[0];
            const auto& lineB = b.mParticleColor.getLines()[0];
            ASSERT_EQ(lineA.size(), lineB.size());
            for (size_t k = 0; k < lineA.size(); ++k) {
                EXPECT_EQ(lineB[k]->time, lineA[k]->time);
                EXPECT_EQ(lineB[k]->value, lineA[k]->value);
            }
        }
        // Shapes keep their own fields, written before the emitter's.
        if (auto* box = dynamic_cast<TK::ParticleBoxEmitter*>(fx->getEmitters()[0])) {
            // Only the first emitter is looked at. The cast back must succeed as well, or the
            // shape was lost on the way.
            auto* boxBack = dynamic_cast<TK::ParticleBoxEmitter*>(back->getEmitters()[0]);
            ASSERT_NE(boxBack, nullptr);
            EXPECT_FLOAT_EQ(boxBack->mRectAngle, box->mRectAngle);
            EXPECT_FLOAT_EQ(boxBack->mRect.left, box->mRect.left);
            // The space after mRect keeps the search from stopping at mRectAngle. If the element
            // is absent, find() gives npos, the largest size_t, and the comparison fails.
            EXPECT_LT(text.find("<mRect "), text.find("<mMinParticlesCount"));
        }
        delete back;
        env.system().releaseParticleFX(fx);
    }
}

TEST(ParticleSystem, LayerEffectsPlayToTheirEndAndReturnToThePool) {
    Environment env(false);
    env.write("pop_fx", popText());
    TK::ParticleSystem& system = env.system();
    // Must be off before the first update, so that the layer list is the only thing that can move
    // an effect here.
    system.setAutoUpdate(false);
    ParticleFX* held = system.createParticleFX("pop_fx", true);
    ParticleFX* layered = system.createParticleFX("pop_fx", true);
    system.registerForLayer(layered, 1);
    system.renderLayer(7, 1.0f);  // no entry of that layer: nothing happens
    system.update(0.3f);
    // Auto-update off: the held effect stands still, the layer effect plays.
    EXPECT_EQ(held->getEmitters()[0]->getTime(), 0.0f);
    EXPECT_GT(layered->getEmitters()[0]->getTime(), 0.0f);
    // The pop effect emits for 1 second, and 40 steps of 0.1 allow 4, which leaves time for its
    // last particles to die.
    runUntilFinished(system, layered, 40);
    // The loop above stops as soon as the effect reports its end, so one more update gives the
    // layer list its turn to remove it.
    system.update(0.1f);
    EXPECT_EQ(system.getLayerCount(), 0u);
    // Only the layered effect has come back; the held one is still in use and must not be counted.
    EXPECT_EQ(system.getPooledCount("pop_fx"), 1u);
    EXPECT_FALSE(system.isInUse(layered));
    system.releaseParticleFX(held);
}

TEST(ParticleSystem, AnEffectDestroyedWhenDeadAlsoLeavesTheLayerList) {
    Environment env(false);
    env.write("pop_fx", replaced(popText(), "<mDestroyIfDead v=\"false\"/>", "<mDestroyIfDead v=\"true\"/>"));
    TK::ParticleSystem& system = env.system();
    ParticleFX* fx = system.createParticleFX("pop_fx", true);
    system.registerForLayer(fx, 0);
    // A fixed number of steps is used instead of runUntilFinished, because the effect may be
    // destroyed on the way and must not be read after that.
    for (int i = 0; i < 40; ++i) {
        system.update(0.1f);
        // Rendering after every update walks the layer list right after the effect may have gone,
        // so an entry left behind would be used here.
        system.renderLayer(0, 1.0f);
    }
    EXPECT_EQ(system.getLayerCount(), 0u);
    // The pointer serves only as a key to look up and is not followed.
    EXPECT_FALSE(system.isInUse(fx));
}

TEST(ParticleSystem, APooledLayerEffectComesBackLikeAFreshCopy) {
    // A looped emitter driven by an animation that plays once: the layer list stops the looping
    // when the animation ends and deletes the animation when the effect is finished.
    Environment env(false);
    std::string text = bundledText("particles/wanderer.xml");
    // With looping off the animation reaches an end, which is what sets off the changes to the
    // effect that this test wants undone.
    text = replaced(text, "<mLoopedAnimation v=\"true\"/>", "<mLoopedAnimation v=\"false\"/>");
    env.write("wanderer_fx", text);
    // The effect refers to its path by resource name, so the path file has to be listed before the
    // effect is created.
    env.write("wanderer_path", bundledText("particles/wanderer_path.lua"));
    TK::ParticleSystem& system = env.system();
    system.setAutoUpdate(false);
    ParticleFX* fx = system.createParticleFX("wanderer_fx", true);
    ASSERT_NE(fx->getAnimation(), nullptr);
    // Records the state before playing, so that the same check after reuse has something to be
    // measured against.
    EXPECT_TRUE(fx->getEmitters()[0]->mLooped);
    system.registerForLayer(fx, 0);
    // Allows up to 10 seconds and stops once the layer list is empty. The assertion after it tells
    // an effect that was retired from one that ran out of steps.
    for (int i = 0; i < 100 && system.getLayerCount() > 0; ++i)
        system.update(0.1f);
    ASSERT_EQ(system.getLayerCount(), 0u);
    ASSERT_EQ(system.getPooledCount("wanderer_fx"), 1u);
    ParticleFX* again = system.createParticleFX("wanderer_fx", true);
    // Getting the same object back matters: a fresh copy would have its animation and looping
    // anyway and prove nothing about the pool.
    EXPECT_EQ(again, fx);
    EXPECT_NE(again->getAnimation(), nullptr);
    EXPECT_TRUE(again->getEmitters()[0]->mLooped);
    EXPECT_FALSE(again->isFinished());
    system.releaseParticleFX(again);
}

TEST(ParticleSystem, APooledEffectForgetsTheAlphaCoefficientAndPlaceOfItsLastHolder) {
    Environment env(false);
    env.write("pop_fx", popText());
    TK::ParticleSystem& system = env.system();
    ParticleFX* fx = system.createParticleFX("pop_fx", true);
    // All three values differ from the ones expected at the end (1, 1 and the origin), so a reset
    // that is left out shows up.
    fx->setAlpha(0.25f);
    fx->setEmitCoefficient(3.0f);
    fx->setPosition(70.0f, 80.0f);
    system.releaseParticleFX(fx);
    ParticleFX* again = system.createParticleFX("pop_fx", true);
    // Asserted because the checks below mean something only for the reused object. A new copy
    // would pass them without any reset.
    ASSERT_EQ(again, fx);
    EXPECT_EQ(again->getEmitters()[0]->getAlpha(), 1.0f);
    EXPECT_EQ(again->getEmitters()[0]->getEmitCoefficient(), 1.0f);
    EXPECT_EQ(again->mPosition, TK::Vector2<float>(0.0f, 0.0f));
    system.releaseParticleFX(again);
}

TEST(ParticleSystem, AnAnimationMovesTheEffectAndItsEndFinishesIt) {
    Environment env(false);
    std::string text = bundledText("particles/wanderer.xml");
    // A looped animation would never end, and the effect could then not finish through it.
    text = replaced(text, "<mLoopedAnimation v=\"true\"/>", "<mLoopedAnimation v=\"false\"/>");
    env.write("wanderer_fx", text);
    env.write("wanderer_path", bundledText("particles/wanderer_path.lua"));
    ParticleFX* fx = env.system().createParticleFX("wanderer_fx", true);
    fx->update(0.5f);
    EXPECT_NEAR(fx->mPosition.x, 0.0f, 1e-3f);  // half way from (-120, -60) to (120, -60)
    EXPECT_NEAR(fx->mPosition.y, -60.0f, 1e-3f);
    // Adds 4 seconds to the 0.5 already played, well past the end of the path. The effect is
    // stepped directly, so no layer list takes part in finishing it.
    for (int i = 0; i < 40; ++i)
        fx->update(0.1f);
    EXPECT_TRUE(fx->isFinished());
    // Particles may still be alive when the effect finishes, so the count is compared with itself
    // and not with zero: the next update may let some die but must not add any.
    const int live = fx->getEmitters()[0]->getLiveCount();
    fx->update(0.1f);
    EXPECT_LE(fx->getEmitters()[0]->getLiveCount(), live);  // no emission once finished
}
