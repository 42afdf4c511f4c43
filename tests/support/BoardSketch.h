#pragma once
// A sketch of a real board at rest for tests that look a move ahead: its cells, and its chips as
// far as the level's goals and the groups go, with what clearing a group would leave.
#include <array>
#include <cstddef>
#include <vector>

#include "GameField.h"
#include "Point.h"
#include "game_helpers/GoalsHelper.h"

namespace testsupport {

// The sketch: the open goals of the level, the cells, and the chips. Chips that the refill brings
// are of no known colour.
class BoardSketch {
public:
    enum Blast { kNoBlast, kSquare, kRow, kColumn, kRowAndColumn };
    struct SketchChip {
        bool present = false;
        bool falls = false;     // it falls into an empty cell below
        int colour = -1;        // its group when it joins groups; -1 it never does, -2 not known yet
        bool fallingGoal = false;
        bool wallGoal = false;  // a wall a goal counts (broken by a group beside it or a blast)
        bool strongWall = false;
        Blast blast = kNoBlast;  // what a bonus chip takes when it goes off
    };
    struct SketchCell {
        bool real = false;  // a cell of the board (Solidity above 0)
        int solidity = 0;
        SketchChip chip;
    };

    BoardSketch(GameField* field, const GoalsHelper* goals);

    bool inside(int x, int y) const { return x >= 0 && x < mWidth && y >= 1 && y <= mHeight; }
    const SketchCell& at(int x, int y) const { return mCells[index(x, y)]; }

    // What clearing the group does for the open goals: a point for each of its chips on a
    // reinforced cell, for each cell it clears below a falling goal, for each wall goal beside it,
    // and for each such goal in the blast of a bonus chip of it.
    int value(const std::vector<TK::Point>& group) const;

    // How far the group stands from the nearest cell the open goals want cleared: a reinforced
    // cell, a cell below a falling goal, a cell beside a wall goal or around a strong wall (where
    // a bomb would take it). 0 for every group when no goal wants a cell.
    int distance(const std::vector<TK::Point>& group) const;

    // The board after the group is cleared: its chips gone (with what a bonus chip of it blasts,
    // but the falling goals that explosions pass by), the cells under them worn, the wall goals beside it
    // broken, the chips above fallen, the falling goals on the floor collected, and every empty
    // cell filled with a chip of no known colour.
    void clear(const std::vector<TK::Point>& group);

    // The groups of two or more chips of one known colour.
    std::vector<std::vector<TK::Point>> groups() const;

private:
    SketchCell& at(int x, int y) { return mCells[index(x, y)]; }
    size_t index(int x, int y) const { return size_t(y) * size_t(mWidth) + size_t(x); }
    static std::array<TK::Point, 4> neighbours(const TK::Point& p) {
        return {TK::Point(p.x, p.y - 1), TK::Point(p.x - 1, p.y), TK::Point(p.x + 1, p.y), TK::Point(p.x, p.y + 1)};
    }
    // The cells holding a chip that the bonus chip at p (if it is one) takes when it goes off:
    // the 3 x 3 square around it for a bomb, its row or column for a line, both for a cross.
    std::vector<TK::Point> blast(const TK::Point& p) const;
    bool belowFallingGoal(int x, int y) const;
    // No cell of the board below: a falling goal standing here has reached the floor.
    bool onFloor(int x, int y) const;
    bool wanted(int x, int y) const;

    int mWidth;
    int mHeight;
    bool mOpen[7] = {};
    std::vector<SketchCell> mCells;
};

}  // namespace testsupport
