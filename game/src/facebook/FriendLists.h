#pragma once
// The friends' rows of a level dialog (start, win, fail): with a social session, the level's
// friends' results (at most five) as rows in the dialog's lists "leftListFriends" and
// "bottomListFriends", each pair with its controller, which sends that friend a life on a click.
// The rows and controllers go when the lists are filled again and with the dialog; rows that went
// with the dialog's tree before (the UI freed at the program's end) are known by their handles.
#include <cstdint>
#include <memory>
#include <vector>

#include "facebook/UserItem.h"
#include "modes/LevelInfo.h"

class DialogWindow;

namespace TK {
class UISceneList;
}

class FriendLists {
public:
    static constexpr int32_t kMaxFriends = 5;

    // Finds the dialog's two lists (either may be missing).
    explicit FriendLists(DialogWindow& window);
    ~FriendLists();
    FriendLists(const FriendLists&) = delete;
    FriendLists& operator=(const FriendLists&) = delete;

    // Only with an open session: the rows of the level's friends whom the social layer knows. The
    // first row and every row whose score equals the best before it are leaders; a friend who got
    // a life less than a day ago shows it as sent.
    void fill(const LevelInfo* level);
    // The same over given results (a user's id and score, best first).
    void fill(const std::vector<LevelInfo::Result>& results);
    // Deletes the rows that still live (out of their lists first; a row that no list took too)
    // and the controllers.
    void clear();
    size_t size() const { return mControllers.size(); }
    // The rows of the last fill, left and bottom by turns.
    const std::vector<UserItem::Handle>& rows() const { return mRows; }

private:
    TK::UISceneList* mLeft = nullptr;
    TK::UISceneList* mBottom = nullptr;
    std::vector<std::unique_ptr<UserItemController>> mControllers;
    std::vector<UserItem::Handle> mRows;
};
