#pragma once
// A game mode: the rules that string levels together and judge them. The level state knows a mode
// only through this interface, the board only through its rules (BoardRules). A mode is also a
// block of the player's profile (its save and load), owned by the profiles registry.
//
// Every hook does nothing by default; getHelper answers none. initialize makes the mode the active
// mode of GameProperties, release clears it.
#include <cstdint>
#include <string>
#include <vector>

#include "BoardRules.h"
#include "ProfileComponent.h"
#include "game_level/GameLevelEffect.h"

class GameHelper;
class MoveCount;

class Mode : public ProfileComponent, public BoardRules {
public:
    ~Mode() override = default;

    virtual void initialize();
    virtual void release();
    // Registers the mode's own game states.
    virtual void createStates() {}
    // After the board has loaded a level (and called loadLevel).
    virtual void createHelpers() {}
    virtual void update(float /*dt*/) {}
    // The end effect's "init" marker has ended.
    virtual void onEffectPlayed(GameLevelEffect /*effect*/) {}
    virtual void onStateActivated(const std::string& /*stateName*/) {}
    virtual void onStateDeactivated(const std::string& /*stateName*/) {}
    virtual void layoutInterface(bool /*portrait*/) {}
    virtual void replay() {}
    virtual void showIngameMenu() {}
    // The helper of a kind (1 move limit, 2 timer, 4 booster panel, 5 ice, 6 passive bonuses).
    virtual GameHelper* getHelper(int32_t /*kind*/) { return nullptr; }
    virtual bool isLevelBegun() const = 0;
    // The played level's script key (empty when none is played) and whether the course's record of
    // it is finished.
    virtual const std::string& getLevelKey() const;
    virtual bool isCurrentLevelFinished() const { return false; }
    // What the level's move warning counts down; null when the level has no move limit.
    virtual const MoveCount* getMoveCount() const { return nullptr; }
};
