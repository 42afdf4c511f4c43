#include "facebook/FriendLists.h"

#include <algorithm>

#include "GameProperties.h"
#include "PlayerProfile.h"
#include "dialogs/DialogWindow.h"
#include "facebook/FacebookIntegration.h"
#include "facebook/FacebookRequestParams.h"
#include "facebook/UserItem.h"
#include "modes/LevelInfo.h"
#include "ui/UISceneList.h"

FriendLists::FriendLists(DialogWindow& window) {
    if (TK::UIWidget* root = window.getWidget()) {
        mLeft = dynamic_cast<TK::UISceneList*>(root->findChild("leftListFriends"));
        mBottom = dynamic_cast<TK::UISceneList*>(root->findChild("bottomListFriends"));
    }
}

FriendLists::~FriendLists() { clear(); }

void FriendLists::clear() {
    // A row deleted already (by its list, or with it when the UI freed the dialog's tree) reads
    // null. A live row in a list lives in a live list (a list deletes its rows when it goes): it
    // leaves the list, then goes, before the controller that listens to it. A row that no list
    // took (a list missing, or refusing a row without a scene) goes all the same.
    for (const UserItem::Handle& handle : mRows)
        if (UserItem* row = handle.get()) {
            if (TK::UISceneList* list = row->getList())
                list->removeItem(row);
            delete row;
        }
    mRows.clear();
    mControllers.clear();
}

void FriendLists::fill(const LevelInfo* level) {
    if (level)
        fill(level->getFriendsResults(kMaxFriends));
}

void FriendLists::fill(const std::vector<LevelInfo::Result>& results) {
    FacebookIntegration* social = FacebookIntegration::instancePointer();
    if (!social || !social->isSessionOpen())
        return;
    clear();
    GameProperties* properties = GameProperties::instancePointer();
    PlayerProfile* profile = properties ? properties->getProfile() : nullptr;
    int32_t best = 0;
    for (const LevelInfo::Result& entry : results) {
        FacebookUser* user = social->findUser(entry.first);
        if (!user)
            continue;
        const bool leader = best == 0 || best == entry.second;
        const ProfileFriend* known = profile ? profile->findFriend(entry.first) : nullptr;
        const bool recent = known && social::isRecentRequest(*known);
        auto controller = std::make_unique<UserItemController>(user, entry.second, leader, recent);
        for (UserItem* row : {controller->getLeftItem(), controller->getBottomItem()})
            mRows.push_back(row->handle());
        if (mLeft)
            mLeft->addItem(controller->getLeftItem());
        if (mBottom)
            mBottom->addItem(controller->getBottomItem());
        mControllers.push_back(std::move(controller));
        best = std::max(best, entry.second);
    }
}
