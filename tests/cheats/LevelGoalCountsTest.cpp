// The goals the level start window announces are the goals the level counts, on every bundled
// level: each level runs in the whole game (tester entry "--level NAME"), its start window is
// opened on it, and every count the window shows ("Walls: 6") is the target of the goal of the
// same kind. On the walls level of the course the level is won only once every wall is down.
#include <algorithm>
#include <string>
#include <vector>

#include "Behavior.h"
#include "Cell.h"
#include "Chip.h"
#include "GameField.h"
#include "StringUtils.h"
#include "animationeditor/SceneNode.h"
#include "animationeditor/TextSceneNode.h"
#include "dialogs/PlayLevelWindow.h"
#include "game_helpers/GoalsHelper.h"
#include "support/BundledLevels.h"
#include "support/TesterLevelFixture.h"

namespace goalcountstest {

constexpr uint32_t kSeed = 20261214;

class LevelGoalCounts : public testsupport::TesterLevelFixture {
protected:
    // The counts the start window shows for the running level, slot by slot ("Walls: 6" gives 6).
    std::vector<int> startWindowCounts() {
        PlayLevelWindow* start = openStartWindow();
        if (!start)
            return {};
        std::vector<int> counts;
        for (int slot = 1; slot <= 2; ++slot) {
            AE::ISceneNode* node = start->getScene()->findNode("#target" + std::to_string(slot));
            if (!node || !node->isEnabled())
                continue;
            auto* text = dynamic_cast<AE::TextSceneNode*>(node->findNode("#text"));
            const std::string shownText = text ? TK::wideToUtf8(text->getText()) : "";
            const size_t colon = shownText.rfind(':');
            EXPECT_NE(colon, std::string::npos) << shownText;
            counts.push_back(colon == std::string::npos ? -1 : std::atoi(shownText.c_str() + colon + 1));
        }
        return counts;
    }
    // The targets of the level's counted goals, in the order of their kinds (the window's order).
    std::vector<int> goalTargets() const {
        const GoalsHelper* goals = mode->getGoalsHelper();
        std::vector<std::pair<int32_t, int32_t>> byKind;
        for (int i = 0; goals && i < 2; ++i)
            if (goals->getGoal(i).kind != kGoalNone && goals->getGoal(i).kind != kGoalScore)
                byKind.emplace_back(goals->getGoal(i).kind, goals->getGoal(i).target);
        std::sort(byKind.begin(), byKind.end());
        std::vector<int> targets;
        for (const auto& [kind, target] : byKind)
            targets.push_back(target);
        return targets;
    }
    int wallsOnBoard() const {
        GameField* field = level->getField();
        int walls = 0;
        for (int y = 1; y <= field->getGridHeight(); ++y)
            for (int x = 0; x < field->getGridWidth(); ++x) {
                const Chip* chip = field->getCell(x, y)->chip;
                if (chip && !chip->destroyed &&
                    (chip->hasBehaviorType(BT_WALL) || chip->hasBehaviorType(BT_DWALL) ||
                     chip->hasBehaviorType(BT_CWALL)))
                    ++walls;
            }
        return walls;
    }
};

TEST_F(LevelGoalCounts, EveryLevelsStartWindowShowsItsGoalsTargets) {
    const testsupport::BundledLevels levels = testsupport::findBundledLevels();
    std::vector<std::string> all = levels.course;
    all.insert(all.end(), levels.others.begin(), levels.others.end());
    ASSERT_FALSE(levels.course.empty());
    int withGoals = 0;
    for (const std::string& name : all) {
        SCOPED_TRACE(name);
        ASSERT_NO_FATAL_FAILURE(startLevel(name, kSeed));
        const std::vector<int> targets = goalTargets();
        withGoals += targets.empty() ? 0 : 1;
        EXPECT_EQ(startWindowCounts(), targets);
        EXPECT_TRUE(errors->lines.empty()) << ::testing::PrintToString(errors->lines);
    }
    EXPECT_GT(withGoals, 0);
}

// The walls level of the course: the goal counts every wall, double walls included, and the
// level is won with none left standing.
TEST_F(LevelGoalCounts, WallsLevelIsWonOnlyWithEveryWallDown) {
    ASSERT_NO_FATAL_FAILURE(startLevel("course_02", kSeed));
    const int walls = wallsOnBoard();
    ASSERT_GT(walls, 0);
    ASSERT_EQ(mode->getGoalsHelper()->getGoal(0).kind, kGoalWalls);
    EXPECT_EQ(mode->getGoalsHelper()->getGoal(0).target, walls);
    int standingAtWin = -1;
    playAimed(30 * 600, [&] {
        if (standingAtWin < 0 && mode->getGoalsHelper()->isComplete())
            standingAtWin = wallsOnBoard();
    });
    EXPECT_EQ(mode->getOutcome(), MainMode::Outcome::kWon);
    EXPECT_EQ(standingAtWin, 0) << "walls standing when the goal was complete";
    EXPECT_EQ(wallsOnBoard(), 0);
}

}  // namespace goalcountstest
