#include "dialogs/BlockerMessageWindow.h"

#include "dialogs/BuyValutaWindow.h"

BlockerMessageWindow::BlockerMessageWindow() : DialogWindow("blocker_message_window_ui", "BlockerMessageWindow", "gui") {
    connectButton<DialogWindow>("btnClose", &DialogWindow::closeClicked);
    connectButton<BlockerMessageWindow>("btnBuyStars", &BlockerMessageWindow::buyStarsClicked);
}

void BlockerMessageWindow::buyStarsClicked() {
    if (getState() != SHOWN)
        return;
    if (BuyValutaWindowSingleton* shop = BuyValutaWindowSingleton::instancePointer())
        shop->fillOffers(BuyValutaWindowSingleton::kStarsPage, false);
}
