#pragma once
// The dialog shown when a level's moves or time have run out before it is won: the level it is, the
// progress of its goals (or the score to reach) and the offer to go on with more moves or seconds
// for silver, the amount a continue grants written beside its picture. "btnContinue" pays and
// closes it with result 1 (the granted amount is then read by the owner), "btnEndLevel" closes it
// with result 0; with too little silver the continue does nothing.
#include <cstdint>
#include <string>

#include "dialogs/DialogWindow.h"

struct LevelInfo;

class NomovesLevelWindow : public DialogWindow {
public:
    NomovesLevelWindow();

    // "#levelNum": the level's title, as the other level windows show it, in the line that says it
    // is the level's ("Level 3").
    void setLevelTitle(const LevelInfo& level);
    // Lays the goal slots out: each goal kind that is not 0 takes the next slot with its icon; no
    // goal shows the score to reach instead.
    void setGoals(int32_t kind1, int32_t total1, int32_t kind2, int32_t total2, int32_t scoreTarget);
    // Moves (false) or time (true): the title, the icon, the amount a continue grants and the price.
    void setLimitKind(bool isTime);
    // Shows the goals' progress and asks to show the dialog (replacing a visible one).
    void showProgress(int32_t done1, int32_t done2);
    // Only while shown: pays the price in silver and closes with result 1.
    void continueClicked();
    // Every frame: the silver and gold balances.
    void update(float dt) override;

    int32_t getGrantedAmount() const { return mGranted; }
    int32_t getGoalCount() const { return mGoalCount; }
    bool isTimeLimit() const { return mIsTime != 0; }
    // The continue's price in silver and what it grants, for the current limit kind.
    int32_t getPrice() const;

private:
    void showGoal(int32_t slot, int32_t done, int32_t total);

    AE::ISceneNode* mSlots[2] = {nullptr, nullptr};
    AE::ISceneNode* mScoreTargetText = nullptr;
    AE::ISceneNode* mGoldText = nullptr;
    AE::ISceneNode* mSilverText = nullptr;
    int32_t mGoalCount = 0;
    int32_t mTotals[2] = {0, 0};
    int32_t mIsTime = 0;
    int32_t mGranted = 0;
};
