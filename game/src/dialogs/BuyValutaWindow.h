#pragma once
// The currency shop: one page of the store's offers of a kind (1 silver, 2 gold, 3 stars), one
// row of a scene list per offer. A row's buy button pays through the store and closes the page
// with result 0; when the player cannot pay, the row opens its own page for the currency of the
// price above this one. One shared page, BuyValutaWindowSingleton, serves every place where the
// player lacks currency and the map's shop commands.
//
// A kind without offers shows nothing: callers that listen for the page's hide then wait for a
// page that never opens.
#include <cstdint>
#include <string>
#include <vector>

#include "Singleton.h"
#include "dialogs/DialogWindow.h"
#include "store/Store.h"
#include "ui/UISceneListItem.h"

namespace TK {
class UISceneList;
}

class BuyValutaWindow;

// One offer's row: its scene shows the icon, the amount (and the amount before a sale), the price
// and the price currency; its "#btn:purchaseItem" buys.
class ValutaPurchaseItem : public TK::UISceneListItemListener {
public:
    // Fills the item's scene for the offer at index (icons 1..6 by index), with the sale
    // multiplier, for the page that lists it.
    ValutaPurchaseItem(TK::UISceneListItem* item, const StoreProduct& offer, int32_t index, int32_t multiplier,
                       BuyValutaWindow* window);
    // Deletes the row's own page, when it opened one.
    ~ValutaPurchaseItem() override;
    ValutaPurchaseItem(const ValutaPurchaseItem&) = delete;
    ValutaPurchaseItem& operator=(const ValutaPurchaseItem&) = delete;

    // "purchaseItem": buys while the page is shown and the row's own page is not open.
    void onEvent(TK::UISceneListItem* item, const std::string& elementName) override;

    const StoreProduct& getOffer() const { return mOffer; }
    TK::UISceneListItem* getItem() const { return mItem; }
    BuyValutaWindow* getSubShop() const { return mSubShop; }

private:
    StoreProduct mOffer;
    TK::UISceneListItem* mItem;
    BuyValutaWindow* mWindow;
    BuyValutaWindow* mSubShop = nullptr;
    std::string mEventName = "purchaseItem";
};

class BuyValutaWindow : public DialogWindow {
public:
    // Shop pages.
    static constexpr int32_t kSilverPage = 1;
    static constexpr int32_t kGoldPage = 2;
    static constexpr int32_t kStarsPage = 3;

    BuyValutaWindow();
    // Deletes the rows (and the pages they opened).
    ~BuyValutaWindow() override;

    // Lists the store's offers of the kind and shows the page (replace: through the dialog
    // manager's replace). Nothing at all when the store has no offers of that kind.
    void fillOffers(int32_t kind, bool replace);
    // Reports event 9 with the page's kind, then hides (the hide acts only while shown).
    void hide() override;
    // The sale countdown; the page closes when the sale is over.
    void update(float dt) override;
    // The sale strip of a page of the kind: shown when the multiplier is not 1 on the gold page,
    // counting down to end (calendar seconds).
    void showSale(int32_t kind, int32_t multiplier, int64_t end);

    int32_t getKind() const { return mKind; }
    bool isSaleShown() const { return mSaleShown; }
    const std::vector<ValutaPurchaseItem*>& getRows() const { return mRows; }
    TK::UISceneList* getList() const { return mList; }
    // The last page asked for through fillOffers (0 before any), whether it was shown or not.
    int32_t getLastPage() const { return mLastPage; }
    bool getLastReplace() const { return mLastReplace; }
    int32_t getRequestCount() const { return mRequests; }

private:
    void clearRows();

    TK::UISceneList* mList = nullptr;
    std::vector<ValutaPurchaseItem*> mRows;
    AE::ISceneNode* mSaleTimeText = nullptr;
    int64_t mSaleEnd = 0;
    bool mSaleShown = false;
    int32_t mKind = 0;
    int32_t mLastPage = 0;
    bool mLastReplace = false;
    int32_t mRequests = 0;
};

// The shop page shared by the whole game; the application creates it and deletes it.
class BuyValutaWindowSingleton : public BuyValutaWindow, public TK::Singleton<BuyValutaWindowSingleton> {};
