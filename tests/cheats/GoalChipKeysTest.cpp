// The tester build's digit keys over the goal chips of bundled levels, in the whole game (tester
// entry "--level NAME"): a falling goal, a wall, a strong wall, a chip to raise and an ice block
// stay what they are under every key and their goal keeps its count, where the same keys make a
// bonus chip of a plain chip; the "Bring down" level is still won after them.
#include <SDL2/SDL.h>

#include <string>

#include "Behavior.h"
#include "Cell.h"
#include "Chip.h"
#include "GameField.h"
#include "game_helpers/GoalsHelper.h"
#include "support/ScriptedInput.h"
#include "support/TesterLevelFixture.h"

namespace goalchipkeystest {

constexpr uint32_t kSeed = 20261214;

class GoalChipKeys : public testsupport::TesterLevelFixture {
protected:
    // The keys act where the player could fuse bonus chips, which a profile that has finished a
    // level can: a first start marks the profile so and saves it at its close.
    void SetUp() override {
        TesterLevelFixture::SetUp();
        ASSERT_NO_FATAL_FAILURE(startLevel("course_01", kSeed));
        GameProperties::getInstance()->getProfile()->setHasFinishedLevel();
        closeGame();
    }
    // The first cell, row by row from the top, whose chip has the behaviour; (-1, -1) for none.
    TK::Point firstWith(int type) const {
        GameField* field = level->getField();
        for (int y = 0; y <= field->getGridHeight(); ++y)
            for (int x = 0; x < field->getGridWidth(); ++x)
                if (const Chip* chip = field->getCell(x, y)->chip; chip && !chip->destroyed && chip->hasBehaviorType(type))
                    return TK::Point(x, y);
        return TK::Point(-1, -1);
    }
    // The pointer over the middle of the cell (the window is the design size), then a digit key.
    void keyOver(const TK::Point& cell, int digit) {
        const TK::Vector2<float> at =
            level->getField()->cellToScreen(TK::Vector2<float>(float(cell.x) + 0.5f, float(cell.y) + 0.5f));
        TK::InputManager::getInstance()->handleEvent(
            TK::platform::translateEvent(testsupport::mouseMotionEvent(int(at.x), int(at.y))));
        step();
        tap(SDL_Scancode(SDL_SCANCODE_1 + digit - 1));
    }
    Chip* chipAt(const TK::Point& cell) const { return level->getField()->getCell(cell.x, cell.y)->chip; }
    // The counted goals' progress: done and target of each.
    std::string goalCounts() const {
        const GoalsHelper* goals = mode->getGoalsHelper();
        std::string text;
        for (int i = 0; i < 2; ++i)
            text += std::to_string(goals->getGoal(i).kind) + ":" + std::to_string(goals->getGoal(i).done) + "/" +
                    std::to_string(goals->getGoal(i).target) + " ";
        return text;
    }
};

TEST_F(GoalChipKeys, DigitKeysLeaveEveryKindOfGoalChipAlone) {
    const struct {
        const char* level;
        int type;
        const char* what;
    } cases[] = {{"course_04", BT_FALLING_LEVEL_GOAL, "a falling goal"},
                 {"course_02", BT_WALL, "a wall"},
                 {"course_05", BT_STRONG_WALL, "a strong wall"},
                 {"bonus_chip_up", BT_CHIP_UP, "a chip to raise"},
                 {"bonus_ice", BT_ICE, "an ice block"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.what) + " on " + c.level);
        ASSERT_NO_FATAL_FAILURE(startLevel(c.level, kSeed));
        const TK::Point cell = firstWith(c.type);
        ASSERT_GE(cell.x, 0) << "the level has " << c.what;
        Chip* goal = chipAt(cell);
        ASSERT_GT(goal->behaviors.countLevelGoals(), 0);
        const std::string counts = goalCounts();
        const std::vector<int32_t> types = goal->behaviors.types();
        for (int digit = 1; digit <= 9; ++digit) {
            keyOver(cell, digit);
            const bool same = chipAt(cell) == goal && !goal->destroyed && goal->behaviors.types() == types;
            EXPECT_TRUE(same) << "key " << digit << " made another chip of it";
            EXPECT_EQ(goalCounts(), counts) << "key " << digit;
            if (!same)
                break;
        }
        EXPECT_TRUE(errors->lines.empty()) << ::testing::PrintToString(errors->lines);
    }

    // On the last level the keys still reach the board: a plain chip becomes a bomb.
    const TK::Point plain = firstWith(BT_SIMPLE);
    ASSERT_GE(plain.x, 0);
    keyOver(plain, 1);
    ASSERT_NE(chipAt(plain), nullptr);
    EXPECT_TRUE(chipAt(plain)->hasBehaviorType(BT_BOMB));
}

// A falling goal that took every key still falls and is collected: the level is won.
TEST_F(GoalChipKeys, TheBringDownLevelIsWonAfterTheKeysOverItsGoal) {
    ASSERT_NO_FATAL_FAILURE(startLevel("course_04", kSeed));
    const TK::Point cell = firstWith(BT_FALLING_LEVEL_GOAL);
    ASSERT_GE(cell.x, 0);
    for (int digit = 1; digit <= 9; ++digit)
        keyOver(cell, digit);
    playAimed(30 * 600);
    EXPECT_EQ(mode->getOutcome(), MainMode::Outcome::kWon) << goalCounts();
    EXPECT_TRUE(errors->lines.empty()) << ::testing::PrintToString(errors->lines);
}

}  // namespace goalchipkeystest
