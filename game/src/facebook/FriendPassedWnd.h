#pragma once
// Shown when the player's new score on a level passed a friend's: both photos and scores, and
// "btnSend", which posts a story about it.
#include <cstdint>

#include "dialogs/DialogWindow.h"
#include "modes/LevelInfo.h"

class FacebookUser;

class FriendPassedWnd : public DialogWindow {
public:
    FriendPassedWnd();

    // The level, the player's new score and the passed friend's result (the friend's id and
    // score); shows the window, replacing.
    void show(LevelInfo* level, int32_t score, const LevelInfo::Result& entry);
    using DialogWindow::show;

    void sendClicked();

    FacebookUser* getFriend() const { return mFriend; }

private:
    LevelInfo* mLevel = nullptr;
    FacebookUser* mFriend = nullptr;
    int32_t mScore = 0;
};
