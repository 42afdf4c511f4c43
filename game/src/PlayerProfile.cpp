#include "PlayerProfile.h"

#include "Application.h"

PlayerProfile::PlayerProfile() = default;
PlayerProfile::~PlayerProfile() = default;

void PlayerProfile::setGameCursor(uint8_t on) {
    const uint8_t value = on ? 1 : 0;
    if (value == mGameCursor)
        return;
    mGameCursor = value;
    if (gApplication && gApplication->getWindowInfo())
        gApplication->getWindowInfo()->gameCursor = value;
}
