/*
 * Adapts the general purchase window to one booster at a time. setBonus fills in the icon, price
 * and texts, stores the booster's index and the marker's name, and then shows the window; the base
 * class handles the buy click and calls deliver, which uses the stored index. Each refresh plays
 * the marker for the current orientation and then moves the buttons to match.
 */
#include "dialogs/BuyBonusWindow.h"

#include <cstdio>

#include "GameApplicationLookups.h"
#include "GameProperties.h"
#include "PlayerProfile.h"
#include "animationeditor/SceneNode.h"
#include "animationeditor/SpriteSceneNode.h"
#include "dialogs/DialogReport.h"
#include "store/Store.h"

namespace {

struct BoosterTexts {
    const char* title;
    const char* description;
};

constexpr BoosterTexts kTexts[] = {
    {"BONUS_GEFEST_TITLE", "BONUS_GEFEST_DESC"}, {"BONUS_AFRODITA_TITLE", "BONUS_AFRODITA_DESC"},
    {"BONUS_ZEUS_TITLE", "BONUS_ZEUS_DESC"},     {"BONUS_ARTEMIDA_TITLE", "BONUS_ARTEMIDA_DESC"},
    {"BONUS_ARES_TITLE", "BONUS_ARES_DESC"},
};

}  // namespace

BuyBonusWindow::BuyBonusWindow() { connectButton<BuyBonusWindow>("btnClose", &BuyBonusWindow::closeClicked); }

void BuyBonusWindow::setBonus(int32_t index, const std::string& origin, bool hideClose) {
    // Without a sprite for the index the previous picture stays. A new picture may differ in
    // height, so its top is put back in place.
    if (auto* node = dynamic_cast<AE::SpriteSceneNode*>(icon()))
        if (TK::Sprite* sprite = boosterSprite(index)) {
            node->setSprite(sprite);
            placeIcon();
        }
    const Reward price = Store::instancePointer() ? Store::getInstance()->boosterPrice(index) : Reward{};
    mCloseHidden = hideClose;
    if (AE::ISceneNode* close = getScene() ? getScene()->findNode("btnClose") : nullptr)
        close->setEnabled(!hideClose);
    setPrice(price.amount, price.currency);
    if (index >= 0 && index < static_cast<int32_t>(std::size(kTexts)))
        setTexts(kTexts[index].title, kTexts[index].description);
    // Set before refresh, which builds the marker's name from mOrigin.
    mOrigin = origin;
    mBonus = index;
    refresh();
    show(true);
    setResult(0);
    dialogreport::send(15);
}

void BuyBonusWindow::setOrigin(const TK::Vector2<float>& point) {
    if (AE::ISceneNode* root = rootGroup()) {
        root->setPosition(point);
        root->update(0.0f);
    }
    refresh();
}

void BuyBonusWindow::refresh() {
    BuyItemWindow::refresh();
    if (getScene() && !mOrigin.empty()) {
        char name[80];
        // With the origin "bonus2", portrait plays "bonus2v" and landscape "bonus2h".
        std::snprintf(name, sizeof name, "%s%c", mOrigin.c_str(), orientationLetter());
        getScene()->playMarkerIfExists(name, true);
    }
    moveButtonsWithWindow();
}

void BuyBonusWindow::hide() {
    dialogreport::send(16);
    BuyItemWindow::hide();
}

void BuyBonusWindow::closeClicked() {
    // Hiding the button only disables its scene node, so the handler checks the flag as well.
    if (mCloseHidden)
        return;
    setResult(2);
    hide();
}

void BuyBonusWindow::deliver() {
    if (PlayerProfile* profile = currentProfile())
        profile->changeBoosterCount(mBonus, true);
}
