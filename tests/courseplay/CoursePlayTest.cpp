// The course levels played by a new player's plain moves in the whole game (tester entry
// "--level NAME", the bundled content), game after game at fixed seeds: each game runs until the
// level's goals are met (the first star's score on a level without goals) or its limit has ended
// it, and whenever the board rests the player clicks the largest group (the board's move hint, as
// the game's own automatic play does) or, on a level with goals, the largest group that does
// something for a goal (testsupport::largestGroupForAGoal). A table of the wins, the moves (or
// seconds) left and the moves made at them, and the goals done in the games lost is printed for
// every course level. The levels that teach tiles (course_03) and "Bring down" (course_04) must be
// won most of the time by the play that aims at a goal, and tiles also often by the largest group,
// each in more than a few moves.
//
// The board draws its chips from the engine's generator and seeds it from the clock at every
// refill; here the seed of a frame is the game's seed mixed with the frame's number, so that each
// refill draws afresh as in play while the same seeds give the same games. A closer table comes
// with more seeds: PELLORAN_COURSE_SEEDS=N plays N seeds on every level.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "Random.h"
#include "game_helpers/GoalsHelper.h"
#include "game_helpers/LimitHelper.h"
#include "support/BoardMoves.h"
#include "support/BundledLevels.h"
#include "support/TesterLevelFixture.h"

namespace {

// A level that teaches a goal: the seeds it is played at and the share of them each play must win.
// The tiles level is won well above its shares, so fewer seeds tell it from one that falls short.
struct Required {
    const char* level;
    int seeds;
    double largest;
    double forAGoal;
};
const Required kRequired[] = {{"course_03", 16, 0.4, 0.75}, {"course_04", 24, 0.75, 0.75}};
const Required* requiredOf(const std::string& level) {
    for (const Required& r : kRequired)
        if (level == r.level)
            return &r;
    return nullptr;
}

// Seeds of each other level.
constexpr int kOtherSeeds = 3;
// Frames of one game at most (30 a second): the longest level runs 90 s.
constexpr uint32_t kFrameLimit = 30 * 300;

int seedCount(int fallback) {
    const char* text = std::getenv("PELLORAN_COURSE_SEEDS");
    const int count = text ? std::atoi(text) : 0;
    return count > 0 ? count : fallback;
}

uint32_t frameSeed(uint32_t seed, uint32_t frame) {
    uint32_t h = seed * 0x9E3779B1u ^ (frame + 0x7F4A7C15u);
    h ^= h >> 16;
    h *= 0x85EBCA6Bu;
    h ^= h >> 13;
    h *= 0xC2B2AE35u;
    return h ^ (h >> 16);
}

struct Strategy {
    const char* name;
    TK::Point (*pick)(GameField*, const GoalsHelper*);
};
const Strategy kLargest{"largest group",
                        [](GameField* field, const GoalsHelper*) { return testsupport::largestGroup(field); }};
const Strategy kForAGoal{"largest for a goal", &testsupport::largestGroupForAGoal};

// One level's games under one play.
struct Row {
    std::string level;
    std::string play;
    bool timer = false;
    int games = 0;
    int won = 0;
    double leftAtWins = 0.0;  // moves or seconds left, summed over the wins
    int movesToWin = 0;       // summed over the wins
    int fewestMovesToWin = 0;
    int goalTarget = 0;
    int goalsDoneInLosses = 0;  // summed over the losses
    double winRate() const { return games ? double(won) / games : 0.0; }
    double meanMovesToWin() const { return won ? double(movesToWin) / won : 0.0; }
};

class CoursePlay : public testsupport::TesterLevelFixture {
protected:
    // The counted goals' done and target together (the score goal's on a level without goals).
    std::pair<int, int> goalProgress() const {
        const GoalsHelper* goals = mode->getGoalsHelper();
        if (goals->hasNoGoals())
            return {goals->getGoal(2).done, goals->getGoal(2).target};
        int done = 0, target = 0;
        for (int i = 0; i < 2; ++i)
            if (goals->getGoal(i).kind != kGoalNone) {
                done += goals->getGoal(i).done;
                target += goals->getGoal(i).target;
            }
        return {done, target};
    }

    // Starts the level at the seed: the first game starts the game, a later one plays the level
    // again on it as a replay does.
    void begin(const std::string& name, uint32_t seed, bool first) {
        if (first) {
            ASSERT_NO_FATAL_FAILURE(startLevel(name, seed));
            return;
        }
        TK::setFixedRandomSeed(seed);
        mode->replay();
        for (int i = 0; i < 600 && !begun(); ++i)
            step();
        ASSERT_TRUE(begun()) << name << " at seed " << seed << " does not begin again";
    }

    // Plays one game and adds it to the row.
    void playGame(uint32_t seed, const Strategy& play, Row& row) {
        GameField* field = level->getField();
        const GoalsHelper* goals = mode->getGoalsHelper();
        row.timer = mode->getTimerHelper() != nullptr;
        int moves = 0;
        for (uint32_t frame = 0; frame < kFrameLimit && !goals->isComplete() && !mode->isLimitEnded(); ++frame) {
            TK::setFixedRandomSeed(frameSeed(seed, frame));
            step();
            if (goals->isComplete() || !ready() || mode->isNoMovesShown() || !field->isAppearanceFinished() ||
                LimitHelper::isExhaustedOrMissing(mode->getLimitHelper()))
                continue;
            const TK::Point at = play.pick(field, goals);
            if (at.x >= 0) {
                field->onCellClicked(at, true);
                ++moves;
            }
        }
        ++row.games;
        const auto [done, target] = goalProgress();
        row.goalTarget = target;
        if (goals->isComplete()) {
            ++row.won;
            row.leftAtWins += row.timer ? double(mode->getTimerHelper()->getSecondsLeft())
                                        : double(mode->getMoveLimitHelper()->getMovesLeft());
            row.movesToWin += moves;
            row.fewestMovesToWin = row.won == 1 ? moves : std::min(row.fewestMovesToWin, moves);
        } else {
            EXPECT_TRUE(mode->isLimitEnded()) << row.level << " at seed " << seed << " is neither won nor lost";
            row.goalsDoneInLosses += done;
        }
    }
};

void printTable(const std::vector<Row>& rows) {
    std::printf("\n%-10s %-19s %5s %4s %5s %11s %13s %15s\n", "level", "plain play", "games", "won", "won",
                "left at win", "moves to win", "goals in losses");
    for (const Row& r : rows) {
        const int lost = r.games - r.won;
        char left[24] = "-", moves[24] = "-", losses[32] = "-";
        if (r.won) {
            std::snprintf(left, sizeof left, "%.1f %s", r.leftAtWins / r.won, r.timer ? "s" : "mv");
            std::snprintf(moves, sizeof moves, "%.1f (%d-)", r.meanMovesToWin(), r.fewestMovesToWin);
        }
        if (lost)
            std::snprintf(losses, sizeof losses, r.goalTarget >= 100 ? "%.0f/%d pts" : "%.1f/%d",
                          double(r.goalsDoneInLosses) / lost, r.goalTarget);
        std::printf("%-10s %-19s %5d %4d %4.0f%% %11s %13s %15s\n", r.level.c_str(), r.play.c_str(), r.games, r.won,
                    100.0 * r.winRate(), left, moves, losses);
    }
    std::fflush(stdout);
}

TEST_F(CoursePlay, PlainMovesWinTheTilesAndTheFirstBringDownLevelMostOfTheTime) {
    const std::vector<std::string> course = testsupport::findBundledLevels().course;
    ASSERT_FALSE(course.empty());
    std::vector<Row> rows;
    for (const std::string& name : course) {
        const Required* required = requiredOf(name);
        const int seeds = seedCount(required ? required->seeds : kOtherSeeds);
        std::vector<Strategy> plays = {kLargest};
        bool first = true;
        for (size_t p = 0; p < plays.size(); ++p) {
            Row row{name, plays[p].name};
            for (uint32_t seed = 1; seed <= uint32_t(seeds); ++seed) {
                ASSERT_NO_FATAL_FAILURE(begin(name, seed, first));
                if (first && !mode->getGoalsHelper()->hasNoGoals())
                    plays.push_back(kForAGoal);
                first = false;
                playGame(seed, plays[p], row);
            }
            rows.push_back(row);
        }
        EXPECT_TRUE(errors->lines.empty()) << name << ": " << ::testing::PrintToString(errors->lines);
    }
    printTable(rows);

    for (const Required& required : kRequired) {
        SCOPED_TRACE(required.level);
        int held = 0;
        for (const Row& r : rows) {
            if (r.level != required.level)
                continue;
            SCOPED_TRACE(r.play);
            ++held;
            // A new player wins the level that teaches the goal in one or two tries...
            EXPECT_GE(r.winRate(), r.play == kLargest.name ? required.largest : required.forAGoal);
            // ...by working at the goals over many moves, not by a few that happen to do it.
            if (r.won) {
                EXPECT_GE(r.meanMovesToWin(), 10.0);
            }
        }
        EXPECT_EQ(held, 2) << "the level is played both ways";
    }
}

}  // namespace
