/*
 * Picks the cell a simulated player clicks next, from the groups the real field reports.
 * findGroups lists them by selecting on the field itself, so the selection changes while it runs
 * and is cleared at the end. The choices that look at goals score those groups on a BoardSketch
 * taken once from the field, and aimedGroup also clears each group on a copy of it to look one
 * move ahead.
 */
#include "support/BoardMoves.h"

#include <algorithm>
#include <tuple>
#include <utility>

#include "FieldHint.h"

namespace testsupport {

std::vector<BoardGroup> findGroups(GameField* field) {
    std::vector<BoardGroup> groups;
    const int width = field->getGridWidth();
    const int height = field->getGridHeight();
    // Rows count from 1, so row 0 is allocated but unused. On a board 5 wide, cell (2, 3) has slot
    // 3 * 5 + 2 = 17.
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
            // Counted again because the scan leaves out destroyed chips, which can bring a group
            // below two.
            if (group.cells.size() >= 2)
                groups.push_back(std::move(group));
        }
    field->updateSelection(false);
    return groups;
}

TK::Point smallestGroup(GameField* field) {
    TK::Point smallest(-1, -1);
    size_t count = 0;
    for (const BoardGroup& group : findGroups(field))
        if (count == 0 || group.cells.size() < count) {
            count = group.cells.size();
            smallest = group.at;
        }
    return smallest;
}

TK::Point largestGroup(GameField* field) {
    const FieldHint::Result best = field->getHint()->findBestGroup(true);
    field->updateSelection(false);
    return best.count >= 2 ? best.cell : TK::Point(-1, -1);
}

TK::Point largestGroupForAGoal(GameField* field, const GoalsHelper* goals) {
    const BoardSketch board(field, goals);
    TK::Point best(-1, -1);
    size_t count = 0;
    // A group of 5 worth nothing loses to a group of 3 worth 1: size only ranks groups that help a
    // goal.
    for (const BoardGroup& group : findGroups(field))
        if (group.cells.size() > count && board.value(group.cells) > 0) {
            count = group.cells.size();
            best = group.at;
        }
    return best.x >= 0 ? best : largestGroup(field);
}

int bestMoveValue(const BoardSketch& board) {
    int best = 0;
    for (const std::vector<TK::Point>& group : board.groups())
        best = std::max(best, board.value(group));
    return best;
}

TK::Point aimedGroup(GameField* field, const GoalsHelper* goals) {
    const BoardSketch board(field, goals);
    TK::Point best(-1, -1);
    std::tuple<int, int, int, size_t> bestWorth{};
    for (const BoardGroup& group : findGroups(field)) {
        BoardSketch after = board;
        after.clear(group.cells);
        // Tuples compare from left to right, and the distance is negated so that nearer is
        // greater: (2, 1, -1, 2) beats (2, 1, -3, 4) before size is looked at.
        const std::tuple<int, int, int, size_t> worth{board.value(group.cells), bestMoveValue(after),
                                                      -board.distance(group.cells), group.cells.size()};
        // The first group is taken whatever its worth, since (0, 0, -4, 2) would lose to the
        // all-zero start.
        if (best.x < 0 || worth > bestWorth) {
            bestWorth = worth;
            best = group.at;
        }
    }
    return best;
}

}  // namespace testsupport
