/*
 * Runs the delayed board work that chip actions queue. A task answers true when it is finished;
 * the three small ones finish in one call, while the storm answers false as long as its chips
 * spiral and does its hits in the first call that finds no time left.
 */
#include "ActionTasks.h"

#include <algorithm>
#include <cmath>

#include "BoardHost.h"
#include "Cell.h"
#include "Chip.h"
#include "GameField.h"

DestroyChipTask::DestroyChipTask(GameField* field, Chip* chip)
    : mField(field), mChip(chip), mGeneration(chip ? chip->generation : 0) {}

bool DestroyChipTask::run(float) {
    if (mField && mChip && mChip->generation == mGeneration)
        mField->destroyChip(mChip, false, false);
    return true;
}

bool ReduceCellTask::run(float) {
    if (mField)
        mField->reduceCell(mCell);
    return true;
}

bool SpawnEffectTask::run(float) {
    if (mField)
        mField->spawnWaveEffect(mCell, mKind);
    return true;
}

StormTask::StormTask(GameField* field, const TK::Vector2<float>& centre, std::vector<Entry> entries, float time)
    : Task(0.0f), mField(field), mCentre(centre), mEntries(std::move(entries)), mRemaining(time), mTotal(time) {}

bool StormTask::run(float dt) {
    if (mRemaining > 0.0f) {
        mRemaining = std::max(0.0f, mRemaining - dt);
        // The sine falls from sin(1) = 0.84 to 0 as time runs out: halfway it is sin(0.5) = 0.48,
        // so a chip that began 4 cells away is 1.9 cells away.
        const float f = mTotal > 0.0f ? std::sin(mRemaining / mTotal) : 0.0f;
        for (Entry& entry : mEntries) {
            const float d = (entry.start - mCentre).length() * f;
            entry.start.rotateAround(900.0f * dt, mCentre);
            TK::Vector2<float> direction = entry.start - mCentre;
            direction.normalize();
            entry.chip->position = mCentre + direction * d;
        }
        return false;
    }
    for (Entry& entry : mEntries) {
        Chip* chip = entry.chip;
        if (chip->generation != entry.generation)
            continue;
        while (!chip->destroyed) {
            const size_t before = chip->behaviors.size();
            chip->processed = 0;
            mField->destroyChip(chip, false, false);
            // A hit that neither changes the behavior count nor destroys the chip would repeat
            // forever, so the loop stops there.
            if (chip->behaviors.size() == before && !chip->destroyed)
                break;
        }
        chip->processed = 0;
    }
    mField->setRefillEnabled(true);
    mField->setFallingEnabled(true);
    if (BoardHost* host = mField->getHost())
        host->unlockInput();
    return true;
}
