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
    // The rows are deleted by their lists before the controllers that listen to them.
    for (TK::UISceneList* list : {mLeft, mBottom})
        if (list)
            list->clearItems();
    for (auto& controller : mControllers) {
        for (UserItem* item : {controller->getLeftItem(), controller->getBottomItem()})
            if (item && !item->getList())
                delete item;  // a row that no list took
    }
    mControllers.clear();
}

void FriendLists::fill(const LevelInfo* level) {
    FacebookIntegration* social = FacebookIntegration::instancePointer();
    if (!level || !social || !social->isSessionOpen())
        return;
    clear();
    GameProperties* properties = GameProperties::instancePointer();
    PlayerProfile* profile = properties ? properties->getProfile() : nullptr;
    int32_t best = 0;
    for (const LevelInfo::Result& entry : level->getFriendsResults(kMaxFriends)) {
        FacebookUser* user = social->findUser(entry.first);
        if (!user)
            continue;
        const bool leader = best == 0 || best == entry.second;
        const ProfileFriend* known = profile ? profile->findFriend(entry.first) : nullptr;
        const bool recent = known && social::isRecentRequest(*known);
        auto controller = std::make_unique<UserItemController>(user, entry.second, leader, recent);
        if (mLeft)
            mLeft->addItem(controller->getLeftItem());
        if (mBottom)
            mBottom->addItem(controller->getBottomItem());
        mControllers.push_back(std::move(controller));
        best = std::max(best, entry.second);
    }
}
