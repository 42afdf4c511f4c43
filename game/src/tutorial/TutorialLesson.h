#pragma once
// One step of a tutorial sequence: it waits for game events, may show a tutorial window, may keep
// clicks off the board while it shows, and reports to its listener when it has finished.
#include <cstdint>

#include "Point.h"

class GameEvent;

class TutorialLessonListener {
public:
    virtual ~TutorialLessonListener() = default;
    // The lesson has reached state 2.
    virtual void onLessonFinished() = 0;
};

class TutorialLesson {
public:
    enum State : int32_t { WAITING = 0, SHOWING = 1, FINISHED = 2 };

    explicit TutorialLesson(TutorialLessonListener* listener) : mListener(listener) {}
    virtual ~TutorialLesson() = default;
    TutorialLesson(const TutorialLesson&) = delete;
    TutorialLesson& operator=(const TutorialLesson&) = delete;

    // Stores the state; state 2 then tells the listener.
    virtual void setState(int32_t state) {
        mState = state;
        if (state == FINISHED && mListener)
            mListener->onLessonFinished();
    }
    virtual void onEvent(GameEvent* event) = 0;
    virtual void update(float /*dt*/) {}
    // Whether a click on the board cell may go through.
    virtual bool isClickAllowed(const TK::Point& /*cell*/) { return true; }
    // The lesson has become current after the previous one finished.
    virtual void start() {}
    // A restart of the tutorial, before setState(0).
    virtual void reset() {}

    int32_t getState() const { return mState; }
    TutorialLessonListener* getListener() const { return mListener; }

private:
    int32_t mState = WAITING;
    TutorialLessonListener* mListener;
};
