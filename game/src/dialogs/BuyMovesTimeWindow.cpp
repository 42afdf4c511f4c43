/*
 * Fills the shared purchase window with either extra moves or extra time and centres it on the
 * screen. open() sets the contents, lays them out through refresh() and only then asks to be
 * shown.
 */
#include "dialogs/BuyMovesTimeWindow.h"

#include <cstdio>

#include "GameStateManager.h"
#include "animationeditor/SceneNode.h"
#include "store/Store.h"

BuyMovesTimeWindow::BuyMovesTimeWindow() {
    connectButton<BuyMovesTimeWindow>("btnClose", &BuyMovesTimeWindow::closeClicked);
}

void BuyMovesTimeWindow::open(int32_t kind) {
    const bool time = kind == kTime;
    const int32_t amount = Store::instancePointer() ? Store::getInstance()->extensionPrice(time) : 0;
    if (kind == kMoves || kind == kTime) {
        mKind = kind;
        // Extensions are always paid in gold here.
        setPrice(amount, Store::kGold);
        setIcon(time ? "s_plus_15_time_icon_select_ui_p_psd" : "s_bonus_plus_step_pass_window_bonus_aktiv_psd");
        setTexts(time ? "BUY_TIME_TITLE" : "BUY_MOVES_TITLE", time ? "BUY_TIME_DESC" : "BUY_MOVES_DESC");
    }
    refresh();
    show(true);
    // Clears what an earlier purchase or close left behind, so that code is not read as the
    // outcome of this opening.
    setResult(0);
}

void BuyMovesTimeWindow::refresh() {
    BuyItemWindow::refresh();
    if (AE::ISceneNode* root = rootGroup()) {
        // A design size of 800 by 600 puts the group at 400, 300.
        if (GameStateManager* states = GameStateManager::instancePointer())
            root->setPosition(states->getDesignSize() * 0.5f);
        root->update(0.0f);
    }
    if (!getScene())
        return;
    char name[16];
    std::snprintf(name, sizeof name, "center_%c", orientationLetter());
    getScene()->playMarkerIfExists(name, true);
    moveButtonsWithWindow();
}

void BuyMovesTimeWindow::closeClicked() {
    // The result is set first because hide() tells the listeners at once when the scene has no
    // "hide" marker.
    setResult(2);
    hide();
}
