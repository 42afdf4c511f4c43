#pragma once
// Up to five friends picked at random among the help candidates, each with a check mark; "btnOk"
// asks the checked friends for moves ("takeSteps") and hides the window. Owned by the level map.
#include "facebook/CheckListWindow.h"

class HelpRandomFriendsWnd : public CheckListWindow {
public:
    static constexpr int kMaxFriends = 5;

    HelpRandomFriendsWnd();

    // Picks the friends and shows the window (replacing) when at least one was picked, every
    // friend checked and the select-all mark on.
    void fillFriends();
    void updatePhotos();
    void sendClicked();
    // The id texts of the checked friends, in list order, joined with ",".
    std::string checkedRecipients() const;
};
