// The main mode's part in the social layer: the messages it reacts to.
#include "GameProperties.h"
#include "GameState.h"
#include "GameStateManager.h"
#include "PlayerProfile.h"
#include "facebook/FacebookRequestsTarget.h"
#include "modes/MainMode.h"

// Kinds without a case are ignored. Closing the session also empties the profile's friends list.
void MainMode::onMessage(const FacebookMessage* message) {
    switch (message->kind) {
    case FacebookMessage::kSessionClosed:
        if (GameProperties* properties = GameProperties::instancePointer())
            properties->getProfile()->clearFriends();
        break;
    case FacebookMessage::kRequestsLoaded:
        if (message->requests) {
            GameStateManager* manager = GameStateManager::instancePointer();
            // Null when there is no manager, no map state, or a state that does not implement the
            // target interface; the loaded requests are then dropped.
            auto* target = manager ? dynamic_cast<FacebookRequestsTarget*>(manager->findState(kMapState)) : nullptr;
            if (target)
                target->onRequestsLoaded(*message->requests);
        }
        break;
    default:
        break;
    }
}
