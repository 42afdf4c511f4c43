#pragma once
// Chip generators: a chip with a ChipGenerator behaviour counts moves down from its "limit"; at
// zero it turns a plain chip within its "radius" (nearer cells more likely) into a stuff chip,
// which only a neighbouring explosion removes. A move whose explosions reach a stuff chip or a
// generator does not count for the generators.
#include <cstdint>
#include <vector>

#include "game_helpers/BoardHelper.h"

class Chip;

class ChipGeneratorHelper : public BoardHelper {
public:
    static constexpr const char* kStuffChip = "StuffChip";

    void collectGenerators();
    void onMove();
    // Turns one chip in reach into a stuff chip; false when no chip is in reach.
    bool generate(Chip* generator);
    // The mode's question before a chip hits its neighbour; true when the hit was taken here.
    bool onNeighbourHit(Chip* source, Chip* hit);
    void reset() override;

    const std::vector<Chip*>& getGenerators() const { return mGenerators; }
    bool isSkippingNextMove() const { return mSkipNextMove; }
    // The reach actually used for a "radius": at least 0, at most the board's larger side.
    int32_t reachOf(int32_t radius) const;

private:
    std::vector<Chip*> mGenerators;
    std::vector<uint32_t> mGenerations;  // of each generator's record, to tell a reused record
    bool mSkipNextMove = false;
};
