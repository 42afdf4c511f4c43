// Move and time limits on a real board: the announcement, counting by clicks, the freezes of the
// clock, the offer of a purchase and its announcement, the listener notifications, a helper
// deleted mid-announcement, and level limits. The buy windows are the mode's (levelplay).
#include <gtest/gtest.h>

#include <memory>

#include "LuaObject.h"
#include "LuaScript.h"
#include "Task.h"
#include "TaskManager.h"
#include "dialogs/DialogWindowManager.h"
#include "helpers/HelperTestSupport.h"
#include "tutorial/TutorialList.h"

namespace helpertest {
namespace {

// A 4 x 3 board of red chips that refills with red chips: every click is a move that clears it.
std::string redBoard() { return boardtest::levelFromMap({"RRRR", "RRRR", "RRRR"}, R"("Simple_R")"); }

// Holds the one helper under test and the log of its notifications. The fixture owns the helper,
// while the level and the mode keep raw pointers to it.
class Limits : public HelperFixture {
protected:
    // Returns the concrete type, so a test can call the methods of the move or the time helper
    // directly. The helper is registered and connected but not started, which leaves room for
    // setup before start().
    template <class Helper>
    Helper* make(Helper* helper) {
        // Deletes a helper left from an earlier call in the same test.
        owned.reset(helper);
        level->addHelper(helper);
        helper->addListener(&listener);
        // The mode passes the board's moves on through this pointer; without it a click would
        // clear chips but count nothing.
        helperMode.limit = helper;
        return helper;
    }

    // Frames until the preview has arrived (state 2), at most two seconds.
    void untilCounting(LimitHelper* helper) {
        for (int i = 0; i < 125 && helper->getState() != 2; ++i)
            frame();
        // A failed ASSERT returns from this function only; the calling test runs on.
        ASSERT_EQ(helper->getState(), 2);
    }

    // A click on a cell, then frames until the board is still again.
    void move() {
        click(0, 1);
        untilStill();
        frameCount(40);  // the counter's animation runs out
    }

    void TearDown() override {
        // The helper goes first, while its level, board and scene still exist; the base class then
        // takes those down.
        owned.reset();
        HelperFixture::TearDown();
    }

    std::unique_ptr<LimitHelper> owned;
    ListenerLog listener;
};

TEST_F(Limits, MovesAreAnnouncedThenCountedByTheBoardsMoves) {
    startLevel(4, 3, redBoard());
    // An allowance of 10 moves; 0.6 is the time in seconds the counter takes to run to a new
    // value.
    auto* limit = make(new MoveLimitHelper("limit_helper_ui", "LimitHelper", 10, 0.6f));
    limit->start();

    // The announcement holds the field: input locked, tasks and the booster panel off.
    EXPECT_EQ(limit->getState(), 0);
    EXPECT_TRUE(level->isInputLocked());
    EXPECT_FALSE(field->getTaskManager()->isEnabled());
    EXPECT_FALSE(level->getRenderer()->getEffectList()->isRunning());
    EXPECT_FALSE(helperMode.panel.isEnabled());
    EXPECT_EQ(textOf(limit->getPreview()->findNode("#limit_text")), "10");
    EXPECT_FALSE(limit->isExhausted());  // the allowance is pending

    frameCount(33);  // "init" lasts 0.5 s
    EXPECT_EQ(limit->getState(), 1);
    untilCounting(limit);
    EXPECT_FALSE(level->isInputLocked());
    EXPECT_TRUE(field->getTaskManager()->isEnabled());
    EXPECT_TRUE(level->getRenderer()->getEffectList()->isRunning());
    EXPECT_TRUE(helperMode.panel.isEnabled());
    EXPECT_FALSE(limit->getPreview()->isEnabled());
    EXPECT_EQ(limit->getCounterText(), "10");
    // Exactly one notice: the allowance arriving at the counter is not reported as a change of
    // value.
    EXPECT_EQ(listener.calls, (std::vector<std::string>{"started"}));
    listener.calls.clear();

    struct Step {
        int moves;  // moves made so far
        bool low;
        bool exhausted;
    };
    // The low mark begins at three moves left: six moves leave 4 and it is off, seven leave 3 and
    // it is on. It stays on at 0.
    const Step steps[] = {{1, false, false}, {6, false, false}, {7, true, false}, {9, true, false}, {10, true, true}};
    int made = 0;
    for (const Step& step : steps) {
        // The steps give running totals, so only the difference is played: one move, then five,
        // one, two and one.
        while (made < step.moves) {
            move();
            ++made;
        }
        SCOPED_TRACE("after " + std::to_string(made) + " moves");
        EXPECT_EQ(limit->getMovesLeft(), 10 - made);
        EXPECT_EQ(limit->getCounterText(), std::to_string(10 - made));
        EXPECT_EQ(limit->isLow(), step.low);
        EXPECT_EQ(limit->isExhausted(), step.exhausted);
    }
    // Ten changes, one for each move, and the closing "exhausted"; index 9 is therefore the tenth
    // change.
    EXPECT_EQ(listener.calls.size(), 11u);
    EXPECT_EQ(listener.calls.front(), "changed 10->9");
    EXPECT_EQ(listener.calls[9], "changed 1->0");
    EXPECT_EQ(listener.calls.back(), "exhausted");

    // A move at 0 keeps 0 and tells the listeners again.
    listener.calls.clear();
    limit->onMove();
    EXPECT_EQ(limit->getMovesLeft(), 0);
    EXPECT_EQ(listener.calls, (std::vector<std::string>{"changed 0->0", "exhausted"}));
}

TEST_F(Limits, CounterRunsToTheNewValueRoundingToTheNearest) {
    startLevel(4, 3, redBoard());
    auto* limit = make(new MoveLimitHelper("limit_helper_ui", "LimitHelper", 10, 0.6f));
    limit->start();
    untilCounting(limit);
    // The sum is cut toward zero after 0.5 is added. After the first 0.1 s r is 5/6, -5 + 0.5 =
    // -4.5 becomes -4, and the counter shows 4 + 4 = 8.
    limit->setMoves(4, false);  // from 10 to 4 in 0.6 s: shown = 4 - trunc(-6 r + 0.5)
    const char* const shown[] = {"8", "7", "6", "5", "4", "4"};  // r = 5/6, 4/6 ... 0
    for (const char* expected : shown) {
        // The helper is updated directly and not through frames, so each pass is exactly one sixth
        // of the run. The sixth pass ends it, and the text rests at 4.
        limit->update(0.1f);
        EXPECT_EQ(limit->getCounterText(), expected);
    }
    EXPECT_EQ(limit->getMovesLeft(), 4);
}

TEST_F(Limits, TimeCountsOnlyWhileTheClockRunsAndTheLevelIsQuiet) {
    startLevel(4, 3, redBoard());
    auto* timer = make(new TimerHelper("limit_helper_ui", "LimitHelper", 30.0f, 1.0f));
    // The clock is a switch apart from the announcement: stopped before start(), it stays stopped
    // when the preview arrives, so counting waits for startClock().
    timer->stopClock();
    timer->start();
    EXPECT_EQ(textOf(timer->getPreview()->findNode("#limit_text")), "00:30");
    untilCounting(timer);
    EXPECT_EQ(timer->getCounterText(), "00:30");
    listener.calls.clear();

    // No clock yet: nothing counts.
    frameCount(10, 0.25f);
    EXPECT_FLOAT_EQ(timer->getSecondsLeft(), 30.0f);
    timer->startClock();
    EXPECT_EQ(listener.calls, (std::vector<std::string>{"clock"}));
    timer->update(0.25f);
    EXPECT_FLOAT_EQ(timer->getSecondsLeft(), 29.75f);
    // The text drops the fraction: 29.75 s reads as 29.
    EXPECT_EQ(timer->getCounterText(), "00:29");

    struct Freeze {
        const char* what;
        std::function<void()> on, off;
    };
    // Neither this nor the lesson list is handed to the timer; it has to find out by itself that
    // one of them is busy.
    DialogWindowManager dialogs;
    class Lesson : public TutorialList {
    public:
        bool isLessonActive() const override { return active; }
        bool active = false;
    } lessons;
    // Each entry undoes its own freeze, so the next one starts from a running clock. The delay
    // task is far longer than the time passed here, so only clear() ends it.
    const Freeze freezes[] = {
        {"input locked", [&] { level->lockInput(); }, [&] { level->unlockInput(); }},
        {"a board task", [&] { field->getTaskManager()->add(new DelayTask(100.0f)); },
         [&] { field->getTaskManager()->clear(); }},
        {"a dialog", [&] { dialogs.setBusyForTests(true); }, [&] { dialogs.setBusyForTests(false); }},
        {"a lesson", [&] { lessons.active = true; }, [&] { lessons.active = false; }},
    };
    for (const Freeze& freeze : freezes) {
        SCOPED_TRACE(freeze.what);
        const float before = timer->getSecondsLeft();
        freeze.on();
        timer->update(0.25f);
        EXPECT_FLOAT_EQ(timer->getSecondsLeft(), before);
        freeze.off();
        // The frozen quarter second is not made up later: after the freeze one update takes off
        // 0.25 and no more.
        timer->update(0.25f);
        EXPECT_FLOAT_EQ(timer->getSecondsLeft(), before - 0.25f);
    }

    // Down to 10 s: the warning plays once, at the crossing.
    while (timer->getSecondsLeft() > 10.25f)
        timer->update(0.25f);
    EXPECT_FALSE(hasPlayed(timer->getScene(), "warning"));
    timer->update(0.25f);
    EXPECT_TRUE(hasPlayed(timer->getScene(), "warning"));
    EXPECT_FALSE(timer->isLow() && timer->getSecondsLeft() > 20.0f);
    EXPECT_TRUE(timer->isLow());

    // Exhausted as soon as less than one second is left.
    listener.calls.clear();
    // Stops at exactly 1.0, which is not yet exhausted; one more update leaves 0.75, which is.
    while (timer->getSecondsLeft() > 1.0f)
        timer->update(0.25f);
    EXPECT_FALSE(timer->isExhausted());
    timer->update(0.25f);
    EXPECT_TRUE(timer->isExhausted());
    EXPECT_EQ(timer->getCounterText(), "00:00");
    EXPECT_EQ(listener.calls.back(), "exhausted");
    // Notices carry whole seconds, so the step from 1.0 to 0.75 is reported as 1->0. It is
    // searched for because notices of earlier seconds may come before it and "exhausted" comes
    // after it.
    EXPECT_NE(std::find(listener.calls.begin(), listener.calls.end(), "changed 1->0"), listener.calls.end());
}

TEST_F(Limits, TheBuyButtonOffersMovesOnlyWithMovesLeftAndAPurchaseIsAnnounced) {
    startLevel(4, 3, redBoard());
    auto* limit = make(new MoveLimitHelper("limit_helper_ui", "LimitHelper", 2, 0.6f));
    limit->start();
    untilCounting(limit);
    listener.calls.clear();

    // The click only tells the listeners; the count stays as it is until purchaseEnded() brings
    // the answer.
    limit->onBuyClicked();
    EXPECT_EQ(listener.calls, (std::vector<std::string>{"offer moves"}));
    limit->purchaseEnded(false);  // declined or closed
    EXPECT_EQ(limit->getState(), 2);
    EXPECT_EQ(limit->getMovesLeft(), 2);
    EXPECT_FALSE(level->isInputLocked());

    limit->onBuyClicked();
    // A purchase starts a new announcement of 5 moves. They are added when the preview arrives: 2
    // + 5 = 7.
    limit->purchaseEnded(true);
    EXPECT_EQ(limit->getState(), 0);
    EXPECT_EQ(textOf(limit->getPreview()->findNode("#limit_text")), "5");
    untilCounting(limit);
    EXPECT_EQ(limit->getMovesLeft(), 7);

    // With no move left the helper's own button offers nothing.
    listener.calls.clear();
    limit->setMoves(0, true);
    limit->onBuyClicked();
    EXPECT_TRUE(listener.calls.empty());
}

TEST_F(Limits, AnAmountAnnouncedDuringAnAnnouncementJoinsItWithOneInputLock) {
    startLevel(4, 3, redBoard());
    auto* limit = make(new MoveLimitHelper("limit_helper_ui", "LimitHelper", 10, 0.6f));
    limit->start();
    // Five frames are well inside the 0.5 s of "init", so the preview is still showing and the 10
    // moves are pending.
    frameCount(5);
    limit->addMoves(5);  // before the allowance arrived
    EXPECT_EQ(textOf(limit->getPreview()->findNode("#limit_text")), "15");
    untilCounting(limit);
    EXPECT_EQ(limit->getMovesLeft(), 15);
    // Locks are counted, so a second one taken by addMoves() would still hold the input here.
    EXPECT_FALSE(level->isInputLocked());
}

TEST_F(Limits, TimeBoughtAddsFifteenSeconds) {
    startLevel(4, 3, redBoard());
    auto* timer = make(new TimerHelper("limit_helper_ui", "LimitHelper", 20.0f, 1.0f));
    timer->start();
    untilCounting(timer);
    listener.calls.clear();
    timer->onBuyClicked();
    EXPECT_EQ(listener.calls, (std::vector<std::string>{"offer time"}));
    timer->purchaseEnded(true);
    EXPECT_EQ(textOf(timer->getPreview()->findNode("#limit_text")), "00:15");
    untilCounting(timer);
    // 20 + 15 exactly: no time is lost while the purchase is being announced.
    EXPECT_FLOAT_EQ(timer->getSecondsLeft(), 35.0f);
    EXPECT_EQ(timer->getCounterText(), "00:35");
    // Spent time offers nothing.
    listener.calls.clear();
    timer->setSeconds(0.0f);
    timer->onBuyClicked();
    EXPECT_TRUE(listener.calls.empty());
}

TEST_F(Limits, AHelperDeletedMidAnnouncementGivesBackWhatItStopped) {
    startLevel(4, 3, redBoard());
    for (int frames : {0, 20, 35}) {  // preview showing, preview showing later, preview flying
        SCOPED_TRACE(frames);
        auto* limit = make(new MoveLimitHelper("limit_helper_ui", "LimitHelper", 10, 0.6f));
        limit->start();
        frameCount(frames);
        EXPECT_NE(limit->getState(), 2);
        // This lock shows whether the helper gives back its own and no other. If it kept its lock,
        // the single unlock below would not free the input; if it released both, the level would
        // be unlocked too early.
        level->lockInput();  // someone else's lock stays
        owned.reset();
        // Deletion does not clear the mode's raw pointer, and the click at the end would call
        // onMove() through it.
        helperMode.limit = nullptr;
        EXPECT_TRUE(level->isInputLocked());
        level->unlockInput();
        EXPECT_FALSE(level->isInputLocked());
        EXPECT_TRUE(field->getTaskManager()->isEnabled());
        EXPECT_TRUE(level->getRenderer()->getEffectList()->isRunning());
        EXPECT_TRUE(helperMode.panel.isEnabled());
        EXPECT_TRUE(level->getHelpers().empty());
    }
    // The level takes clicks again.
    clickCell(0, 1);
    // The mode's record holds a move, so the click got through to the board after three helpers
    // were deleted halfway.
    EXPECT_FALSE(helperMode.only("move").empty());
}

TEST(LevelLimits, ReadFromTheLevelTableWithBadValuesRefused) {
    testsupport::LogScope log;
    struct Case {
        const char* table;
        float value;
        int32_t type;
        bool error;
    };
    // Type 1 takes its value from LevelTime, types 0 and 2 from LevelLimit: with 25 and 90 both
    // given, type 2 reads 25. A refused value becomes 0 and logs an error, while an absent one
    // becomes 0 silently. A refused type falls back to 0, so the last case still reads its 5.
    const Case cases[] = {
        {"{ LevelLimit = 10 }", 10.0f, 0, false},
        {"{ LevelLimit = 12.7 }", 12.7f, 0, false},
        {"{ LevelTime = 90, LevelLimitType = 1 }", 90.0f, 1, false},
        {"{ LevelLimit = 25, LevelTime = 90, LevelLimitType = 2 }", 25.0f, 2, false},
        {"{ }", 0.0f, 0, false},
        {"{ LevelLimit = 'ten' }", 0.0f, 0, true},
        {"{ LevelLimit = -3 }", 0.0f, 0, true},
        {"{ LevelLimit = 1e30 }", 0.0f, 0, true},
        {"{ LevelLimit = 0/0 }", 0.0f, 0, true},
        {"{ LevelLimit = 5, LevelLimitType = 1e30 }", 5.0f, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        log.lines->clear();
        TK::LuaScript script;
        // Each table is wrapped as an assignment to a global, which getGlobal() can find once the
        // chunk is loaded.
        const std::string text = std::string("GameField = ") + c.table;
        ASSERT_TRUE(script.loadBuffer(text.data(), text.size(), "level"));
        const LevelLimit limit = LimitHelper::readLevelLimit(script.getGlobal("GameField"));
        EXPECT_FLOAT_EQ(limit.value, c.value);
        EXPECT_EQ(limit.type, c.type);
        EXPECT_EQ(log.lines->count("ERROR:") > 0, c.error);
    }
}

TEST(LevelLimits, ALevelWithoutALimitIsAnErrorAndCountsAsExhausted) {
    testsupport::LogScope log;
    // The last limit is above zero but less than one whole move, and is refused like the zeros.
    for (LevelLimit limit : {LevelLimit{0.0f, 0}, LevelLimit{0.0f, 1}, LevelLimit{0.5f, 0}}) {
        log.lines->clear();
        EXPECT_EQ(LimitHelper::create(limit, 0, "level_x"), nullptr);
        EXPECT_EQ(log.lines->count("ERROR: level \"level_x\" gives no move or time limit"), 1);
    }
    // create() gives null for such a level, so the question goes through a static function that
    // accepts null.
    EXPECT_TRUE(LimitHelper::isExhaustedOrMissing(nullptr));
}

}  // namespace
}  // namespace helpertest
