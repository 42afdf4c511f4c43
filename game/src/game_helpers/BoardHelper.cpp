/*
 * Each accessor walks from the level to the board anew and yields null at the first gap, so no
 * board pointer is kept here, while the lock calls pair each level lock with one step of
 * mHeldLocks, which the destructor runs down to zero.
 */
#include "game_helpers/BoardHelper.h"

#include "GameField.h"
#include "TaskManager.h"
#include "game_level/GameLevel.h"
#include "modes/Mode.h"

BoardHelper::~BoardHelper() { releaseLocks(); }

GameField* BoardHelper::field() const { return getLevel() ? getLevel()->getField() : nullptr; }

Mode* BoardHelper::mode() const {
    GameField* board = field();
    return board ? dynamic_cast<Mode*>(board->getRules()) : nullptr;
}

TaskManager* BoardHelper::tasks() const {
    GameField* board = field();
    return board ? board->getTaskManager() : nullptr;
}

bool BoardHelper::boardBusy() const {
    TaskManager* queue = tasks();
    return queue && queue->hasTasks();
}

void BoardHelper::lockInput() {
    if (GameLevel* level = getLevel()) {
        level->lockInput();
        ++mHeldLocks;
    }
}

void BoardHelper::unlockInput() {
    if (mHeldLocks <= 0)
        return;
    // The count drops before the level is looked up, so releaseLocks() ends even when the level is
    // gone.
    --mHeldLocks;
    if (GameLevel* level = getLevel())
        level->unlockInput();
}

void BoardHelper::releaseLocks() {
    while (mHeldLocks > 0)
        unlockInput();
}

void BoardHelper::setBoardFlow(bool enabled) {
    if (GameField* board = field()) {
        board->setFallingEnabled(enabled);
        board->setRefillEnabled(enabled);
    }
}
