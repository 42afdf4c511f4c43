// The board's frame: clocks, appearance, tasks, shakes, relinking, falling and refill.
#include <cmath>
#include <vector>

#include "BoardRules.h"
#include "ChipAppearence.h"
#include "ChipManager.h"
#include "Drawable.h"
#include "FieldHint.h"
#include "GameField.h"
#include "Random.h"
#include "TaskManager.h"

namespace {

// A chip has arrived when it is closer than this to its target.
constexpr float kArrivalDistance = 0.00001f;

}  // namespace

// The early returns form a start sequence: cells appear, then chips appear, then the level begins
// once, and only after that does play run. A frame that stops at one of them does none of the work
// below it, but the clocks above have already advanced.
void GameField::update(float dt) {
    if (!hasCells() || !mLevelActive)
        return;
    mTileSoundPlayed = false;
    mTimeSinceLoad += dt;
    mHint->update(dt);
    mChipsMoving = false;
    if (!isSuspended())
        mIdleTime += dt;
    mHotspotTimer += dt;
    if (mParams.chipHotspotPeriod < mHotspotTimer)
        mHotspotTimer = 0.0f;

    updateCellAnimations(dt);
    // Only the animation of the cell at column 0, row 1 is asked, and it stands for the whole
    // board. Row 1 is the first played row.
    const Cell* first = getCell(0, 1);
    if (first && first->animation && !first->animation->isFinished())
        return;  // the cells are still appearing
    mAppearance->update(dt);
    if (!mAppearance->isFinished())
        return;
    if (!mLevelBegun) {
        mLevelBegun = true;
        if (BoardRules* mode = getRules())
            mode->beginLevel();
    }
    updateEffects(dt);
    // A false result freezes shakes, falling and refill for this frame, while the chips' behaviors
    // are still updated at the end.
    if (mTasks->update(dt)) {
        updateShakes(dt);
        // Clamping gives an exact 0, which the comparison below relies on. With 0.01 left and a dt
        // of 0.016 the board resumes in this same frame.
        mSuspendTime = std::max(0.0f, mSuspendTime - dt);
        if (mSuspendTime == 0.0f) {
            markInGroupChips();
            relinkChips(dt);
            updateSelection(false);
            if (!mTasks->isHoldingBoard()) {
                // Rows go from bottom to top, so a chip that lands in a lower cell during this
                // pass, where stepChip links it, is not met and stepped a second time.
                if (mFallingEnabled)
                    for (int y = mParams.gridHeight; y >= 0; --y)
                        for (int x = 0; x < mParams.gridWidth; ++x)
                            if (Chip* chip = getCell(x, y)->chip)
                                startFalling(chip, dt);
                updateBehaviors(dt);
                if (mRefillEnabled)
                    refill();
            }
        }
        for (int y = mParams.gridHeight; y >= 0; --y)
            for (int x = 0; x < mParams.gridWidth; ++x)
                if (Chip* chip = getCell(x, y)->chip)
                    chip->processed = 0;
    }
    for (int y = mParams.gridHeight; y >= 0; --y)
        for (int x = 0; x < mParams.gridWidth; ++x)
            if (Chip* chip = getCell(x, y)->chip)
                chip->behaviors.update(chip, dt);
}

void GameField::markInGroupChips() {
    for (int y = mParams.gridHeight; y >= 1; --y)
        for (int x = 0; x < mParams.gridWidth; ++x) {
            Chip* chip = getCell(x, y)->chip;
            if (!chip)
                continue;
            // The cheap behavior tests come first, so the group search runs only for chips that
            // could show the result.
            chip->inGroup = chip->behaviors.hasInGroupDrawables() && chip->behaviors.canIterateWithGroup() &&
                            selectGroupAt(TK::Point(x, y), false) >= 3;
        }
}

// Rebuilds the cell links from the chip list, which is the authority on where chips are. Every
// link is cleared first, so a chip skipped below belongs to no cell afterwards.
void GameField::relinkChips(float) {
    for (int y = 0; hasCells() && y <= mParams.gridHeight; ++y)
        for (int x = 0; x < mParams.gridWidth; ++x)
            getCell(x, y)->chip = nullptr;
    // By index: finishing a chip may create chips.
    for (size_t i = 0; i < mChipManager->getChipCount(); ++i) {
        Chip* chip = mChipManager->getChip(i);
        if (!chip->destroyed && chip->behaviors.empty())
            destroyChip(chip, false, false);
        if (chip->destroyed || mSuspendTime != 0.0f)
            continue;
        chip->selected = 0;
        // A chip falling from 3.5 to 6.5 that has reached 4.2 is still 2.3 away, so it is linked
        // to row 6. That holds its landing cell and leaves the rows it has left open to the chips
        // above.
        const bool towardsTarget = chip->moveState != 0 && chip->position.distance(chip->target) > 0.5f;
        if (Cell* cell = getCellAt(towardsTarget ? chip->target : chip->position))
            cell->chip = chip;
    }
}

// Gives a resting chip a target if there is room below, then moves it in the same frame. The old
// cell keeps its link until the next relinkChips, so the chip above still finds it occupied and
// starts a frame later.
void GameField::startFalling(Chip* chip, float dt) {
    chip->processed = 0;
    if (chip->moveState == 0 && chip->behaviors.canFall()) {
        const TK::Point at = chip->position.toPoint();
        if (Cell* cell = findFallTarget(chip, at.x, at.y)) {
            chip->target = TK::Vector2<float>(cell->x + 0.5f, cell->y + 0.5f);
            chip->moveState = 1;
            cell->reserved = 1;
            chip->speed = Chip::kInitialSpeed;
        }
    }
    if (chip->moveState != 0) {
        mChipsMoving = true;
        stepChip(chip, dt);
    }
}

// Returns the deepest empty cell the chip can reach, or null. Holes and chips that cannot fall are
// passed over, while a chip that can fall ends the search. With row 3 empty, a fixed chip in row 4
// and row 5 empty, a chip in row 2 gets row 5.
Cell* GameField::findFallTarget(Chip* chip, int x, int y) {
    if (!isInside(x, y + 1))
        return nullptr;
    for (int row = y + 1;; ++row) {
        Cell* cell = getCell(x, row);
        if (!cell)
            return nullptr;
        if (cell->solidity <= 0)
            continue;  // a hole
        if (!cell->chip) {
            // The recursion continues from the empty cell, which remains the answer when nothing
            // lower is free.
            Cell* deeper = findFallTarget(chip, x, row);
            return deeper ? deeper : cell;
        }
        if (cell->chip->behaviors.canFall())
            return nullptr;
        // a chip that cannot fall is passed over
    }
}

void GameField::stepChip(Chip* chip, float dt) {
    TK::Vector2<float> direction = chip->target - chip->position;
    // The length must be taken before normalize changes the vector in place.
    const float distance = direction.length();
    direction.normalize();
    chip->speed += mParams.chipAcceleration * dt;
    const float step = chip->speed * dt;
    // Landing exactly on the target prevents overshooting: at speed 12 and a dt of 0.05 the step
    // is 0.6, more than a remaining 0.4.
    if (distance <= step)
        chip->position = chip->target;
    else
        chip->position += direction * step;
    if (chip->position.distance(chip->target) >= kArrivalDistance)
        return;
    Cell* cell = getCellAt(chip->position);
    chip->moveState = 0;
    if (!cell) {
        chip->speed = Chip::kInitialSpeed;
        return;
    }
    cell->reserved = 0;
    cell->chip = chip;
    // Searched again on arrival, because cells below may have emptied during the fall. The rest of
    // this frame's step is not spent; the chip moves on in the next frame.
    Cell* further = findFallTarget(chip, cell->x, cell->y);
    if (further && chip->behaviors.canFall()) {
        // Falls on without stopping, keeping its speed.
        chip->target = TK::Vector2<float>(further->x + 0.5f, further->y + 0.5f);
        chip->moveState = 1;
        further->reserved = 1;
    } else {
        chip->speed = Chip::kInitialSpeed;
    }
}

// Gives the first row from 1 down that is not a hole, or -1 when the column has only holes.
int GameField::findTopCellRow(int x) {
    for (int y = 1; y <= mParams.gridHeight; ++y) {
        const Cell* cell = getCell(x, y);
        if (cell && cell->solidity > 0)
            return y;
    }
    return -1;
}

// Adds at most one chip per column and call. With rows 1 and 2 empty, the new chip is sent to row
// 1, falls on to row 2 after landing, and only then does row 1 ask for another.
void GameField::refill() {
    TK::srand(TK::randomSeed());
    struct Candidate {
        Cell* cell;
        int x;
        int top;
    };
    std::vector<Candidate> candidates;
    for (int x = 0; x < mParams.gridWidth; ++x) {
        const int top = findTopCellRow(x);
        if (top < 0)
            continue;
        for (int y = top; y <= mParams.gridHeight; ++y) {
            Cell* cell = getCell(x, y);
            if (cell->solidity <= 0)
                continue;
            if (!cell->chip) {
                candidates.push_back({cell, x, top});
                break;
            }
            // Chips that cannot fall, and level goals at rest, do not block the column: an empty
            // cell beneath them is still filled from above.
            if (!cell->chip->behaviors.canFall())
                continue;
            if (cell->chip->hasBehaviorType(BT_FALLING_LEVEL_GOAL) && cell->chip->moveState == 0)
                continue;
            break;
        }
    }
    // Serves the candidates in random order, each once. The last open slot overwrites the used
    // one: if slot 0 of three is drawn, slots 0 and 1 then hold the third and second candidates.
    for (size_t n = candidates.size(); n > 0; --n) {
        const size_t i = static_cast<size_t>(TK::rand()) % n;
        spawnChip(candidates[i].cell, candidates[i].x, candidates[i].top);
        candidates[i] = candidates[n - 1];
    }
}

void GameField::spawnChip(Cell* cell, int x, int top) {
    // The chip starts one row above the column's top cell: for column 2 and top 1 it is created at
    // (2.5, 0.5).
    Chip* chip = mChipManager->createNextChip(x + 0.5f, top - 0.5f);
    if (!chip || !cell)
        return;
    // Linked at once, before the chip arrives, so the cell no longer counts as empty.
    cell->chip = chip;
    chip->moveState = 1;
    chip->target = TK::Vector2<float>(cell->x + 0.5f, cell->y + 0.5f);
    cell->reserved = 1;
}

void GameField::updateCellAnimations(float dt) {
    for (int y = mParams.gridHeight; y >= 1; --y)
        for (int x = 0; x < mParams.gridWidth; ++x) {
            Cell* cell = getCell(x, y);
            if (cell->animation && !cell->animation->isFinished())
                cell->animation->update(dt);
        }
}

void GameField::updateEffects(float dt) {
    for (size_t i = 0; i < mEffects.size();) {
        Drawable* drawable = mEffects[i].drawable.get();
        if (drawable && drawable->isAlive()) {
            drawable->setVisible(true);
            drawable->update(dt);
            ++i;
        } else {
            // The index stays put, since erasing moves the next effect into this slot.
            mEffects.erase(mEffects.begin() + static_cast<long>(i));
        }
    }
}

void GameField::updateShakes(float dt) {
    constexpr float kPi = 3.1415927f;
    for (size_t i = 0; i < mChipManager->getChipCount(); ++i) {
        Chip* chip = mChipManager->getChip(i);
        if (chip->shakeTimeLeft == 0.0f)
            continue;
        chip->shakeTimeLeft = std::max(0.0f, chip->shakeTimeLeft - dt);
        // Progress runs from 0 to 1. A duration of zero counts as finished, which avoids the
        // division.
        const float p = chip->shakeDuration > 0.0f ? 1.0f - chip->shakeTimeLeft / chip->shakeDuration : 1.0f;
        // Two full swings that fade out linearly: at p = 0.125 the offset is 0.875 of the
        // amplitude, and at p = 1 it is zero, so the chip ends at its place.
        chip->shakeOffset = chip->shakeAmplitude * (std::sin(4.0f * kPi * p) * (1.0f - p));
    }
}

// Walks the manager's list rather than the cells, so chips that are linked to no cell are reached
// too.
void GameField::updateBehaviors(float dt) {
    // By index: an idle action may create chips.
    for (size_t i = 0; i < mChipManager->getChipCount(); ++i) {
        Chip* chip = mChipManager->getChip(i);
        chip->behaviors.runIdleActions(this, chip, dt);
    }
}
