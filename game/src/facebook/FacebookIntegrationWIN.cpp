/*
 * Plays the network's part with fixed data: opening a session sends a message, and the facade
 * answers it by calling the load methods here, which fill the model under its mutexes. Friends and
 * requests are announced by a further message, sent after the friends mutex is released, while the
 * player is announced by the loaded flag alone. The picture source is shared by the whole program
 * and has a mutex of its own.
 */
#include "facebook/FacebookIntegrationWIN.h"

#include <memory>
#include <mutex>

#include "LogSystem.h"
#include "Sprite.h"
#include "SpriteManager.h"
#include "StringUtils.h"
#include "facebook/FacebookMessageDispatcher.h"
#include "facebook/FacebookRequestParams.h"

namespace {

std::mutex gSourceMutex;
FacebookIntegrationWIN::PictureSource gSource;

struct OfflineFriend {
    const char* name;
    uint64_t id;
    bool helpCandidate;
    const char* portrait;
};

// The first three friends, then the fourth, which is repeated to fill the list (with the second
// friend's id, as the offline network reports it).
constexpr OfflineFriend kFriends[] = {
    {"Friend1", 1, true, "face1_image"},
    {"Friend2", 2, false, "face2_image"},
    {"Friend3", 3, false, "face3_image"},
    {"Friend4", 2, false, "face4_image"},
};

// The full name leaves out the middle name: "Friend1" for all three parts gives "Friend1 Friend1".
// The caller either holds the user's mutex or has not yet put the user in the list.
void fillNames(FacebookUser& user, const char* first, const char* middle, const char* last) {
    user.firstName = TK::utf8ToWide(first);
    user.middleName = TK::utf8ToWide(middle);
    user.lastName = TK::utf8ToWide(last);
    user.name = user.firstName + u" " + user.lastName;
}

}  // namespace

void FacebookIntegrationWIN::setPictureSource(PictureSource source) {
    std::lock_guard<std::mutex> guard(gSourceMutex);
    gSource = std::move(source);
}

void FacebookIntegrationWIN::openSession() {
    // Set before the dispatch, because the dispatcher drops the session-opened message while no
    // session is open.
    mSessionOpen = true;
    TK::logLine("FACEBOOK session opened");
    FacebookMessageDispatcher::getInstance()->dispatch(FacebookMessage::kSessionOpened);
}

void FacebookIntegrationWIN::closeSession() {
    TK::logLine("FACEBOOK session closed");
    // The flag falls only after the message, so listeners still find the session open and can send
    // messages of their own while they handle it.
    FacebookMessageDispatcher::getInstance()->dispatch(FacebookMessage::kSessionClosed);
    mSessionOpen = false;
}

void FacebookIntegrationWIN::loadUserData() {
    TK::logLine("FACEBOOK: Get facebook user data");
    {
        TK::ScopedLock lock(mUser.getMutex());
        fillNames(mUser, "Ilse", "Marit", "Varro");
        mUser.setId(0);
        mUser.helpCandidate = true;
    }
    mUserLoaded = true;
}

void FacebookIntegrationWIN::loadFriendsData() {
    TK::logLine("FACEBOOK: Get facebook user's friends data");
    {
        TK::ScopedLock lock(&mFriendsMutex);
        // Records of an earlier load that no close has cleared are deleted, not dropped.
        clearFriends();
        auto* sprites = TK::SpriteManager<TK::Sprite>::instancePointer();
        for (int i = 0; i < kFriendCount; ++i) {
            // The 29 rounds share four records: rounds 0 to 2 take the first three, and rounds 3
            // to 28 take the fourth 26 times.
            const OfflineFriend& data = kFriends[i < 3 ? i : 3];
            auto* user = new FacebookUser();
            fillNames(*user, data.name, data.name, data.name);
            user->setId(data.id);
            user->helpCandidate = data.helpCandidate;
            {
                TK::ScopedLock userLock(user->getMutex());
                // Without a sprite manager the photo is null, yet photoLoaded is still set.
                user->photo = sprites ? sprites->createSpriteFromImage(data.portrait, "default") : nullptr;
                user->photoLoaded = true;
            }
            mFriends.push_back(user);
        }
        mFriendsLoaded = true;
    }
    FacebookMessageDispatcher::getInstance()->dispatch(FacebookMessage::kFriendsLoaded);
}

void FacebookIntegrationWIN::loadRequests() {
    if (!mSessionOpen)
        return;
    static constexpr const char* kTypes[] = {social::kTakeLife, social::kTakeSteps, social::kGiveLife};
    FacebookMessage message(FacebookMessage::kRequestsLoaded);
    message.requests = std::make_unique<std::vector<FacebookRequest>>();
    {
        TK::ScopedLock lock(&mFriendsMutex);
        // Index, friend and type go together: with the offline friends, i = 1 gives request id "1"
        // from user 2 with the type takeSteps. With fewer than three friends the list is shorter
        // or empty, and the message is sent all the same.
        for (size_t i = 0; i < 3 && i < mFriends.size(); ++i) {
            FacebookRequest request;
            request.id = std::to_string(i);
            request.fromUserId = mFriends[i]->id;
            request.fromName = mFriends[i]->name;
            request.params = social::makeRequestParams(kTypes[i]);
            message.requests->push_back(std::move(request));
        }
    }
    FacebookMessageDispatcher::getInstance()->dispatch(&message);
}

int FacebookIntegrationWIN::sendRequest(const char* /*text*/, const char* /*recipients*/, const char* /*extra*/,
                                        const char* /*params*/) {
    return 0;
}

void FacebookIntegrationWIN::deleteRequest(const char* /*requestId*/) {}

int FacebookIntegrationWIN::publishFeed(const char* /*name*/, const char* /*caption*/, const char* /*description*/,
                                        const char* /*picture*/, const char* /*link*/, const char* /*userId*/) {
    return 0;
}

int FacebookIntegrationWIN::getUserPicture(TK::Texture** out, uint64_t id, int width, int height) {
    // The source is copied under the lock and called outside it: a slow picture does not block
    // setPictureSource, and a source replaced meanwhile lives on in the copy until its call ends.
    PictureSource source;
    {
        std::lock_guard<std::mutex> guard(gSourceMutex);
        source = gSource;
    }
    return source ? source(out, id, width, height) : 0;
}
