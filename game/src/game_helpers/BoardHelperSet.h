#pragma once
// The helpers that change the board during a level (fusion into bonus chips, rotating lines, ice,
// chain bombs, chip generators, rising chips), made together and handed the mode's events in the
// order the game relies on. The mode owns one set per entry into the level state.
#include <cstdint>
#include <memory>
#include <vector>

struct Cell;
class Chip;
struct DestroyedChipInfo;
class GameLevel;
class LimitHelper;
class GoalsHelper;
class BonusChipHelper;
class PassiveBonusHelper;
class ChainBombHelper;
class ChipGeneratorHelper;
class ChipUpHelper;
class IceHelper;
class RotateWaveHelper;

namespace TK {
class LuaScript;
}

class BoardHelperSet {
public:
    // The script of the fusion rules.
    static constexpr const char* kBonusRules = "main_mode_bonus_lua";

    // Makes the helpers and registers them with the level; the fusion helper only when withFusion
    // is set (the player has finished a level).
    BoardHelperSet(GameLevel* level, bool withFusion);
    // The current profile has finished a level (fusion is open to it from then on).
    static bool fusionUnlocked();
    ~BoardHelperSet();
    BoardHelperSet(const BoardHelperSet&) = delete;
    BoardHelperSet& operator=(const BoardHelperSet&) = delete;

    // The level script is at hand.
    void loadLevel(TK::LuaScript& script);
    // A new limit helper: the ice hears of a timer's seconds.
    void listenToLimit(LimitHelper* limit);
    // The board has loaded the level.
    void prepareLevel();
    // The passive bonuses the profile has taken, in the order colour, moves (only with a limit),
    // bomb.
    void preparePassiveBonuses(LimitHelper* limit, GoalsHelper* goals);
    // The board's chips have appeared: the passive bonuses act, the raised chips are collected.
    void beginLevel();
    // A move that destroyed something, before the limit counts it: the lines turn, and on a level
    // without a timer the bombs and generators count it.
    void onMoveBeforeLimit(const std::vector<DestroyedChipInfo>& records, Cell* cell, bool timerLevel);
    // After the limit: the passive bonuses hear of it, the ice spreads, raised chips climb.
    void onMoveAfterLimit(const std::vector<DestroyedChipInfo>& records);
    void onChipDestroyed(const DestroyedChipInfo& record);
    // Ice first, then the generators; true when one of them took the hit.
    bool onNeighbourHit(Chip* source, Chip* hit);
    bool createBonusChip(Cell* cell, const std::vector<Chip*>& group);
    // A timer's seconds: the bombs count each second that passes.
    void onLimitValueChanged(int32_t oldValue, int32_t newValue, bool timerLevel);

    BonusChipHelper* bonus() const { return mBonus.get(); }
    RotateWaveHelper* rotateWave() const { return mRotateWave.get(); }
    IceHelper* ice() const { return mIce.get(); }
    ChainBombHelper* chainBombs() const { return mChainBombs.get(); }
    ChipGeneratorHelper* generators() const { return mGenerators.get(); }
    ChipUpHelper* chipUp() const { return mChipUp.get(); }
    PassiveBonusHelper* passiveBonuses() const { return mPassive.get(); }

private:
    std::unique_ptr<BonusChipHelper> mBonus;
    std::unique_ptr<RotateWaveHelper> mRotateWave;
    std::unique_ptr<PassiveBonusHelper> mPassive;
    std::unique_ptr<IceHelper> mIce;
    std::unique_ptr<ChainBombHelper> mChainBombs;
    std::unique_ptr<ChipGeneratorHelper> mGenerators;
    std::unique_ptr<ChipUpHelper> mChipUp;
};
