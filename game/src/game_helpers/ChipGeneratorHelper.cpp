/*
 * Counts chip generators down move by move and, when a count runs out, replaces a random plain
 * chip nearby with a stuff chip. The generators are collected once with their generations, and
 * their remaining count is kept on the chip itself as "limitLeft". Hits reported through
 * onNeighbourHit set a flag that makes the next onMove pass without counting, so the hits of a
 * move have to be reported before its onMove.
 */
#include "game_helpers/ChipGeneratorHelper.h"

#include <algorithm>
#include <cstdlib>

#include "Behavior.h"
#include "Cell.h"
#include "Chip.h"
#include "ChipManager.h"
#include "GameField.h"
#include "Random.h"

void ChipGeneratorHelper::reset() {
    mGenerators.clear();
    mGenerations.clear();
    mSkipNextMove = false;
}

void ChipGeneratorHelper::collectGenerators() {
    reset();
    GameField* board = field();
    ChipManager* chips = board ? board->getChipManager() : nullptr;
    for (size_t i = 0; chips && i < chips->getChipCount(); ++i) {
        Chip* chip = chips->getChip(i);
        if (!chip->destroyed && chip->hasBehaviorType(BT_CHIP_GENERATOR))
        {
            mGenerators.push_back(chip);
            mGenerations.push_back(chip->generation);
        }
    }
}

void ChipGeneratorHelper::onMove() {
    // The flag is used up by one call and spares all generators at once, however many hits set it.
    if (mSkipNextMove) {
        mSkipNextMove = false;
        return;
    }
    for (size_t i = 0; i < mGenerators.size(); ++i) {
        Chip* generator = mGenerators[i];
        // A generator destroyed meanwhile counts no more.
        if (generator->destroyed || generator->generation != mGenerations[i])
            continue;
        // A generator that has not counted yet has no "limitLeft" and starts from "limit": with 3
        // it stores 2, then 1, and generates on the third counted move.
        int32_t left = generator->hasAttribute("limitLeft") ? generator->getAttribute("limitLeft")
                                                            : generator->getAttribute("limit");
        left -= 1;
        if (left <= 0) {
            generate(generator);
            // The count restarts even if generate found no chip to turn.
            left = generator->getAttribute("limit");
        }
        generator->setAttribute("limitLeft", left);
    }
}

// The clamp keeps the square scanned by generate no larger than the board calls for; a negative
// radius becomes 0, which leaves only the generator's own cell and so no candidate.
int32_t ChipGeneratorHelper::reachOf(int32_t radius) const {
    const GameField* board = field();
    const int32_t most = board ? std::max(board->getGridWidth(), board->getRowCount()) : 0;
    return std::clamp(radius, 0, most);
}

bool ChipGeneratorHelper::generate(Chip* generator) {
    GameField* board = field();
    ChipManager* chips = board ? board->getChipManager() : nullptr;
    if (!generator || !chips)
        return false;
    const TK::Point at = generator->position.toPoint();
    const int32_t r = reachOf(generator->getAttribute("radius"));
    // A cell at distance k (the larger of |dx| and |dy|) weighs r - k + 1: nearer cells are likelier.
    struct Candidate {
        Cell* cell;
        int32_t weight;
    };
    std::vector<Candidate> candidates;
    int64_t total = 0;
    for (int dy = -r; dy <= r; ++dy)
        for (int dx = -r; dx <= r; ++dx) {
            if (dx == 0 && dy == 0)
                continue;
            Cell* cell = board->getCell(at.x + dx, at.y + dy);
            Chip* chip = cell ? cell->chip : nullptr;
            // Only a live plain chip with a single behaviour, not already marked to detonate, may
            // be turned.
            if (!chip || chip->destroyed || chip->detonateMark != 0 || !chip->hasBehaviorType(BT_SIMPLE) ||
                chip->behaviors.size() >= 2)
                continue;
            // With a reach of 2, each cell next to the generator weighs 2 and each cell of the
            // outer ring 1. The weight is never below 1, so the total is positive once there is a
            // candidate.
            const int32_t weight = r - std::max(std::abs(dx), std::abs(dy)) + 1;
            candidates.push_back({cell, weight});
            total += weight;
        }
    if (candidates.empty())
        return false;
    int64_t pick = static_cast<int64_t>(TK::rand()) % total;
    size_t index = 0;
    // Walks the weights until the pick falls inside one: with weights 2, 1, 2, picks 0 and 1 take
    // the first, 2 the second, 3 and 4 the third.
    while (pick >= candidates[index].weight) {
        pick -= candidates[index].weight;
        ++index;
    }
    Cell* cell = candidates[index].cell;
    board->destroyChipQuietly(cell->chip, true, false);
    // Cleared first, so the cell is left empty rather than pointing to the old chip if no stuff
    // chip can be created.
    cell->chip = nullptr;
    if (Chip* stuff = chips->createChip(kStuffChip, cell->x, cell->y, 1, ChipAttributes())) {
        cell->chip = stuff;
        stuff->moveState = 1;
        stuff->target = TK::Vector2<float>(cell->x + 0.5f, cell->y + 0.5f);
    }
    generator->playSceneMarker("generate");
    return true;
}

bool ChipGeneratorHelper::onNeighbourHit(Chip* /*source*/, Chip* hit) {
    if (!hit)
        return false;
    const bool stuff = hit->hasBehaviorType(BT_STUFF_CHIP);
    mSkipNextMove = mSkipNextMove || stuff || hit->hasBehaviorType(BT_CHIP_GENERATOR);
    // A hit generator only sets the flag; the false leaves the hit itself to the caller.
    if (!stuff)
        return false;
    if (GameField* board = field())
        board->destroyChip(hit, false, false);
    return true;
}
