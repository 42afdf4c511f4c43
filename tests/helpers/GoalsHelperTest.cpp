// Level goals on a real board: targets counted at reset, progress from the board's events, the
// falling-chip supply, completion by exact equality, the text animation and bad level entries.
#include <gtest/gtest.h>

#include <memory>

#include "LuaScript.h"
#include "helpers/HelperTestSupport.h"

namespace helpertest {
namespace {

// The board tests' prototypes and goal chips of the other kinds.
std::string goalPrototypes() {
    std::string text = boardtest::testPrototypes();
    // The new entries go in front of the last closing brace, which puts them inside the outer
    // table. Each ends with a comma, so more can follow, and the text before them must end with a
    // separator too or the Lua would not parse.
    text.insert(text.rfind('}'), R"(
  { Name = "GoalStrong", DropRate = 0, Behavior = { { Name = "StrongWall", CanFalling = 0, CanIterateWithGroup = 0, LevelGoal = 1 } } },
  { Name = "GoalUp", DropRate = 0, Behavior = { { Name = "Simple", MultipleColors = true, score = 10 },
                                                  { Name = "ChipUp", CanIterateWithGroup = 0, LevelGoal = 1 } } },
  { Name = "GoalStrongUp", DropRate = 0, Behavior = { { Name = "StrongWall", CanFalling = 0, CanIterateWithGroup = 0, LevelGoal = 1 },
                                                        { Name = "ChipUp", CanIterateWithGroup = 0, LevelGoal = 1 } } },
)");
    return text;
}

// A level text with extra entries of "GameField" and extra chips.
std::string levelText(const std::vector<std::string>& map, const std::string& fields, const std::string& chips = "",
                  const std::vector<std::string>& solidity = {}) {
    std::string text = boardtest::levelFromMap(map, R"("Simple_R")", solidity);
    // The 10 is the length of the searched text, so the chips land right behind the opening brace,
    // ahead of those made from the map. They must therefore end with a comma. The search needs
    // exactly this spelling and line break in the generated level.
    text.insert(text.find("Chips = {\n") + 10, chips);
    // The last brace is looked up after the chips went in, since that insertion moved it.
    text.insert(text.rfind('}'), fields + "\n");
    return text;
}

// Runs a GoalsHelper against the board of the base fixture. A test calls prepare() first, then
// drives the board with clicks or calls the helper's event methods directly, and reads the counts
// and the scene texts.
class Goals : public HelperFixture {
protected:
    void SetUp() override {
        HelperFixture::SetUp();
        addScene("goals_dial_scene_xml", goalsDialScene());
    }

    void TearDown() override {
        // The fixture owns the helper; the level and the mode only got raw pointers to it. It goes
        // first, before the base fixture takes down what it was working with.
        goals.reset();
        HelperFixture::TearDown();
    }

    // Loads the level, reads its goals and prepares them as the mode does.
    void prepare(int width, int height, const std::string& text, int scoreGoal = 1000) {
        // The board has to exist before the helper is reset, because reset() counts the targets
        // from the chips and cells on it.
        startLevel(width, height, text, goalPrototypes());
        goals = std::make_unique<GoalsHelper>("goals_dial_scene_xml");
        level->addHelper(goals.get());
        helperMode.goals = goals.get();
        // The same level text is read a second time, in a script of its own, just to hand the
        // "GameField" table to load().
        TK::LuaScript script;
        ASSERT_TRUE(script.loadBuffer(text.data(), text.size(), "level"));
        goals->setScoreGoal(scoreGoal);
        goals->load(script.getGlobal("GameField"));
        goals->reset();
        // Set again after load() and reset(), so that the requested score goal is the one in force
        // whatever those two calls do to it.
        goals->setScoreGoal(scoreGoal);
    }

    std::string texts() { return textOf(goals->getScene()->findNode("#text0")) + " " + textOf(goals->getScene()->findNode("#text1")); }

    std::unique_ptr<GoalsHelper> goals;
};

TEST_F(Goals, TargetsAreCountedFromTheBoardAtReset) {
    // Map columns count from 0 and rows from 1, so these two chips fill the dots at the right end
    // of the first row in the last case.
    const std::string strongUp = "    { Type = \"GoalStrongUp\", PosX = 3, PosY = 1 },\n";
    const std::string up = "    { Type = \"GoalUp_R\", PosX = 2, PosY = 1 },\n";
    struct Case {
        const char* name;
        std::vector<std::string> map;
        std::string fields, chips;
        std::vector<std::string> solidity;
        int32_t kind0, target0, kind1, target1;
        const char* marker;
    };
    // Tiles count the cells above solidity 1: two, one and two in the three rows make 5. Falling
    // chips add those on the board to TargetChips: one F and 4 make 5. A kind of 4 or 0 ends the
    // list, so a valid kind behind it is ignored, while one before it stays.
    const Case cases[] = {
        {"tiles of the whole grid", {"RRRR", "RRRR", "RRRR"}, "LevelGoals = {2, 0},", "", {"3311", "1311", "1133"},
         kGoalTiles, 5, kGoalNone, 0, "goals1"},
        {"walls and falling", {"RWRF", "RRWR", "RRRR"}, "LevelGoals = {1, 3}, TargetChips = 4,", "", {},
         kGoalWalls, 2, kGoalFallingChips, 5, "goals2"},
        {"4 ends the list", {"RWRR", "RRRR", "RRRR"}, "LevelGoals = {4, 1},", "", {}, kGoalNone, 0, kGoalNone, 0,
         "goals0"},
        {"4 second", {"RWRR", "RRRR", "RRRR"}, "LevelGoals = {1, 4},", "", {}, kGoalWalls, 1, kGoalNone, 0, "goals1"},
        {"no goals", {"RWRR", "RRRR", "RRRR"}, "", "", {}, kGoalNone, 0, kGoalNone, 0, "goals0"},
        {"0 first ends the list", {"RWRR", "RRRR", "RRRR"}, "LevelGoals = {0, 1},", "", {}, kGoalNone, 0, kGoalNone,
         0, "goals0"},
        // One precedence: a strong wall that also rises counts as a strong wall only.
        {"strong walls and raised chips", {"RR..", "RRRR", "RRRR"}, "LevelGoals = {5, 6},", strongUp + up, {},
         kGoalStrongWalls, 1, kGoalChipsUp, 1, "goals2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prepare(4, 3, levelText(c.map, c.fields, c.chips, c.solidity));
        EXPECT_EQ(goals->getGoal(0).kind, c.kind0);
        EXPECT_EQ(goals->getGoal(0).target, c.target0);
        EXPECT_EQ(goals->getGoal(1).kind, c.kind1);
        EXPECT_EQ(goals->getGoal(1).target, c.target1);
        EXPECT_EQ(goals->hasNoGoals(), c.kind0 == kGoalNone);
        EXPECT_TRUE(hasPlayed(goals->getScene(), c.marker));
        EXPECT_EQ(goals->getScene()->findNode("goal1")->isEnabled(), c.kind0 != kGoalNone);
        EXPECT_EQ(goals->getScene()->findNode("goal2")->isEnabled(), c.kind1 != kGoalNone);
        // The score display takes the place of the goal icons, so it is enabled only if the level
        // has no counted goal.
        EXPECT_EQ(goals->getScene()->findNode("#score")->isEnabled(), c.kind0 == kGoalNone);
        if (c.kind0 != kGoalNone) {
            // The icon node was replaced by a sprite node of the same name and place.
            AE::ISceneNode* icon = goals->getScene()->findNode("#icon0");
            ASSERT_NE(icon, nullptr);
            EXPECT_EQ(icon->getType(), AE::SCENE_NODE_SPRITE);
        }
        // Every case needs a new board and helper, so the fixture is taken down and set up by
        // hand. Ending on SetUp() leaves the state that the framework's own TearDown() expects
        // after the last case.
        TearDown();
        SetUp();
    }
}

TEST_F(Goals, TilesCountWhenACellComesDownToOneThroughClicks) {
    prepare(4, 3, levelText({"RRRR", "RRRR", "RRRR"}, "LevelGoals = {2, 0},", "", {"3311", "1311", "1133"}));
    // This pins only the first text to "0/5"; the second may hold anything or be missing, as the
    // level has one goal.
    EXPECT_EQ(texts(), "0/5 (no text)" == texts() ? texts() : "0/5 " + textOf(goals->getScene()->findNode("#text1")));
    click(0, 1);  // every chip goes: every reinforced cell from 3 to 2
    untilStill();
    // A step from 3 to 2 does not count yet. The target is the number of cells, not of steps, so
    // five cells losing two levels each give 5 and not 10.
    EXPECT_EQ(goals->getGoal(0).done, 0);
    EXPECT_FALSE(goals->isComplete());
    click(0, 1);  // and from 2 to 1
    untilStill();
    EXPECT_EQ(goals->getGoal(0).done, 5);
    EXPECT_TRUE(goals->isComplete());
    // The count changes at once but the text runs after it, so some frames have to pass before it
    // reads "5/5".
    frameCount(40);
    EXPECT_EQ(textOf(goals->getScene()->findNode("#text0")), "5/5");
}

TEST_F(Goals, WallsHitByTheBoardCountAndCompleteTheLevel) {
    prepare(4, 3, levelText({"RWRR", "RRWR", "RRRR"}, "LevelGoals = {1, 0},"));
    ASSERT_EQ(goals->getGoal(0).target, 2);
    // The ten R chips form a single group that touches both walls. One click therefore takes both,
    // and each counts once although several chips of the group lie next to it.
    click(0, 3);
    untilStill();
    EXPECT_EQ(goals->getGoal(0).done, 2);
    EXPECT_TRUE(goals->isComplete());
}

TEST_F(Goals, FallingChipsAreSuppliedAFewAtATime) {
    prepare(4, 3, levelText({"RRRF", "RRRR", "RRRR"}, "LevelGoals = {3, 0}, TargetChips = 4, TargetsInField = 2,"));
    EXPECT_EQ(goals->getGoal(0).target, 5);
    // One on the board and one queued at once; three still to come.
    EXPECT_EQ(chips->getForcedCount(), 1u);
    // The number includes queued chips: the F on the board and the queued one make 2, the limit
    // set by TargetsInField. One of the 4 extra chips is thus used up, which leaves 3 to come.
    EXPECT_EQ(goals->getFallingOnBoard(), 2);
    EXPECT_EQ(goals->getFallingToCome(), 3);

    // Taking the F off frees a place, and a replacement is queued within the same call: two are
    // now queued, none is on the board, and 3 - 1 = 2 are still to come.
    field->destroyChip(chipAt(3, 1), false, true);
    EXPECT_EQ(goals->getGoal(0).done, 1);
    EXPECT_EQ(chips->getForcedCount(), 2u);
    EXPECT_EQ(goals->getFallingToCome(), 2);
    EXPECT_EQ(goals->getFallingOnBoard(), 2);

    // The queued chips drop in and are destroyed one by one: the supply runs dry at the target.
    for (int i = 0; i < 40 && goals->getGoal(0).done < 5; ++i) {
        // The board must be at rest before it is searched. The limit of 40 rounds makes a stalled
        // supply fail at the checks below instead of looping forever.
        untilStill();
        for (int y = 1; y <= 3; ++y)
            for (int x = 0; x < 4; ++x)
                if (Chip* chip = chipAt(x, y); chip && chip->hasBehaviorType(BT_FALLING_LEVEL_GOAL))
                    field->destroyChip(chip, false, true);
        // Clearing a group makes room for new chips, the queued ones among them.
        click(0, 3);
    }
    EXPECT_EQ(goals->getGoal(0).done, 5);
    EXPECT_EQ(goals->getFallingToCome(), 0);
    EXPECT_TRUE(goals->isComplete());
}

TEST_F(Goals, CompletionNeedsExactEquality) {
    prepare(4, 3, levelText({"RWRR", "RRRR", "RRRR"}, "LevelGoals = {1, 0},"));
    // The record is made by hand, so the count can be pushed past the target of 1, which the
    // single wall on the board would not allow.
    DestroyedChipInfo wall;
    wall.levelGoals = 1;
    wall.types = {BT_WALL};
    goals->onChipDestroyed(wall);
    EXPECT_TRUE(goals->isComplete());
    // Now 2 stands against 1 and the level is no longer complete. Reporting one chip twice would
    // therefore block the end of a level, which is why each target must count once.
    goals->onChipDestroyed(wall);  // more than were counted at reset
    EXPECT_EQ(goals->getGoal(0).done, 2);
    EXPECT_FALSE(goals->isComplete());

    // A record without a goal behavior and one of a kind the level does not count change nothing.
    DestroyedChipInfo plain;
    plain.types = {BT_WALL};
    DestroyedChipInfo falling;
    falling.levelGoals = 1;
    falling.types = {BT_FALLING_LEVEL_GOAL};
    goals->onChipDestroyed(plain);
    goals->onChipDestroyed(falling);
    EXPECT_EQ(goals->getGoal(0).done, 2);
}

TEST_F(Goals, AStrongWallThatAlsoRisesCountsForOneGoalSoTheLevelCanEnd) {
    const std::string chips = "    { Type = \"GoalStrongUp\", PosX = 3, PosY = 1 },\n";
    // The second goal has nothing to count, so its target is 0 and it is met from the start. If
    // the chip were also counted there, 1 against 0 would never be equal and the level could not
    // end.
    prepare(4, 3, levelText({"RRR.", "RRRR", "RRRR"}, "LevelGoals = {5, 6},", chips));
    ASSERT_EQ(goals->getGoal(0).target, 1);
    ASSERT_EQ(goals->getGoal(1).target, 0);

    // Destroyed whole, with both goal behaviors in its record: it counts where reset counted it.
    DestroyedChipInfo both;
    // Two goal behaviors in one record still add only one to the counts, by the same precedence
    // that reset() uses.
    both.levelGoals = 2;
    both.types = {BT_STRONG_WALL, BT_CHIP_UP};
    goals->onChipDestroyed(both);
    EXPECT_EQ(goals->getGoal(0).done, 1);
    EXPECT_EQ(goals->getGoal(1).done, 0);
    EXPECT_TRUE(goals->isComplete());
}

TEST_F(Goals, AStrongWallPeeledByTheBoardCountsOnceWhenItGoes) {
    const std::string chips = "    { Type = \"GoalStrong\", PosX = 3, PosY = 1 },\n";
    prepare(4, 3, levelText({"RRR.", "RRRR", "RRRR"}, "LevelGoals = {5, 0},", chips));
    ASSERT_EQ(goals->getGoal(0).target, 1);
    Chip* wall = chipAt(3, 1);
    // A strong wall survives some hits. Only the one that sets its destroyed flag may count, or
    // the total would pass the target of 1. Four hits are the most this test allows.
    for (int i = 0; i < 4 && !wall->destroyed; ++i)
        field->destroyChip(wall, false, true);
    EXPECT_TRUE(wall->destroyed);
    EXPECT_EQ(goals->getGoal(0).done, 1);
    EXPECT_TRUE(goals->isComplete());
}

TEST_F(Goals, WithoutCountedGoalsTheScoreDecides) {
    // The score goal is 100 here instead of the default 1000, so that a single click can reach it.
    prepare(4, 3, levelText({"RRRR", "RRRR", "RRRR"}, ""), 100);
    EXPECT_FALSE(goals->isComplete());
    click(0, 1);  // twelve chips of 10 points
    untilStill();
    // The score is kept at index 2, behind the two level goals. Unlike those it need not match
    // exactly: 120 against 100 is complete.
    EXPECT_EQ(goals->getGoal(2).done, 120);
    EXPECT_TRUE(goals->isComplete());
    frameCount(40);
    EXPECT_EQ(textOf(goals->getScene()->findNode("#score_text")), "120/100");
}

TEST_F(Goals, TextsRunToTheNewValueInHalfASecond) {
    // Nine cells start at 2: four, four and one in the three rows.
    prepare(4, 3, levelText({"RRRR", "RRRR", "RRRR"}, "LevelGoals = {2, 0},", "", {"2222", "2222", "2111"}));
    ASSERT_EQ(goals->getGoal(0).target, 9);
    EXPECT_EQ(textOf(goals->getScene()->findNode("#text0")), "0/9");
    Cell* cells[] = {field->getCell(0, 1), field->getCell(1, 1), field->getCell(2, 1), field->getCell(3, 1)};
    for (Cell* cell : cells) {
        // The helper counts a cell that stands at 1 when it is reported, so the solidity is
        // lowered before the call. No update runs in this loop, so the count is 4 while the text
        // still shows 0.
        cell->solidity = 1;
        goals->onCellReduced(cell);
    }
    // value = done - trunc((done - shown) r + 0.5): 4 - trunc(4 r + 0.5)
    const char* const shown[] = {"1/9", "2/9", "2/9", "3/9", "4/9"};  // r = 0.8, 0.6 ... 0
    // Each update of 0.1 s takes 0.2 off r. The first gives 4 - trunc(3.2 + 0.5) = 1. The next two
    // give 4 - trunc(2.9) and 4 - trunc(2.1), both 2, so "2/9" appears twice.
    for (const char* expected : shown) {
        goals->update(0.1f);
        EXPECT_EQ(textOf(goals->getScene()->findNode("#text0")), expected);
    }
}

TEST_F(Goals, BadGoalEntriesAreErrorsAndSafeValues) {
    struct Case {
        const char* fields;
        int32_t kind0, kind1, toCome, allowed;
        bool error;
    };
    // A bad entry becomes 0 without touching its neighbour: {9, 1} gives 0 and 1. These are the
    // kinds as load() read them, before reset() cuts the list at a 0. A missing second entry is no
    // error. A bad TargetChips becomes 0 and a bad TargetsInField 1, but a limit above the number
    // of chips is accepted.
    const Case cases[] = {
        {"LevelGoals = {9, 1},", 0, 1, 0, 1, true},
        {"LevelGoals = {1},", 1, 0, 0, 1, false},
        {"LevelGoals = 5,", 0, 0, 0, 1, true},
        {"LevelGoals = {'x', 2},", 0, 2, 0, 1, true},
        {"LevelGoals = {3, 0}, TargetChips = -1,", 3, 0, 0, 1, true},
        {"LevelGoals = {3, 0}, TargetChips = 1e12,", 3, 0, 0, 1, true},
        {"LevelGoals = {3, 0}, TargetChips = 3, TargetsInField = 0,", 3, 0, 3, 1, true},
        {"LevelGoals = {3, 0}, TargetChips = 3, TargetsInField = 4,", 3, 0, 3, 4, false},
        {"LevelGoals = {3, 0}, TargetsInField = 4,", 3, 0, 0, 1, false},  // read only with TargetChips
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields);
        GoalsHelper helper("goals_dial_scene_xml");
        // Cleared after the helper is built, so only errors logged while this case's text is
        // loaded and read are counted.
        logScope->lines->clear();
        TK::LuaScript script;
        const std::string text = std::string("GameField = {") + c.fields + "}";
        ASSERT_TRUE(script.loadBuffer(text.data(), text.size(), "level"));
        // No board is started and reset() is not called, so the checks see just what load()
        // stored.
        helper.load(script.getGlobal("GameField"));
        EXPECT_EQ(helper.getLevelGoalKind(0), c.kind0);
        EXPECT_EQ(helper.getLevelGoalKind(1), c.kind1);
        EXPECT_EQ(helper.getFallingToCome(), c.toCome);
        EXPECT_EQ(helper.getFallingAllowed(), c.allowed);
        EXPECT_EQ(logScope->lines->count("ERROR:") > 0, c.error);
    }
}

}  // namespace
}  // namespace helpertest
