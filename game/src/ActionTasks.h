#pragma once
// The board tasks that chip actions queue: a delayed hit on a chip, a delayed weakening of a cell,
// a delayed wave effect, and the storm that sucks chips into a spiral before destroying them.
#include <cstdint>
#include <vector>

#include "Task.h"
#include "Vector2.h"

class Chip;
class GameField;
struct Cell;

// Hits the chip (not its neighbours, not forced). A chip record that was reused for another chip
// in the meantime is left alone.
class DestroyChipTask : public Task {
public:
    DestroyChipTask(GameField* field, Chip* chip);
    bool run(float dt) override;
    Chip* getChip() const { return mChip; }

private:
    GameField* mField;
    Chip* mChip;
    uint32_t mGeneration;
};

class ReduceCellTask : public Task {
public:
    ReduceCellTask(GameField* field, Cell* cell) : mField(field), mCell(cell) {}
    bool run(float dt) override;

private:
    GameField* mField;
    Cell* mCell;
};

// Shows wave effect kind 0..7 over the cell.
class SpawnEffectTask : public Task {
public:
    SpawnEffectTask(GameField* field, Cell* cell, int32_t kind) : mField(field), mCell(cell), mKind(kind) {}
    bool run(float dt) override;
    int32_t getKind() const { return mKind; }

private:
    GameField* mField;
    Cell* mCell;
    int32_t mKind;
};

class StormTask : public Task {
public:
    struct Entry {
        Chip* chip = nullptr;
        TK::Vector2<float> start;
        uint32_t generation = 0;  // the chip record's generation when the storm took it
    };

    StormTask(GameField* field, const TK::Vector2<float>& centre, std::vector<Entry> entries, float time);
    // While time is left the chips circle the centre at 900 degrees a second, closing in; once
    // it has run out every chip is destroyed, falling and refill come back and the level's input
    // is unlocked.
    bool run(float dt) override;
    const std::vector<Entry>& getEntries() const { return mEntries; }

private:
    GameField* mField;
    TK::Vector2<float> mCentre;
    std::vector<Entry> mEntries;
    float mRemaining;
    float mTotal;
};
