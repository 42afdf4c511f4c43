#pragma once
// Rotating waves: after every move that destroyed something, once the board is quiet, every line
// bonus on the board turns a quarter (vertical becomes horizontal and back; a double-sided line
// becomes vertical). The level takes no clicks from the move until the turn is done.
#include <vector>

#include "game_helpers/BoardHelper.h"

struct Cell;
struct DestroyedChipInfo;

class RotateWaveHelper : public BoardHelper {
public:
    void onMove(const std::vector<DestroyedChipInfo>& records, Cell* cell);
    void update(float dt) override;
    void reset() override;

    bool isPending() const { return mPending; }

private:
    bool mPending = false;
};
