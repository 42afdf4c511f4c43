#pragma once
// Ice: from every Ice chip the plain chips around it freeze in three stages (IceChip1 to 3); a
// fully frozen chip passes the frost on to its neighbours, up to "radius" steps from the Ice chip.
// The ice spreads after every move that destroyed something, or, on a level whose
// "LevelLimitType" is 1, every three seconds of counted time. A chip destroyed next to a frozen
// chip breaks one layer of its ice, unless the hitting chip is ice or a wall itself.
#include <cstdint>
#include <memory>
#include <vector>

#include "game_helpers/BoardHelper.h"
#include "game_helpers/LimitHelperListener.h"

class Behavior;
class Chip;
struct DestroyedChipInfo;

namespace TK {
class LuaScript;
}

class IceHelper : public BoardHelper, public LimitHelperListener {
public:
    // Seconds of counted time between two spreads on a timed level.
    static constexpr int32_t kSpreadPeriod = 3;
    static constexpr int32_t kDefaultRadius = 5;

    IceHelper();
    ~IceHelper() override;

    // Reads "LevelLimitType", "LevelLimit" and "radius" of the level's table "GameField".
    void load(TK::LuaScript& script);
    void onMove(const std::vector<DestroyedChipInfo>& records);
    void onLimitValueChanged(int32_t oldValue, int32_t newValue) override;
    bool onNeighbourHit(Chip* source, Chip* hit);
    void spread();
    int32_t kind() const override { return kHelperIce; }

    bool isTimed() const { return mTimed; }
    int32_t getNextSpreadAt() const { return mNextSpreadAt; }
    int32_t getRadius() const { return mRadius; }

private:
    // The chips the next spread freezes one stage further, each once, in the order reached.
    std::vector<Chip*> collectFreezing() const;
    bool prototypesReady();

    bool mTimed = false;
    int32_t mNextSpreadAt = 0;
    int32_t mRadius = kDefaultRadius;
    std::unique_ptr<Behavior> mIce1;
    std::unique_ptr<Behavior> mIce2;
    std::unique_ptr<Behavior> mIce3;
    bool mMissingReported = false;
};
