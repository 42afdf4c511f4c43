#pragma once
// The window shown when the player has no heart left: the time to the next free heart ("%02d:%02d",
// hidden with every heart), one heart for the store's heart price in gold, and the request to
// friends for a heart. It closes itself as soon as a heart is there. No result is set.
#include "dialogs/DialogWindow.h"

class HeartKeeper;

class BuyHeartWindow : public DialogWindow {
public:
    // The mode holds the hearts; not owned.
    explicit BuyHeartWindow(HeartKeeper* mode);

    // The countdown, the buy button (usable only with no heart) and the self-hide.
    void update(float dt) override;
    // While shown: with gold for the price, pays, adds a heart and hides; otherwise opens the gold
    // page of the shop above this window.
    void buyClicked();
    // While shown: the request to friends for a heart (offline: nobody receives it).
    void askFriendsClicked();

    // "mm:ss" of the seconds (truncating division, as the window shows them).
    static std::string formatTime(int64_t seconds);

private:
    HeartKeeper* mMode;
    AE::ISceneNode* mTimeText = nullptr;
    AE::ISceneNode* mTimeTitle = nullptr;
    AE::ISceneNode* mBuyNode = nullptr;
    TK::UIWidget* mBuyButton = nullptr;
};
