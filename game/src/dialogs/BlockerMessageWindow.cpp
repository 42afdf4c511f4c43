/*
 * Connects the buttons and centres the message once, at construction. A click on the stars button
 * asks the shop, if one exists, to fill its stars page and leaves this window as it is.
 */
#include "dialogs/BlockerMessageWindow.h"

#include "SceneRow.h"
#include "dialogs/BuyValutaWindow.h"
#include "dialogs/SideBySide.h"

BlockerMessageWindow::BlockerMessageWindow() : DialogWindow("blocker_message_window_ui", "BlockerMessageWindow", "gui") {
    connectButton<DialogWindow>("btnClose", &DialogWindow::closeClicked);
    connectButton<BlockerMessageWindow>("btnBuyStars", &BlockerMessageWindow::buyStarsClicked);
    // The message stands on the panel's middle by its letters.
    AE::ISceneNode* panel = findSceneNode("panel");
    if (AE::ISceneNode* text = findSceneNode("text"); panel && text)
        centreEachShownOn({text}, pictureMiddle(panel).x);
}

void BlockerMessageWindow::buyStarsClicked() {
    // A click in any state other than SHOWN is dropped.
    if (getState() != SHOWN)
        return;
    if (BuyValutaWindowSingleton* shop = BuyValutaWindowSingleton::instancePointer())
        shop->fillOffers(BuyValutaWindowSingleton::kStarsPage, false);
}
