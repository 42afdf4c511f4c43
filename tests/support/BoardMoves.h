#pragma once
// Moves chosen on a real board for tests that play a level: the groups of the board at rest, the
// group a player who aims at the level's goals would click, and a loop that spends every move a
// level has left on its smallest group (a player who plays badly on purpose, so that the level is
// lost).
#include <algorithm>
#include <cstdlib>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

#include "Behavior.h"
#include "Cell.h"
#include "Chip.h"
#include "GameField.h"
#include "Point.h"
#include "game_helpers/GoalsHelper.h"
#include "game_helpers/LimitHelper.h"
#include "game_level/GameLevel.h"
#include "modes/MainMode.h"

namespace testsupport {

// One clickable group: a cell of it and the cells of all its chips.
struct BoardGroup {
    TK::Point at;
    std::vector<TK::Point> cells;
};

// Every group of two or more chips at rest, each once, in the order of its first cell from the top
// row down and left to right. The board's selection is left cleared.
inline std::vector<BoardGroup> findGroups(GameField* field) {
    std::vector<BoardGroup> groups;
    const int width = field->getGridWidth();
    const int height = field->getGridHeight();
    std::vector<char> seen(size_t(width) * size_t(height + 1), 0);
    for (int y = 1; y <= height; ++y)
        for (int x = 0; x < width; ++x) {
            Cell* cell = field->getCell(x, y);
            if (!cell || !cell->chip || cell->chip->moveState != 0 || seen[size_t(y) * size_t(width) + size_t(x)])
                continue;
            if (field->selectGroupAt(TK::Point(x, y), false) < 2)
                continue;
            BoardGroup group{TK::Point(x, y), {}};
            for (int gy = 1; gy <= height; ++gy)
                for (int gx = 0; gx < width; ++gx) {
                    Cell* member = field->getCell(gx, gy);
                    if (member && member->chip && member->chip->selected && !member->chip->destroyed) {
                        group.cells.emplace_back(gx, gy);
                        seen[size_t(gy) * size_t(width) + size_t(gx)] = 1;
                    }
                }
            if (group.cells.size() >= 2)
                groups.push_back(std::move(group));
        }
    field->updateSelection(false);
    return groups;
}

// The cell of the smallest group of two or more, or (-1, -1) when the board has none.
inline TK::Point smallestGroup(GameField* field) {
    TK::Point smallest(-1, -1);
    size_t count = 0;
    for (const BoardGroup& group : findGroups(field))
        if (count == 0 || group.cells.size() < count) {
            count = group.cells.size();
            smallest = group.at;
        }
    return smallest;
}

// The cells the goals still open want cleared: reinforced cells (tiles), the cells below a falling
// goal chip (the goal comes down when they are cleared), and the cells next to a wall goal
// (walls). A strong wall gives way only to a bomb's blast, so the cells around it are wanted too.
struct GoalTargets {
    bool open[7] = {};
    std::set<std::pair<int, int>> cells;
    bool wanted(int x, int y) const { return cells.count({x, y}) > 0; }
};

inline bool isWallGoal(const Chip* chip) {
    return chip && !chip->destroyed && chip->behaviors.countLevelGoals() > 0 &&
           (chip->hasBehaviorType(BT_WALL) || chip->hasBehaviorType(BT_DWALL) || chip->hasBehaviorType(BT_CWALL));
}

inline Chip* liveChipAt(GameField* field, int x, int y) {
    if (!field->isInside(x, y))
        return nullptr;
    Chip* chip = field->getCell(x, y)->chip;
    return chip && !chip->destroyed ? chip : nullptr;
}

inline GoalTargets findGoalTargets(GameField* field, const GoalsHelper* goals) {
    GoalTargets targets;
    for (int i = 0; goals && i < 2; ++i) {
        const GoalsHelper::Goal& goal = goals->getGoal(i);
        if (goal.kind > kGoalNone && goal.kind <= kGoalChipsUp && goal.done < goal.target)
            targets.open[goal.kind] = true;
    }
    const int width = field->getGridWidth();
    const int height = field->getGridHeight();
    for (int y = 1; y <= height; ++y)
        for (int x = 0; x < width; ++x) {
            if (!field->isInside(x, y))
                continue;
            const Cell* cell = field->getCell(x, y);
            const Chip* chip = liveChipAt(field, x, y);
            if (targets.open[kGoalTiles] && cell->solidity >= 2)
                targets.cells.insert({x, y});
            if (targets.open[kGoalFallingChips] && chip && chip->hasBehaviorType(BT_FALLING_LEVEL_GOAL))
                for (int below = y + 1; below <= height; ++below)
                    targets.cells.insert({x, below});
            const bool wall = targets.open[kGoalWalls] && isWallGoal(chip);
            const bool strong = targets.open[kGoalStrongWalls] && chip && chip->hasBehaviorType(BT_STRONG_WALL);
            if (wall || strong)
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                        if ((dx != 0 || dy != 0) && (strong || dx == 0 || dy == 0))
                            targets.cells.insert({x + dx, y + dy});
        }
    return targets;
}

// What a group does for the goals still open: one point for each chip of it on a reinforced cell
// (tiles), for each cell it clears under a falling goal chip, for each wall goal next to it, and
// for each wall or strong wall goal in the square a bomb of the group blows up. Groups of no use
// to any goal are worth 0.
inline int goalValue(GameField* field, const GoalTargets& targets, const BoardGroup& group) {
    int value = 0;
    std::set<std::pair<int, int>> hit;  // wall goals already counted for this group
    for (const TK::Point& at : group.cells) {
        const Cell* cell = field->getCell(at.x, at.y);
        if (targets.open[kGoalTiles] && cell->solidity >= 2)
            ++value;
        if (targets.open[kGoalFallingChips])
            for (int y = at.y - 1; y >= 1; --y)
                if (const Chip* above = liveChipAt(field, at.x, y); above && above->hasBehaviorType(BT_FALLING_LEVEL_GOAL))
                    ++value;
        if (targets.open[kGoalWalls]) {
            const TK::Point around[4] = {{at.x, at.y - 1}, {at.x - 1, at.y}, {at.x + 1, at.y}, {at.x, at.y + 1}};
            for (const TK::Point& p : around)
                if (isWallGoal(liveChipAt(field, p.x, p.y)) && hit.insert({p.x, p.y}).second)
                    ++value;
        }
        const Chip* chip = cell->chip;
        if (chip && (chip->hasBehaviorType(BT_BOMB) || chip->hasBehaviorType(BT_SUPER_BOMB)))
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const Chip* near = liveChipAt(field, at.x + dx, at.y + dy);
                    const bool goal = (targets.open[kGoalWalls] && isWallGoal(near)) ||
                                      (targets.open[kGoalStrongWalls] && near && near->hasBehaviorType(BT_STRONG_WALL));
                    if (goal && hit.insert({at.x + dx, at.y + dy}).second)
                        ++value;
                }
    }
    return value;
}

// How far the group stands from the nearest cell the goals want cleared (0 when it holds one; 0
// for every group when no goal wants a cell).
inline int distanceToTargets(const GoalTargets& targets, const BoardGroup& group) {
    if (targets.cells.empty())
        return 0;
    int nearest = 1 << 20;
    for (const TK::Point& at : group.cells)
        for (const auto& [x, y] : targets.cells)
            nearest = std::min(nearest, std::abs(at.x - x) + std::abs(at.y - y));
    return nearest;
}

// The group a player aiming at the level's goals clicks: the one that does most for the open goals
// (goalValue); of those that do as much, the one nearest to what the goals want cleared (a group
// cleared there brings new chips to it); then the larger (it scores more). (-1, -1) when the board
// has no group.
inline TK::Point aimedGroup(GameField* field, const GoalsHelper* goals) {
    const GoalTargets targets = findGoalTargets(field, goals);
    TK::Point best(-1, -1);
    std::tuple<int, int, size_t> bestWorth{-1, 0, 0};
    for (const BoardGroup& group : findGroups(field)) {
        const std::tuple<int, int, size_t> worth{goalValue(field, targets, group), -distanceToTargets(targets, group),
                                                 group.cells.size()};
        if (best.x < 0 || worth > bestWorth) {
            bestWorth = worth;
            best = group.at;
        }
    }
    return best;
}

// Spends every move the level has left on the smallest group of the board. The fixture gives
// `level`, `mode`, `ready()` (the board at rest) and `step()` (one frame).
template <class Fixture>
void spendMovesOnSmallestGroups(Fixture& play) {
    GameField* field = play.level->getField();
    for (int move = 0; move < 400 && !play.mode->getMoveLimitHelper()->isExhausted(); ++move) {
        for (int i = 0; i < 600 && !play.ready(); ++i)
            play.step();
        const TK::Point smallest = smallestGroup(field);
        if (smallest.x < 0) {
            play.step();  // no move: the board is shuffled
            continue;
        }
        field->onCellClicked(smallest, true);
        play.step();
    }
}

}  // namespace testsupport
