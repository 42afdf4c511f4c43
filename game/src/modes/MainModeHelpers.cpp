// The main mode's side of its helpers: creating, placing and deleting them, and the events and
// questions it passes to them.
#include "modes/MainMode.h"

#include "game_level/GameLevel.h"

void MainMode::createLevelHelpers() {}
void MainMode::readLevelTable(TK::LuaScript&) {}
void MainMode::resetHelpers() {}
void MainMode::placeHelpers(bool) {}
void MainMode::deleteHelpers() {}
void MainMode::limitStart() {}
void MainMode::limitOnMove() {}
void MainMode::stopClock() {}
void MainMode::startClock() {}
void MainMode::takeSeconds(float) {}
void MainMode::goalsChipDestroyed(const DestroyedChipInfo&) {}
void MainMode::goalsCellReduced(Cell*) {}
void MainMode::addPoints(int32_t) {}
int32_t MainMode::shownScore() const { return 0; }
int32_t MainMode::getScore() const { return 0; }
bool MainMode::hasGoals() const { return false; }
bool MainMode::goalsComplete() const { return false; }
bool MainMode::limitExhausted() const { return mLimitHelper == nullptr; }
bool MainMode::isTimerLevel() const { return false; }
MoveLimitHelper* MainMode::getMoveLimitHelper() const { return nullptr; }
TimerHelper* MainMode::getTimerHelper() const { return nullptr; }
GameHelper* MainMode::getHelper(int32_t) { return nullptr; }
