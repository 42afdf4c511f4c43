#pragma once
// The model of a social session: the player as a social user, the friends with their photos and
// the flags that say what has arrived.
//
// Locks (all recursive), always taken in this order: the player's mutex, then friendsMutex, then
// one user's mutex. The loader thread reads the loaded flags without a lock (they are atomic) and
// the photo fields under the locks.
#include <atomic>
#include <cstdint>
#include <vector>

#include "Mutex.h"
#include "facebook/FacebookUser.h"

class FacebookIntegrationBase {
public:
    // The photo size asked of the platform, in pixels.
    static constexpr int kPhotoWidth = 64;
    static constexpr int kPhotoHeight = 64;

    FacebookIntegrationBase();
    // Clears the player and the friends.
    virtual ~FacebookIntegrationBase();
    FacebookIntegrationBase(const FacebookIntegrationBase&) = delete;
    FacebookIntegrationBase& operator=(const FacebookIntegrationBase&) = delete;

    FacebookUser& getCurrentUser() { return mUser; }
    std::vector<FacebookUser*>& getFriends() { return mFriends; }
    TK::Mutex* getFriendsMutex() { return &mFriendsMutex; }
    bool isUserLoaded() const { return mUserLoaded.load(); }
    bool areFriendsLoaded() const { return mFriendsLoaded.load(); }
    void getPhotoSize(int* width, int* height) const {
        *width = kPhotoWidth;
        *height = kPhotoHeight;
    }

    // The player when id is the player's (0 until the player's data has loaded), else the first
    // friend of that id, else null.
    FacebookUser* findUser(uint64_t id);
    // The player's texts, id, photo and requests back to their initial values; userLoaded false.
    void clearUser();
    // Deletes every friend (their photos released); friendsLoaded false.
    void clearFriends();

protected:
    FacebookUser mUser;
    std::vector<FacebookUser*> mFriends;
    std::atomic<bool> mUserLoaded{false};
    std::atomic<bool> mFriendsLoaded{false};
    TK::Mutex mFriendsMutex;
};
