#pragma once
// How the main mode gives up a window it made: the listener stops listening, the window goes to
// the dialog manager (which drops it at its next update, also while it shows) and the pointer is
// forgotten.
#include "dialogs/DialogWindow.h"

template <class W>
void letGoWindow(W*& window, DialogWindowListener* listener) {
    if (!window)
        return;
    window->removeListener(listener);
    window->markForDeletion();
    window = nullptr;
}
