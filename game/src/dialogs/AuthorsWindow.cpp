/*
 * Both windows use one description and the base class's close handler; the credits window also
 * sends an event before it shows or hides, if a marketing instance exists.
 */
#include "dialogs/AuthorsWindow.h"

#include "MarketingTools.h"

namespace {

void report(int number) {
    if (MarketingTools* marketing = MarketingTools::instancePointer())
        marketing->sendEvent(number, MarketingTools::Parameters());
}

}  // namespace

AuthorsWindow::AuthorsWindow() : DialogWindow("authors_window_ui", "AuthorsWindow", "gui") {
    connectButton<DialogWindow>("btnClose", &DialogWindow::closeClicked);
}

void AuthorsWindow::open() {
    report(13);
    show(false);
}

// Being an override, it also reports a hide called through the base class.
void AuthorsWindow::hide() {
    report(14);
    DialogWindow::hide();
}

CutscenesWindow::CutscenesWindow() : DialogWindow("authors_window_ui", "AuthorsWindow", "gui") {
    connectButton<DialogWindow>("btnClose", &DialogWindow::closeClicked);
}
