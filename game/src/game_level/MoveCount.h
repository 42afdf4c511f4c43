#pragma once
// The moves a level still allows, as the move warning counts them down: those left and those
// announced but not yet added.
#include <cstdint>

class MoveCount {
public:
    virtual int32_t getMovesLeft() const = 0;
    virtual int32_t getPendingMoves() const = 0;

protected:
    ~MoveCount() = default;
};
