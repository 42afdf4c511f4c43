#pragma once
// The move hint of the board: after a while without a player action it plays the effect
// "hint_fx" on every chip of a group that can be clicked. The same search tells level play
// whether any move is left, and the mode is asked once per quiet spell when none is.
#include <vector>

#include "Point.h"
#include "Vector2.h"

class GameField;

namespace TK {
class ParticleFX;
}

class FieldHint {
public:
    // Room reserved for the hinted chips.
    static constexpr size_t kPositionCapacity = 32;

    // The effect "hint_fx" is taken from the particle system. Without the effect (an "ERROR:"
    // line) or without a particle system the hint searches and records but shows nothing.
    explicit FieldHint(GameField* field);
    FieldHint(const FieldHint&) = delete;
    FieldHint& operator=(const FieldHint&) = delete;
    ~FieldHint();

    // At the start of every board update.
    void update(float dt);
    // The effect on every recorded chip centre, while shown.
    void draw();
    // Hidden, nothing recorded, the board's idle time back to 0, the mode may be asked again.
    void reset();

    // The cell of the group to hint and its size (bottom row first, left to right). Without
    // exhaustive the first group of two or more wins; with it the first largest group. No group:
    // cell (-1, -1) and count 0. Leaves that group selected on the board.
    struct Result {
        TK::Point cell{-1, -1};
        int count = 0;
    };
    Result findBestGroup(bool exhaustive);

    bool isShown() const { return mShown; }
    bool wasAsked() const { return mAsked; }
    // Board pixel positions (chip centres) of the hinted chips, in the chip manager's order.
    const std::vector<TK::Vector2<float>>& getPositions() const { return mPositions; }

private:
    bool canRun() const;

    GameField* mField;
    std::vector<TK::Vector2<float>> mPositions;
    bool mShown = false;
    bool mAsked = false;
    TK::ParticleFX* mEffect = nullptr;
};
