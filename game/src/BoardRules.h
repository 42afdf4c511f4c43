#pragma once
// The board's questions and reports to the rules of the game mode that plays the level: the level
// script, the first frame, the clicks, the destroyed chips and reduced cells, the score. Every hook
// does nothing by default; createBonusChip and onNeighbourHit answer false.
#include <vector>

#include "Behavior.h"
#include "Vector2.h"

struct Cell;
class Chip;
struct DestroyedChipInfo;

namespace TK {
class LuaScript;
}

class BoardRules {
public:
    virtual ~BoardRules() = default;

    // The level script, before the board reads its table "GameField".
    virtual void loadLevel(TK::LuaScript& /*script*/) {}
    // The first board frame after the chips have appeared.
    virtual void beginLevel() {}
    // Offered the clicked cell and the selected chips; true when the group was fused into a bonus chip.
    virtual bool createBonusChip(Cell* /*cell*/, const std::vector<Chip*>& /*chips*/) { return false; }
    // The end of every click that got past the board's gates (the records are empty for a miss).
    virtual void onMoveMade(const std::vector<DestroyedChipInfo>& /*records*/, Cell* /*cell*/) {}
    virtual void checkNoPossibleMoves() {}
    virtual void onChipDestroyed(const DestroyedChipInfo& /*record*/) {}
    // The destroyed layer's key (a type of 0: the layer does not score) and the chip's position.
    virtual void addScore(const BehaviorKey& /*key*/, const TK::Vector2<float>& /*chipPosition*/) {}
    // After the cell's Solidity was lowered.
    virtual void onCellReduced(Cell* /*cell*/) {}
    // Asked before a chip hits a wall next to it; true when the mode handled the hit.
    virtual bool onNeighbourHit(Chip* /*hitting*/, Chip* /*hit*/) { return false; }
};
