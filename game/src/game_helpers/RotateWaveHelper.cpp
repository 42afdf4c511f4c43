/*
 * Swaps the line behaviours of chips once the board has settled after a move. onMove only records
 * that a turn is due and locks the input; update polls until the board is free, turns the lines in
 * one pass and unlocks. mPending ties the two together: it is true just as long as this lock is
 * held, so a lock is matched by one unlock.
 */
#include "game_helpers/RotateWaveHelper.h"

#include "Behavior.h"
#include "Cell.h"
#include "Chip.h"
#include "GameField.h"
#include "game_helpers/HelperLog.h"

namespace {

// The behaviour a line turns into and the one it loses; {0, 0} for a chip without a line.
struct Turn {
    int32_t from = BT_NONE;
    int32_t to = BT_NONE;
};

// The double-sided kinds turn one way only: nothing maps back to them, so after one turn the chip
// alternates between vertical and horizontal.
Turn turnOf(const Chip* chip) {
    if (chip->hasBehaviorType(BT_WAVE_VER))
        return {BT_WAVE_VER, BT_WAVE_HOR};
    if (chip->hasBehaviorType(BT_WAVE_HOR))
        return {BT_WAVE_HOR, BT_WAVE_VER};
    if (chip->hasBehaviorType(BT_WAVE_DSIDE))
        return {BT_WAVE_DSIDE, BT_WAVE_VER};
    if (chip->hasBehaviorType(BT_SUPER_WAVE_VER))
        return {BT_SUPER_WAVE_VER, BT_SUPER_WAVE_HOR};
    if (chip->hasBehaviorType(BT_SUPER_WAVE_HOR))
        return {BT_SUPER_WAVE_HOR, BT_SUPER_WAVE_VER};
    if (chip->hasBehaviorType(BT_SUPER_WAVE_DSIDE))
        return {BT_SUPER_WAVE_DSIDE, BT_SUPER_WAVE_VER};
    return {};
}

}  // namespace

void RotateWaveHelper::reset() {
    mPending = false;
    releaseLocks();
}

void RotateWaveHelper::onMove(const std::vector<DestroyedChipInfo>& records, Cell*) {
    if (records.empty())
        return;
    // Further moves before the turn share the first one's lock and cause a single turn.
    if (!mPending) {
        mPending = true;
        lockInput();
    }
    update(0.0f);
}

void RotateWaveHelper::update(float) {
    GameField* board = field();
    if (!mPending || !board || boardBusy())
        return;
    for (int y = 1; y <= board->getGridHeight(); ++y)
        for (int x = 0; x < board->getGridWidth(); ++x) {
            if (board->getSolidity(x, y) <= 0)
                continue;
            Chip* chip = board->getCell(x, y)->chip;
            if (!chip || chip->destroyed)
                continue;
            const Turn turn = turnOf(chip);
            if (turn.from == BT_NONE)
                continue;
            // Checked before the old behaviour is taken off, so a chip that cannot turn keeps its
            // line.
            if (!isBehaviorRegistered(turn.to)) {
                helperError("No chip prototype has the line behaviour %d; the line is not turned", turn.to);
                continue;
            }
            Behavior* old = chip->behaviors.findByType(turn.from);
            chip->behaviors.remove(old);
            delete old;
            chip->behaviors.add(createBehavior(turn.to, chip->group));
        }
    mPending = false;
    unlockInput();
}
