#pragma once
// A level's game mode, as the board sees it: the operations the board calls back. Every operation
// does nothing by default; the two questions answer false.
//
// Stand-in: level play adds the rest of the mode's operations.
#include <string>
#include <vector>

#include "Behavior.h"
#include "Vector2.h"

struct Cell;
class Chip;
struct DestroyedChipInfo;

namespace TK {
class LuaScript;
}

class Mode {
public:
    virtual ~Mode() = default;

    // The first board frame after the chips have appeared.
    virtual void beginLevel() {}
    // Offered the clicked cell and the selected chips; true when the mode used the click.
    virtual bool createBonusChip(Cell* /*cell*/, const std::vector<Chip*>& /*chips*/) { return false; }
    // The end of every click that got past the board's gates (the records are empty for a miss).
    virtual void onMoveMade(const std::vector<DestroyedChipInfo>& /*records*/, Cell* /*cell*/) {}
    // The level script, before the board reads its table "GameField".
    virtual void loadLevel(TK::LuaScript& /*script*/) {}
    virtual void checkNoPossibleMoves() {}
    virtual void onChipDestroyed(const DestroyedChipInfo& /*record*/) {}
    virtual void addScore(const BehaviorKey& /*key*/, const TK::Vector2<float>& /*chipPosition*/) {}
    // After the cell's Solidity was lowered.
    virtual void onCellReduced(Cell* /*cell*/) {}
    // Asked before a chip hits a wall next to it; true when the mode handled the hit.
    virtual bool onNeighbourHit(Chip* /*hitting*/, Chip* /*hit*/) { return false; }

    // The game-state manager: a state was left while the mode is active (also when the state
    // was entered again).
    virtual void onStateDeactivated(const std::string& /*stateName*/) {}
    // The mode stops being the active one.
    virtual void release() {}
};
