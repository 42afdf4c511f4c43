/*
 * Wraps opening and hiding of the help page so that a report goes out ahead of each base call.
 */
#include "dialogs/HelpWindow.h"

#include "dialogs/DialogReport.h"

HelpWindow::HelpWindow() : DialogWindow("help_window_ui", "HelpWindow", "gui") {
    connectButton<DialogWindow>("btnClose", &DialogWindow::closeClicked);
}

void HelpWindow::open() {
    dialogreport::send(11);
    show(false);
}

void HelpWindow::hide() {
    dialogreport::send(12);
    DialogWindow::hide();
}
