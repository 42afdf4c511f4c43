/*
 * Drives the menu a player opens in the middle of a level. open() records the volumes, the bars
 * then change them through scrolled(), and accept or close settles them before hiding. Leaving the
 * level goes through a separate question window, whose answer comes back in hidden().
 */
#include "dialogs/IngameMenuWindow.h"

#include "dialogs/ConfirmWindow.h"
#include "dialogs/DialogReport.h"
#include "dialogs/HelpWindow.h"

IngameMenuWindow::IngameMenuWindow() : DialogWindow("ingame_menu_ui", "InGameMenu", "gui"), mBars(*this, this) {
    connectButton<IngameMenuWindow>("btnAccept", &IngameMenuWindow::acceptClicked);
    connectButton<IngameMenuWindow>("btnClose", &IngameMenuWindow::closeClicked);
    connectButton<IngameMenuWindow>("btnMap", &IngameMenuWindow::mapClicked);
    connectButton<IngameMenuWindow>("btnHelp", &IngameMenuWindow::helpClicked);
    mConfirm = new ConfirmWindow("confirm_exit_level_window_ui", "ConfirmExitLevelWindow");
    mConfirm->addListener(this);
    mHelp = new HelpWindow();
}

IngameMenuWindow::~IngameMenuWindow() {
    // The question is only marked for deletion and may outlive this menu, so it must lose its
    // pointer to the menu first.
    mConfirm->removeListener(this);
    mConfirm->markForDeletion();
    mHelp->markForDeletion();
}

void IngameMenuWindow::open() {
    dialogreport::send(1);
    // Starts as "continue", so accept and close need not set a result; only an agreed exit
    // question turns it to 0.
    setResult(1);
    mBars.remember();
    show(true);
}

void IngameMenuWindow::update(float dt) {
    DialogWindow::update(dt);
    mBars.update(isTopmost(), dt);
}

void IngameMenuWindow::scrolled(ScrollBar* bar, float value) { mBars.scrolled(bar, value); }

void IngameMenuWindow::hidden(DialogWindow* window) {
    if (window != mConfirm || mConfirm->getResult() != 0)
        return;
    setResult(0);
    hide();
}

void IngameMenuWindow::acceptClicked() {
    if (getState() != SHOWN)
        return;
    mBars.accept();
    dialogreport::saveProgress();
    hide();
}

void IngameMenuWindow::closeClicked() {
    mBars.restore();
    hide();
}

void IngameMenuWindow::mapClicked() {
    if (getState() == SHOWN)
        mConfirm->show(false);
}

void IngameMenuWindow::helpClicked() {
    if (getState() == SHOWN)
        mHelp->open();
}
