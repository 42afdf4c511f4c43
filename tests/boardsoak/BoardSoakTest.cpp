// A long session on the real board with the bundled content, nothing drawn: the demo levels are
// loaded in turn and played with thousands of clicks at a fixed seed (on the group the move hint
// would show, or on any cell, hole and wall included), mixing the chips whenever no move is left.
// The heap the memory manager counts must stay flat: a level holds the same bytes at its tenth
// load as at its second, and no "ERROR:" line is written.
//
// The session takes a while, so this program is not part of the ordinary test run: run it with
//   cd build && ctest -C soak -L soak --output-on-failure
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "FieldHint.h"
#include "LogSystem.h"
#include "MemoryManager.h"
#include "support/BundledBoard.h"

namespace {

constexpr int kRounds = 10;         // loads of each level
constexpr int kClicksPerLoad = 100;  // 4 levels x 10 rounds x 100 = 4000 clicks
// Bytes a level may hold at a later load beyond its second: pooled records and reserved lists
// grow to their high-water mark early; what keeps growing with the clicks is a leak (a chip look,
// a board effect or a crack effect left behind per click would be tens of kilobytes here).
constexpr int64_t kSlack = 4 * 1024;

// Counts the "ERROR:" lines and keeps the first, allocating nothing after it: the log lines of a
// capture would grow the heap this test measures.
class ErrorCount : public TK::LogOutput {
public:
    void write(const char* text, unsigned) override {
        if (std::strncmp(text, "ERROR:", 6) != 0)
            return;
        if (++count == 1)
            first = text;
    }
    int count = 0;
    std::string first;
};

// A small generator of the test's own, so that the board's random draws stay the board's.
struct Lcg {
    uint32_t state;
    uint32_t next() {
        state = state * 1664525u + 1013904223u;
        return state >> 8;
    }
};

}  // namespace

TEST(BoardSoak, ThousandsOfClicksOverTheDemoLevelsKeepTheHeapFlat) {
    testsupport::BundledContent content;
    auto* errors = new ErrorCount();  // owned by the log
    TK::LogSystem::getInstance()->addOutput(errors);
    TK::MemoryManager::create();
    TK::MemoryManager* memory = TK::MemoryManager::getInstance();
    {
        testsupport::BundledBoard board;
        board.create(7, content.design().x);
        GameField* field = board.field.get();
        // Bonuses, storm and reinforced cells; the reinforced floor; chains, goals and generators;
        // the largest board with holes.
        const std::vector<std::string> levels = {"level_07_lua", "level_03_lua", "level_05_lua", "level_02_lua"};
        std::map<std::string, std::vector<int64_t>> heldAtLoad;
        for (const std::string& level : levels)
            heldAtLoad[level].reserve(kRounds);  // the record itself must not grow the heap
        Lcg pick{12345};
        int clicks = 0, mixes = 0;
        for (int round = 0; round < kRounds; ++round)
            for (const std::string& level : levels) {
                ASSERT_TRUE(board.load(level)) << "round " << round;
                heldAtLoad[level].push_back(static_cast<int64_t>(memory->getAllocatedRAM()));
                for (int i = 0; i < kClicksPerLoad; ++i, ++clicks) {
                    if (pick.next() % 3 == 0) {
                        const int x = static_cast<int>(pick.next() % uint32_t(field->getGridWidth()));
                        const int y = 1 + static_cast<int>(pick.next() % uint32_t(field->getGridHeight()));
                        board.click(x, y);
                    } else {
                        const FieldHint::Result best = field->getHint()->findBestGroup(false);
                        if (best.count < 2) {
                            ASSERT_TRUE(field->mixChipsForMove()) << level << " round " << round;
                            ++mixes;
                        } else
                            board.click(best.cell.x, best.cell.y);
                    }
                    ASSERT_TRUE(board.untilStill()) << level << " round " << round << " click " << i;
                }
            }
        EXPECT_EQ(clicks, kRounds * kClicksPerLoad * static_cast<int>(levels.size()));
        EXPECT_GT(board.mode.destroyed, clicks);
        RecordProperty("mixes", mixes);
        for (const auto& [level, held] : heldAtLoad) {
            std::string trail;
            for (int64_t bytes : held)
                trail += " " + std::to_string(bytes);
            for (size_t round = 2; round < held.size(); ++round)
                EXPECT_LE(held[round], held[1] + kSlack) << level << " round " << round << ", bytes held at each load:" << trail;
        }
    }
    TK::MemoryManager::destroy();
    EXPECT_EQ(errors->count, 0) << errors->first;
    TK::LogSystem::getInstance()->removeOutput(errors);
}
