#pragma once
// A game helper that changes the board: it reaches the board and the mode through its level, and
// keeps count of the input locks it holds, so that it never releases a lock another part of the
// level took and gives its own back when it is deleted.
#include <cstdint>

#include "game_helpers/GameHelper.h"

class GameField;
class Mode;
class TaskManager;

class BoardHelper : public GameHelper {
public:
    ~BoardHelper() override;

    GameField* field() const;
    Mode* mode() const;
    TaskManager* tasks() const;
    // True while the board's task queue holds something (also false without a board).
    bool boardBusy() const;
    int32_t getHeldLocks() const { return mHeldLocks; }

protected:
    void lockInput();
    // Gives back one lock this helper took; nothing when it holds none.
    void unlockInput();
    void releaseLocks();
    // Switches the board's falling and refill together.
    void setBoardFlow(bool enabled);

private:
    int32_t mHeldLocks = 0;
};
