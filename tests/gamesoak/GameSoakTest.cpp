// A long session of the whole game in the tester build: every bundled level started in turn with
// the tester entry, won by automatic play aimed at its goals (TesterLevelFixture::playAimed; one of
// each booster on the levels outside the course) with a frame in thirty drawn, the game closed
// after each, and all of it again and again. Once a minute the heap the memory manager tracks is
// printed. The heap must stay flat: a level holds at its win in a later round no more than in the
// first, and the game left closed holds no more than after the first game; no "ERROR:" line is
// written.
//
// The session runs PELLORAN_SOAK_MINUTES minutes (2 when unset; at least one full round, then to the
// end of the level being played), so this program is not part of the ordinary test run:
//   cd build && ctest -C soak -L soak --output-on-failure      or      scripts/soak.sh MINUTES
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "MemoryManager.h"
#include "support/BundledLevels.h"
#include "support/TesterLevelFixture.h"

namespace {

constexpr uint32_t kSeed = 20261214;
constexpr int kFrameLimit = 30 * 600;
constexpr int kDrawEvery = 30;
// Bytes a later round may hold beyond the first: pooled records and reserved lists reach their
// high-water mark early; a leak per level or per move grows past this within a few rounds.
constexpr int64_t kSlack = 64 * 1024;

double soakMinutes() {
    const char* text = std::getenv("PELLORAN_SOAK_MINUTES");
    const double minutes = text ? std::atof(text) : 2.0;
    return minutes > 0.0 ? minutes : 2.0;
}

class GameSoak : public testsupport::TesterLevelFixture {};

TEST_F(GameSoak, LevelAfterLevelWonAgainAndAgainKeepsTheHeapFlat) {
    const testsupport::BundledLevels bundled = testsupport::findBundledLevels();
    std::vector<std::pair<std::string, bool>> levels;  // name, with boosters
    for (const std::string& level : bundled.course)
        levels.emplace_back(level, false);
    for (const std::string& level : bundled.others)
        levels.emplace_back(level, true);
    ASSERT_FALSE(levels.empty());

    TK::MemoryManager::create();
    TK::MemoryManager* memory = TK::MemoryManager::getInstance();
    const int64_t before = int64_t(memory->getAllocatedRAM());
    std::map<std::string, std::vector<int64_t>> heldAtWin;
    std::vector<int64_t> heldClosed;
    int played = 0, won = 0, errorLines = 0;
    std::string firstError;
    const auto start = std::chrono::steady_clock::now();
    const double minutes = soakMinutes();
    int printedMinute = 0;
    auto elapsedMinutes = [&] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / 60.0;
    };
    auto report = [&](const char* when) {
        std::printf("soak %s: %.1f min, %d levels played, %d won, tracked heap %.1f KB held, %.1f KB peak, "
                    "%zu blocks\n",
                    when, elapsedMinutes(), played, won, memory->getAllocatedRAM() / 1024.0,
                    memory->getPeakBytes() / 1024.0, memory->getLiveBlockCount());
        std::fflush(stdout);
    };
    // After the first full round the session ends with the first level that ends past its
    // minutes, not with the round it is in: a round takes most of a minute, which the session would
    // otherwise run over by as much, or not, by chance.
    bool timeUp = false;
    for (int round = 0; !timeUp; ++round) {
        for (const auto& [level, withBoosters] : levels) {
            if (round > 0 && elapsedMinutes() >= minutes) {
                timeUp = true;
                break;
            }
            ASSERT_NO_FATAL_FAILURE(startLevel(level, kSeed)) << "round " << round;
            if (withBoosters) {
                ASSERT_NO_FATAL_FAILURE(giveOneOfEachBooster());
            }
            int frames = 0;
            playAimed(kFrameLimit, [&] {
                if (++frames % kDrawEvery == 0)
                    app->render();
            });
            ++played;
            if (mode->getOutcome() == MainMode::Outcome::kWon) {
                ++won;
                heldAtWin[level].push_back(int64_t(memory->getAllocatedRAM()));
            } else {
                ADD_FAILURE() << level << " is not won in round " << round;
            }
            errorLines += int(errors->lines.size());
            if (firstError.empty() && !errors->lines.empty())
                firstError = errors->lines.front();
            closeGame();
            heldClosed.push_back(int64_t(memory->getAllocatedRAM()));
            if (int(elapsedMinutes()) > printedMinute) {
                printedMinute = int(elapsedMinutes());
                report("minute");
            }
        }
        timeUp = timeUp || elapsedMinutes() >= minutes;
    }
    report("end");
    const int64_t after = int64_t(memory->getAllocatedRAM());
    TK::MemoryManager::destroy();

    EXPECT_EQ(won, played);
    EXPECT_EQ(errorLines, 0) << firstError;
    for (const auto& [level, held] : heldAtWin)
        for (size_t round = 1; round < held.size(); ++round)
            EXPECT_LE(held[round], held[0] + kSlack) << level << " round " << round;
    for (size_t i = 1; i < heldClosed.size(); ++i)
        EXPECT_LE(heldClosed[i], heldClosed[0] + kSlack) << "after game " << i;
    // What the first game leaves behind (caches of the process, kept on purpose) is printed; what
    // later games leave beyond it is a leak.
    std::printf("soak: %lld tracked bytes held after the first game closed, %lld after the last\n",
                static_cast<long long>(heldClosed.front() - before), static_cast<long long>(after - before));
    EXPECT_LE(after, heldClosed.front() + kSlack) << "tracked bytes left after the last game closed";
}

}  // namespace
