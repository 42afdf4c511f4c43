/*
 * Holds the player and the heap-allocated friends that the session owns, and empties both under
 * the mutexes shared with the picture loader's thread.
 */
#include "facebook/FacebookIntegrationBase.h"

FacebookIntegrationBase::FacebookIntegrationBase() { mFriendsMutex.init(1); }

FacebookIntegrationBase::~FacebookIntegrationBase() {
    clearUser();
    clearFriends();
    mFriendsMutex.destroy();
}

FacebookUser* FacebookIntegrationBase::findUser(uint64_t id) {
    if (id == mUser.id)
        return &mUser;
    TK::ScopedLock userLock(mUser.getMutex());
    TK::ScopedLock friendsLock(&mFriendsMutex);
    // Ids may repeat: offline, the second friend and the fourth both have id 2, and findUser(2)
    // returns the second.
    for (FacebookUser* user : mFriends) {
        TK::ScopedLock lock(user->getMutex());
        if (user->id == id)
            return user;
    }
    return nullptr;
}

void FacebookIntegrationBase::clearUser() {
    {
        TK::ScopedLock lock(mUser.getMutex());
        mUser.releasePhoto();
        mUser.id = 0;
        mUser.idText.clear();
        mUser.name.clear();
        mUser.firstName.clear();
        mUser.middleName.clear();
        mUser.lastName.clear();
        mUser.extra.clear();
        mUser.photoRequested = true;
        mUser.requestIds.clear();
        mUser.requests.clear();
    }
    mUserLoaded = false;
}

void FacebookIntegrationBase::clearFriends() {
    // loadFriendsData calls this with the mutex already held, which works only because the mutex
    // is recursive.
    TK::ScopedLock lock(&mFriendsMutex);
    for (FacebookUser*& user : mFriends) {
        user->releasePhoto();
        delete user;
        user = nullptr;
    }
    mFriends.clear();
    mFriendsLoaded = false;
}
