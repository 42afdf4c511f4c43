#pragma once
// The moves a level still allows, as the move warning counts them down: those left and those
// announced but not yet added, and where the count is shown.
#include <cstdint>

#include "Vector2.h"

class MoveCount {
public:
    virtual int32_t getMovesLeft() const = 0;
    virtual int32_t getPendingMoves() const = 0;
    // The middle of the panel that shows the count, as it is drawn now (design units).
    virtual TK::Vector2<float> getCounterCentre() const = 0;

protected:
    ~MoveCount() = default;
};
