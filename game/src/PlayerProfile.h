#pragma once
#include <cstdint>

// One player's profile: the window options that the frame loop reads.
class PlayerProfile {
public:
    PlayerProfile();
    ~PlayerProfile();

    // Non-zero: full screen.
    uint8_t isFullScreen() const { return mFullScreen; }
    void setFullScreen(uint8_t on) { mFullScreen = on ? 1 : 0; }

    uint8_t isGameCursor() const { return mGameCursor; }
    // When the option changes: stores it and writes it (0 or 1) into the application's
    // game-cursor flag.
    void setGameCursor(uint8_t on);

private:
    uint8_t mFullScreen = 0;
    uint8_t mGameCursor = 0;
};
