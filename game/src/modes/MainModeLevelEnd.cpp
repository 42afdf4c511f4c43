// The main mode's level end: what follows each end effect and the booking of a win (stars, best
// score, reward, a heart, unlocks).
#include "GameField.h"
#include "GameProperties.h"
#include "MarketingTools.h"
#include "PlayerProfile.h"
#include "Task.h"
#include "TaskManager.h"
#include "dialogs/FailLevelWindow.h"
#include "dialogs/NomovesLevelWindow.h"
#include "dialogs/WinLevelWindow.h"
#include "game_helpers/GoalsHelper.h"
#include "game_helpers/LimitHelper.h"
#include "game_level/GameLevel.h"
#include "modes/MainMode.h"
#include "modes/MainModeMapLink.h"
#include "store/Store.h"

#include <string>

namespace {

// Starts a timer level's clock again once the shuffle after "no possible moves" is under way.
class RunTimerTask : public Task {
public:
    static constexpr float kDelay = 0.1f;
    explicit RunTimerTask(MainMode* mode) : Task(kDelay), mMode(mode) {}
    bool run(float) override {
        if (TimerHelper* timer = mMode->getTimerHelper())
            timer->startClock();
        return true;
    }

private:
    MainMode* mMode;
};

void report(int number, const MarketingTools::Parameters& parameters = {}) {
    if (MarketingTools* marketing = MarketingTools::instancePointer())
        marketing->sendEvent(number, parameters);
}

}  // namespace

void MainMode::onEffectPlayed(GameLevelEffect effect) {
    GameLevel* l = level();
    switch (effect) {
        case kEffectWin:
            mWinEffectDone = true;
            break;
        case kEffectFail:
            mOutcome = Outcome::kFailed;
            if (mFailWindow)
                mFailWindow->open(getScore(), mCurrentLevel);
            if (l)
                l->lockInput();
            report(5);
            if (mHearts == 0)
                report(10);
            break;
        case kEffectNoMoreMoves:
        case kEffectTimeUp:
            if (mNomovesWindow) {
                const int32_t done1 = mGoalsHelper ? mGoalsHelper->getGoal(0).done : 0;
                const int32_t done2 = mGoalsHelper ? mGoalsHelper->getGoal(1).done : 0;
                mNomovesWindow->showProgress(done1, done2);
                break;
            }
            // Without the dialog (a mode never initialised) the offer is refused at once.
            mRunning = false;
            if (l)
                l->showEffect(kEffectFail);
            break;
        case kEffectNoPossibleMoves:
            if (GameField* f = field()) {
                f->shuffle();
                if (isTimerLevel())
                    f->getTaskManager()->add(new RunTimerTask(this));
            }
            mNoMovesShown = false;
            break;
    }
}

int32_t MainMode::rewardForScore(int32_t score) {
    // The factor is a single-precision value; the product is formed in double precision.
    const float factor = Store::instancePointer() ? static_cast<float>(Store::getInstance()->scoreRewardFactor())
                                                  : 0.001f;
    return static_cast<int32_t>(static_cast<double>(score) * static_cast<double>(factor));
}

void MainMode::bookWin() {
    LevelInfo& info = *mCurrentLevel;
    PlayerProfile* player = currentProfile();
    if (Store* store = Store::instancePointer(); store && player) {
        for (int index : store->boosterUnlocks(info.id))
            player->unlockBooster(static_cast<uint32_t>(index));
        for (int index : store->passiveBonusUnlocks(info.id))
            player->unlockPassiveBonus(static_cast<uint32_t>(index));
    }
    mRunning = false;
    const int32_t score = getScore();
    const int32_t oldStars = info.getStarsForScore(info.bestScore);
    info.bestScore = std::max(info.bestScore, score);
    info.finished = true;
    report(4, {{"id", std::to_string(info.id)}, {"stars", std::to_string(info.getStarsForScore(info.bestScore))}});
    if (!mReplaying)
        updateCurrentLevel();
    const int32_t gained = std::max(0, info.getStarsForScore(info.bestScore) - oldStars);
    mReward = rewardForScore(score);
    if (MainModeMapLink* map = mapLink())
        map->addStarAward(gained);
    if (player) {
        player->setHasFinishedLevel();
        player->addStars(gained, 0);
        player->setSilver(player->getSilver() + mReward);
    }
    mStarsGained = gained;
    addHeart();
    setBoosterPanelEnabled(false);
    mOutcome = Outcome::kWon;
    // With a social session the friends' results would be compared first; none opens here.
    if (mWinWindow)
        mWinWindow->showResult(mCurrentLevel, score, mReward);
}
