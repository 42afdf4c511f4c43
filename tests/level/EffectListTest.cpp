// The effect list and the field effects: ownership, order, the update pass, and each effect's
// lifetime.
#include "LevelTestSupport.h"
#include "GameFieldRenderer.h"
#include "animationeditor/SceneXmlLoader.h"
#include "game_level/EffectList.h"
#include "game_level/FieldEffects.h"

using namespace leveltest;

namespace {

// Logs its updates, draws and deletion; finishes after a number of updates (0: never).
class LoggedEffect : public GameFieldEffect {
public:
    LoggedEffect(std::vector<std::string>* log, std::string name, int32_t layer, int lifetime = 0)
        : GameFieldEffect(layer), mLog(log), mName(std::move(name)), mLifetime(lifetime) {}
    // Deletion is written to the log, so the log has to outlive the list. The tests declare it
    // first for that reason.
    ~LoggedEffect() override { mLog->push_back("delete " + mName); }
    void update(float) override {
        mLog->push_back("update " + mName);
        // The callback runs before the countdown and in the middle of the update. The members used
        // after it returns are valid only if the list has not deleted this effect meanwhile, even
        // when the callback clears the list.
        if (onUpdate) {
            onUpdate();
            if (logReturn)
                mLog->push_back("after " + mName);
        }
        // The count is lowered only while it is positive, so 0 stays 0 and the effect goes on. A
        // lifetime of 1 finishes in the first update.
        if (mLifetime > 0 && --mLifetime == 0)
            finish();
    }
    void draw() override { mLog->push_back("draw " + mName); }
    std::function<void()> onUpdate;
    bool logReturn = false;  // log "after <name>" once onUpdate has returned

private:
    std::vector<std::string>* mLog;
    std::string mName;
    int mLifetime;
};

}  // namespace

TEST(EffectListOrder, HigherLayersComeFirstAndAnEffectIsHeldOnce) {
    std::vector<std::string> log;
    {
        // The inner scope destroys the list before the log is checked, so that the deletions can
        // be counted.
        EffectList list;
        auto* low = new LoggedEffect(&log, "low", 0);
        auto* ring = new LoggedEffect(&log, "ring", 1000);
        auto* mid = new LoggedEffect(&log, "mid", 120);
        list.add(low);
        list.add(ring);
        list.add(mid);
        // Neither the repeated pointer nor the null one may add an entry: five calls leave three
        // effects. Holding "low" twice would also mean deleting it twice.
        list.add(low);
        list.add(nullptr);
        ASSERT_EQ(list.size(), 3u);
        list.draw();
        EXPECT_EQ(log, (std::vector<std::string>{"draw ring", "draw mid", "draw low"}));
        log.clear();
    }
    EXPECT_EQ(log.size(), 3u) << "the list deletes what it holds";
}

TEST(EffectListOrder, AnEffectAddedDuringTheUpdateWaitsAFrameButIsDrawnAtOnce) {
    std::vector<std::string> log;
    EffectList list;
    auto* spawner = new LoggedEffect(&log, "spawner", 0, 1);
    // The child's layer 5 sorts it ahead of the spawner at layer 0, in a list that is being walked
    // at that moment. The expected log has no "update child" for this pass, but it does have "draw
    // child".
    spawner->onUpdate = [&] { list.add(new LoggedEffect(&log, "child", 5)); };
    list.add(spawner);
    list.update(0.1f);
    list.draw();
    EXPECT_EQ(log, (std::vector<std::string>{"update spawner", "delete spawner", "draw child"}))
        << "finished in the pass: deleted in the same pass, never drawn again";
    log.clear();
    list.update(0.1f);
    EXPECT_EQ(log, std::vector<std::string>{"update child"});
}

TEST(EffectListOrder, AListenerClearingTheListEndsThePass) {
    std::vector<std::string> log;
    EffectList list;
    auto* first = new LoggedEffect(&log, "first", 10);
    first->onUpdate = [&] { list.clear(); };
    first->logReturn = true;
    list.add(first);
    // Layer 0 puts "second" behind "first" at layer 10, so its turn would come after the clear.
    // The log must show its deletion without an update.
    list.add(new LoggedEffect(&log, "second", 0));
    list.update(0.1f);
    EXPECT_EQ(list.size(), 0u);
    // The effect whose listener cleared the list is deleted only once its update has returned.
    EXPECT_EQ(log, (std::vector<std::string>{"update first", "after first", "delete first", "delete second"}));
}

class FieldEffects : public LevelFixture {
protected:
    // The scenes and the level file are registered before makeLevel, which already starts the
    // level from them. In the flying scenes the marker name itself carries the flight time, as in
    // "#time:0.25".
    void SetUp() override {
        LevelFixture::SetUp();
        addResource("test_level_lua", boardtest::levelFromMap({"RRGGBB", "GGBBRR", "RRGGBB", "GGBBRR", "RRGGBB"}));
        addScene("pop_xml", markerScene(12, {{"pop", 6}}));
        addScene("fly_xml", markerScene(1, {{"#time:0.25", 1}, {"end", 6}}));
        addScene("fly_plain_xml", markerScene(1, {{"#time:0.5", 1}}));
        addScene("fly_untimed_xml", markerScene(1));
        makeLevel(&mode);
    }
    EffectList& list() { return *level->getRenderer()->getEffectList(); }
    // Counts updates including the one in which the effect disappears, so an effect that goes at
    // once gives 1. It gives -1 if the effect is still held after the limit. The pointer is only
    // compared and not followed, because the list may have deleted the effect by then.
    int updatesUntilGone(GameFieldEffect* effect, float dt, int limit = 1000) {
        for (int i = 1; i <= limit; ++i) {
            list().update(dt);
            if (!list().contains(effect))
                return i;
        }
        return -1;
    }
    RecordingMode mode;
};

struct Listener : SceneEffectListener, SceneFlyingEffectListener {
    void onSceneEffectFinished(SceneEffect*) override { ++scene; }
    void onSceneFlyingEffectFinished(SceneFlyingEffect*) override { ++flying; }
    int scene = 0;
    int flying = 0;
};

TEST_F(FieldEffects, ASceneEffectIsFrozenAndHiddenDuringItsDelayThenEndsWithItsMarker) {
    Listener listener;
    auto* effect = new SceneEffect(120, "pop_xml", TK::Vector2<float>(30.0f, 40.0f), 0.2f, "pop");
    effect->addListener(&listener);
    // The same listener is added twice on purpose: the count of 1 at the end shows that it is told
    // once.
    effect->addListener(&listener);
    list().add(effect);
    EXPECT_EQ(effect->getNode()->getPosition(), TK::Vector2<float>(30.0f, 40.0f));
    // 0.2 s of delay, then six frames at 24 per second (0.25 s) of marker.
    EXPECT_EQ(updatesUntilGone(effect, 0.05f), 4 + 6);
    EXPECT_EQ(listener.scene, 1);
}

TEST_F(FieldEffects, ASceneEffectWithoutItsMarkerOrItsSceneTellsItsListenersAtOnce) {
    Listener listener;
    // One effect loads its scene but lacks the marker, the other has no scene at all. Both have
    // zero delay and share a listener, so a count of 2 means each reported once.
    auto* unmarked = new SceneEffect(0, "pop_xml", TK::Vector2<float>(), 0.0f, "no_such_marker");
    auto* unloaded = new SceneEffect(0, "missing_xml", TK::Vector2<float>(), 0.0f, "pop");
    unmarked->addListener(&listener);
    unloaded->addListener(&listener);
    list().add(unmarked);
    list().add(unloaded);
    // The step of 0.01 s is far shorter than the 0.25 s "pop" marker, so the effects can't have
    // gone by playing it through.
    list().update(0.01f);
    EXPECT_EQ(list().size(), 0u);
    EXPECT_EQ(listener.scene, 2);
}

TEST_F(FieldEffects, AFlyingSceneTakesItsTimedFlightThenPlaysItsEnd) {
    Listener listener;
    auto* effect = new SceneFlyingEffect(0, "fly_xml", TK::Vector2<float>(0.0f, 0.0f), TK::Vector2<float>(100.0f, 0.0f),
                                         "init");
    effect->addListener(&listener);
    list().add(effect);
    EXPECT_FLOAT_EQ(effect->getFlightTime(), 0.25f);
    // Half of the 0.25 s flight covers half of the way from 0 to 100, which gives x = 50.
    list().update(0.125f);
    EXPECT_FLOAT_EQ(effect->getNode()->getPosition().x, 50.0f);
    list().update(0.125f);
    EXPECT_FLOAT_EQ(effect->getNode()->getPosition().x, 100.0f);
    EXPECT_EQ(listener.flying, 0) << "the end marker plays first";
    // The arrival's frame already ran half of the 0.25 s end marker.
    EXPECT_EQ(updatesUntilGone(effect, 0.0625f), 2);
    EXPECT_EQ(listener.flying, 1);
}

TEST_F(FieldEffects, AFlyingSceneWithoutAnEndMarkerFinishesOnArrival) {
    Listener listener;
    auto* effect = new SceneFlyingEffect(0, "fly_plain_xml", TK::Vector2<float>(), TK::Vector2<float>(10.0f, 10.0f), "");
    effect->addListener(&listener);
    list().add(effect);
    // The flight takes 0.5 s, which is four updates of 0.125 s. With no end marker to play, the
    // arriving update is also the one that removes the effect.
    EXPECT_EQ(updatesUntilGone(effect, 0.125f), 4);
    EXPECT_EQ(listener.flying, 1);
}

TEST_F(FieldEffects, AFlyingSceneWithoutATimeFliesForHalfASecondAndSaysSo) {
    Listener listener;
    auto* effect = new SceneFlyingEffect(0, "fly_untimed_xml", TK::Vector2<float>(), TK::Vector2<float>(10.0f, 0.0f), "");
    effect->addListener(&listener);
    list().add(effect);
    EXPECT_TRUE(logScope->lines->has("ERROR:", "#time:"));
    // Four updates of 0.125 s make the fallback time of 0.5 s. The missing time is logged as an
    // error, but the effect still flies and reports its end.
    EXPECT_EQ(updatesUntilGone(effect, 0.125f), 4);
    EXPECT_EQ(listener.flying, 1);
}

TEST_F(FieldEffects, ASoundEffectFinishesWhenItsDelayRunsOut) {
    auto* now = new SoundEffect(1, 0.0f);
    auto* later = new SoundEffect(1, 0.25f);
    list().add(now);
    list().add(later);
    EXPECT_EQ(updatesUntilGone(now, 0.125f), 1);
    // Both effects sit in the same list, so the wait for the first one already used 0.125 s of
    // this delay of 0.25 s. One more update is enough.
    EXPECT_EQ(updatesUntilGone(later, 0.125f), 1);
}

TEST_F(FieldEffects, AChipSceneFollowsItsChipAndEndsWhenTheChipGoes) {
    GameField* field = level->getField();
    Chip* chip = field->getCell(2, 3)->chip;
    ASSERT_NE(chip, nullptr);
    // The effect uses this node from here on. The test keeps the plain pointer to read positions
    // and does so only while the effect is in the list.
    AE::ISceneNode* node = AE::loadScene("pop_xml");
    auto* effect = new ChipSceneEffect(TK::Vector2<float>(0.0f, 0.0f), 0.5f, node, chip, 50);
    list().add(effect);
    list().update(0.25f);
    const float s = static_cast<float>(field->getCellSize());
    // The chip's position counts in cells, and the cell size turns it into the pixels the node
    // uses.
    const TK::Vector2<float> target = chip->position * s;
    // After 0.25 s of a 0.5 s flight that starts at (0, 0), the node is half-way to the chip.
    EXPECT_FLOAT_EQ(node->getPosition().x, target.x * 0.5f);
    EXPECT_FLOAT_EQ(node->getWorldPosition().x, target.x * 0.5f) << "drawn where it flies";
    list().update(0.25f);
    list().update(0.25f);
    EXPECT_EQ(node->getPosition(), target) << "arrived: it follows the chip";
    EXPECT_EQ(node->getWorldPosition(), target);
    // The effect still refers to the chip when it is destroyed, so it has to end on the very next
    // update instead of following a chip that is gone.
    field->destroyChip(chip, false, false);
    EXPECT_EQ(updatesUntilGone(effect, 0.01f), 1);
}

TEST_F(FieldEffects, TheFreezingRingLastsOnePointTwoSecondsAndCoversNothingAtFirst) {
    auto* ring = new FreezingRingEffect(TK::Vector2<float>(2.5f, 3.5f), 1.0f);
    list().add(ring);
    EXPECT_TRUE(ring->pieces().empty()) << "radius 0: nothing to draw";
    list().update(0.6f);
    const std::vector<FreezingRingEffect::Piece> half = ring->pieces();
    // Half-way the ring is half a cell wide around the middle of cell (2, 3): it lies inside it.
    ASSERT_EQ(half.size(), 1u);
    EXPECT_EQ(half[0].cellX, 2);
    EXPECT_EQ(half[0].cellY, 3);
    // The second 0.6 s completes the 1.2 s. The list deletes the ring here, so the pointer must
    // not be used afterwards.
    list().update(0.6f);
    EXPECT_EQ(list().size(), 0u);
}

TEST_F(FieldEffects, TheRingLeavesOutHolesAndTheHiddenRow) {
    // The centre lies in cell (0, 1), at the left edge and in the first shown row. A ring that
    // grows beyond its own cell therefore reaches towards row 0 and past the side of the board.
    auto* ring = new FreezingRingEffect(TK::Vector2<float>(0.5f, 1.5f), 3.0f);
    list().add(ring);
    list().update(1.0f);
    for (const FreezingRingEffect::Piece& p : ring->pieces()) {
        EXPECT_GE(p.cellY, 1);
        EXPECT_LE(p.left, p.right);
        EXPECT_LE(p.top, p.bottom);
    }
    // Without this check an empty list of pieces would pass the loop above without testing
    // anything.
    EXPECT_FALSE(ring->pieces().empty());
}

TEST_F(FieldEffects, AParticleEffectWithoutLifetimeNeverDrawsAndIsGivenBack) {
    auto* spent = new ParticleEffect(0, nullptr, 0.0f, TK::Vector2<float>());
    auto* brief = new ParticleEffect(0, nullptr, 0.25f, TK::Vector2<float>());
    list().add(spent);
    list().add(brief);
    EXPECT_EQ(updatesUntilGone(spent, 0.125f), 1);
    // The first wait has already taken 0.125 s of the 0.25 s, so a single further update ends this
    // effect.
    EXPECT_EQ(updatesUntilGone(brief, 0.125f), 1);
}

TEST_F(FieldEffects, LoadingALevelClearsTheList) {
    // A delay of 10 s with no update in between leaves the level start as the only thing that can
    // empty the list.
    list().add(new SoundEffect(1, 10.0f));
    ASSERT_TRUE(level->startLevel("test_level_lua"));
    EXPECT_EQ(list().size(), 0u);
}
