/*
 * Lifts ChipUp chips one row per move by swapping each with the chip above it. A move either
 * starts the rise at once or leaves it pending until update finds the board quiet. For each chip
 * that can climb, rise adds a SwapChipsTask, which slides both chips and relinks their cells only
 * at the end, with falling and refilling switched off from its construction until then.
 */
#include "game_helpers/ChipUpHelper.h"

#include <algorithm>

#include "Behavior.h"
#include "Cell.h"
#include "Chip.h"
#include "ChipManager.h"
#include "GameField.h"
#include "TaskManager.h"

SwapChipsTask::SwapChipsTask(GameField* field, Cell* upper, Cell* lower, float duration)
    : Task(0.0f), mField(field), mDuration(std::max(duration, 0.0f)), mRemaining(mDuration), mUpper(upper),
      mLower(lower), mUpperChip(upper->chip), mLowerChip(lower->chip) {
    if (mField) {
        mField->setRefillEnabled(false);
        mField->setFallingEnabled(false);
    }
}

bool SwapChipsTask::run(float dt) {
    mRemaining = std::max(mRemaining - dt, 0.0f);
    // Progress from 0 to 1; a zero duration counts as finished at once, which also avoids dividing
    // by zero.
    const float p = mDuration > 0.0f ? 1.0f - mRemaining / mDuration : 1.0f;
    // Rows grow downwards: with cells in rows 3 and 4, the upper chip goes from 3.5 to 4.5 and the
    // lower one from 4.5 to 3.5.
    if (mUpperChip)
        mUpperChip->position = TK::Vector2<float>(mUpper->x + 0.5f, mUpper->y + p + 0.5f);
    if (mLowerChip)
        mLowerChip->position = TK::Vector2<float>(mLower->x + 0.5f, mLower->y - p + 0.5f);
    if (mRemaining > 0.0f)
        return false;
    mUpper->chip = mLowerChip;
    mLower->chip = mUpperChip;
    for (Chip* chip : {mUpperChip, mLowerChip})
        if (chip) {
            // Progress is exactly 1 here, so the positions are the centres of the new cells and
            // the chips have no way left to go.
            chip->target = chip->position;
            chip->moveState = 1;
        }
    if (mField) {
        mField->setRefillEnabled(true);
        mField->setFallingEnabled(true);
    }
    return true;
}

void ChipUpHelper::reset() {
    mRisingChips.clear();
    mPending = false;
}

void ChipUpHelper::collectRisingChips() {
    reset();
    GameField* board = field();
    ChipManager* chips = board ? board->getChipManager() : nullptr;
    for (size_t i = 0; chips && i < chips->getChipCount(); ++i) {
        Chip* chip = chips->getChip(i);
        // The column is kept as a whole number, 3 for a chip centred at 3.5; climbing does not
        // change it.
        if (!chip->destroyed && chip->hasBehaviorType(BT_CHIP_UP))
            mRisingChips[chip] = static_cast<int32_t>(chip->position.x);
    }
}

void ChipUpHelper::onMove() {
    // A second move while the first still waits does not add up: the flag allows one rise.
    mPending = boardBusy();
    if (!mPending)
        rise();
}

void ChipUpHelper::update(float) {
    if (mPending && !boardBusy()) {
        mPending = false;
        rise();
    }
}

void ChipUpHelper::onChipDestroyed(const DestroyedChipInfo& record) { mRisingChips.erase(record.chip); }

void ChipUpHelper::rise() {
    GameField* board = field();
    if (!board)
        return;
    for (const auto& [chip, column] : mRisingChips) {
        if (chip->destroyed)
            continue;
        const int row = static_cast<int>(chip->position.y);
        // Room below: the chip can still fall.
        bool canFall = false;
        for (int y = row + 1; y <= board->getGridHeight() && !canFall; ++y) {
            const Cell* cell = board->getCell(column, y);
            // An empty cell counts as room, and so does one whose chip is about to detonate.
            canFall = cell && cell->solidity > 0 && (!cell->chip || cell->chip->detonateMark != 0);
        }
        if (canFall)
            continue;
        Cell* above = board->getSolidity(column, row - 1) > 0 ? board->getCell(column, row - 1) : nullptr;
        Cell* own = board->getCell(column, row);
        // There must be a chip to trade with, and the cell must really hold this chip, since the
        // swap takes both chips from their cells.
        if (!above || !own || !above->chip || own->chip != chip)
            continue;
        if (!above->chip->behaviors.canFall() || above->chip->behaviors.countLevelGoals() > 0)
            continue;
        chip->playSceneMarker("up");
        board->getTaskManager()->add(new SwapChipsTask(board, above, own, kSwapSeconds));
    }
}
