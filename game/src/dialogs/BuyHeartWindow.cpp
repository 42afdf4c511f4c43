#include "dialogs/BuyHeartWindow.h"

#include "GameProperties.h"
#include "LogSystem.h"
#include "PlayerProfile.h"
#include "StringUtils.h"
#include "animationeditor/SceneNode.h"
#include "animationeditor/TextSceneNode.h"
#include "dialogs/BuyValutaWindow.h"
#include "dialogs/SideBySide.h"
#include "modes/HeartKeeper.h"
#include "store/Store.h"
#include "ui/TextManager.h"

namespace {

int32_t heartPrice() {
    Store* store = Store::instancePointer();
    return store ? store->heartPrice() : 11;
}

}  // namespace

BuyHeartWindow::BuyHeartWindow(HeartKeeper* mode) : DialogWindow("buy_heart_window_ui", "BuyHeartWindow", "gui"), mMode(mode) {
    connectButton<BuyHeartWindow>("btnBuy", &BuyHeartWindow::buyClicked);
    connectButton<DialogWindow>("btnClose", &DialogWindow::closeClicked);
    connectButton<BuyHeartWindow>("btnAskFriends", &BuyHeartWindow::askFriendsClicked);
    mBuyButton = getWidget() ? getWidget()->findChild("btnBuy") : nullptr;
    mBuyNode = findSceneNode("btnBuy");
    mTimeText = findSceneNode("#timeText");
    mTimeTitle = findSceneNode("#timeTextTitle");
    AE::ISceneNode* price = findSceneNode("#heart_price");
    if (auto* text = dynamic_cast<AE::TextSceneNode*>(price))
        text->setText(TK::formatString("-%d", heartPrice()));
    // The price and its coin stand as one group under the middle of the buy button, level.
    AE::ISceneNode* coin = findSceneNode("priceIcon");
    if (price && coin && mBuyNode)
        layOutSideBySide({price, coin}, {kCoinToPriceSpace}, {pictureMiddle(mBuyNode).x, pictureMiddle(coin).y});
}

std::string BuyHeartWindow::formatTime(int64_t seconds) {
    return TK::formatString("%02d:%02d", int(seconds / 60), int(seconds % 60));
}

void BuyHeartWindow::update(float dt) {
    DialogWindow::update(dt);
    if (!mMode)
        return;
    const int64_t seconds = mMode->secondsToNextHeart();
    if (auto* text = dynamic_cast<AE::TextSceneNode*>(mTimeText))
        text->setText(formatTime(seconds));
    if (mTimeText)
        mTimeText->setEnabled(seconds != -1);
    if (mTimeTitle)
        mTimeTitle->setEnabled(seconds != -1);
    const bool none = mMode->getHearts() == 0;
    if (mBuyButton) {
        mBuyButton->setEnabled(none);
        if (TK::UIWidget* panel = mBuyButton->getParent())
            panel->setVisible(none);
    }
    if (!none)
        hide();
}

void BuyHeartWindow::buyClicked() {
    if (getState() != SHOWN)
        return;
    PlayerProfile* profile = currentProfile();
    const int32_t price = heartPrice();
    if (profile && mMode && profile->getGold() >= price) {
        // The heart first: paying saves the progress, and the save must hold what was paid for.
        mMode->addHeart();
        profile->setGold(profile->getGold() - price);
        hide();
        return;
    }
    if (BuyValutaWindowSingleton* shop = BuyValutaWindowSingleton::instancePointer())
        shop->fillOffers(BuyValutaWindow::kGoldPage, false);
}

void BuyHeartWindow::askFriendsClicked() {
    if (getState() != SHOWN)
        return;
    // The request's text in the system's multibyte form (UTF-8 here). No social network is
    // connected on this platform, so the request reaches nobody and the window stays open.
    std::string text;
    if (TK::TextManager* texts = TK::TextManager::instancePointer())
        text = TK::wideToUtf8(texts->translate("ASK_FOR_LIFES_REQUEST_TEXT"));
    TK::logf("Asking friends for a heart: %s", text.c_str());
}
