/*
 * Rearranges the board in one go and then lets the picture catch up. activate() locks the level's
 * input and act() queues the task; the task's constructor already moves the chips between the
 * cells, so from then on the board's logic sees the new layout while run() only changes the drawn
 * positions. mEntries links the steps: lift() fills it, layBack() gives each entry its target, and
 * run() reads start and target until the flight ends and the input is given back.
 */
#include "game_helpers/GroupBonus.h"

#include <algorithm>

#include "Cell.h"
#include "Chip.h"
#include "FieldHint.h"
#include "GameField.h"
#include "LogSystem.h"
#include "TaskManager.h"
#include "game_helpers/BonusGoldHelper.h"
#include "game_level/GameLevel.h"
#include "sound_system/SoundManager.h"

namespace {

constexpr const char* kGroupSound = "comet_bonus_sound";

}  // namespace

GroupBonus::GroupBonus() { boosterSound(kGroupSound); }

void GroupBonus::activate() {
    announce();
    if (GameLevel* l = level())
        l->lockInput();
    Bonus::activate();
}

void GroupBonus::act() {
    GameField* board = field();
    if (!board)
        return;
    board->getTaskManager()->add(new GroupBonusTask(board));
    if (TK::SoundManager* sounds = TK::SoundManager::instancePointer())
        sounds->playSound(boosterSound(kGroupSound));
}

GroupBonusTask::GroupBonusTask(GameField* field) : Task(0.0f), mField(field) {
    freezesBoard = true;
    if (BonusGoldHelper* panel = boosterPanel(field))
        panel->setEnabled(false);
    if (!field)
        return;
    if (FieldHint* hint = field->getHint())
        hint->reset();
    std::vector<int> groups;
    lift(groups);
    layBack(groups);
}

void GroupBonusTask::lift(std::vector<int>& groups) {
    // Row 0 is left out here, and layBack() stops before it too, so its chips stay where they are.
    for (int y = 1; y < mField->getRowCount(); ++y)
        for (int x = 0; x < mField->getGridWidth(); ++x) {
            Cell* cell = mField->getCell(x, y);
            Chip* chip = cell ? cell->chip : nullptr;
            // Goal chips, chips that cannot iterate with their group and chips with more than one
            // behavior keep their cells; layBack() has to step around them.
            if (!chip || chip->destroyed || chip->behaviors.countLevelGoals() != 0 ||
                !chip->behaviors.canIterateWithGroup() || chip->behaviors.size() > 1)
                continue;
            mEntries.push_back({chip->position, chip});
            cell->chip = nullptr;
            cell->reserved = 0;
            // Groups stay in the order first met, and that order decides the layout: the first
            // group takes the first places of the snake, at the bottom.
            if (std::find(groups.begin(), groups.end(), chip->group) == groups.end())
                groups.push_back(chip->group);
        }
}

void GroupBonusTask::layBack(const std::vector<int>& groups) {
    const int width = mField->getGridWidth();
    // The scan starts one row past the last one lift() visits. With 8 columns that pass leaves at
    // column 8, the turn makes the step -1 and the column 7, and the row above is filled right to
    // left.
    int row = mField->getRowCount();
    int column = 0;
    int step = 1;
    for (int group : groups)
        for (const Entry& entry : mEntries) {
            if (entry.chip->group != group)
                continue;
            // Every lifted chip freed a cell, so a place is found before row 0; the row test only
            // guards the loop.
            while (row >= 1) {
                if (column < 0 || column >= width) {
                    --row;
                    step = -step;
                    // The column stands one past the edge here, so the reversed step puts it back
                    // on the edge column: width becomes width - 1, and -1 becomes 0.
                    column += step;
                    continue;
                }
                Cell* cell = mField->getCell(column, row);
                // Advanced before the test, so a skipped cell and a filled one both leave the scan
                // on the next cell.
                column += step;
                if (!cell || cell->solidity <= 0 || cell->chip)
                    continue;
                cell->chip = entry.chip;
                entry.chip->target = TK::Vector2<float>(cell->x + 0.5f, cell->y + 0.5f);
                entry.chip->moveState = 0;
                entry.chip->selected = 0;
                mPlaces.emplace_back(cell->x, cell->y);
                TK::logf("Group booster: %d:%d", cell->x, cell->y);
                break;
            }
        }
}

bool GroupBonusTask::run(float dt) {
    mRemaining = std::max(0.0f, mRemaining - dt);
    const float q = mRemaining / kDuration;
    const float u = 1.0f - q;
    const TK::Vector2<float> bend(kBend, 0.0f);
    for (const Entry& entry : mEntries) {
        const TK::Vector2<float>& s = entry.start;
        const TK::Vector2<float>& t = entry.chip->target;
        const float a = (1 - u) * (1 - u) * (1 - u);
        const float b = 3 * (1 - u) * (1 - u) * u;
        const float c = 3 * (1 - u) * u * u;
        const float d = u * u * u;
        // A cubic Bezier curve. Halfway, at u = 0.5, the weights are 0.125, 0.375, 0.375 and
        // 0.125, the two bends cancel out and the chip is at the midpoint of start and target. At
        // u = 1 only t is left, so the chip ends exactly on its target.
        entry.chip->position = s * a + (s + bend) * b + (t - bend) * c + t * d;
    }
    if (q > 0.0f)
        return false;
    mEntries.clear();
    UnlockerTask::giveInputBack(mField);
    return true;
}
