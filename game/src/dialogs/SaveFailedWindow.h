#pragma once
// The message that the player's progress could not be saved (the save folder cannot be written,
// the disk is full): shown over whatever is on screen when a save fails, closed with "btnClose",
// and the game goes on behind it. It is shown once for a run of failed saves; a save that works
// again makes the next failure show it anew.
#include "dialogs/DialogWindow.h"

class SaveFailedWindow : public DialogWindow {
public:
    SaveFailedWindow();
    // Once a frame: shows the window when the last save failed and the player was not told of
    // it since the last save that worked.
    void check();

private:
    bool mTold = false;
};
