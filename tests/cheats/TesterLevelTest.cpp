// The tester entry "--level NAME" on the bundled content: the first course level starts from the
// command line and is played to its end, won by the tester's automatic play (key A) and lost by
// spending every move on the smallest group; the map shown after the win.
#include "Cell.h"
#include "GameStateManager.h"
#include "JobManager.h"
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
#include "animationeditor/SceneNode.h"
#include "dialogs/DialogWindowManager.h"
#include "dialogs/EverydayBonusWindow.h"
#include "dialogs/FailLevelWindow.h"
#include "dialogs/NomovesLevelWindow.h"
#include "dialogs/WinLevelWindow.h"
#include "game_helpers/LimitHelper.h"
#include "game_level/GameLevel.h"
#include "game_level/LevelTester.h"
#include "map/MainModeMapState.h"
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

// The level entered from the command line, won and its win window closed: the map that follows
// shows what a level chosen on the map shows after its win. The first win walks the player from
// the level won to the next; the level won again (no walk then) leaves the player where it stood.
// Either way the map comes to rest with the player's pin at the current level and the empty star
// under that level's button, both drawn.
TEST_F(TesterLevel, AWinClosedBringsTheMapWithThePlayerAtTheCurrentLevel) {
    for (const bool again : {false, true}) {
        SCOPED_TRACE(again ? "won again" : "first win");
        ASSERT_NO_FATAL_FAILURE(startLevel());
        ASSERT_EQ(mode->getCurrentLevel().finished, again);
        tap(SDL_SCANCODE_A);
        untilOutcome();
        ASSERT_EQ(mode->getOutcome(), MainMode::Outcome::kWon);
        WinLevelWindow* win = mode->getWinWindow();
        for (int i = 0; i < 600 && win->getPhase() != 2; ++i)
            step();
        ASSERT_NO_FATAL_FAILURE(clickButton(win->getWidget(), "btnClose"));

        // Frames (drawn while the map is built on its loading job) until the map has come to rest,
        // the day's reward taken on the way.
        GameStateManager* states = app->getStateManager();
        auto* map = dynamic_cast<MainModeMapState*>(states->findState(MainModeMapState::kName));
        ASSERT_NE(map, nullptr);
        const auto jobs = [] { return TK::JobManager::instancePointer() && TK::JobManager::getInstance()->getJobCount() > 0; };
        for (int i = 0; i < 2000 && (states->getCurrentState() != map || !map->isInitialised() || jobs()); ++i)
            frame(kStep);
        ASSERT_TRUE(map->isInitialised());
        const auto userOf = [map](size_t level) {
            return map->getParts()[0].buttons[level]->findNode("#user")->getWorldPosition();
        };
        bool walkedFromTheLevelWon = false;
        for (int i = 0; i < 600 && (map->isBusy() || DialogWindowManager::busyNow()); ++i) {
            EverydayBonusWindow* reward = map->getDailyRewardWindow();
            if (reward && reward->getState() == DialogWindow::SHOWN) {
                ASSERT_NO_FATAL_FAILURE(clickButton(reward->getWidget(), "btnOk"));
            }
            step();
            // Before the walk the pin stands at the level it leaves.
            const int32_t moving = map->getMoveState();
            walkedFromTheLevelWon |= (moving == 1 || moving == 2) && map->getPlayer()->getWorldPosition() == userOf(0);
        }
        ASSERT_FALSE(map->isBusy());
        EXPECT_EQ(walkedFromTheLevelWon, !again);

        ASSERT_EQ(mode->getCurrentLevelIndex(), 1);
        AE::ISceneNode* pin = map->getPlayer();
        ASSERT_TRUE(pin->isEnabled());
        EXPECT_EQ(pin->getWorldPosition(), userOf(1));
        const TK::Vector2<float> place = userOf(1) - map->getCamera()->getPosition();
        const testsupport::DrawnRect drawnPin = drawnRect(pin);
        EXPECT_TRUE(!drawnPin.empty() && drawnPin.left < int(place.x) && drawnPin.right > int(place.x))
            << "the pin is drawn over the current level at " << place.x << ", " << place.y << ": "
            << drawnPin.text();
        AE::ISceneNode* button = map->getParts()[0].buttons[1];
        const TK::Vector2<float> middle = button->getWorldPosition() - map->getCamera()->getPosition();
        const testsupport::DrawnRect mark = drawnRect(button->findNode("mark"));
        EXPECT_TRUE(!mark.empty() && mark.top > int(middle.y) && mark.left < int(middle.x) && mark.right > int(middle.x))
            << "the empty star is drawn under the current level's button: " << mark.text();
    }
}

}  // namespace
