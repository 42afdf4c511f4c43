#pragma once
// The hearts a mode keeps, and the moves a friend's gift adds to the next level: what the heart
// shop window and the social requests ask of the mode.
#include <cstdint>

class HeartKeeper {
public:
    // The hearts now (those regained with time included).
    virtual uint32_t getHearts() = 0;
    virtual void addHeart() = 0;
    // Seconds until the next heart is regained.
    virtual int64_t secondsToNextHeart() = 0;
    virtual void setPendingMoves(int32_t moves) = 0;

protected:
    ~HeartKeeper() = default;
};
