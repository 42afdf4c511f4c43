#pragma once
// What the buy booster and buy moves or time windows share (one UI description,
// "buy_bonus_window_ui", table "BuyBonusWindow"): the item's icon, title and description, the
// price with its coin, the player's silver, and the buy: with the balance of the price's currency
// the item is paid (result 1) and the window hides; otherwise the shared currency shop is asked for
// the page of that currency and the window listens to it until it hides, then the player may press
// buy again. Result 0 at opening and at the start of a buy, 1 bought, 2 closed with "btnClose".
//
// A window that listens to the shop leaves the shop's listeners when it dies.
//
// The scene's "root_group" carries the whole window (the subclasses put it at the screen's centre or
// at a booster's button, and its markers set the window off from there); the buttons of the tree,
// described for a window at the group's place in the scene file, move with it.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "dialogs/DialogWindow.h"

class BuyItemWindow : public DialogWindow, public DialogWindowListener {
public:
    ~BuyItemWindow() override;

    // "#silver" shows the balance every frame.
    void update(float dt) override;
    // The currency shop has hidden: the window stops listening to it and shows the balance again.
    void hidden(DialogWindow* window) override;
    // "btnBuy": only while shown.
    void buyClicked();

    int32_t getPriceAmount() const { return mPriceAmount; }
    int32_t getPriceCurrency() const { return mPriceCurrency; }

protected:
    BuyItemWindow();

    // What the purchase gives besides the payment (a booster); nothing by default.
    virtual void deliver() {}
    // The price and its coin ("%d", not localised).
    void setPrice(int32_t amount, int32_t currency);
    void setIcon(AE::ISceneNode* node, const char* sprite) const;
    void setIcon(const char* sprite) const { setIcon(mIcon, sprite); }
    // What the picture "#icon" shows begins where the scene has the picture's top, so that the
    // room above it is the room below the buttons whatever its height: call once it shows another.
    void placeIcon() const;
    void setTexts(const char* titleKey, const char* descriptionKey);
    void showSilver();
    // The buttons follow the scene's "window" node from where the description placed them: call
    // after moving the root group or playing a marker that moves the window.
    void moveButtonsWithWindow();
    AE::ISceneNode* rootGroup() const { return mRootGroup; }
    AE::ISceneNode* icon() const { return mIcon; }
    // The "v" or "h" of the current orientation.
    static char orientationLetter();

private:
    AE::ISceneNode* mRootGroup = nullptr;
    AE::ISceneNode* mWindowNode = nullptr;
    TK::Vector2<float> mDescribedPlace;  // the root group's place in the scene file
    std::vector<std::pair<TK::UIWidget*, TK::Vector2<float>>> mButtonPlaces;  // as described
    AE::ISceneNode* mIcon = nullptr;
    float mIconTop = 0.0f;  // the picture's top in the scene file
    AE::ISceneNode* mTitle = nullptr;
    AE::ISceneNode* mDescription = nullptr;
    AE::ISceneNode* mPriceIcon = nullptr;
    AE::ISceneNode* mPrice = nullptr;
    AE::ISceneNode* mSilver = nullptr;
    int32_t mPriceAmount = 0;
    int32_t mPriceCurrency = 0;
};
