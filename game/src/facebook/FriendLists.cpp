#include "facebook/FriendLists.h"

#include <algorithm>

#include "GameProperties.h"
#include "PlayerProfile.h"
#include "dialogs/DialogWindow.h"
#include "facebook/FacebookIntegration.h"
#include "facebook/FacebookRequestParams.h"
#include "facebook/UserItem.h"
#include "modes/LevelInfo.h"
#include "ui/UIManager.h"
#include "ui/UISceneList.h"

FriendLists::FriendLists(DialogWindow& window) : mTree(window.getWidget()) {
    if (TK::UIWidget* root = mTree) {
        mLeft = dynamic_cast<TK::UISceneList*>(root->findChild("leftListFriends"));
        mBottom = dynamic_cast<TK::UISceneList*>(root->findChild("bottomListFriends"));
    }
}

FriendLists::~FriendLists() { clear(); }

void FriendLists::clear() {
    // A row a list took goes with the list, before the controller that listens to it: out of the
    // list here while the UI manager holds the dialog's tree, else with the tree itself (the lists
    // and their rows are not touched then, they may be gone). A row no list took is deleted here.
    const bool held = TK::isLiveTree(mTree);
    for (TK::UISceneList* list : {mLeft, mBottom})
        if (list && held)
            list->clearItems();
    for (auto& controller : mControllers) {
        if (!mLeft)
            delete controller->getLeftItem();
        if (!mBottom)
            delete controller->getBottomItem();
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
