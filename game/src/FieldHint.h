#pragma once
// The move hint of the board.
//
// Stand-in: only what the board calls is here: reset (which also zeroes the board's idle time) and
// a per-frame update that does nothing yet. The group search and the hint's look come with the
// hint itself.
class GameField;

class FieldHint {
public:
    explicit FieldHint(GameField* field) : mField(field) {}
    void update(float dt);
    void reset();

private:
    GameField* mField;
};
