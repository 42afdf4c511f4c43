#pragma once
// The credits window, and the cut-scenes window on the same description. Both only show their
// description and close through "btnClose"; the credits window reports its opening and closing to
// the marketing hook (events 13 and 14).
#include "dialogs/DialogWindow.h"

class AuthorsWindow : public DialogWindow {
public:
    AuthorsWindow();
    // Reports event 13, then shows the window.
    void open();
    // Reports event 14, then hides (only while shown).
    void hide() override;
};

class CutscenesWindow : public DialogWindow {
public:
    CutscenesWindow();
};
