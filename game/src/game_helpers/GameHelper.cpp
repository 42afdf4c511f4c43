/*
 * Keeps a level's helper list correct when a helper is deleted or its priority changes.
 */
#include "game_helpers/GameHelper.h"

#include "game_level/GameLevel.h"

GameHelper::~GameHelper() {
    if (mLevel != nullptr)
        mLevel->removeHelper(this);
}

void GameHelper::setPriority(int32_t priority) {
    if (priority == mPriority)
        return;
    mPriority = priority;
    if (mLevel != nullptr)
        mLevel->sortHelpers();
}
