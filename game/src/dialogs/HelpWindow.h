#pragma once
// The help page of the in-game and map menus. Opening and closing are reported to the marketing
// hook (events 11 and 12); no result is set.
#include "dialogs/DialogWindow.h"

class HelpWindow : public DialogWindow {
public:
    HelpWindow();
    // Reports event 11, then shows the page.
    void open();
    // Reports event 12, then hides (only while shown).
    void hide() override;
};
