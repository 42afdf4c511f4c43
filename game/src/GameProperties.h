#pragma once
#include "PlayerProfile.h"
#include "Singleton.h"

// The current player's profile.
class GameProperties : public TK::Singleton<GameProperties> {
public:
    GameProperties();
    ~GameProperties() override;

    PlayerProfile* getCurrentProfile() { return &mProfile; }

private:
    PlayerProfile mProfile;
};
