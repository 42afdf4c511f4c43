#pragma once
// The window of the store's running holiday offer on the level map: up to three item panels
// ("#item0".."#item2", each an icon of the item's currency and its amount), the price, and the
// offer's picture. The store has no way to sell an offer on this platform: the buy button hands
// the offer to the store, which takes and grants nothing, and closes the window. Without a running
// offer the window does not open. No result is set.
#include <cstdint>
#include <string>
#include <vector>

#include "dialogs/DialogWindow.h"
#include "store/Store.h"

namespace TK {
class Sprite;
}

// What a holiday offer holds, as the window reads it.
struct HolidayOfferContents : StoreItem {
    struct Item {
        int32_t kind = 0;  // 1 silver, 2 gold, 3 stars
        int32_t amount = 0;
    };
    std::vector<Item> items;
    std::string price;
    std::string priceCurrency;
    TK::Sprite* picture = nullptr;  // the sprite manager's; the window shows a copy
};

class HolidayPurchaseWindow : public DialogWindow {
public:
    static constexpr int32_t kPanels = 3;

    HolidayPurchaseWindow();
    // Fills the window from the first active offer and shows it; nothing without one.
    void show(bool replace) override;
    void buyClicked();
};
