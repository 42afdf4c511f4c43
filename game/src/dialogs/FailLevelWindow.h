#pragma once
// The dialog of a lost level: the score reached, the level's title and the pose of a result
// without stars. "btnReplay" closes it with result 0 (play again), "btnClose" with 1.
#include <cstdint>

#include "dialogs/DialogWindow.h"
#include "facebook/FriendLists.h"

namespace TK {
class UISceneList;
}
struct LevelInfo;

class FailLevelWindow : public DialogWindow {
public:
    FailLevelWindow();
    ~FailLevelWindow() override;

    // Fills the dialog for the level and the score, then asks to show it (replacing a visible
    // dialog). A null level does nothing.
    void open(int32_t score, LevelInfo* level);
    LevelInfo* getLevel() const { return mLevel; }
    FriendLists& getFriendLists() { return mFriends; }

private:
    AE::Marker* mLeftPanel = nullptr;
    AE::Marker* mBottomPanel = nullptr;
    TK::UISceneList* mLeftFriends = nullptr;
    TK::UISceneList* mBottomFriends = nullptr;
    LevelInfo* mLevel = nullptr;
    FriendLists mFriends{*this};  // the friends' rows, with a social session
};
