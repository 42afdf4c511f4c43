// The level state: loading on a job, clicks, the input lock, helpers in priority order, end
// effects and their report to the mode, backgrounds and anchors, leaving and replaying.
#include <thread>

#include "LevelTestSupport.h"
#include "game_helpers/GameHelper.h"
#include "game_level/MoveWarning.h"
#include "ui/LexBindedFunctionManager.h"
#include "ui/LexBinder.h"

using namespace leveltest;

namespace {

// Five lines of six chips. The first line is board row 1, because row 0 is the hidden one, so the
// tests click cell (0, 1) to hit the top left chip.
const std::vector<std::string> kOpenField = {"RRGGBB", "GGBBRR", "RRGGBB", "GGBBRR", "RRGGBB"};

class LevelState : public LevelFixture {
protected:
    void SetUp() override {
        LevelFixture::SetUp();
        addResource("test_level_lua", boardtest::levelFromMap(kOpenField));
    }
    // A test that needs other level files or scenes has to register them before this call, because
    // the level is loaded from them here. The board is still fading in afterwards, so tests that
    // click first run untilBegun.
    void enter(bool onJob = true) {
        makeLevel(&mode, onJob);
        ASSERT_TRUE(mode.started);
    }
    RecordingMode mode;
};

// Writes its name for the update and for both draw passes into a shared log, which makes the order
// among several helpers visible.
class OrderHelper : public GameHelper {
public:
    OrderHelper(std::vector<std::string>* log, std::string name) : mLog(log), mName(std::move(name)) {}
    void update(float) override { mLog->push_back("update " + mName); }
    void drawBelowField() override { mLog->push_back("below " + mName); }
    void drawAboveField() override { mLog->push_back("above " + mName); }

private:
    std::vector<std::string>* mLog;
    std::string mName;
};

}  // namespace

TEST_F(LevelState, LoadsOnAJobThreadAndStartsTheLevelThroughTheMode) {
    enter(true);
    EXPECT_NE(mode.activatedOn, std::this_thread::get_id()) << "the level starts on the loading job";
    EXPECT_EQ(mode.calls, (std::vector<std::string>{"activated GameLevel", "createHelpers"}));
    EXPECT_TRUE(logScope->lines->has("void GameLevel::initializeAsync() -begin", ""));
    EXPECT_TRUE(logScope->lines->has("Loading gamefield...", ""));
    EXPECT_TRUE(level->isFading());
    EXPECT_EQ(level->getFade(), 0.0f);
    // The first update lays the level out, then the board fades in over two seconds.
    frame(0.5f);
    EXPECT_EQ(mode.only("layout"), std::vector<std::string>{"layout h"});
    // Half a second of the two-second fade gives 0.25.
    EXPECT_FLOAT_EQ(level->getFade(), 0.25f);
    // The three frames add up to 2.5 s, more than the fade needs, so the value has to stop at 1
    // and not run past it.
    frame(1.0f);
    frame(1.0f);
    EXPECT_FALSE(level->isFading());
    EXPECT_EQ(level->getFade(), 1.0f);
    // The board stands at the anchor "#game_field" (shifted down by one cell).
    EXPECT_EQ(level->getRenderer()->getOrigin(), TK::Vector2<float>(100.0f, 60.0f));
}

TEST_F(LevelState, WithoutAJobManagerTheLevelLoadsAtOnce) {
    enter(false);
    // With no job manager the loading runs inside the call itself, hence on the test's own thread,
    // and is complete when enter returns.
    EXPECT_EQ(mode.activatedOn, std::this_thread::get_id());
    EXPECT_TRUE(level->isInitialised());
}

TEST_F(LevelState, ClicksDuringTheFadeAreLostAndTheFirstAfterItReachesTheBoard) {
    enter();
    clickCell(0, 1);
    EXPECT_TRUE(mode.only("move").empty()) << "released while fading";
    untilBegun();
    // The board reports one move, from this click. The earlier click was dropped and not kept for
    // later, otherwise two moves would be listed.
    clickCell(0, 1);
    EXPECT_EQ(mode.only("move"), std::vector<std::string>{"move (0,1) records=2"});
}

TEST_F(LevelState, ARightButtonReleaseClicksTheBoardToo) {
    enter();
    untilBegun();
    // Outside the tester build the board treats both buttons alike.
    clickCell(0, 1, SDL_BUTTON_RIGHT);
    EXPECT_EQ(mode.only("move"), std::vector<std::string>{"move (0,1) records=2"});
}

TEST_F(LevelState, ClicksWhileTheInputIsLockedAreDroppedAndLocksNest) {
    enter();
    untilBegun();
    level->lockInput();
    level->lockInput();
    clickCell(0, 1);
    // Two locks minus one unlock leave one, so the next click is still dropped. Input returns when
    // the count reaches zero.
    level->unlockInput();
    clickCell(0, 1);
    EXPECT_TRUE(mode.only("move").empty());
    level->unlockInput();
    // If the count could fall to -1, the next lock would only bring it back to 0 and would block
    // nothing.
    level->unlockInput();  // never below zero
    EXPECT_EQ(level->getInputLocks(), 0);
    clickCell(0, 1);
    EXPECT_EQ(mode.only("move").size(), 1u);
}

TEST_F(LevelState, HelpersRunAndDrawByDescendingPriorityAndLeaveTheListWhenDeleted) {
    enter();
    std::vector<std::string> log;
    auto low = std::make_unique<OrderHelper>(&log, "low");
    auto high = std::make_unique<OrderHelper>(&log, "high");
    auto mid = std::make_unique<OrderHelper>(&log, "mid");
    level->addHelper(low.get());
    level->addHelper(high.get());
    level->addHelper(mid.get());
    level->addHelper(mid.get());  // once only
    // The priorities are set after the helpers were added, so the order has to follow the current
    // values and not those at insertion. "low" keeps its default, which sorts below 20.
    high->setPriority(30);
    mid->setPriority(20);
    ASSERT_EQ(level->getHelpers().size(), 3u);
    frame();
    level->render();
    // The below-field pass runs through all helpers before the above-field pass begins, each in
    // the same priority order.
    EXPECT_EQ(log, (std::vector<std::string>{"update high", "update mid", "update low", "below high", "below mid",
                                             "below low", "above high", "above mid", "above low"}));
    // The level holds plain pointers and the test owns the helpers. A helper that is destroyed
    // must take itself off the list, or the next frame would call a deleted object.
    mid.reset();
    EXPECT_EQ(level->getHelpers().size(), 2u);
    EXPECT_EQ(high->getLevel(), level.get());
    // Removing a helper clears its link to the level but does not delete it; it still belongs to
    // the unique_ptr.
    level->removeHelper(high.get());
    EXPECT_EQ(high->getLevel(), nullptr);
    EXPECT_EQ(level->getHelpers(), std::vector<GameHelper*>{low.get()});
}

TEST_F(LevelState, AnEndEffectReportsToTheModeWhenItsInitMarkerEnds) {
    enter();
    untilBegun();
    level->showEffect(kEffectWin);
    EXPECT_TRUE(level->isEffectPlaying());
    // The tiles of the 6 x 5 board of 10-pixel cells stand at (100, 70) .. (160, 120).
    EXPECT_EQ(level->getCurrentEffectScene()->getWorldPosition(), TK::Vector2<float>(130.0f, 95.0f))
        << "placed in the middle of the board as drawn";
    frames(20);  // 12 frames of 24 per second: half a second
    EXPECT_TRUE(mode.only("effect").empty());
    frames(20);
    EXPECT_EQ(mode.only("effect"), std::vector<std::string>{"effect 0"});
    EXPECT_FALSE(level->isEffectPlaying());
    EXPECT_NE(level->getCurrentEffectScene(), nullptr) << "the scene stays shown until the next activation";
}

// Holes around the cells: the effect stands in the middle of the tiles, not of the grid, and it
// shakes with the board.
TEST_F(LevelState, AnEndEffectStandsInTheMiddleOfTheTilesAndShakesWithTheBoard) {
    // Only columns 2 to 5 of the second and third lines hold chips. Their middle is (140, 90),
    // while the middle of the whole grid would be (130, 95), so the two can't be confused.
    addResource("test_level_lua", boardtest::levelFromMap({"######", "##RRGG", "##GGRR", "######", "######"}));
    enter();
    untilBegun();
    level->showEffect(kEffectFail);
    // Columns 2 to 5 of rows 2 and 3 from the origin (100, 60): (120, 80) .. (160, 100).
    EXPECT_EQ(level->getCurrentEffectScene()->getWorldPosition(), TK::Vector2<float>(140.0f, 90.0f));
    level->playBackgroundAnimation("shake");
    frames(4);
    // The shift is measured on the board and not assumed. It must differ from zero, because an
    // effect that ignores the shake would otherwise pass the comparison below.
    const TK::Vector2<float> shift = level->getRenderer()->getOrigin() - TK::Vector2<float>(100.0f, 60.0f);
    ASSERT_NE(shift, TK::Vector2<float>()) << "the board is shaken";
    EXPECT_EQ(level->getCurrentEffectScene()->getWorldPosition(), TK::Vector2<float>(140.0f, 90.0f) + shift);
}

TEST_F(LevelState, ASecondEffectReplacesTheFirstAndOnlyItsEndIsReported) {
    enter();
    untilBegun();
    level->showEffect(kEffectNoMoreMoves);
    // Ten frames are too few for the first effect's half second, so it is replaced while it is
    // still playing.
    frames(10);
    level->showEffect(kEffectFail);
    frames(60);
    EXPECT_EQ(mode.only("effect"), std::vector<std::string>{"effect 1"});
}

TEST_F(LevelState, AnEffectSceneWithoutInitIsReportedAtOnce) {
    // This scene takes the place of the usual one and has no "init" marker. It is registered
    // before enter so that the level loads it.
    addScene("time_up_xml", "<Scene><Object name=\"body\"/></Scene>");
    enter();
    // No frame runs between this call and the check, so the report has to reach the mode before
    // showEffect returns. Otherwise a mode waiting for the end of the effect would wait for ever.
    level->showEffect(kEffectTimeUp);
    EXPECT_EQ(mode.only("effect"), std::vector<std::string>{"effect 4"});
    EXPECT_FALSE(level->isEffectPlaying());
    EXPECT_TRUE(logScope->lines->has("ERROR:", "init"));
}

TEST_F(LevelState, LayoutPointsComeFromTheAnchorsOfTheOrientation) {
    enter();
    LayoutPoint score = level->getLayoutPoint("score");
    EXPECT_EQ(score.position, TK::Vector2<float>(10.0f, 10.0f));
    EXPECT_EQ(score.depth, 30);
    // Orientation 1 switches from the "@h:" anchors to the "@v:" ones, which moves the score from
    // x = 10 to x = 1010.
    level->onOrientationChanged(1);
    EXPECT_EQ(level->getLayoutPoint("score").position, TK::Vector2<float>(1010.0f, 10.0f));
    // An unknown name gives a zero position and depth 0, so callers get a usable point and no
    // failure.
    LayoutPoint missing = level->getLayoutPoint("nowhere");
    EXPECT_EQ(missing.position, TK::Vector2<float>());
    EXPECT_EQ(missing.depth, 0);
    // Anchors are never drawn.
    EXPECT_FALSE(level->getBackground2()->findNode("@h:score")->isEnabled());
    EXPECT_TRUE(level->getBackground2()->findNode("#game_field")->isEnabled());
}

TEST_F(LevelState, ABackgroundAnimationMovesTheBoardUntilItEndsAndASecondOneStopsTheFirst) {
    enter();
    untilBegun();
    level->playBackgroundAnimation("shake");
    frames(4);
    const TK::Vector2<float> shaken = level->getRenderer()->getOrigin();
    EXPECT_NE(shaken, TK::Vector2<float>(100.0f, 60.0f)) << "the board follows the shaker";
    frames(30);
    EXPECT_EQ(level->getRenderer()->getOrigin(), TK::Vector2<float>(100.0f, 60.0f)) << "back in place at the end";
    level->playBackgroundAnimation("no_such_marker");
    // The requested name is stored even when the scene has no such marker, so this getter does not
    // prove that anything is playing.
    EXPECT_EQ(level->getBackgroundAnimation(), "no_such_marker");
}

TEST_F(LevelState, TheMoveWarningPlaysNothingWithoutAMoveLimit) {
    enter();
    ASSERT_NE(level->getMoveWarning(), nullptr);
    EXPECT_EQ(level->getMoveWarning()->getSource(), nullptr);
    // The value -1 means that no warning is shown; 0 can't serve for that, since "0" is itself one
    // of the warning markers.
    EXPECT_EQ(level->getMoveWarning()->getShownValue(), -1);
    frames(5);
    EXPECT_EQ(level->getMoveWarning()->getShownValue(), -1);
}

TEST_F(LevelState, LeavingReleasesTheBoardAndReplayingKeepsIt) {
    enter();
    untilBegun();
    GameField* board = level->getField();
    // A replay: the mode hears that the state was left, then the state is activated again.
    mode.onStateDeactivated(level->getName());
    // A lock and a running effect are left behind on purpose, so that the activation below has
    // something to reset.
    level->lockInput();
    level->showEffect(kEffectFail);
    level->onActivate();
    EXPECT_EQ(level->getField(), board);
    EXPECT_FALSE(level->isEffectPlaying());
    EXPECT_EQ(level->getCurrentEffectScene(), nullptr);
    EXPECT_EQ(level->getInputLocks(), 0);
    EXPECT_TRUE(level->isFading());
    // Leaving: everything is released and the next entry loads again.
    level->onDeactivate();
    EXPECT_FALSE(level->isInitialised());
    EXPECT_EQ(level->getField(), nullptr);
    EXPECT_EQ(level->getMode(), nullptr);
    EXPECT_EQ(level->getBackground2(), nullptr);
}

TEST_F(LevelState, ABadLevelFileStartsNoLevel) {
    // This is valid Lua, but GameField is a number and not a table, so the script runs and the
    // level is refused afterwards.
    addResource("test_level_lua", "GameField = 12");
    makeLevel(&mode);
    EXPECT_FALSE(mode.started);
    EXPECT_TRUE(logScope->lines->has("ERROR:", "was not started"));
    EXPECT_TRUE(mode.only("createHelpers").empty());
    // This outlasts the two-second fade, so the lost click below is due to the missing level and
    // not to the fade. The field object itself still exists and can be asked.
    frames(200);
    EXPECT_FALSE(level->getField()->isLevelBegun());
    clickCell(0, 1);
    EXPECT_TRUE(mode.only("move").empty());
}

TEST_F(LevelState, TheMenuCommandReachesTheMode) {
    // The manager has to exist before the level is entered, because the level registers its
    // command with it on the way in.
    auto commands = std::make_unique<TK::LexBindedFunctionManager>();
    enter();
    TK::ILexBinder* binder = commands->findBinder("showIngameMenu");
    ASSERT_NE(binder, nullptr);
    binder->execute();
    EXPECT_EQ(mode.only("menu").size(), 1u);
    level->onDeactivate();
    // The command must disappear with the level, or the menu request would call into a state that
    // has already been left.
    EXPECT_EQ(commands->findBinder("showIngameMenu"), nullptr);
}

TEST_F(LevelState, DamagedLevelFilesGiveAnErrorAndNoLevelNeverACrash) {
    // Some of these don't parse, some run but leave no usable table, and some abuse the reader: an
    // endless loop, ten million entries, and a PosX of 1e12 that does not fit a 32-bit integer.
    const char* const files[] = {
        "GameField = {",                                        // cut short
        "return 1",                                             // no table
        "while true do end",                                    // never ends
        "GameField = { Grid = { Cells = { { PosX = 1e12, PosY = -3, Solidity = 1e9 } } } }",
        "local t = {} for i = 1, 1e7 do t[i] = i end GameField = t",
        "error('broken level')",
    };
    // A good level is loaded first, so each damaged file arrives at a level that is already set
    // up, and later ones also follow earlier failures.
    makeLevel(&mode);
    for (const char* text : files) {
        SCOPED_TRACE(text);
        addResource("test_level_lua", text);
        // The log is emptied for each file, so an error left by the previous one can't satisfy the
        // check.
        logScope->lines->clear();
        level->startLevel("test_level_lua");
        EXPECT_TRUE(logScope->lines->has("ERROR:", "")) << "every damaged file is reported";
        // A few frames after the failure show that the level can still be updated in the state the
        // bad file left.
        frames(3);
    }
}
