/*
 * Lists the store's offers of one currency and sells them. fillOffers() asks the store for the
 * offers, rebuilds the rows, sets up the sale strip and shows the page; update() then runs the
 * countdown. A click reaches the row's onEvent(), which either buys and hides the page or opens a
 * further page for the missing currency. Pages can therefore nest, each owned by the row that
 * opened it.
 */
#include "dialogs/BuyValutaWindow.h"

#include <algorithm>

#include "StringUtils.h"
#include "TranslatedFormat.h"
#include "animationeditor/SceneNode.h"
#include "animationeditor/SpriteSceneNode.h"
#include "animationeditor/TextSceneNode.h"
#include "dialogs/CalendarClock.h"
#include "dialogs/DialogReport.h"
#include "dialogs/SideBySide.h"
#include "ui/UISceneList.h"

namespace {

// The cast gives null for a missing node as well as for one of another type, so a scene may lack
// any of the named nodes.
void setNodeText(AE::ISceneNode* node, const std::string& text) {
    if (auto* textNode = dynamic_cast<AE::TextSceneNode*>(node))
        textNode->setText(text);
}

void loadIcon(AE::ISceneNode* node, const char* script, const std::string& name) {
    if (auto* sprite = dynamic_cast<AE::SpriteSceneNode*>(node))
        sprite->loadSprite(script, name);
}

// The price currency's picture in "targets_sprites", or null.
const char* currencySprite(int32_t currency) {
    switch (currency) {
    case 1: return "s_Layer_4_panel_valuta_psd";
    case 2: return "s_Layer_3_panel_valuta_psd";
    case 3: return "s_Layer_5_panel_valuta_psd";
    default: return nullptr;
    }
}

}  // namespace

// ---- rows

ValutaPurchaseItem::ValutaPurchaseItem(TK::UISceneListItem* item, const StoreProduct& offer, int32_t index,
                                       int32_t multiplier, BuyValutaWindow* window)
    : mOffer(offer), mItem(item), mWindow(window) {
    item->addListener(this);
    AE::ISceneNode* scene = item->getNode();
    if (!scene)
        return;
    scene->setEnabled(true);
    // Index 0 takes picture 1 and index 5 takes picture 6; later offers share picture 6.
    const int32_t number = std::min(index + 1, 6);
    const char* pattern = nullptr;
    switch (offer.grantKind) {
    case 1: pattern = "s_silver_valuta_sale_%d"; break;
    case 2: pattern = "s_gold_valuta_sale_%d"; break;
    case 3: pattern = "s_star_valuta_sale_%d"; break;
    default: break;
    }
    if (pattern)
        loadIcon(scene->findNode("#icon"), "map_sprites", TK::formatString(pattern, number));
    if (AE::ISceneNode* button = scene->findNode("#btnIcon")) {
        // A row priced in money has no currency mark. Disabling alone does not keep it hidden: the
        // list enables a row's whole tree whenever it shows, so the mark is also faded out.
        const char* sprite = currencySprite(offer.priceCurrency);
        button->setEnabled(sprite != nullptr);
        button->setColorFromFloats(1.0f, 1.0f, 1.0f, sprite ? 1.0f : 0.0f);
        if (sprite)
            loadIcon(button, "targets_sprites", sprite);
    }
    // Currency 0 is real money, with two decimals and the currency's name; the game currencies
    // show a whole number beside their mark.
    if (offer.priceCurrency == 0)
        setNodeText(scene->findNode("#price"), TK::formatString("%.2f %s", double(offer.price), offer.currencyName.c_str()));
    else if (offer.priceCurrency >= 1 && offer.priceCurrency <= 3)
        setNodeText(scene->findNode("#price"), TK::formatString("%.0f", double(offer.price)));
    // The currency mark and the price stand as one group in the middle of the buy button's face.
    if (AE::ISceneNode* face = scene->findNode("#btn:purchaseItem"))
        layOutSideBySide({scene->findNode("#btnIcon"), scene->findNode("#price")}, {kCoinToPriceSpace}, pictureMiddle(face));
    scene->playMarkerIfExists(offer.profit ? "profit" : "default", true);
    // Widened to 64 bits before multiplying, so a large amount cannot overflow. An amount of 500
    // with multiplier 3 shows 1500 here and 500 as the old amount.
    setNodeText(scene->findNode("#amount"), std::to_string(int64_t(offer.amount) * multiplier));
    if (multiplier > 1)
        setNodeText(scene->findNode("#old_amount"), std::to_string(offer.amount));
}

// The page deletes its own rows in turn, so a whole chain of nested pages goes with the first row.
ValutaPurchaseItem::~ValutaPurchaseItem() { delete mSubShop; }

void ValutaPurchaseItem::onEvent(TK::UISceneListItem* /*item*/, const std::string& elementName) {
    if (elementName != mEventName)
        return;
    // A second click while the page is already hiding must not buy again.
    if (!mWindow || mWindow->getState() != DialogWindow::SHOWN)
        return;
    if (mSubShop && mSubShop->getState() != DialogWindow::HIDDEN)
        return;
    Store* store = Store::instancePointer();
    if (store && store->buy(mOffer)) {
        // Set before hide(), since listeners read the result once the page has hidden.
        mWindow->setResult(0);
        mWindow->hide();
        return;
    }
    // Made on the first failed purchase and kept for later ones. It is shown without replace, so
    // this page stays open beneath it.
    if (!mSubShop)
        mSubShop = new BuyValutaWindow();
    mSubShop->fillOffers(mOffer.priceCurrency, false);
}

// ---- page

BuyValutaWindow::BuyValutaWindow() : DialogWindow("buy_valuta_window_ui", "BuyValutaWindow", "gui") {
    connectButton<DialogWindow>("btnClose", &DialogWindow::closeClicked);
    if (getWidget())
        mList = dynamic_cast<TK::UISceneList*>(getWidget()->findChild("list"));
    mSaleTimeText = findSceneNode("#action_time_text");
    if (mSaleTimeText)
        mSaleTimeText->setEnabled(false);
}

BuyValutaWindow::~BuyValutaWindow() { clearRows(); }

void BuyValutaWindow::clearRows() {
    // The list is emptied before the rows are deleted, because its items have the rows as
    // listeners.
    if (mList)
        mList->clearItems();
    for (ValutaPurchaseItem* row : mRows)
        delete row;
    mRows.clear();
}

void BuyValutaWindow::fillOffers(int32_t kind, bool replace) {
    // Recorded ahead of every check, so a request that shows nothing is still counted.
    mLastPage = kind;
    mLastReplace = replace;
    ++mRequests;
    Store* store = Store::instancePointer();
    if (!store)
        return;
    if (kind == kGoldPage && !store->isPurchaseAvailable())
        return;
    const std::vector<StoreProduct> offers = store->starOffers(kind);
    // Leaves before clearRows(), so a request without offers keeps the rows of the previous page.
    if (offers.empty())
        return;
    clearRows();
    const int32_t multiplier = store->goldFactor();
    for (size_t i = 0; i < offers.size(); ++i) {
        // Two offers share each item name: offers 0 and 1 get "item:0", offers 2 and 3 get
        // "item:1".
        auto* item = new TK::UISceneListItem("valuta_purchase_item_xml", TK::formatString("item:%d", int(i / 2)));
        // An item without a scene is not taken by the list: it stays ours to free.
        if (!mList || !item->getNode()) {
            delete item;
            continue;
        }
        mList->addItem(item);
        // The row adds itself as the item's listener; mRows owns it until clearRows().
        mRows.push_back(new ValutaPurchaseItem(item, offers[i], int32_t(i), multiplier, this));
    }
    if (auto* title = dynamic_cast<AE::TextSceneNode*>(findSceneNode("#title"))) {
        title->setLocalized(true);
        title->setText(kind == kStarsPage ? "WINDOW_SHOPPING_STARS_TITLE" : "WINDOW_SHOPPING_CURRENCY_TITLE");
    }
    showSale(kind, multiplier, store->actionEndTime());
    // Changes only once a page is really filled, unlike mLastPage; hide() reports this kind.
    mKind = kind;
    dialogreport::send(8, kind);
    show(replace);
}

void BuyValutaWindow::showSale(int32_t kind, int32_t multiplier, int64_t end) {
    const bool sale = multiplier != 1 && kind == kGoldPage;
    if (AE::ISceneNode* strip = findSceneNode("#action_strip"))
        strip->setEnabled(sale);
    if (auto* title = dynamic_cast<AE::TextSceneNode*>(findSceneNode("#action_title"))) {
        // The text is a ready-made string such as "x2", not a key to translate.
        title->setLocalized(false);
        title->setText(TK::formatString("x%d", multiplier));
    }
    if (AE::ISceneNode* time = findSceneNode("#action_time"))
        time->setEnabled(sale);
    mSaleShown = sale;
    // Without a sale the old end time stays, which does no harm as update() reads it only while
    // mSaleShown is set.
    if (sale)
        mSaleEnd = end;
}

void BuyValutaWindow::hide() {
    dialogreport::send(9, mKind);
    DialogWindow::hide();
}

void BuyValutaWindow::update(float dt) {
    DialogWindow::update(dt);
    if (!mSaleShown)
        return;
    // Held at zero so the countdown never shows negative time once the end has passed.
    const int64_t left = std::max<int64_t>(0, mSaleEnd - dialogclock::now());
    // Hours, minutes and seconds: 3725 seconds left gives 1, 2 and 5.
    if (auto* text = dynamic_cast<AE::TextSceneNode*>(mSaleTimeText))
        text->setWideText(formatTranslated("ACTION_LEFT_TIME", {left / 3600, (left % 3600) / 60, left % 60}));
    if (left == 0)
        hide();
}
