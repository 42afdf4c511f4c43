// Drawables read from chip prototypes, their visibility and restart rules frame by frame, the
// scene marker timetable and the particle effect's life.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Behavior.h"
#include "Drawables.h"
#include "LooksTestSupport.h"
#include "ParticleFX.h"
#include "SpriteAnimation.h"
#include "animationeditor/SceneNode.h"
#include "animationeditor/markers/Marker.h"

using looks::LooksFixture;

namespace {

const char* kLookPrototypes = R"lua(
ChipPrototypes = {
  { Name = "Look", Behavior = {
      { Name = "Simple", MultipleColors = true,
        OnIdleDrawables = { { "Sprite", "looks", "s_idle", 1 }, { "Unknown", "looks", "s_idle", 1 }, "not a table",
                            { "Sprite", "looks", "s_missing", 1 } },
        OnSelectDrawables = { { "AnimSprite", "looks", "s_sel", 2 } },
        OnDestroyDrawables = { { "ParticleFX", "pop_fx", "", 30 }, { "ParticleFX", "no_such_fx", "", 30 } },
        HotspotDrawables = { { "AnimSprite", "looks", "s_sel", 3 } },
        InGroupDrawables = { { "Sprite", "looks", "s_group", 4, 1 } },
        OnDetonateDrawables = { { "Sprite", "looks", "s_fuse", 6, 1 },
                                { "Scene", "markers_scene_xml", "spark%s;burn%s(0.5);boom(1.0)", 7 } } },
      { Name = "Chain", MultipleColors = 0,
        OnIdleDrawables = { { "Sprite", "looks", "s_plain", 5 }, { "Sprite", "looks", "s_idle", 5 } } } } },
}
)lua";

std::vector<int> layers(const DrawablesGroup& group) {
    std::vector<int> out;
    for (const Drawable* d : group.objects())
        out.push_back(d->getLayer());
    return out;
}

std::vector<bool> restarts(const DrawablesGroup& group) {
    std::vector<bool> out;
    for (const Drawable* d : group.objects())
        out.push_back(d->getRestartOnShow());
    return out;
}

}  // namespace

TEST(SceneMarkerList, ItemsWithTimesAndSuffixesParseWithinTheText) {
    struct Case {
        const char* text;
        const char* expected;  // name@time, space separated
    } cases[] = {
        {"idle%s;fuse%s(0.5);boom(1.2)", "idle_R@0 fuse_R@0.5 boom@1.2"},
        {"burn%s(0)", "burn_R@0"},
        {"", ""},
        {"a;;b", "a@0 b@0"},
        // An unterminated time stops at the end of the text.
        {"a(", "a@0"},
        {"a(2.5", "a@2.5"},
        // Only a literal %s is replaced; other format characters stay as text.
        {"%n%x%s%s%", "%n%x_R_R%@0"},
        {"x(1)y;z", "x@1 y@0 z@0"},
    };
    for (const Case& c : cases) {
        std::string got;
        for (const SceneDrawable::Marker& m : SceneDrawable::parseMarkers(c.text, "_R")) {
            char time[32];
            std::snprintf(time, sizeof time, "%g", m.startTime);
            got += (got.empty() ? "" : " ") + m.name + "@" + time;
            EXPECT_FALSE(m.played);
        }
        EXPECT_EQ(got, c.expected) << c.text;
    }
}

TEST_F(LooksFixture, BehaviorListsAreReadWithTheirSuffixLayersAndRestartRules) {
    start(kLookPrototypes);
    // Unknown types and entries that are not tables are dropped quietly; missing tables and
    // effects with an error line.
    EXPECT_TRUE(logScope->lines->has("ERROR:", "s_missing_R"));
    EXPECT_TRUE(logScope->lines->has("ERROR:", "no_such_fx"));
    EXPECT_TRUE(logScope->lines->has("ERROR:", "'s_idle'"));
    Chip* chip = newChip("Look_G", 0.5f, 1.5f);
    ASSERT_NE(chip, nullptr);
    ASSERT_EQ(chip->behaviors.size(), 2u);
    const Behavior* simple = chip->behaviors.at(0);
    const Behavior* chain = chip->behaviors.at(1);

    EXPECT_EQ(layers(simple->OnIdleDrawables), std::vector<int>({1}));
    EXPECT_EQ(layers(simple->OnSelectDrawables), std::vector<int>({2}));
    EXPECT_EQ(layers(simple->OnDestroyDrawables), std::vector<int>({30}));
    EXPECT_EQ(layers(simple->HotspotDrawables), std::vector<int>({3}));
    EXPECT_EQ(layers(simple->InGroupDrawables), std::vector<int>({4}));
    EXPECT_EQ(layers(simple->OnDetonateDrawables), std::vector<int>({6, 7}));
    // MultipleColors = 0: the unsuffixed table is found, the suffixed name is not looked for.
    EXPECT_EQ(layers(chain->OnIdleDrawables), std::vector<int>({5}));

    // Idle, select, in-group and detonate looks run on; hotspot and destroy looks restart.
    EXPECT_EQ(restarts(simple->OnIdleDrawables), std::vector<bool>({false}));
    EXPECT_EQ(restarts(simple->OnSelectDrawables), std::vector<bool>({false}));
    EXPECT_EQ(restarts(simple->InGroupDrawables), std::vector<bool>({false}));
    EXPECT_EQ(restarts(simple->OnDetonateDrawables), std::vector<bool>({false, false}));
    EXPECT_EQ(restarts(simple->HotspotDrawables), std::vector<bool>({true}));
    EXPECT_EQ(restarts(simple->OnDestroyDrawables), std::vector<bool>({true}));

    // Every chip owns its own sprites and scenes: the copies are not the prototype's.
    Chip* other = newChip("Look_G", 1.5f, 1.5f);
    auto* mine = dynamic_cast<SpriteDrawable*>(simple->OnIdleDrawables.at(0));
    auto* theirs = dynamic_cast<SpriteDrawable*>(other->behaviors.at(0)->OnIdleDrawables.at(0));
    ASSERT_TRUE(mine && theirs);
    EXPECT_NE(mine->getSprite(), theirs->getSprite());
    auto* scene = dynamic_cast<SceneDrawable*>(simple->OnDetonateDrawables.at(1));
    ASSERT_NE(scene, nullptr);
    // A copied scene has played its markers due at 0 (the marker names took the green suffix).
    ASSERT_EQ(scene->getMarkers().size(), 3u);
    EXPECT_EQ(scene->getMarkers()[0].name, "spark_G");
    EXPECT_TRUE(scene->getMarkers()[0].played);
    EXPECT_FALSE(scene->getMarkers()[1].played);
}

TEST_F(LooksFixture, SceneMarkersStartOnceEachAtTheirTimesThenTheListIsLeftAlone) {
    start(kLookPrototypes);
    std::unique_ptr<Drawable> made(createDrawable("Scene", "markers_scene_xml", "spark%s;burn%s(0.5);boom(1.0)", "_R", 7));
    ASSERT_NE(made, nullptr);
    std::unique_ptr<Drawable> copy(made->clone());
    auto* scene = dynamic_cast<SceneDrawable*>(copy.get());
    ASSERT_NE(scene, nullptr);
    auto played = [&] {
        std::string text;
        for (const SceneDrawable::Marker& m : scene->getMarkers())
            text += m.played ? '1' : '0';
        return text;
    };
    // The copy's first update (by 0) started the marker of time 0.
    EXPECT_EQ(played(), "100");
    AE::Marker* spark = scene->getRoot()->findMarker("spark_R");
    ASSERT_NE(spark, nullptr);
    EXPECT_TRUE(spark->isPlaying());
    const char* expected[] = {"100", "110", "110", "111", "111", "111"};
    const float elapsed[] = {0.25f, 0.5f, 0.75f, 1.0f, 1.25f, 1.25f};
    for (int frame = 0; frame < 6; ++frame) {
        scene->update(0.25f);
        EXPECT_EQ(played(), expected[frame]) << "frame " << frame;
        // Once past the last start time the elapsed time stops growing.
        EXPECT_FLOAT_EQ(scene->getElapsed(), elapsed[frame]) << "frame " << frame;
    }
    // The prototype itself never updated: nothing played there.
    auto* original = dynamic_cast<SceneDrawable*>(made.get());
    EXPECT_FALSE(original->getMarkers()[0].played);
    // Asking a scene for a marker it lacks plays nothing and changes nothing.
    scene->playMarker("no_such_marker");
}

TEST_F(LooksFixture, HotspotAnimationRestartsAtEachWindowWhileTheSelectAnimationRunsOn) {
    start(kLookPrototypes, "chipHotspotDelayCoeff = 1, chipHotspotAnimationSpeed = 1, chipHotspotPeriod = 5");
    Chip* chip = newChip("Look_R", 0.5f, 0.5f);  // hotspot window [0, 1)
    Behavior* look = chip->behaviors.at(0);
    auto* select = dynamic_cast<AnimSpriteDrawable*>(look->OnSelectDrawables.at(0));
    auto* hotspot = dynamic_cast<AnimSpriteDrawable*>(look->HotspotDrawables.at(0));
    ASSERT_TRUE(select && hotspot);
    struct Frame {
        bool selected;
        float timer;
        const char* shown;  // idle, select, hotspot, in-group visible after the draw
        float selectTime, hotspotTime;  // after the frame's update of 0.1 s
    } frames[] = {
        {true, 2.0f, "0100", 0.1f, 0.0f},   // select shown for the first time: no restart
        {false, 0.5f, "0010", 0.2f, 0.1f},  // hotspot shown: restarts, then advances
        {false, 0.75f, "0010", 0.3f, 0.2f}, // still shown: runs on
        {true, 0.9f, "0100", 0.4f, 0.2f},   // selected: hotspot hidden and not advanced
        {false, 2.0f, "1000", 0.5f, 0.3f},  // outside the window: idle; the hidden hotspot advances
        {false, 0.1f, "0010", 0.6f, 0.1f},  // a new window: the hotspot starts again
    };
    int n = 0;
    for (const Frame& f : frames) {
        chip->selected = f.selected;
        field->setHotspotTimer(f.timer);
        beginFrame();
        look->draw(renderer.get(), field.get(), chip, 0.0f, 0.0f);
        endFrame();
        std::string shown;
        for (const DrawablesGroup* g : {&look->OnIdleDrawables, &look->OnSelectDrawables, &look->HotspotDrawables,
                                        &look->InGroupDrawables})
            shown += g->at(0)->isVisible() ? '1' : '0';
        EXPECT_EQ(shown, f.shown) << "frame " << n;
        look->update(chip, 0.1f);
        EXPECT_FLOAT_EQ(select->getAnimation()->getTime(), f.selectTime) << "frame " << n;
        EXPECT_FLOAT_EQ(hotspot->getAnimation()->getTime(), f.hotspotTime) << "frame " << n;
        ++n;
    }
}

TEST_F(LooksFixture, ParticleEffectAdvancesOnlyWhileShownAndStartsAgainWhenShownAgain) {
    start(kLookPrototypes);
    ParticleFXDrawable effect("pop_fx", 30);
    ASSERT_TRUE(effect.hasEffect());
    // Hidden: updates do not move it, however long.
    for (int i = 0; i < 20; ++i)
        effect.update(0.25f);
    EXPECT_TRUE(effect.isAlive());
    // Shown: it runs to its end.
    effect.setVisible(true);
    beginFrame();
    effect.draw(10.0f, 10.0f);
    endFrame();
    int frames = 0;
    while (effect.isAlive() && frames < 200) {
        effect.setVisible(true);
        effect.update(0.05f);
        ++frames;
    }
    EXPECT_FALSE(effect.isAlive());
    EXPECT_GT(frames, 2);
    // A copy of a running or finished effect has none until it needs one, then a fresh one.
    std::unique_ptr<Drawable> copy(effect.clone());
    auto* fresh = dynamic_cast<ParticleFXDrawable*>(copy.get());
    EXPECT_FALSE(fresh->hasEffect());
    EXPECT_TRUE(fresh->isAlive());
    EXPECT_TRUE(fresh->hasEffect());
    EXPECT_NE(fresh->getEffect(), effect.getEffect());
    // Hidden for a frame, then shown: the draw restarts the finished effect.
    effect.setVisible(false);
    effect.setVisible(true);
    beginFrame();
    effect.draw(10.0f, 10.0f);
    endFrame();
    EXPECT_TRUE(effect.isAlive());
    // A second frame shown does not restart it.
    effect.update(0.05f);
    effect.setVisible(true);
    EXPECT_FALSE(effect.visibilityChanged());
}

TEST_F(LooksFixture, AlphaNeverGoesAboveOneAndCopiesStartWithTheDefaults) {
    start(kLookPrototypes);
    std::unique_ptr<Drawable> sprite(createDrawable("Sprite", "looks", "s_idle", "_R", 9));
    ASSERT_NE(sprite, nullptr);
    sprite->setAlpha(3.0f);
    EXPECT_FLOAT_EQ(sprite->getAlpha(), 1.0f);
    sprite->setAlpha(0.25f);
    sprite->setVisible(true);
    sprite->setRestartOnShow(false);
    std::unique_ptr<Drawable> copy(sprite->clone());
    EXPECT_FLOAT_EQ(copy->getAlpha(), 1.0f);
    EXPECT_FALSE(copy->isVisible());
    EXPECT_FALSE(copy->getRestartOnShow());
    EXPECT_EQ(copy->getLayer(), 9);
    EXPECT_EQ(createDrawable("sprite", "looks", "s_idle", "_R", 0), nullptr);
    EXPECT_EQ(createDrawable("Scene", "no_scene_xml", "", "", 0), nullptr);
    EXPECT_TRUE(logScope->lines->has("ERROR:", "no_scene_xml"));
}
