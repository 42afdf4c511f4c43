/*
 * Builds the lessons from a script and keeps mCurrent and mIndex in step as they finish. A lesson
 * reports its end through onLessonFinished(), often from inside its own onEvent() or start(), so
 * the current lesson can change during a call made to it. When the last one ends, mCurrent becomes
 * null and the index equals the lesson count.
 */
#include "tutorial/TutorialSequence.h"

#include "Assert.h"
#include "LuaScript2.h"
#include "tutorial/GameEvent.h"
#include "tutorial/TutorialLessonFactory.h"

TutorialSequence::TutorialSequence(std::string key, Empty) : mName(std::move(key)) {}

TutorialSequence::TutorialSequence(std::string key) : mName(std::move(key)) {
    TK::LuaScript2 script;
    if (!script.load(mName, "default")) {
        const std::string message = mName + " file not found!";
        TK::reportAssert("TK", message.c_str(), __FILE__, __LINE__);
    }
    TK::LuaStackGuard guard(script);
    if (!script.openTable("lessons"))
        return;
    for (auto it = script.begin(); it != script.end(); ++it) {
        // Each table opened in this loop is closed again before the iterator moves on.
        if (!script.openCurrentTable())
            continue;
        std::string className;
        script.getString("class", &className);
        if (script.openTable("data")) {
            addLesson(createTutorialLesson(className, script, this));
            script.closeTable();
        }
        script.closeTable();
    }
    script.closeTable();
}

TutorialSequence::~TutorialSequence() {
    // With no current lesson, onLessonFinished() returns at once, should a lesson report while
    // being destroyed.
    mCurrent = nullptr;
    mLessons.clear();
}

void TutorialSequence::addLesson(TutorialLesson* lesson) {
    if (!lesson)
        return;
    mLessons.emplace_back(lesson);
    if (mLessons.size() == 1) {
        mIndex = 0;
        mCurrent = lesson;
    }
}

void TutorialSequence::onEvent(GameEvent* event) {
    while (mCurrent) {
        // The pointer is remembered to detect a change: if lesson 0 finishes on this event, lesson
        // 1 hears it too, and the loop ends at the first lesson that stays current.
        TutorialLesson* lesson = mCurrent;
        lesson->onEvent(event);
        if (mCurrent == lesson)
            break;
    }
}

void TutorialSequence::onLessonFinished() {
    if (!mCurrent)
        return;
    // Each report moves on by one without checking who sent it, so a lesson must report its end
    // once.
    ++mIndex;
    if (mIndex >= getLessonCount()) {
        mIndex = getLessonCount();
        mCurrent = nullptr;
        return;
    }
    mCurrent = mLessons[static_cast<size_t>(mIndex)].get();
    // start() may finish the lesson at once and re-enter this method, so index and pointer are set
    // before it and nothing follows it.
    mCurrent->start();
}

bool TutorialSequence::isClickAllowed(const TK::Point& cell) { return mCurrent ? mCurrent->isClickAllowed(cell) : true; }

bool TutorialSequence::isLessonActive() const { return mCurrent && mCurrent->getState() == TutorialLesson::SHOWING; }

void TutorialSequence::update(float dt) {
    if (mCurrent)
        mCurrent->update(dt);
}

void TutorialSequence::restart() {
    mIndex = 0;
    mCurrent = mLessons.empty() ? nullptr : mLessons.front().get();
    for (auto& lesson : mLessons) {
        lesson->reset();
        // WAITING does not notify the listener, so this loop cannot advance the sequence.
        lesson->setState(TutorialLesson::WAITING);
    }
}

void TutorialSequence::setCurrentIndex(int32_t index) {
    if (index < 0)
        return;
    mIndex = index;
    // Only the place moves: the lesson is neither started nor reset.
    mCurrent = index < getLessonCount() ? mLessons[static_cast<size_t>(index)].get() : nullptr;
}
