#pragma once
// The friends' rows of a level dialog (start, win, fail): with a social session, the level's
// friends' results (at most five) as rows in the dialog's lists "leftListFriends" and
// "bottomListFriends", each pair with its controller, which sends that friend a life on a click.
// The rows and controllers go when the lists are filled again and with the dialog.
#include <cstdint>
#include <memory>
#include <vector>

class DialogWindow;
class UserItemController;
struct LevelInfo;

namespace TK {
class UISceneList;
class UIWidget;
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
    // Deletes the rows (out of their lists first, while the UI manager holds the dialog's tree) and
    // their controllers.
    void clear();
    size_t size() const { return mControllers.size(); }

private:
    TK::UIWidget* mTree = nullptr;  // the dialog's tree, which owns the lists
    TK::UISceneList* mLeft = nullptr;
    TK::UISceneList* mBottom = nullptr;
    std::vector<std::unique_ptr<UserItemController>> mControllers;
};
