#pragma once
// A game mode: the rules that string levels together and judge them. The level state and the
// board know a mode only through this interface. A mode is also a block of the player's profile
// (its save and load), owned by the profiles registry.
//
// Every hook does nothing by default; createBonusChip and onNeighbourHit answer false, getHelper
// answers none. initialize makes the mode the active mode of GameProperties, release clears it.
#include <cstdint>
#include <string>
#include <vector>

#include "Behavior.h"
#include "ProfileComponent.h"
#include "Vector2.h"
#include "game_level/GameLevelEffect.h"

struct Cell;
class Chip;
struct DestroyedChipInfo;
class GameHelper;

namespace TK {
class LuaScript;
}

class Mode : public ProfileComponent {
public:
    ~Mode() override = default;

    virtual void initialize();
    virtual void release();
    // Registers the mode's own game states.
    virtual void createStates() {}
    // After the board has loaded a level (and called loadLevel).
    virtual void createHelpers() {}
    // The first board frame after the chips have appeared.
    virtual void beginLevel() {}
    virtual void update(float /*dt*/) {}
    // Offered the clicked cell and the selected chips; true when the group was fused into a bonus chip.
    virtual bool createBonusChip(Cell* /*cell*/, const std::vector<Chip*>& /*chips*/) { return false; }
    // The end of every click that got past the board's gates (the records are empty for a miss).
    virtual void onMoveMade(const std::vector<DestroyedChipInfo>& /*records*/, Cell* /*cell*/) {}
    // The end effect's "init" marker has ended.
    virtual void onEffectPlayed(GameLevelEffect /*effect*/) {}
    virtual void onStateActivated(const std::string& /*stateName*/) {}
    virtual void onStateDeactivated(const std::string& /*stateName*/) {}
    // The level script, before the board reads its table "GameField".
    virtual void loadLevel(TK::LuaScript& /*script*/) {}
    virtual void checkNoPossibleMoves() {}
    virtual void onChipDestroyed(const DestroyedChipInfo& /*record*/) {}
    // The destroyed layer's key (a type of 0: the layer does not score) and the chip's position.
    virtual void addScore(const BehaviorKey& /*key*/, const TK::Vector2<float>& /*chipPosition*/) {}
    virtual void layoutInterface(bool /*portrait*/) {}
    // After the cell's Solidity was lowered.
    virtual void onCellReduced(Cell* /*cell*/) {}
    virtual void replay() {}
    virtual void showIngameMenu() {}
    // Asked before a chip hits a wall next to it; true when the mode handled the hit.
    virtual bool onNeighbourHit(Chip* /*hitting*/, Chip* /*hit*/) { return false; }
    // The helper of a kind (1 move limit, 2 timer, 4 booster panel, 5 ice, 6 passive bonuses).
    virtual GameHelper* getHelper(int32_t /*kind*/) { return nullptr; }
    virtual bool isLevelBegun() const = 0;
};
