// The lessons read from their "data" tables outside a level: the keys they take and their
// defaults, content words that name nothing (an "ERROR:" line and a lesson that ends at its first
// chance instead of showing), the level-finished event by level name, and the multi lesson's
// hand-over between its sub-lessons, with an empty one ending only once its sequence runs it.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "LuaScript2.h"
#include "support/LogCapture.h"
#include "tutorial/DestroyChipTutorialLesson.h"
#include "tutorial/GameEvent.h"
#include "tutorial/InfoTutorialLesson.h"
#include "tutorial/MultiTutorialLesson.h"
#include "tutorial/PassiveBonusTutorialLesson.h"
#include "tutorial/TutorialLessonFactory.h"
#include "tutorial/TutorialSequence.h"

namespace {

class LessonData : public ::testing::Test {
protected:
    // The lesson of a "class" made from a Lua table constructor given as "data".
    TutorialLesson* make(const std::string& className, const std::string& data, TutorialLessonListener* listener) {
        TK::LuaScript2 script;
        const std::string text = "data = " + data;
        EXPECT_TRUE(script.loadBuffer(text.data(), text.size(), "lesson"));
        TK::LuaStackGuard guard(script);
        EXPECT_TRUE(script.openTable("data"));
        TutorialLesson* lesson = createTutorialLesson(className, script, listener);
        script.closeTable();
        return lesson;
    }
    // A sequence of one lesson.
    TutorialSequence* sequenceOf(const std::string& className, const std::string& data) {
        sequence = std::make_unique<TutorialSequence>("test", TutorialSequence::Empty{});
        sequence->addLesson(make(className, data, sequence.get()));
        return sequence.get();
    }
    void post(GameEvent* event) {
        std::unique_ptr<GameEvent> owned(event);
        sequence->onEvent(owned.get());
    }

    testsupport::LogScope log;
    std::unique_ptr<TutorialSequence> sequence;
};

TEST_F(LessonData, ADestroyChipLessonReadsItsCellsAndTheDefaultArrows) {
    TutorialSequence* s = sequenceOf("DestroyChipLesson", R"({ level = "l_lua", text = "T",
        chips = { { x = 3, y = 4 }, { x = 4, y = 4 }, { y = 9 } } })");
    auto* lesson = dynamic_cast<DestroyChipTutorialLesson*>(s->getCurrentLesson());
    ASSERT_NE(lesson, nullptr);
    ASSERT_EQ(lesson->getChips().size(), 2u) << "a cell without both numbers is left out";
    EXPECT_EQ(lesson->getChips()[1], TK::Point(4, 4));
    // Waiting, every cell may be clicked.
    EXPECT_TRUE(lesson->isClickAllowed(TK::Point(0, 0)));
}

TEST_F(LessonData, TheLevelFinishedEventEndsAWaitingLessonOfThatLevelOrOfAnyLevel) {
    struct Case {
        const char* className;
        const char* data;
        const char* finishedLevel;
        bool ends;
    };
    const Case cases[] = {
        {"InfoLesson", R"({ level = "a_lua", text = "T" })", "b_lua", false},
        {"InfoLesson", R"({ level = "a_lua", text = "T" })", "a_lua", true},
        {"InfoLesson", R"({ text = "T" })", "b_lua", true},
        {"DestroyChipLesson", R"({ level = "a_lua", chips = { { x = 1, y = 1 } } })", "b_lua", false},
        {"DestroyChipLesson", R"({ level = "a_lua", chips = { { x = 1, y = 1 } } })", "a_lua", true},
        {"DestroyChipLesson", R"({ chips = { { x = 1, y = 1 } } })", "z_lua", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.className) + " " + c.data + " / " + c.finishedLevel);
        TutorialSequence* s = sequenceOf(c.className, c.data);
        post(new LevelFinishedEvent(c.finishedLevel));
        EXPECT_EQ(s->isComplete(), c.ends);
    }
}

TEST_F(LessonData, ADestroyChipLessonWithAnEmptyLevelIsNotStartedByALevelBegin) {
    TutorialSequence* s = sequenceOf("DestroyChipLesson", R"({ chips = { { x = 1, y = 1 } } })");
    auto* lesson = dynamic_cast<DestroyChipTutorialLesson*>(s->getCurrentLesson());
    post(new BeginLevelGameEvent("any_lua"));
    EXPECT_FALSE(lesson->isPending());
    EXPECT_EQ(lesson->getState(), TutorialLesson::WAITING);
}

TEST_F(LessonData, WordsThatNameNothingAreReportedAndTheLessonEndsInsteadOfShowing) {
    struct Case {
        const char* className;
        const char* data;
        const char* word;
    };
    const Case cases[] = {
        {"PassiveBonusLesson", R"({ bonus = "sparkle", text = "T" })", "sparkle"},
        {"PassiveBonusLesson", R"({ text = "T" })", "\"bonus\""},
        {"BonusLesson", R"({ bonusType = "laser", level = "a_lua" })", "laser"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.data);
        log.lines->clear();
        TutorialSequence* s = sequenceOf(c.className, c.data);
        EXPECT_TRUE(log.lines->has("ERROR:", c.word));
        EXPECT_FALSE(s->isComplete()) << "nothing happens while the sequence is built";
        s->update(0.0f);
        EXPECT_TRUE(s->isComplete());
    }
    log.lines->clear();
    std::unique_ptr<TutorialLesson> none(make("SpinLesson", "{}", nullptr));
    EXPECT_EQ(none, nullptr);
    EXPECT_TRUE(log.lines->has("ERROR:", "SpinLesson"));
}

TEST_F(LessonData, AMultiLessonHandsOnToItsNextSubLessonAndEndsAfterTheLast) {
    TutorialSequence* s = sequenceOf("MultiLesson", R"({
        { class = "InfoLesson", data = { level = "a_lua", text = "A" } },
        { class = "PassiveBonusLesson", data = { bonus = "color" } },
        { class = "InfoLesson", data = { level = "b_lua", text = "B" } },
        { class = "DestroyChipLesson", data = { level = "c_lua", chips = { { x = 1, y = 1 } } } } })");
    auto* multi = dynamic_cast<MultiTutorialLesson*>(s->getCurrentLesson());
    ASSERT_NE(multi, nullptr);
    ASSERT_EQ(multi->getLessonCount(), 3) << "a passive-bonus lesson cannot be part of it";
    EXPECT_TRUE(log.lines->has("ERROR:", "PassiveBonusLesson"));
    EXPECT_EQ(multi->getCurrentIndex(), 0);

    // A finished event for the first level ends the first sub-lesson only.
    post(new LevelFinishedEvent("a_lua"));
    EXPECT_EQ(multi->getCurrentIndex(), 1);
    EXPECT_EQ(multi->getState(), TutorialLesson::WAITING);
    EXPECT_FALSE(s->isComplete());
    // One event that several sub-lessons wait for is handed on from each to the next.
    post(new LevelFinishedEvent("b_lua"));
    EXPECT_EQ(multi->getCurrentIndex(), 2);
    post(new LevelFinishedEvent("c_lua"));
    EXPECT_EQ(multi->getCurrentIndex(), -1);
    EXPECT_EQ(multi->getState(), TutorialLesson::FINISHED);
    EXPECT_TRUE(s->isComplete());
    EXPECT_TRUE(multi->isClickAllowed(TK::Point(1, 1)));

    // A restart takes it back to its first sub-lesson.
    s->restart();
    EXPECT_EQ(multi->getCurrentIndex(), 0);
    EXPECT_EQ(multi->getState(), TutorialLesson::WAITING);
    EXPECT_EQ(multi->getLesson(2)->getState(), TutorialLesson::WAITING);
    EXPECT_EQ(s->getCurrentLesson(), multi);
}

TEST_F(LessonData, AnEmptyMultiLessonEndsWhenItsSequenceRunsItNotWhileTheSequenceIsBuilt) {
    auto s = std::make_unique<TutorialSequence>("test", TutorialSequence::Empty{});
    s->addLesson(make("InfoLesson", R"({ level = "a_lua" })", s.get()));
    s->addLesson(make("MultiLesson", "{}", s.get()));
    s->addLesson(make("InfoLesson", R"({ level = "b_lua" })", s.get()));
    ASSERT_EQ(s->getLessonCount(), 3);
    EXPECT_EQ(s->getCurrentIndex(), 0) << "building the sequence moved nothing";
    EXPECT_EQ(s->getLesson(1)->getState(), TutorialLesson::WAITING);

    // The first lesson ends; the empty one is started and ends at once; the third is current.
    std::unique_ptr<GameEvent> finished(new LevelFinishedEvent("a_lua"));
    s->onEvent(finished.get());
    EXPECT_EQ(s->getLesson(1)->getState(), TutorialLesson::FINISHED);
    EXPECT_EQ(s->getCurrentIndex(), 2);

    // As the first lesson of a sequence (never started), the first frame ends it.
    auto first = std::make_unique<TutorialSequence>("test2", TutorialSequence::Empty{});
    first->addLesson(make("MultiLesson", "{}", first.get()));
    first->addLesson(make("InfoLesson", R"({ level = "b_lua" })", first.get()));
    EXPECT_EQ(first->getCurrentIndex(), 0);
    first->update(0.0f);
    EXPECT_EQ(first->getCurrentIndex(), 1);
}

}  // namespace
