/*
 * Copies a resting field into plain cells and chips, then scores and plays moves on that copy
 * without touching the field. The constructor reads the field and the goals once; after that value
 * and distance judge a group, clear turns the sketch into the board after the move, and groups
 * lists what could be clicked next. blast and the open goal flags are shared by these steps, so a
 * change there shifts both the score and the predicted board. Copies are independent, which lets a
 * caller try each move on its own.
 */
#include "support/BoardSketch.h"

#include <algorithm>
#include <cstdlib>
#include <set>
#include <utility>

#include "Behavior.h"
#include "Cell.h"
#include "Chip.h"

namespace testsupport {

BoardSketch::BoardSketch(GameField* field, const GoalsHelper* goals)
    : mWidth(field->getGridWidth()), mHeight(field->getGridHeight()) {
    // Without goals no flag is set, and value and distance then give 0 for every group.
    for (int i = 0; goals && i < 2; ++i) {
        const GoalsHelper::Goal& goal = goals->getGoal(i);
        if (goal.kind > kGoalNone && goal.kind <= kGoalChipsUp && goal.done < goal.target)
            mOpen[goal.kind] = true;
    }
    mCells.resize(size_t(mWidth) * size_t(mHeight + 1));
    for (int y = 1; y <= mHeight; ++y)
        for (int x = 0; x < mWidth; ++x) {
            SketchCell& cell = at(x, y);
            cell.solidity = field->isInside(x, y) ? field->getSolidity(x, y) : 0;
            cell.real = cell.solidity > 0;
            const Chip* chip = field->isInside(x, y) ? field->getCell(x, y)->chip : nullptr;
            // A destroyed chip is sketched as an empty cell: it keeps the defaults, among them
            // colour -1, so it joins no group.
            if (!cell.real || !chip || chip->destroyed)
                continue;
            SketchChip& sketch = cell.chip;
            sketch.present = true;
            sketch.falls = chip->behaviors.canFall();
            sketch.colour = chip->behaviors.canIterateWithGroup() ? int(chip->group) : -1;
            sketch.fallingGoal = chip->hasBehaviorType(BT_FALLING_LEVEL_GOAL);
            sketch.wallGoal = chip->behaviors.countLevelGoals() > 0 &&
                              (chip->hasBehaviorType(BT_WALL) || chip->hasBehaviorType(BT_DWALL) ||
                               chip->hasBehaviorType(BT_CWALL));
            sketch.strongWall = chip->hasBehaviorType(BT_STRONG_WALL);
            // The first match wins, so a chip has one blast shape at most.
            if (chip->hasBehaviorType(BT_BOMB) || chip->hasBehaviorType(BT_SUPER_BOMB))
                sketch.blast = kSquare;
            else if (chip->hasBehaviorType(BT_WAVE_HOR) || chip->hasBehaviorType(BT_SUPER_WAVE_HOR))
                sketch.blast = kRow;
            else if (chip->hasBehaviorType(BT_WAVE_VER) || chip->hasBehaviorType(BT_SUPER_WAVE_VER))
                sketch.blast = kColumn;
            else if (chip->hasBehaviorType(BT_CROSS) || chip->hasBehaviorType(BT_SUPER_CROSS))
                sketch.blast = kRowAndColumn;
        }
}

int BoardSketch::value(const std::vector<TK::Point>& group) const {
    int worth = 0;
    // Shared by the whole group, so a wall that touches two of its chips, or is both beside one
    // and in a blast, counts once.
    std::set<std::pair<int, int>> taken;
    for (const TK::Point& p : group) {
        const SketchCell& cell = at(p.x, p.y);
        if (mOpen[kGoalTiles] && cell.solidity >= 2)
            ++worth;
        // Counts the falling goals above the cell: with goals in rows 1 and 2, clearing row 4 adds
        // 2. Two cells cleared in one column below a single goal add 1 each.
        if (mOpen[kGoalFallingChips])
            for (int y = p.y - 1; y >= 1; --y)
                worth += at(p.x, y).chip.fallingGoal ? 1 : 0;
        if (mOpen[kGoalWalls])
            for (const TK::Point& n : neighbours(p))
                if (inside(n.x, n.y) && at(n.x, n.y).chip.wallGoal && taken.insert({n.x, n.y}).second)
                    ++worth;
        for (const TK::Point& n : blast(p)) {
            const SketchCell& near = at(n.x, n.y);
            // Chips that join no group earn nothing for the tile or the column under them. Walls
            // still count, because their own terms below don't ask for this flag.
            const bool passedBy = near.chip.fallingGoal || near.chip.colour == -1;
            const bool goal = (mOpen[kGoalWalls] && near.chip.wallGoal) ||
                              (mOpen[kGoalStrongWalls] && near.chip.strongWall) ||
                              (mOpen[kGoalTiles] && near.solidity >= 2 && !passedBy) ||
                              (mOpen[kGoalFallingChips] && !passedBy && belowFallingGoal(n.x, n.y));
            if (goal && taken.insert({n.x, n.y}).second)
                ++worth;
        }
    }
    return worth;
}

// Takes the smallest sum of column and row steps over all pairs of a wanted cell and a group cell.
// For a group at (1, 5) and (2, 5) and a wanted cell at (4, 3) it is 2 + 2 = 4.
int BoardSketch::distance(const std::vector<TK::Point>& group) const {
    int nearest = 0;
    bool any = false;
    for (int y = 1; y <= mHeight; ++y)
        for (int x = 0; x < mWidth; ++x) {
            if (!wanted(x, y))
                continue;
            for (const TK::Point& p : group) {
                const int d = std::abs(p.x - x) + std::abs(p.y - y);
                // The flag tells the starting 0 from a real distance of 0; without it no later
                // distance could be smaller.
                if (!any || d < nearest)
                    nearest = d;
                any = true;
            }
        }
    return nearest;
}

void BoardSketch::clear(const std::vector<TK::Point>& group) {
    // All cells are collected before one is emptied, because blast and the wall test read chips
    // that the next loop removes.
    std::vector<TK::Point> gone = group;
    for (const TK::Point& p : group) {
        // Only bonus chips of the group itself go off here; one caught in a blast is removed
        // without a blast of its own.
        for (const TK::Point& n : blast(p))
            if (!at(n.x, n.y).chip.fallingGoal)
                gone.push_back(n);
        for (const TK::Point& n : neighbours(p))
            if (inside(n.x, n.y) && at(n.x, n.y).chip.wallGoal)
                gone.push_back(n);
    }
    for (const TK::Point& p : gone) {
        SketchCell& cell = at(p.x, p.y);
        // A cell can be listed more than once. The first visit empties it and the later ones stop
        // here, so solidity 3 drops to 2 and no further.
        if (!cell.chip.present)
            continue;
        // A wall goal or strong wall takes the hit itself, and the cell under it keeps its
        // solidity.
        if (!cell.chip.wallGoal && !cell.chip.strongWall && cell.solidity >= 2)
            --cell.solidity;
        cell.chip = SketchChip{};
    }
    // Goes from the bottom up so that lower chips make room first. With chips in rows 1 and 2
    // above empty rows 3 and 4, row 2 moves to 4 and then row 1 to 3.
    for (int y = mHeight; y >= 1; --y)
        for (int x = 0; x < mWidth; ++x) {
            if (!at(x, y).chip.falls)
                continue;
            int target = -1;
            for (int row = y + 1; row <= mHeight; ++row) {
                const SketchCell& below = at(x, row);
                if (!below.real || (below.chip.present && !below.chip.falls))
                    continue;  // a hole, or a chip that stays, is passed over
                if (below.chip.present)
                    break;
                // Overwritten on each empty cell, so the lowest one reached before a falling chip
                // is kept.
                target = row;
            }
            if (target > 0) {
                at(x, target).chip = at(x, y).chip;
                at(x, y).chip = SketchChip{};
            }
        }
    for (int y = 1; y <= mHeight; ++y)
        for (int x = 0; x < mWidth; ++x) {
            SketchCell& cell = at(x, y);
            if (cell.chip.fallingGoal && onFloor(x, y))
                cell.chip = SketchChip{};
            // Follows the collection above, so a collected goal's cell is filled in the same pass.
            // Colour -2 keeps the new chip out of groups, yet value doesn't treat it as passed by,
            // as it would with -1.
            if (cell.real && !cell.chip.present)
                cell.chip = SketchChip{true, true, -2};
        }
}

std::vector<std::vector<TK::Point>> BoardSketch::groups() const {
    std::vector<std::vector<TK::Point>> found;
    std::vector<char> seen(mCells.size(), 0);
    for (int y = 1; y <= mHeight; ++y)
        for (int x = 0; x < mWidth; ++x) {
            const int colour = at(x, y).chip.colour;
            if (seen[index(x, y)] || colour < 0)
                continue;
            std::vector<TK::Point> group{TK::Point(x, y)};
            seen[index(x, y)] = 1;
            // The vector is also the queue of the flood fill: chips appended here are visited
            // later by the same loop, so the size is read anew each time. Marking a cell as it is
            // appended keeps it from entering twice.
            for (size_t i = 0; i < group.size(); ++i)
                for (const TK::Point& n : neighbours(group[i]))
                    if (inside(n.x, n.y) && !seen[index(n.x, n.y)] && at(n.x, n.y).chip.colour == colour) {
                        seen[index(n.x, n.y)] = 1;
                        group.push_back(n);
                    }
            if (group.size() >= 2)
                found.push_back(std::move(group));
        }
    return found;
}

std::vector<TK::Point> BoardSketch::blast(const TK::Point& p) const {
    std::vector<TK::Point> cells;
    const Blast kind = at(p.x, p.y).chip.blast;
    auto add = [&](int x, int y) {
        // Leaves out the bonus chip itself. That is also the one cell a cross's row and column
        // share, so no cell is listed twice.
        if ((x != p.x || y != p.y) && inside(x, y) && at(x, y).chip.present)
            cells.emplace_back(x, y);
    };
    if (kind == kSquare)
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                add(p.x + dx, p.y + dy);
    if (kind == kRow || kind == kRowAndColumn)
        for (int x = 0; x < mWidth; ++x)
            add(x, p.y);
    if (kind == kColumn || kind == kRowAndColumn)
        for (int y = 1; y <= mHeight; ++y)
            add(p.x, y);
    return cells;
}

bool BoardSketch::belowFallingGoal(int x, int y) const {
    for (int row = y - 1; row >= 1; --row)
        if (at(x, row).chip.fallingGoal)
            return true;
    return false;
}

bool BoardSketch::onFloor(int x, int y) const {
    // Holes don't count as floor to fall to: if rows 5 and 6 of a column are not real, row 4 is
    // its floor.
    for (int row = y + 1; row <= mHeight; ++row)
        if (at(x, row).real)
            return false;
    return true;
}

bool BoardSketch::wanted(int x, int y) const {
    const SketchCell& cell = at(x, y);
    if (mOpen[kGoalTiles] && cell.solidity >= 2)
        return true;
    if (mOpen[kGoalFallingChips] && belowFallingGoal(x, y))
        return true;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            if ((dx == 0 && dy == 0) || !inside(x + dx, y + dy))
                continue;
            const SketchChip& near = at(x + dx, y + dy).chip;
            // A wall goal wants only the four cells at its sides, a strong wall the diagonal ones
            // too: for cell (3, 3), a strong wall at (4, 4) counts and a wall goal there doesn't.
            if ((mOpen[kGoalWalls] && near.wallGoal && (dx == 0 || dy == 0)) || (mOpen[kGoalStrongWalls] && near.strongWall))
                return true;
        }
    return false;
}

}  // namespace testsupport
