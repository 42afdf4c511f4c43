/*
 * Runs its sub-lessons in order, one at a time, and is the listener each of them reports to.
 * mIndex is the current one, or -1 when there is none. Events, updates and clicks go to the
 * current lesson, whose SHOWING state is copied to this one. When it finishes, onLessonFinished()
 * starts the next, and after the last this lesson finishes too.
 */
#include "tutorial/MultiTutorialLesson.h"

#include "LogSystem.h"
#include "LuaScript2.h"
#include "tutorial/GameEvent.h"
#include "tutorial/TutorialLessonFactory.h"

MultiTutorialLesson::MultiTutorialLesson(TutorialLessonListener* listener, TK::LuaScript2& data)
    : TutorialLesson(listener) {
    for (auto it = data.begin(); it != data.end(); ++it) {
        if (!data.openCurrentTable())
            continue;
        std::string className;
        data.getString("class", &className);
        if (className == "DestroyChipLesson" || className == "InfoLesson" || className == "BonusLesson") {
            if (data.openTable("data")) {
                if (TutorialLesson* lesson = createTutorialLesson(className, data, this))
                    mLessons.emplace_back(lesson);
                data.closeTable();
            }
        } else {
            TK::logf("ERROR: a MultiLesson cannot hold a lesson of class '%s'; it is skipped", className.c_str());
        }
        data.closeTable();
    }
    if (!mLessons.empty())
        mIndex = 0;
}

MultiTutorialLesson::~MultiTutorialLesson() = default;

TutorialLesson* MultiTutorialLesson::current() const {
    if (mIndex < 0 || mIndex >= getLessonCount())
        return nullptr;
    return mLessons[static_cast<size_t>(mIndex)].get();
}

// An empty list ends the lesson at its first event, update or start, not in the constructor.
bool MultiTutorialLesson::finishIfEmpty() {
    if (!mLessons.empty())
        return false;
    if (getState() != FINISHED)
        setState(FINISHED);
    return true;
}

void MultiTutorialLesson::onEvent(GameEvent* event) {
    if (finishIfEmpty() || mIndex == -1)
        return;
    if (event->getKind() == GameEvent::kLevelFinished) {
        // Every sub-lesson that the event finishes hands it on to the next one.
        int32_t before = -2;
        // The starting value -2 equals no index, so a current lesson gets the event at least once.
        // If the event finishes lessons 0 and 1 but not 2, it goes to 0, 1 and 2, and the loop
        // stops because mIndex stayed 2.
        while (mIndex != -1 && mIndex != before) {
            before = mIndex;
            current()->onEvent(event);
        }
    } else {
        current()->onEvent(event);
    }
    // The event may have finished the last lesson, so mIndex is tested again before current() is
    // used.
    if (mIndex != -1 && current()->getState() == SHOWING)
        TutorialLesson::setState(SHOWING);
}

void MultiTutorialLesson::update(float dt) {
    if (finishIfEmpty())
        return;
    if (TutorialLesson* lesson = current()) {
        lesson->update(dt);
        if (mIndex != -1 && current()->getState() == SHOWING && getState() == WAITING)
            TutorialLesson::setState(SHOWING);
    }
}

bool MultiTutorialLesson::isClickAllowed(const TK::Point& cell) {
    TutorialLesson* lesson = current();
    return lesson ? lesson->isClickAllowed(cell) : true;
}

void MultiTutorialLesson::start() { finishIfEmpty(); }

void MultiTutorialLesson::reset() {
    mIndex = mLessons.empty() ? -1 : 0;
    for (auto& lesson : mLessons) {
        lesson->reset();
        lesson->setState(WAITING);
    }
}

void MultiTutorialLesson::onLessonFinished() {
    ++mIndex;
    TutorialLesson::setState(WAITING);
    if (mIndex < getLessonCount()) {
        // start() can finish the lesson at once and call this method again from inside. If that
        // was the last one, mIndex is -1 when start() returns, so current() is asked anew.
        current()->start();
        // The start may already have finished it and moved on (then this call has nothing left).
        if (TutorialLesson* now = current(); now && now->getState() == SHOWING)
            TutorialLesson::setState(SHOWING);
        return;
    }
    mIndex = -1;
    setState(FINISHED);
}
