// Every bundled level is won by automatic play at a fixed seed, in the whole game started with the
// tester entry "--level NAME": the levels of the course ("main_mode_lua") and every other level
// script of "/levels/" (the bonus and booster levels). A level that a player aiming at its goals
// cannot win is a level the player may not be able to win either.
//
// The automatic player aims at the level's goals (TesterLevelFixture::playAimed) and fires the
// boosters it holds. On the course it holds none (a player there has no booster yet); on the other
// levels it holds one of each, as a tester does, so that each booster level is played with its
// booster.
#include <gtest/gtest.h>

#include <string>

#include "game_helpers/GoalsHelper.h"
#include "support/BundledLevels.h"
#include "support/TesterLevelFixture.h"

namespace {

constexpr uint32_t kSeed = 20261214;
// Frames of 1/30 s a level may take: ten minutes of play.
constexpr int kFrameLimit = 30 * 600;

class LevelsWon : public testsupport::TesterLevelFixture {
protected:
    // ", goals: kind done of target ..." of the level's goals.
    std::string goalsText() const {
        const GoalsHelper* goals = mode->getGoalsHelper();
        if (!goals || goals->hasNoGoals())
            return ", no goals";
        std::string text = ", goals:";
        for (int i = 0; i < 2; ++i) {
            const GoalsHelper::Goal& goal = goals->getGoal(i);
            if (goal.kind != kGoalNone)
                text += " kind " + std::to_string(goal.kind) + " " + std::to_string(goal.done) + " of " +
                        std::to_string(goal.target) + ";";
        }
        return text;
    }
    void winByAutomaticPlay(const std::string& name, bool withBoosters) {
        SCOPED_TRACE(name);
        ASSERT_NO_FATAL_FAILURE(startLevel(name, kSeed));
        if (withBoosters) {
            ASSERT_NO_FATAL_FAILURE(giveOneOfEachBooster());
        }
        const AimedPlay made = playAimed(kFrameLimit);
        EXPECT_EQ(mode->getOutcome(), MainMode::Outcome::kWon)
            << "score " << mode->getScore() << " of " << mode->getCurrentLevel().stars[0] << goalsText() << ", "
            << made.moves << " moves, " << made.boosters << " boosters";
        EXPECT_TRUE(errors->lines.empty()) << ::testing::PrintToString(errors->lines);
    }
};

TEST_F(LevelsWon, EveryCourseLevelIsWonByAutomaticPlayWithoutBoosters) {
    const testsupport::BundledLevels levels = testsupport::findBundledLevels();
    ASSERT_FALSE(levels.course.empty());
    for (const std::string& level : levels.course)
        winByAutomaticPlay(level, false);
}

TEST_F(LevelsWon, EveryOtherLevelScriptIsWonByAutomaticPlayWithItsBoosters) {
    const testsupport::BundledLevels levels = testsupport::findBundledLevels();
    ASSERT_FALSE(levels.others.empty());
    for (const std::string& level : levels.others)
        winByAutomaticPlay(level, true);
}

}  // namespace
