// Every bundled level is won by the tester's automatic play (key A) at a fixed seed, in the whole
// game started with the tester entry "--level NAME": the levels of the course ("main_mode_lua")
// and every other level script of "/levels/" (the bonus levels). A level that automatic play
// cannot win is a level the player may not be able to win either.
//
// Levels whose goals need aimed play (testsupport::kAimedPlayLevels) are played to the end of their
// limit, which must come without an error line.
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
    void winByAutomaticPlay(const std::string& name) {
        SCOPED_TRACE(name);
        ASSERT_NO_FATAL_FAILURE(startLevel(name, kSeed));
        tap(SDL_SCANCODE_A);
        ASSERT_TRUE(mode->isAutoPlay());
        int noMovesFrames = 0;
        untilOutcome(kFrameLimit, [&] { noMovesFrames += mode->isNoMovesShown(); });
        if (testsupport::kAimedPlayLevels.count(name)) {
            EXPECT_TRUE(mode->getOutcome() == MainMode::Outcome::kWon || mode->isLimitEnded())
                << "the level does not come to its end" << goalsText();
        } else {
            EXPECT_EQ(mode->getOutcome(), MainMode::Outcome::kWon)
                << "score " << mode->getScore() << " of " << mode->getCurrentLevel().stars[0]
            << goalsText()
            << ", frames with no move on the board: " << noMovesFrames;
        }
        EXPECT_TRUE(errors->lines.empty()) << ::testing::PrintToString(errors->lines);
    }
};

TEST_F(LevelsWon, EveryCourseLevelIsWonByAutomaticPlay) {
    const testsupport::BundledLevels levels = testsupport::findBundledLevels();
    ASSERT_FALSE(levels.course.empty());
    for (const std::string& level : levels.course)
        winByAutomaticPlay(level);
}

TEST_F(LevelsWon, EveryOtherLevelScriptIsWonByAutomaticPlay) {
    const testsupport::BundledLevels levels = testsupport::findBundledLevels();
    ASSERT_FALSE(levels.others.empty());
    for (const std::string& level : levels.others)
        winByAutomaticPlay(level);
}

}  // namespace
