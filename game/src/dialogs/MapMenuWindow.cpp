/*
 * Drives the menu opened from the level map. open() records the volumes, the bars change them live
 * through scrolled(), and each closing button settles the volumes and sets the result before it
 * hides the menu. The help and authors windows are made once with the menu and opened on demand.
 */
#include "dialogs/MapMenuWindow.h"

#include "dialogs/AuthorsWindow.h"
#include "dialogs/DialogReport.h"
#include "dialogs/HelpWindow.h"

MapMenuWindow::MapMenuWindow() : DialogWindow("map_menu_ui", "MapMenu", "gui"), mBars(*this, this) {
    connectButton<MapMenuWindow>("btnAccept", &MapMenuWindow::acceptClicked);
    connectButton<MapMenuWindow>("btnClose", &MapMenuWindow::closeClicked);
    connectButton<MapMenuWindow>("btnMainMenu", &MapMenuWindow::mainMenuClicked);
    connectButton<MapMenuWindow>("btnHelp", &MapMenuWindow::helpClicked);
    connectButton<MapMenuWindow>("btnAuthors", &MapMenuWindow::authorsClicked);
    mHelp = new HelpWindow();
    mAuthors = new AuthorsWindow();
}

MapMenuWindow::~MapMenuWindow() {
    mHelp->markForDeletion();
    mAuthors->markForDeletion();
}

void MapMenuWindow::open() {
    dialogreport::send(1);
    mBars.remember();
    show(true);
}

void MapMenuWindow::update(float dt) {
    DialogWindow::update(dt);
    mBars.update(isTopmost(), dt);
}

void MapMenuWindow::scrolled(ScrollBar* bar, float value) { mBars.scrolled(bar, value); }

void MapMenuWindow::acceptClicked() {
    if (getState() != SHOWN)
        return;
    // open() sets no result, so each closing button must write its own before hide().
    setResult(1);
    mBars.accept();
    dialogreport::saveProgress();
    hide();
}

void MapMenuWindow::closeClicked() {
    if (getState() != SHOWN)
        return;
    setResult(1);
    mBars.restore();
    hide();
}

void MapMenuWindow::mainMenuClicked() {
    if (getState() != SHOWN)
        return;
    // Leaving for the main menu drops unaccepted volume changes just as close does; only accept
    // keeps them.
    mBars.restore();
    setResult(0);
    hide();
}

void MapMenuWindow::helpClicked() {
    if (getState() == SHOWN)
        mHelp->open();
}

void MapMenuWindow::authorsClicked() {
    if (getState() == SHOWN)
        mAuthors->open();
}
