// Whole levels played through the level state, the real board, the main mode and its helpers at a
// fixed seed: scripted clicks frame by frame to a win and to a fail, checking the end effects in
// the order they finished, the booking of the win and the level's outcome.
#include <string>
#include <vector>

#include "game_helpers/GoalsHelper.h"
#include "game_helpers/LimitHelper.h"
#include "game_helpers/ProgressHelper.h"
#include "game_helpers/ScoreTextHelper.h"
#include "game_level/MoveWarning.h"
#include "levelplay/LevelPlaySupport.h"
#include "tutorial/TutorialList.h"

namespace {

using namespace levelplaytest;

TEST_F(LevelPlay, BreakingTheLastWallWinsThenTheMovesLeftArePlayedOutAndTheWinIsBooked) {
    play(levelText(kWallInCorner, "LevelLimit = 3, LevelGoals = { 1, 0 }, stars = { 10, 20, 30 }"));
    ASSERT_NE(mode.getMoveLimitHelper(), nullptr);
    ASSERT_TRUE(mode.getGoalsHelper() && !mode.getGoalsHelper()->hasNoGoals());
    EXPECT_EQ(mode.getGoalsHelper()->getGoal(0).target, 1);
    LevelFixture::clickCell(1, 5);  // the red pair beside the wall
    EXPECT_TRUE(mode.getGoalsHelper()->isComplete());
    EXPECT_TRUE(level->isInputLocked()) << "the last goal locks the board";
    EXPECT_EQ(mode.getMoveLimitHelper()->getMovesLeft(), 2);
    untilOutcome();
    EXPECT_EQ(mode.events, (std::vector<std::string>{"played win", "booked " + std::to_string(mode.getScore())}));
    EXPECT_EQ(mode.getOutcome(), MainMode::Outcome::kWon);
    EXPECT_TRUE(mode.getMoveLimitHelper()->isExhausted()) << "the two moves left were played automatically";
    EXPECT_TRUE(mode.getCurrentLevel().finished);
    EXPECT_EQ(mode.getCurrentLevel().bestScore, mode.getScore());
    EXPECT_EQ(mode.getProgressHelper()->getShownScore(), mode.getScore()) << "booked once the number has counted up";
    // The wall (100) and the red pair (20), then two automatic moves of at least two chips.
    EXPECT_GE(mode.getScore(), 100 + 20 + 2 * 20);
    EXPECT_EQ(mode.getStarsGained(), 3);
    EXPECT_EQ(mode.getReward(), MainMode::rewardForScore(mode.getScore()));
    EXPECT_FALSE(mode.isRunning());

    // Won again from its record (finished, best score): a replay, and no stars are gained.
    LevelInfo again = mode.getCurrentLevel();
    const int32_t best = again.bestScore;
    again.file = "play";
    play(levelText(kWallInCorner, "LevelLimit = 1, LevelGoals = { 1, 0 }, stars = { 10, 20, 30 }"));
    mode.playLevel(again);
    untilBegun();
    frameCount(60);
    EXPECT_TRUE(mode.isReplaying());
    LevelFixture::clickCell(1, 5);
    untilOutcome();
    EXPECT_EQ(mode.getOutcome(), MainMode::Outcome::kWon);
    EXPECT_EQ(mode.getStarsGained(), 0);
    EXPECT_EQ(mode.getCurrentLevel().bestScore, std::max(best, mode.getScore()));
}

// A bonus chip left on the board when the moves of a won level are spent goes off before the win
// is booked.
TEST_F(LevelPlay, TheBonusChipsLeftAtTheEndOfAWonLevelGoOffBeforeTheBooking) {
    play(levelText({"RRGGBB", "GGBBRR", "RRGGB*", "GGBBRR", "WRRGBB"},
                   "LevelLimit = 1, LevelGoals = { 1, 0 }, stars = { 10, 20, 30 }"));
    Chip* bomb = field->getCell(5, 3)->chip;
    ASSERT_TRUE(bomb && bomb->hasBehaviorType(BT_BOMB));
    const uint32_t generation = bomb->generation;
    LevelFixture::clickCell(1, 5);  // the red pair beside the wall: won, and no move left
    untilOutcome();
    EXPECT_EQ(mode.getOutcome(), MainMode::Outcome::kWon);
    EXPECT_TRUE(bomb->destroyed || bomb->generation != generation) << boardtest::picture(*field);
    for (int y = 1; y <= field->getGridHeight(); ++y)
        for (int x = 0; x < field->getGridWidth(); ++x)
            if (const Chip* chip = field->getCell(x, y)->chip) {
                EXPECT_FALSE(chip->hasBehaviorType(BT_BOMB)) << x << "," << y;
            }
}

TEST_F(LevelPlay, SpendingTheMovesWithAGoalLeftShowsNoMoreMovesThenTheFail) {
    play(levelText(kWallInCorner, "LevelLimit = 1, LevelGoals = { 1, 0 }"));
    clickCell(4, 1);  // a blue pair far from the wall
    untilOutcome();
    EXPECT_EQ(mode.events, (std::vector<std::string>{"played no more moves", "played fail"}));
    EXPECT_EQ(mode.getOutcome(), MainMode::Outcome::kFailed);
    EXPECT_TRUE(mode.isLimitEnded());
    EXPECT_TRUE(level->isInputLocked());
    EXPECT_FALSE(mode.getCurrentLevel().finished);
    // Further frames change nothing.
    frameCount(120);
    EXPECT_EQ(mode.events.size(), 2u);
}

TEST_F(LevelPlay, WithoutGoalsTheScoreIsJudgedWhenTheMovesAreSpent) {
    struct Case {
        const char* stars;
        std::vector<std::string> events;  // "booked" stands for "booked <score>"
        MainMode::Outcome outcome;
    };
    const Case cases[] = {
        {"stars = { 20, 40, 60 }", {"played win", "booked"}, MainMode::Outcome::kWon},
        {"stars = { 500, 600, 700 }", {"played no more moves", "played fail"}, MainMode::Outcome::kFailed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stars);
        play(levelText(kWallInCorner, std::string("LevelLimit = 2, ") + c.stars));
        EXPECT_TRUE(mode.getGoalsHelper()->hasNoGoals());
        clickCell(4, 1);
        frameCount(120);
        EXPECT_TRUE(mode.events.empty()) << "a level without goals is judged only when its moves are spent";
        clickCell(4, 1);
        untilOutcome();
        std::vector<std::string> expected = c.events;
        for (std::string& e : expected)
            if (e == "booked")
                e += " " + std::to_string(mode.getScore());
        EXPECT_EQ(mode.events, expected);
        EXPECT_EQ(mode.getOutcome(), c.outcome);
    }
}

TEST_F(LevelPlay, ALevelWithGoalsLeftAndMovesLeftGoesOn) {
    play(levelText(kWallInCorner, "LevelLimit = 5, LevelGoals = { 1, 0 }"));
    clickCell(4, 1);
    frameCount(120);
    EXPECT_TRUE(mode.events.empty());
    EXPECT_EQ(mode.getOutcome(), MainMode::Outcome::kNone);
    EXPECT_FALSE(level->isInputLocked());
    EXPECT_EQ(mode.getMoveLimitHelper()->getMovesLeft(), 4);
    EXPECT_EQ(mode.getScore(), 20);
    EXPECT_TRUE(mode.isRunning()) << "the first score sets the level running";
}

TEST_F(LevelPlay, RunningOutOfTimeShowsTimeUpThenTheFail) {
    play(levelText(kWallInCorner, "LevelLimit = 2, LevelLimitType = 1, LevelGoals = { 1, 0 }"));
    ASSERT_NE(mode.getTimerHelper(), nullptr);
    EXPECT_FALSE(mode.getTimerHelper()->isClockRunning()) << "the clock waits for the first move";
    frameCount(200);
    EXPECT_FLOAT_EQ(mode.getTimerHelper()->getSecondsLeft(), 2.0f);
    clickCell(4, 1);
    EXPECT_TRUE(mode.isRunning());
    untilOutcome();
    EXPECT_EQ(mode.events, (std::vector<std::string>{"played time up", "played fail"}));
    EXPECT_EQ(mode.getOutcome(), MainMode::Outcome::kFailed);
}

TEST_F(LevelPlay, OnATimerLevelEveryAutomaticMoveAfterTheWinCostsFiveSeconds) {
    play(levelText(kWallInCorner, "LevelLimit = 12, LevelLimitType = 1, LevelGoals = { 1, 0 }"));
    LevelFixture::clickCell(1, 5);
    ASSERT_TRUE(mode.getGoalsHelper()->isComplete());
    untilOutcome();
    EXPECT_EQ(mode.events, (std::vector<std::string>{"played win", "booked " + std::to_string(mode.getScore())}));
    EXPECT_TRUE(mode.getTimerHelper()->isExhausted());
    // 12 s less the time until the win, then at most three automatic moves of 5 s each.
    EXPECT_GE(mode.getScore(), 100 + 20 + 2 * 20);
}

TEST_F(LevelPlay, ALevelWithoutALimitIsAnErrorAndEndsOnItsFirstJudgedFrame) {
    play(levelText(kWallInCorner, "LevelGoals = { 1, 0 }"));
    EXPECT_TRUE(logScope->lines->has("ERROR:", "limit"));
    EXPECT_EQ(mode.getLimitHelper(), nullptr);
    EXPECT_EQ(mode.getHelper(kHelperMoveLimit), nullptr);
    EXPECT_EQ(mode.getHelper(kHelperTimer), nullptr);
    clickCell(4, 1);
    untilOutcome();
    EXPECT_EQ(mode.events, (std::vector<std::string>{"played no more moves", "played fail"}));
}

TEST_F(LevelPlay, ALoweredCellScoresFiveHundredOnlyDownToSolidityTwo) {
    const std::vector<std::string> map = {"RRGGBB", "GGBBRR", "RRGGBB", "GGBBRR", "BBRGBB"};
    play(levelText(map, "LevelLimit = 9, LevelGoals = { 2, 0 }", {"......", "......", "......", "......", "24...."}));
    EXPECT_EQ(mode.getGoalsHelper()->getGoal(0).target, 2);
    clickCell(0, 5);  // the blue pair on cells of Solidity 2 and 4
    // Two chips (10 each), the cell lowered to 1 (500) and the cell lowered to 3 (nothing); only
    // the cell down to 1 is a tile done.
    EXPECT_EQ(mode.getScore(), 20 + 500);
    EXPECT_EQ(mode.getGoalsHelper()->getGoal(0).done, 1);
    EXPECT_TRUE(mode.events.empty());
}

TEST_F(LevelPlay, ScoresFloatOverTheBoardAndTheBarCountsUp) {
    play(levelText(kWallInCorner, "LevelLimit = 5, LevelGoals = { 1, 0 }"));
    EffectList* effects = level->getRenderer()->getEffectList();
    LevelFixture::clickCell(4, 1);
    bool floated = false;
    for (int i = 0; i < 10 && !floated; ++i) {
        for (size_t e = 0; e < effects->size(); ++e)
            floated = floated || dynamic_cast<TextScoreEffect*>(effects->at(e)) != nullptr;
        frame();
    }
    EXPECT_TRUE(floated);
    untilStill();
    frameCount(90);
    EXPECT_EQ(mode.getProgressHelper()->getShownScore(), 20);
}

TEST_F(LevelPlay, TheMoveWarningCountsDownTheLastMoves) {
    play(levelText(kWallInCorner, "LevelLimit = 6, LevelGoals = { 1, 0 }"));
    MoveWarning* warning = level->getMoveWarning();
    ASSERT_EQ(warning->getSource(), mode.getMoveLimitHelper());
    EXPECT_EQ(warning->getShownValue(), 6);
    clickCell(4, 1);
    frameCount(30);
    EXPECT_EQ(warning->getShownValue(), 5);
}

TEST_F(LevelPlay, PendingMovesGoToTheNextMoveLevelOnlyAndAreThenCleared) {
    mode.setPendingMoves(3);
    play(levelText(kWallInCorner, "LevelLimit = 20, LevelLimitType = 1, LevelGoals = { 1, 0 }"));
    EXPECT_EQ(mode.getPendingMoves(), 3) << "a timer level leaves them";
    play(levelText(kWallInCorner, "LevelLimit = 4, LevelGoals = { 1, 0 }"));
    EXPECT_EQ(mode.getMoveLimitHelper()->getMovesLeft(), 7);
    EXPECT_EQ(mode.getPendingMoves(), 0);
}

TEST_F(LevelPlay, AReplayKeepsTheBoardAndMakesTheHelpersAgain) {
    play(levelText(kWallInCorner, "LevelLimit = 4, LevelGoals = { 1, 0 }"));
    // Goals, score, the booster panel, score texts, the limit and the six board helpers (no fusion
    // yet).
    EXPECT_EQ(level->getHelpers().size(), 11u);
    clickCell(4, 1);
    GameField* board = level->getField();
    mode.replay();
    EXPECT_EQ(level->getField(), board) << "a replay keeps the board";
    EXPECT_EQ(level->getHelpers().size(), 11u);
    EXPECT_FALSE(mode.isLevelBegun());
    untilBegun();
    frameCount(60);
    EXPECT_TRUE(mode.isLevelBegun());
    EXPECT_EQ(mode.getMoveLimitHelper()->getMovesLeft(), 4);
    EXPECT_EQ(mode.getScore(), 0);
}

// The tutorial list as the level's events reach it.
class RecordingTutorials : public TutorialList {
public:
    bool postEvent(GameEvent* event) override {
        if (auto* begin = dynamic_cast<BeginLevelGameEvent*>(event))
            events.push_back("begin " + begin->getLevelKey());
        else if (auto* destroyed = dynamic_cast<DestroyChipGameEvent*>(event))
            events.push_back("destroyed " + std::to_string(destroyed->getInfo().position.x) + "," +
                             std::to_string(destroyed->getInfo().position.y));
        else
            events.push_back("kind " + std::to_string(event->getKind()));
        return TutorialList::postEvent(event);
    }
    std::vector<std::string> events;
};

TEST_F(LevelPlay, TheTutorialHearsTheLevelBeginOnceItsLimitIsShownAndEveryChipDestroyed) {
    RecordingTutorials tutorials;
    play(levelText(kWallInCorner, "LevelLimit = 5, LevelGoals = { 1, 0 }"));
    EXPECT_EQ(tutorials.events, (std::vector<std::string>{"begin play_lua"}));
    frameCount(60);
    EXPECT_EQ(tutorials.events.size(), 1u) << "announced once";
    tutorials.events.clear();
    clickCell(4, 1);  // a blue pair
    ASSERT_EQ(tutorials.events.size(), 2u);
    for (const std::string& e : tutorials.events)
        EXPECT_EQ(e.rfind("destroyed ", 0), 0u) << e;

    // Replayed, the level begins again and is announced again.
    tutorials.events.clear();
    mode.replay();
    untilBegun();
    for (int i = 0; i < 300 && tutorials.events.empty(); ++i)
        frame();
    EXPECT_EQ(tutorials.events, (std::vector<std::string>{"begin play_lua"}));
}

TEST_F(LevelPlay, ALevelWithoutALimitIsAnnouncedToTheTutorialWhenItBegins) {
    RecordingTutorials tutorials;
    play(levelText(kWallInCorner, "LevelGoals = { 1, 0 }"));
    EXPECT_EQ(tutorials.events, (std::vector<std::string>{"begin play_lua"}));
}

}  // namespace
