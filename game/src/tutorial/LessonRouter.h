#pragma once
// What the board, the level, the helpers and the dialogs ask of the tutorial that runs over them
// (the tutorial list): whether a click on a cell is allowed, whether a lesson is showing, and the
// game events it hears. The router made last is the current one until it is destroyed.
#include "Point.h"

class GameEvent;

class LessonRouter {
public:
    LessonRouter() { sCurrent = this; }
    LessonRouter(const LessonRouter&) = delete;
    LessonRouter& operator=(const LessonRouter&) = delete;
    virtual ~LessonRouter() {
        if (sCurrent == this)
            sCurrent = nullptr;
    }

    // The tutorial that runs, or null.
    static LessonRouter* current() { return sCurrent; }

    // Takes ownership of the event; true when a lesson consumed it.
    virtual bool postEvent(GameEvent* event) = 0;
    // False when a lesson refuses the cell.
    virtual bool isClickAllowed(const TK::Point& cell) = 0;
    virtual bool isLessonActive() const = 0;
    // Every lesson back to its start.
    virtual void restartAll() = 0;

private:
    static inline LessonRouter* sCurrent = nullptr;
};
