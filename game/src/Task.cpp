/*
 * Finishes on its first run, whether it destroys the chip or finds the field, cell or chip
 * missing.
 */
#include "Task.h"

#include "Cell.h"
#include "Chip.h"
#include "GameField.h"

bool DestroyChipInCellTask::run(float) {
    if (!mField || !mField->isInside(mX, mY))
        return true;
    Cell* cell = mField->getCell(mX, mY);
    Chip* chip = cell ? cell->chip : nullptr;
    if (chip && chip->position.toPoint() == TK::Point(mX, mY))
        mField->destroyChip(chip, false, false);
    return true;
}
