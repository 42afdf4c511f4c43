#pragma once
// Moves chosen on a real board for tests that play a level: the groups of the board at rest, the
// group a player who aims at the level's goals would click, the plain choices of a new player (the
// largest group; the largest that does something for a goal), and a loop that spends every move a
// level has left on its smallest group (a player who plays badly on purpose, so that the level is
// lost).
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
std::vector<BoardGroup> findGroups(GameField* field);

// The cell of the smallest group of two or more, or (-1, -1) when the board has none.
TK::Point smallestGroup(GameField* field);

// The group the board's move hint finds largest (the first found on ties), as the game's own
// automatic play clicks it; (-1, -1) when the board has no group.
TK::Point largestGroup(GameField* field);

// The largest group that does something for the open goals now (BoardSketch::value: a chip on a
// reinforced cell, one below a falling goal, a wall goal beside it, a goal in a bonus chip's blast),
// else the largest group (largestGroup); (-1, -1) when the board has no group.
TK::Point largestGroupForAGoal(GameField* field, const GoalsHelper* goals);

// The most one move can do for the open goals on the sketch.
int bestMoveValue(const BoardSketch& board);

// The group a player aiming at the level's goals clicks: the one that does most for the open
// goals now (BoardSketch::value); of those that do as much, the one that leaves the best next move
// (looked at on a sketch of the board after it), then the one nearest to what the goals want
// cleared (a group cleared there brings new chips to it), then the larger (it scores more).
// (-1, -1) when the board has no group.
TK::Point aimedGroup(GameField* field, const GoalsHelper* goals);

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
