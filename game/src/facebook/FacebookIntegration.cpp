/*
 * Keeps the session's model in step with the social messages and makes sprites from users'
 * pictures. The constructor makes sure the dispatcher and the loader exist before it registers;
 * from then on onMessage loads or clears the player and the friends and files request records
 * under the user they name. The friends-loaded message is sent while the session-opened one is
 * still being delivered, so listeners registered after this object get it first.
 */
#include "facebook/FacebookIntegration.h"

#include <algorithm>

#include "Sprite.h"
#include "SpriteManager.h"
#include "facebook/FacebookDataStreamer.h"
#include "facebook/FacebookMessageDispatcher.h"

// The listener base gets false because registering there would need the dispatcher before the body
// below has created it.
FacebookIntegration::FacebookIntegration() : FacebookMessageListener(false) {
    if (!FacebookMessageDispatcher::instancePointer())
        new FacebookMessageDispatcher();
    if (!FacebookDataStreamer::instancePointer())
        new FacebookDataStreamer();
    FacebookMessageDispatcher::getInstance()->addListener(this);
}

FacebookIntegration::~FacebookIntegration() {
    if (FacebookDataStreamer* streamer = FacebookDataStreamer::instancePointer())
        streamer->stop();
    FacebookMessageDispatcher::getInstance()->removeListener(this);
}

void FacebookIntegration::onMessage(const FacebookMessage* message) {
    switch (message->kind) {
    case FacebookMessage::kSessionOpened:
        loadUserData();
        loadFriendsData();
        // Comes after both loads, so that a loader starting here finds the player and the friends
        // in place.
        FacebookDataStreamer::getInstance()->start();
        break;
    case FacebookMessage::kSessionClosed:
        clearUser();
        clearFriends();
        break;
    case FacebookMessage::kUserLoaded:
        mUserLoaded = true;
        break;
    case FacebookMessage::kFriendsLoaded:
        mFriendsLoaded = true;
        break;
    case FacebookMessage::kRequestRecord:
    case FacebookMessage::kRequestRecordAlt:
        if (message->request)
            recordRequest(*message->request);
        break;
    case FacebookMessage::kRequestRemoved:
        if (message->request)
            removeRequest(*message->request);
        break;
    default:
        break;
    }
}

void FacebookIntegration::recordRequest(const FacebookRequestData& record) {
    FacebookUser* user = findUser(record.userId);
    if (!user)
        return;
    auto& ids = user->requestIds;
    const bool found = std::find(ids.begin(), ids.end(), record.requestId) != ids.end();
    // A repeated request id counts down instead of being stored again: with pendingCount 2, the
    // first repeat leaves 1 and the second 0, which sets state 2 and sends the run-out message.
    if (found)
        --user->pendingCount;
    else
        ids.push_back(record.requestId);
    user->requests.push_back(record);
    if (found && user->pendingCount <= 0) {
        user->state = 2;
        user->pendingCount = 0;
        FacebookMessage runOut(FacebookMessage::kPendingRunOut);
        runOut.userId = user->id;
        FacebookMessageDispatcher::getInstance()->dispatch(&runOut);
    }
}

void FacebookIntegration::removeRequest(const FacebookRequestData& record) {
    FacebookUser* user = findUser(record.userId);
    if (!user)
        return;
    auto& requests = user->requests;
    auto r = std::find_if(requests.begin(), requests.end(),
                          [&](const FacebookRequestData& d) { return d.requestId == record.requestId; });
    if (r != requests.end())
        requests.erase(r);
    auto& ids = user->requestIds;
    auto i = std::find(ids.begin(), ids.end(), record.requestId);
    if (i != ids.end())
        ids.erase(i);
}

int FacebookIntegration::loadUserPhoto(uint64_t id, TK::Sprite** out, int width, int height) {
    if (!out)
        return 1;
    TK::Texture* texture = nullptr;
    // A result of 0 alone does not mean that a picture came: the offline network returns 0 and
    // leaves texture null.
    if (getUserPicture(&texture, id, width, height) != 0 || !texture)
        return 1;
    auto* sprites = TK::SpriteManager<TK::Sprite>::instancePointer();
    if (!sprites)
        return 1;
    *out = sprites->createSprite(texture);
    return 0;
}
