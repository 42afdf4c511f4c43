#include "dialogs/InfoPassiveBonusWindow.h"

#include "GameProperties.h"
#include "PlayerProfile.h"
#include "ScenePointer.h"
#include "SceneRow.h"
#include "animationeditor/SceneNode.h"
#include "animationeditor/SpriteSceneNode.h"
#include "animationeditor/TextSceneNode.h"
#include "dialogs/BuyValutaWindow.h"
#include "dialogs/DialogReport.h"
#include "dialogs/SideBySide.h"
#include "store/Store.h"

namespace {

void setKey(AE::ISceneNode* node, const char* key) {
    if (auto* text = dynamic_cast<AE::TextSceneNode*>(node)) {
        text->setLocalized(true);
        text->setText(key);
    }
}

void setSprite(AE::ISceneNode* node, const char* name) {
    if (auto* sprite = dynamic_cast<AE::SpriteSceneNode*>(node))
        sprite->loadSprite("ui_sprites", name);
}

Reward priceOf(int32_t kind) {
    Store* store = Store::instancePointer();
    return store ? store->passiveBonusPrice(kind) : Reward{};
}

}  // namespace

InfoPassiveBonusWindow::InfoPassiveBonusWindow()
    : DialogWindow("info_passive_bonus_window_ui", "InfoPassiveBonusWindow", "gui") {
    connectButton<DialogWindow>("btnClose", &DialogWindow::declineClicked);
    connectButton<InfoPassiveBonusWindow>("btnBuy", &InfoPassiveBonusWindow::buyClicked);
    mRootGroup = findSceneNode("root_group");
    mIcon = findSceneNode("#icon");
    mTitle = findSceneNode("#title");
    mDescription = findSceneNode("#desc");
    if (mIcon)
        mIconTop = mIcon->getPosition().y;
}

void InfoPassiveBonusWindow::setBonus(int32_t kind, const std::string& placement) {
    show(false);
    struct Look {
        const char* icon;
        const char* title;
        const char* description;
    };
    const Look* look = nullptr;
    static const Look kColour = {"s_bonus_minus_tsvet_pass_window_bonus_aktiv_psd", "PASSIVE_BONUS_COLOR_TITLE",
                                 "PASSIVE_BONUS_COLOR_DESC"};
    static const Look kTime = {"s_bonus_plus_time_pass_window_bonus_aktiv_psd", "PASSIVE_BONUS_TIME_TITLE",
                               "PASSIVE_BONUS_TIME_DESC"};
    static const Look kMoves = {"s_bonus_plus_step_pass_window_bonus_aktiv_psd", "PASSIVE_BONUS_MOVES_TITLE",
                                "PASSIVE_BONUS_MOVES_DESC"};
    static const Look kBoom = {"s_bonus_plus_bonus_pass_window_bonus_aktiv_psd", "BOOM_BONUS_TITLE",
                               "BOOM_BONUS_DESC"};
    switch (kind) {
    case 0: look = &kColour; break;
    case 1: look = mTimeLimited ? &kTime : &kMoves; break;
    case 2: look = &kBoom; break;
    default: break;
    }
    if (look) {
        setSprite(mIcon, look->icon);
        setKey(mTitle, look->title);
        setKey(mDescription, look->description);
    }
    const Reward price = priceOf(kind);
    if (auto* text = dynamic_cast<AE::TextSceneNode*>(findSceneNode("#price")))
        text->setText(std::to_string(price.amount));
    if (price.currency == Store::kSilver)
        setSprite(findSceneNode("#priceIcon"), "s_bonus_valuta_silver_ui_p_psd");
    else if (price.currency == Store::kGold)
        setSprite(findSceneNode("#priceIcon"), "s_bonus_valuta_gold_ui_p_psd");
    // The picture and the title, and the coin and the price, each stand as one group across the
    // middle of the panel, level.
    AE::ISceneNode* coin = findSceneNode("#priceIcon");
    if (AE::ISceneNode* panel = findSceneNode("panel")) {
        if (mIcon && mTitle) {
            // Laid out by their boxes first, then moved by what shows of them: the pictures keep
            // empty room around what they show, and a line of letters keeps room above and below
            // for letters it may not hold. The title's letters stand level with the picture's
            // middle, and the two together in the middle of the panel across. What the picture
            // shows begins where the scene has its top, so that the room above it is the room
            // below the buttons whatever its height.
            standShownTopAt(mIcon, mIconTop);
            layOutSideBySide({mIcon, mTitle}, {kPictureToTitleSpace}, {pictureMiddle(panel).x, pictureMiddle(mIcon).y});
            TK::Rect picture, letters, group;
            if (inkExtent(mIcon, picture) && inkExtent(mTitle, letters))
                mTitle->setPosition(mTitle->getPosition() +
                                    TK::Vector2<float>(0.0f, (picture.top + picture.bottom - letters.top - letters.bottom) / 2));
            if (inkRowExtent({mIcon, mTitle}, group))
                moveAcross({mIcon, mTitle}, pictureMiddle(panel).x - (group.left + group.right) / 2);
        }
        if (coin)
            layOutSideBySide({coin, findSceneNode("#price")}, {kCoinToPriceSpace}, {pictureMiddle(panel).x, pictureMiddle(coin).y});
    }
    mKind = kind;
    mPlacement = placement;
    if (getScene())
        getScene()->playMarkerIfExists(placement, true);
    dialogreport::send(15);
}

void InfoPassiveBonusWindow::setOrigin(const TK::Vector2<float>& origin) {
    mOrigin = origin;
    if (mRootGroup) {
        mRootGroup->setPosition(origin);
        mRootGroup->update(0.0f);
    }
    refresh();
}

void InfoPassiveBonusWindow::pointAt(const TK::Rect& slot) {
    AE::ISceneNode* pointer = mRootGroup ? mRootGroup->findNode("pointer") : nullptr;
    AE::ISceneNode* arrow = pointer ? pointer->findNode("pointerArrow") : nullptr;
    TK::Vector2<float> tip, direction;
    if (!arrow)
        return;
    mRootGroup->update(0.0f);  // the tip is read from the group as it stands now
    if (!arrowTip(arrow, tip, direction))
        return;
    const TK::Vector2<float> middle((slot.left + slot.right) * 0.5f, (slot.top + slot.bottom) * 0.5f);
    const TK::Vector2<float> size(slot.right - slot.left, slot.bottom - slot.top);
    pointer->setPosition(pointer->getPosition() + pointerTipPlace(middle, size, direction) - tip);
    mRootGroup->update(0.0f);
}

void InfoPassiveBonusWindow::hide() {
    dialogreport::send(16);
    DialogWindow::hide();
}

void InfoPassiveBonusWindow::buyClicked() {
    if (getState() != SHOWN)
        return;
    const Reward price = priceOf(mKind);
    PlayerProfile* profile = currentProfile();
    if (!profile)
        return;
    const int32_t balance = price.currency == Store::kSilver ? profile->getSilver() : profile->getGold();
    if (balance >= price.amount) {
        profile->changePassiveBonus(mKind, true, false);
        if (price.currency == Store::kSilver)
            profile->setSilver(balance - price.amount);
        else if (price.currency == Store::kGold)
            profile->setGold(balance - price.amount);
        setResult(1);
        hide();
        return;
    }
    if (BuyValutaWindowSingleton* shop = BuyValutaWindowSingleton::instancePointer())
        shop->fillOffers(price.currency, false);
}
