/*
 * Runs the purchase of one item, which a derived class supplies through deliver. The constructor
 * finds the scene nodes and records where the icon, root group and buttons stand in the
 * description; later placement starts from these records. A buy click compares the balance with
 * the price set by setPrice, then either delivers, pays, sets result 1 and hides, or opens the
 * currency shop and listens to it. The silver shown is read again from the profile on each update.
 */
#include "dialogs/BuyItemWindow.h"

#include <string>

#include "GameProperties.h"
#include "GameStateManager.h"
#include "PlayerProfile.h"
#include "SceneRow.h"
#include "animationeditor/SceneNode.h"
#include "animationeditor/SpriteSceneNode.h"
#include "animationeditor/TextSceneNode.h"
#include "dialogs/BuyValutaWindow.h"
#include "dialogs/SideBySide.h"
#include "store/Store.h"

namespace {

// Titles and descriptions pass a text key with localized set, amounts pass plain digits with it
// cleared. A null node or one of another type is passed over, since the cast gives null for both.
void setText(AE::ISceneNode* node, const std::string& text, bool localized) {
    if (auto* textNode = dynamic_cast<AE::TextSceneNode*>(node)) {
        textNode->setLocalized(localized);
        textNode->setText(text);
    }
}

}  // namespace

BuyItemWindow::BuyItemWindow() : DialogWindow("buy_bonus_window_ui", "BuyBonusWindow", "gui") {
    connectButton<BuyItemWindow>("btnBuy", &BuyItemWindow::buyClicked);
    mRootGroup = findSceneNode("root_group");
    mIcon = findSceneNode("#icon");
    // Taken before a sprite is replaced, so that pictures of different heights can share the same
    // top line.
    if (mIcon)
        mIconTop = mIcon->getPosition().y;
    mTitle = findSceneNode("#title");
    mDescription = findSceneNode("#desc");
    mPriceIcon = findSceneNode("#priceIcon");
    mPrice = findSceneNode("#price");
    mSilver = findSceneNode("#silver");
    mWindowNode = findSceneNode("window");
    if (mRootGroup)
        mDescribedPlace = mRootGroup->getPosition();
    // The buttons are widgets outside the "gui" child, so moving the scene's nodes does not carry
    // them along; their described positions are kept for moveButtonsWithWindow.
    if (TK::UIWidget* tree = getWidget())
        for (TK::UIWidget* child : tree->getChildren())
            if (child->getName() != "gui")
                mButtonPlaces.emplace_back(child, child->getPosition());
}

void BuyItemWindow::moveButtonsWithWindow() {
    if (!mWindowNode || !mRootGroup || !getScene())
        return;
    getScene()->update(0.0f);  // the place the markers just played takes effect
    // The shift is measured from the described place and added to the described positions, so
    // repeated calls do not add up. With a described place of (400, 300) and the window now at
    // (520, 260), the shift is (120, -40), and a button described at (450, 500) goes to (570,
    // 460).
    const TK::Vector2<float> shift = mWindowNode->getWorldPosition() - mDescribedPlace;
    for (auto& [button, described] : mButtonPlaces)
        button->setPosition(described + shift);
}

// The shop may still hold this window as a listener from an unpaid buy click, and would be left
// with a dangling pointer.
BuyItemWindow::~BuyItemWindow() {
    if (BuyValutaWindowSingleton* shop = BuyValutaWindowSingleton::instancePointer())
        shop->removeListener(this);
}

char BuyItemWindow::orientationLetter() {
    GameStateManager* states = GameStateManager::instancePointer();
    return states && states->getPortrait() == 1 ? 'v' : 'h';
}

void BuyItemWindow::setPrice(int32_t amount, int32_t currency) {
    mPriceAmount = amount;
    mPriceCurrency = currency;
    // Another currency value leaves the coin's picture as it was.
    if (currency == Store::kSilver)
        setIcon(mPriceIcon, "s_bonus_valuta_silver_ui_p_psd");
    else if (currency == Store::kGold)
        setIcon(mPriceIcon, "s_bonus_valuta_gold_ui_p_psd");
    setText(mPrice, std::to_string(amount), false);
    // The coin and the price stand as one group on the window's middle line, where the buy button
    // stands, the price level with the coin.
    if (mPriceIcon && mPrice)
        if (AE::ISceneNode* panel = findSceneNode("panel"))
            layOutSideBySide({mPriceIcon, mPrice}, {kCoinToPriceSpace},
                             {pictureMiddle(panel).x, pictureMiddle(mPriceIcon).y});
}

void BuyItemWindow::setIcon(AE::ISceneNode* node, const char* sprite) const {
    if (auto* spriteNode = dynamic_cast<AE::SpriteSceneNode*>(node))
        spriteNode->loadSprite("ui_sprites", sprite);
    if (node && node == mIcon)
        placeIcon();
}

void BuyItemWindow::placeIcon() const {
    if (mIcon)
        standShownTopAt(mIcon, mIconTop);
}

void BuyItemWindow::setTexts(const char* titleKey, const char* descriptionKey) {
    setText(mTitle, titleKey, true);
    setText(mDescription, descriptionKey, true);
    // The description stands on the panel's middle by its letters.
    if (AE::ISceneNode* panel = findSceneNode("panel"); panel && mDescription)
        centreEachShownOn({mDescription}, pictureMiddle(panel).x);
}

void BuyItemWindow::showSilver() {
    if (PlayerProfile* profile = currentProfile())
        setText(mSilver, std::to_string(profile->getSilver()), false);
}

void BuyItemWindow::update(float dt) {
    showSilver();
    DialogWindow::update(dt);
}

// Ends the registration made in buyClicked, then shows the silver that may have been bought
// meanwhile.
void BuyItemWindow::hidden(DialogWindow* window) {
    if (window)
        window->removeListener(this);
    showSilver();
}

void BuyItemWindow::buyClicked() {
    if (getState() != SHOWN)
        return;
    setResult(0);
    PlayerProfile* profile = currentProfile();
    if (!profile)
        return;
    const int32_t silver = profile->getSilver();
    const int32_t gold = profile->getGold();
    // Any currency other than silver counts as gold, here and in the payment below.
    const int32_t balance = mPriceCurrency == Store::kSilver ? silver : gold;
    if (balance >= mPriceAmount) {
        // The item comes before the payment, so that the save made by paying already holds it. The
        // payment writes the balance read above minus the price (50 silver at a price of 20 leaves
        // 30), so a change that deliver made to that balance would be overwritten.
        deliver();
        // Both save the progress.
        if (mPriceCurrency == Store::kSilver)
            profile->setSilver(silver - mPriceAmount);
        else
            profile->setGold(gold - mPriceAmount);
        setResult(1);
        showSilver();
        hide();
        return;
    }
    if (BuyValutaWindowSingleton* shop = BuyValutaWindowSingleton::instancePointer()) {
        // The currency's number also serves as the shop's page, so the shop opens on the currency
        // that is short.
        shop->addListener(this);
        shop->fillOffers(mPriceCurrency, false);
    }
}
