#pragma once
// The message that the player's progress could not be saved (the save folder cannot be written,
// the disk is full): shown over whatever is on screen when a save fails, closed with "btnClose",
// and the game goes on behind it. It is shown once for a run of failed saves; a save that works
// again makes the next failure show it anew.
//
// In a run whose saves are held (a save file could not be read at the start for a failure of the
// moment) it says so instead, once, as soon as the main menu is shown, before anything is played:
// the saved progress could not be read now and nothing is saved until the next start. The saves
// that then fail are no news and show nothing.
#include "dialogs/DialogWindow.h"

class SaveFailedWindow : public DialogWindow {
public:
    SaveFailedWindow();
    // Once a frame: shows the window when the last save failed and the player was not told of
    // it since the last save that worked; in a held run, once, when atMainMenu (the main menu is
    // shown).
    void check(bool atMainMenu);

    static constexpr const char* kFailedText = "SAVE_FAILED_TEXT";
    static constexpr const char* kHeldText = "SAVE_HELD_TEXT";

private:
    void showText(const char* key);

    bool mTold = false;
    bool mHeldTold = false;
};
