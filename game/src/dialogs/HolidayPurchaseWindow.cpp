/*
 * Presents the store's active offer and passes a purchase on to the store. show() reads the offer
 * afresh each time and fills the item panels, price and picture before the base class shows the
 * window. buyClicked() looks the offer up again instead of keeping a pointer from show(), so an
 * offer that has ended in between is not used.
 */
#include "dialogs/HolidayPurchaseWindow.h"

#include <string>

#include "Sprite.h"
#include "SpriteManager.h"
#include "animationeditor/SceneNode.h"
#include "animationeditor/SpriteSceneNode.h"
#include "animationeditor/TextSceneNode.h"
#include "dialogs/SideBySide.h"

namespace {

void setText(AE::ISceneNode* node, const std::string& value) {
    if (auto* text = dynamic_cast<AE::TextSceneNode*>(node))
        text->setText(value);
}

// A kind outside 1 to 3 gives null, and show() then leaves the panel's icon as it is.
const char* itemSprite(int32_t kind) {
    switch (kind) {
    case 1: return "s_Layer_4_panel_valuta_psd";
    case 2: return "s_Layer_3_panel_valuta_psd";
    case 3: return "s_Layer_5_panel_valuta_psd";
    default: return nullptr;
    }
}

}  // namespace

HolidayPurchaseWindow::HolidayPurchaseWindow()
    : DialogWindow("holiday_purchase_window_ui", "HolidayPurchaseWindow", "gui") {
    connectButton<HolidayPurchaseWindow>("btnBuy", &HolidayPurchaseWindow::buyClicked);
    connectButton<DialogWindow>("btnClose", &DialogWindow::closeClicked);
}

void HolidayPurchaseWindow::show(bool replace) {
    Store* store = Store::instancePointer();
    TimedOffer* offer = store ? store->findActiveOffer() : nullptr;
    if (!offer)
        return;
    const auto* contents = dynamic_cast<const HolidayOfferContents*>(offer->contents.get());
    // Contents of another type count as no items: all the panels go off and the price and picture
    // stay untouched, but the window still opens.
    const size_t count = contents ? contents->items.size() : 0;
    for (int32_t i = 0; i < kPanels; ++i) {
        AE::ISceneNode* panel = findSceneNode("#item" + std::to_string(i));
        if (!panel)
            continue;
        // With two items, panels 0 and 1 are filled and panel 2 is turned off; items past the
        // third are not shown.
        if (size_t(i) >= count) {
            panel->setEnabled(false);
            continue;
        }
        const HolidayOfferContents::Item& item = contents->items[size_t(i)];
        if (const char* sprite = itemSprite(item.kind))
            if (auto* icon = dynamic_cast<AE::SpriteSceneNode*>(panel->findNode("#icon")))
                icon->loadSprite("targets_sprites", sprite);
        setText(panel->findNode("#amount"), std::to_string(item.amount));
        // An earlier show() with fewer items may have turned this panel off.
        panel->setEnabled(true);
    }
    if (contents) {
        setText(findSceneNode("#price"), contents->price);
        setText(findSceneNode("#price_valuta"), contents->priceCurrency);
        // The price and its currency stand as one group across the middle of the panel, level.
        AE::ISceneNode* price = findSceneNode("#price");
        if (AE::ISceneNode* panel = findSceneNode("panel"); panel && price)
            layOutSideBySide({price, findSceneNode("#price_valuta")}, {kCoinToPriceSpace},
                             {pictureMiddle(panel).x, price->getPosition().y});
        auto* image = dynamic_cast<AE::SpriteSceneNode*>(findSceneNode("#image"));
        auto* sprites = TK::SpriteManager<TK::Sprite>::instancePointer();
        if (image && sprites && contents->picture)
            image->setSprite(sprites->createSpriteCopy(*contents->picture));
    }
    // Reached only with an active offer, as the early return above skips the base call.
    DialogWindow::show(replace);
}

void HolidayPurchaseWindow::buyClicked() {
    if (Store* store = Store::instancePointer())
        if (TimedOffer* offer = store->findActiveOffer())
            store->buyOffer(offer);
    // The window closes whether or not an offer was still there to hand over.
    hide();
}
