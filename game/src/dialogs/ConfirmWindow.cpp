/*
 * Ties the two buttons to the shared handlers, which store the result before they hide.
 */
#include "dialogs/ConfirmWindow.h"

ConfirmWindow::ConfirmWindow(const std::string& uiKey, const std::string& windowName)
    : DialogWindow(uiKey, windowName, "gui") {
    connectButton<DialogWindow>("btnAccept", &DialogWindow::resultAndHide0);
    connectButton<DialogWindow>("btnReject", &DialogWindow::resultAndHide1);
}
