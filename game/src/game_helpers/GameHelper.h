#pragma once
// A game helper: one rule or interface piece that belongs to a level but not to the board (the
// move or time limit, the goal dial, the score bar, the floating score texts, boosters, hazards).
// The mode creates and owns the helpers; the level state keeps them, sorted by descending
// priority, and updates and draws them every frame in that order.
//
// A helper learns its level when the level registers it (GameLevel::addHelper calls setLevel) and
// forgets it when the level drops it. Deleting a helper takes it out of its level's list.
#include <cstdint>

#include "Point.h"

class GameLevel;

// The numbers the helpers answer with kind() and the mode's getHelper(kind) takes.
enum GameHelperKind : int32_t {
    kHelperDefault = 0,
    kHelperMoveLimit = 1,
    kHelperTimer = 2,
    kHelperBoosterPanel = 4,  // answered by the mode's getHelper only; the panel's kind() is 0
    kHelperIce = 5,
    kHelperPassiveBonus = 6,
};

class GameHelper {
public:
    GameHelper() = default;
    GameHelper(const GameHelper&) = delete;
    GameHelper& operator=(const GameHelper&) = delete;
    // Removes the helper from the level it is registered with, if any.
    virtual ~GameHelper();

    virtual void update(float /*dt*/) {}
    virtual void drawBelowField() {}
    virtual void drawAboveField() {}
    virtual void reset() {}
    virtual int32_t kind() const { return kHelperDefault; }
    // Something of the helper's that takes presses (a button, a counter panel) lies at the point
    // (design units): a press there is not the board's.
    virtual bool takesPoint(const TK::Point& /*point*/) { return false; }

    int32_t getPriority() const { return mPriority; }
    // Stores the priority; a changed value makes the level re-sort its helpers.
    void setPriority(int32_t priority);

    // The level the helper is registered with, or null. Set by the level's addHelper and
    // removeHelper only.
    GameLevel* getLevel() const { return mLevel; }
    void setLevel(GameLevel* level) { mLevel = level; }

private:
    int32_t mPriority = 0;
    GameLevel* mLevel = nullptr;
};
