#pragma once
// The social-network facade, one for the game: the session's model (FacebookIntegrationBase), the
// platform operations (FacebookIntegrationWIN, offline here) and the reactions to the social
// messages. It creates the message dispatcher and the picture loader when they do not exist; the
// game application deletes them after the facade.
#include <cstdint>

#include "Singleton.h"
#include "facebook/FacebookIntegrationWIN.h"
#include "facebook/FacebookMessage.h"

namespace TK {
class Sprite;
}

class FacebookIntegration : public TK::Singleton<FacebookIntegration>,
                            public FacebookIntegrationWIN,
                            public FacebookMessageListener {
public:
    // Creates the dispatcher and the picture loader when absent and registers with the dispatcher.
    FacebookIntegration();
    // Stops the picture loader first (its thread reads this object), then leaves the dispatcher.
    ~FacebookIntegration() override;

    // 1 session opened: the player and the friends are loaded and the picture loader started.
    // 2 session closed: both are cleared. 4 and 6: the loaded flags. 13 and 14: a request record
    // for its user (15 when the user's pending count runs out). 22: a record removed.
    void onMessage(const FacebookMessage* message) override;

    // A sprite of the user's picture in out: 0 when made, 1 when the platform gave none. Runs on
    // the loader's thread, without any lock of the model held.
    int loadUserPhoto(uint64_t id, TK::Sprite** out, int width, int height);

private:
    void recordRequest(const FacebookRequestData& record);
    void removeRequest(const FacebookRequestData& record);
};
