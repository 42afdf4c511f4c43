#pragma once
// Raised chips: after each move, once the board is quiet, every ChipUp chip that has nothing left
// to fall into below it changes places with the chip above it (a one-second swap), so it climbs one
// row per move. A goal chip or a chip that cannot fall above it stops it.
#include <cstdint>
#include <map>

#include "Task.h"
#include "game_helpers/BoardHelper.h"

struct Cell;
class Chip;
struct DestroyedChipInfo;

// Slides the chips of two cells, one above the other, past each other; at the end the cells
// exchange their chips. The board neither falls nor refills meanwhile. The chips are taken when
// the task is made, so the board's relinking of chips to cells on the way changes nothing.
class SwapChipsTask : public Task {
public:
    SwapChipsTask(GameField* field, Cell* upper, Cell* lower, float duration);
    bool run(float dt) override;

private:
    GameField* mField;
    float mDuration;
    float mRemaining;
    Cell* mUpper;
    Cell* mLower;
    Chip* mUpperChip;
    Chip* mLowerChip;
};

class ChipUpHelper : public BoardHelper {
public:
    static constexpr float kSwapSeconds = 1.0f;

    void collectRisingChips();
    void onMove();
    void onChipDestroyed(const DestroyedChipInfo& record);
    void update(float dt) override;
    void reset() override;

    const std::map<Chip*, int32_t>& getRisingChips() const { return mRisingChips; }
    bool isPending() const { return mPending; }

private:
    void rise();

    std::map<Chip*, int32_t> mRisingChips;
    bool mPending = false;
};
