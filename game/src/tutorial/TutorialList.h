#pragma once
// The tutorial lessons of the game, as the board and the level see them: whether a click on a cell
// is allowed and whether a lesson is showing.
//
// Stand-in: allows every click; the tutorial subsystem replaces the rule. Without an instance
// every click is allowed.
#include "Point.h"
#include "Singleton.h"

class TutorialList : public TK::Singleton<TutorialList> {
public:
    virtual bool isClickAllowed(const TK::Point& /*cell*/) { return true; }
    // Per frame, after the current game state's update.
    virtual void update(float /*dt*/) {}
    // Whether a lesson is showing (never, until the lessons exist).
    virtual bool isLessonActive() const { return false; }
};
