#pragma once
// A stand-in: an offline network in place of a real social network's platform side.
// The platform side of the social facade on this platform: an offline network. Opening a session
// always succeeds, the player and the friends are fixed records with portraits from the game's
// content, the incoming requests are three made-up ones, and sending, deleting, posting and
// fetching pictures reach nobody. Every operation runs on the main thread, except getUserPicture,
// which the picture loader's thread calls.
#include <cstdint>
#include <functional>

#include "facebook/FacebookIntegrationBase.h"

namespace TK {
class Texture;
}

class FacebookIntegrationWIN : public FacebookIntegrationBase {
public:
    // The number of offline friends.
    static constexpr int kFriendCount = 29;

    FacebookIntegrationWIN() = default;
    ~FacebookIntegrationWIN() override = default;

    bool isSessionOpen() const { return mSessionOpen; }

    // Opens the session and sends message 1.
    void openSession();
    // Sends message 2 and closes the session.
    void closeSession();
    // The offline player.
    void loadUserData();
    // The offline friends; message 6.
    void loadFriendsData();
    // While a session is open: message 8 with the three offline requests.
    void loadRequests();
    // The request's handle; nothing is sent (0).
    int sendRequest(const char* text, const char* recipients, const char* extra, const char* params);
    void deleteRequest(const char* requestId);
    // Nothing is posted (0).
    int publishFeed(const char* name, const char* caption, const char* description, const char* picture,
                    const char* link, const char* userId);
    // 0 with out as the caller set it: the offline network has no pictures. Called on the loader's
    // thread.
    int getUserPicture(TK::Texture** out, uint64_t id, int width, int height);

    // A picture source in place of the network's, for tests of the loader; empty restores the
    // offline one. The source runs on the loader's thread.
    using PictureSource = std::function<int(TK::Texture** out, uint64_t id, int width, int height)>;
    static void setPictureSource(PictureSource source);

private:
    bool mSessionOpen = false;
};
