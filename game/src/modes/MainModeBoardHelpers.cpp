// The main mode's questions and events for the helpers that change the board.
#include "game_helpers/BoardHelperSet.h"
#include "game_helpers/PassiveBonusHelper.h"
#include "modes/MainMode.h"

// Passes the board's questions and the limit's changes on to the board helper set and its passive
// bonuses. While there is no set, the questions answer false and the events do nothing.
bool MainMode::createBonusChip(Cell* cell, const std::vector<Chip*>& chips) {
    return mBoardHelpers && mBoardHelpers->createBonusChip(cell, chips);
}

bool MainMode::onNeighbourHit(Chip* hitting, Chip* hit) {
    return mBoardHelpers && mBoardHelpers->onNeighbourHit(hitting, hit);
}

bool MainMode::isPassiveBonusPlaying() const {
    return mBoardHelpers && mBoardHelpers->passiveBonuses()->isPlaying();
}

void MainMode::stopPassiveBonuses() {
    if (mBoardHelpers)
        mBoardHelpers->passiveBonuses()->setEnabled(false);
}

// isTimerLevel() goes along because the same two numbers are seconds on one level and moves on
// another.
void MainMode::onLimitValueChanged(int32_t oldValue, int32_t newValue) {
    if (mBoardHelpers)
        mBoardHelpers->onLimitValueChanged(oldValue, newValue, isTimerLevel());
}
