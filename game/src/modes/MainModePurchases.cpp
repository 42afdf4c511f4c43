// The main mode's side of the purchases its level's helpers offer: the limit's moves or seconds
// and the booster panel's boosters. Each helper has its buy window, made with it and let go with
// it; the mode opens the window on the helper's offer, keeps it where the helper's interface is and
// tells the helper how the offer ended.
#include "dialogs/BuyBonusWindow.h"
#include "dialogs/BuyMovesTimeWindow.h"
#include "game_helpers/BonusGoldHelper.h"
#include "game_helpers/LimitHelper.h"
#include "modes/LetGoWindow.h"
#include "modes/MainMode.h"

void MainMode::makeLimitBuyWindow() {
    dropLimitBuyWindow();
    if (!mLimitHelper)
        return;
    mLimitBuyWindow = new BuyMovesTimeWindow();
    mLimitBuyWindow->addListener(this);
}

void MainMode::dropLimitBuyWindow() { letGoWindow(mLimitBuyWindow, this); }

void MainMode::makeBoosterBuyWindow() {
    dropBoosterBuyWindow();
    if (!mBoosterPanel)
        return;
    mBoosterBuyWindow = new BuyBonusWindow();
    mBoosterBuyWindow->addListener(this);
    mBoosterPanel->setListener(this);
}

void MainMode::dropBoosterBuyWindow() {
    if (mBoosterPanel)
        mBoosterPanel->setListener(nullptr);
    letGoWindow(mBoosterBuyWindow, this);
}

void MainMode::onPurchaseOffered(bool time) {
    if (mLimitBuyWindow)
        mLimitBuyWindow->open(time ? BuyMovesTimeWindow::kTime : BuyMovesTimeWindow::kMoves);
}

bool MainMode::onBoosterOffered(int32_t type, const std::string& origin, const TK::Vector2<float>& point,
                                bool hideClose) {
    if (!mBoosterBuyWindow)
        return false;
    mBoosterBuyWindow->setOrigin(point);
    mBoosterBuyWindow->setBonus(type, origin, hideClose);
    return true;
}

void MainMode::followBoosterButton() {
    if (mBoosterPanel && mBoosterBuyWindow && mBoosterBuyWindow->getState() != DialogWindow::HIDDEN)
        mBoosterBuyWindow->setOrigin(mBoosterPanel->getButtonCenter(mBoosterBuyWindow->getBonus()));
}

bool MainMode::purchaseHidden(DialogWindow* window) {
    const bool bought = window->getResult() == 1;
    if (window == mLimitBuyWindow) {
        if (mLimitHelper)
            mLimitHelper->purchaseEnded(bought);
        return true;
    }
    if (window == mBoosterBuyWindow) {
        if (mBoosterPanel)
            mBoosterPanel->purchaseEnded(mBoosterBuyWindow->getBonus(), bought);
        return true;
    }
    return false;
}
