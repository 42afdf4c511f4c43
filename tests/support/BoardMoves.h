#pragma once
// Moves chosen on a real board for tests that play a level: the groups of the board at rest, the
// group a player who aims at the level's goals would click, and a loop that spends every move a
// level has left on its smallest group (a player who plays badly on purpose, so that the level is
// lost).
#include <algorithm>
#include <tuple>
#include <utility>
#include <vector>

#include "Cell.h"
#include "Chip.h"
#include "GameField.h"
#include "Point.h"
#include "support/BoardSketch.h"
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

// The most one move can do for the open goals on the sketch.
inline int bestMoveValue(const BoardSketch& board) {
    int best = 0;
    for (const std::vector<TK::Point>& group : board.groups())
        best = std::max(best, board.value(group));
    return best;
}

// The group a player aiming at the level's goals clicks: the one that does most for the open
// goals now (BoardSketch::value); of those that do as much, the one that leaves the best next move
// (looked at on a sketch of the board after it), then the one nearest to what the goals want
// cleared (a group cleared there brings new chips to it), then the larger (it scores more).
// (-1, -1) when the board has no group.
inline TK::Point aimedGroup(GameField* field, const GoalsHelper* goals) {
    const BoardSketch board(field, goals);
    TK::Point best(-1, -1);
    std::tuple<int, int, int, size_t> bestWorth{};
    for (const BoardGroup& group : findGroups(field)) {
        BoardSketch after = board;
        after.clear(group.cells);
        const std::tuple<int, int, int, size_t> worth{board.value(group.cells), bestMoveValue(after),
                                                      -board.distance(group.cells), group.cells.size()};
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
