#pragma once
// The message shown on the level map for a part of the map that is still locked, with a shortcut
// into the stars page of the currency shop ("btnBuyStars"); the message stays open behind it.
#include "dialogs/DialogWindow.h"

class BlockerMessageWindow : public DialogWindow {
public:
    BlockerMessageWindow();
    // Only while shown: the currency shop's stars page.
    void buyStarsClicked();
};
