// The tester entry "--level NAME" on the bundled content: the first course level starts from the
// command line and is played to its end, won by the tester's automatic play (key A) and lost by
// spending every move on the smallest group.
#include "Cell.h"
#include "Chip.h"
#include "GameField.h"
#include "InputManager.h"
#include "Random.h"
#include "GameProperties.h"
#include "PlatformConfig.h"
#include "PlayerProfile.h"
#include "SaveFile.h"
#include "SaveStream.h"
#include "TaskManager.h"
#include "support/BoardMoves.h"
#include "support/TesterLevelFixture.h"
#include "dialogs/FailLevelWindow.h"
#include "dialogs/NomovesLevelWindow.h"
#include "game_helpers/LimitHelper.h"
#include "game_level/GameLevel.h"
#include "game_level/LevelTester.h"
#include "modes/MainMode.h"

using namespace gameapp;

namespace {

class TesterLevel : public testsupport::TesterLevelFixture {
public:
    void startLevel() {
        ASSERT_NO_FATAL_FAILURE(TesterLevelFixture::startLevel("course_01", 2));
        ASSERT_NE(mode->getMoveLimitHelper(), nullptr);
    }
};

TEST_F(TesterLevel, AutomaticPlayWinsTheFirstCourseLevel) {
    ASSERT_NO_FATAL_FAILURE(startLevel());
    EXPECT_EQ(static_cast<ProfileComponent*>(mode), GameProperties::getInstance()->getComponent("MainMode"))
        << "the game's own mode plays the level";
    PlayerProfile* profile = GameProperties::getInstance()->getProfile();
    const int32_t silver = profile->getSilver();
    const int32_t stars = profile->getStars();
    EXPECT_EQ(mode->getMoveLimitHelper()->getMovesLeft(), 18);
    tap(SDL_SCANCODE_A);
    EXPECT_TRUE(mode->isAutoPlay());
    untilOutcome();
    frame(kStep);  // the level drawn once at its end
    EXPECT_EQ(mode->getOutcome(), MainMode::Outcome::kWon);
    EXPECT_GE(mode->getScore(), mode->getCurrentLevel().stars[0]);
    EXPECT_TRUE(mode->getMoveLimitHelper()->isExhausted());
    EXPECT_TRUE(mode->getCurrentLevel().finished);
    // The course's own record: the next level is now the current one.
    EXPECT_EQ(&mode->getCurrentLevel(), mode->findLevel(0));
    EXPECT_EQ(mode->getCurrentLevelIndex(), 1);
    // The booking paid the reward and the stars, and the progress reached the profile file.
    EXPECT_EQ(profile->getSilver(), silver + mode->getReward());
    EXPECT_EQ(profile->getStars(), stars + mode->getStarsGained());
    EXPECT_GT(mode->getStarsGained(), 0);
    std::vector<uint8_t> expected;
    SaveWriter out(expected);
    mode->save(out);
    const std::vector<uint8_t> block = savedProfileBlock("MainMode");
    EXPECT_EQ(block, expected);
    // Version 12, then the first level's finished flag and best score after the part's lock byte.
    ASSERT_GT(block.size(), 46u);
    EXPECT_EQ(block[0], 12);
    const size_t firstLevel = 4 + 4 + 8 + 1 + 4 + 12 + 4 + 4 + 1;
    EXPECT_EQ(block[firstLevel], 1);
    EXPECT_EQ(int32_t(block[firstLevel + 1] | block[firstLevel + 2] << 8 | block[firstLevel + 3] << 16 |
                      block[firstLevel + 4] << 24),
              mode->getScore());
}

TEST_F(TesterLevel, SpendingEveryMoveOnTheSmallestGroupLosesIt) {
    ASSERT_NO_FATAL_FAILURE(startLevel());
    testsupport::spendMovesOnSmallestGroups(*this);
    // The no-moves dialog offers more moves; the offer is refused and the level is lost.
    NomovesLevelWindow* nomoves = mode->getNomovesWindow();
    ASSERT_NE(nomoves, nullptr);
    for (int i = 0; i < 6000 && nomoves->getState() != DialogWindow::SHOWN; ++i)
        step();
    ASSERT_EQ(nomoves->getState(), DialogWindow::SHOWN);
    EXPECT_EQ(mode->getOutcome(), MainMode::Outcome::kNone);
    nomoves->declineClicked();
    untilOutcome();
    EXPECT_EQ(mode->getOutcome(), MainMode::Outcome::kFailed);
    for (int i = 0; i < 600 && mode->getFailWindow()->getState() != DialogWindow::SHOWN; ++i)
        step();
    EXPECT_EQ(mode->getFailWindow()->getState(), DialogWindow::SHOWN);
    EXPECT_LT(mode->getScore(), mode->getCurrentLevel().stars[0]);
    EXPECT_TRUE(mode->isLimitEnded());
    EXPECT_FALSE(mode->getCurrentLevel().finished);
}

}  // namespace
