// Bonus-chip fusion: the rule script against the chip a group becomes, the slide into the clicked
// cell on a real board, what the mode receives, the detonating chip, and damaged rule scripts.
#include "boardhelpers/BoardHelperSupport.h"

#include "ActionTasks.h"
#include "support/LogCapture.h"

namespace hazardtest {
namespace {

class BonusChipTest : public HazardFixture {
protected:
    // The chip manager on these tests' prototypes, without a level.
    void makeChips() {
        addResource("chip_prototypes_lua", prototypes());
        chips.reset();
        clearChipSelectorCache();
        clearBehaviorRegistry();
        chips = std::make_unique<ChipManager>();
    }
    // Chips of the given prototypes (a count of each), off the board.
    std::vector<Chip*> group(const std::vector<std::pair<std::string, int>>& kinds) {
        std::vector<Chip*> out;
        for (const auto& [name, n] : kinds)
            for (int i = 0; i < n; ++i) {
                Chip* chip = chips->createChip(name, i, 1, 1, ChipAttributes());
                EXPECT_NE(chip, nullptr) << name;
                out.push_back(chip);
            }
        return out;
    }
    std::unique_ptr<BonusChipHelper> helperFor(const std::string& script) {
        addResource("rules_lua", script);
        return std::make_unique<BonusChipHelper>("rules_lua");
    }
};

constexpr const char* kStarThenBomb = R"(
bonuses = {
  { needChips = { { type = "Simple", need = 7 } }, chipTypes = { "Star" } },
  { needChips = { { type = "Simple", need = 5 } }, chipTypes = { { type = "Bomb", multicolor = 1 } } },
})";

// What a group of red chips becomes under a rule script: the prototype made ("" when the group
// bursts) and whether it goes off by itself.
TEST_F(BonusChipTest, RulesDecideTheChipAGroupBecomes) {
    makeChips();
    struct Case {
        const char* what;
        const char* script;
        std::vector<std::pair<std::string, int>> group;
        std::string made;
        bool detonate;
    };
    const std::vector<Case> cases = {
        {"eight plain chips, first rule", kStarThenBomb, {{"Simple_R", 8}}, "Star_R", false},
        {"seven plain chips", kStarThenBomb, {{"Simple_R", 7}}, "Star_R", false},
        {"six plain chips, second rule", kStarThenBomb, {{"Simple_R", 6}}, "Bomb_R", false},
        {"five plain chips", kStarThenBomb, {{"Simple_R", 5}}, "Bomb_R", false},
        {"four plain chips burst", kStarThenBomb, {{"Simple_R", 4}}, "", false},
        {"a vertical and a horizontal line count as two double-sided lines",
         R"(bonuses = { { needChips = { { type = "WaveDSide", need = 2 } }, chipTypes = { "Cross" } } })",
         {{"WaveVer_R", 1}, {"WaveHor_R", 1}, {"Simple_R", 2}}, "Cross_R", false},
        {"super lines count as double-sided super lines",
         R"(bonuses = { { needChips = { { type = "SuperWaveDSide", need = 2 } }, chipTypes = { "Cross" } } })",
         {{"SuperWaveVer_R", 1}, {"SuperWaveHor_R", 1}}, "Cross_R", false},
        {"one line is not two",
         R"(bonuses = { { needChips = { { type = "WaveDSide", need = 2 } }, chipTypes = { "Cross" } } })",
         {{"WaveVer_R", 1}, {"Simple_R", 5}}, "", false},
        {"a super star is a bonus",
         R"(bonuses = { { detonate = 1, needChips = { { type = "AnyBonus", need = 1 } },
                          chipTypes = { { type = "Storm", multicolor = 0 } } } })",
         {{"SuperStar_R", 1}, {"Simple_R", 2}}, "Storm", true},
        {"a storm is not",
         R"(bonuses = { { detonate = 1, needChips = { { type = "AnyBonus", need = 1 } }, chipTypes = { "Storm" } } })",
         {{"Storm", 1}, {"Simple_R", 2}}, "", false},
        {"one chip satisfies every pair it matches",
         R"(bonuses = { { needChips = { { type = "Simple", need = 2 }, { type = "Simple", need = 2 } }, chipTypes = { "Star" } } })",
         {{"Simple_R", 2}}, "Star_R", false},
        {"every pair must be satisfied",
         R"(bonuses = { { needChips = { { type = "Simple", need = 3 }, { type = "Bomb", need = 1 } }, chipTypes = { "Star" } } })",
         {{"Simple_R", 5}}, "", false},
        {"both pairs satisfied",
         R"(bonuses = { { needChips = { { type = "Simple", need = 3 }, { type = "Bomb", need = 1 } }, chipTypes = { "Star" } } })",
         {{"Simple_R", 3}, {"Bomb_R", 1}}, "Star_R", false},
        {"a need of 0 is never satisfied",
         R"(bonuses = { { needChips = { { type = "Simple", need = 0 } }, chipTypes = { "Star" } } })",
         {{"Simple_R", 9}}, "", false},
        {"a need is truncated",
         R"(bonuses = { { needChips = { { type = "Simple", need = 3.9 } }, chipTypes = { "Star" } } })",
         {{"Simple_R", 3}}, "Star_R", false},
        {"a rule without needed chips takes every group",
         R"(bonuses = { { chipTypes = { "Star" } } })", {{"Simple_R", 2}}, "Star_R", false},
        {"an unknown type name counts as Simple",
         R"(bonuses = { { needChips = { { type = "Sparkle", need = 2 } }, chipTypes = { "Star" } } })",
         {{"Simple_R", 2}}, "Star_R", false},
        {"a Lua boolean does not detonate; a table type without multicolor is plain",
         R"(bonuses = { { detonate = true, chipTypes = { { type = "Storm" } } } })", {{"Simple_R", 2}}, "Storm", false},
        {"the first chip type is made",
         R"(bonuses = { { chipTypes = { "Bomb", "Star" } } })", {{"Simple_R", 2}}, "Bomb_R", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto helper = helperFor(c.script);
        const std::vector<Chip*> chipsOfGroup = group(c.group);
        const int32_t rule = helper->findRule(chipsOfGroup);
        if (c.made.empty()) {
            EXPECT_EQ(rule, -1);
            continue;
        }
        ASSERT_GE(rule, 0);
        const BonusChipHelper::Rule& r = helper->getRules()[static_cast<size_t>(rule)];
        EXPECT_EQ(BonusChipHelper::prototypeName(r.chipTypes[0], 0), c.made);
        EXPECT_EQ(r.detonate, c.detonate);
    }
}

TEST_F(BonusChipTest, ColourSuffixFollowsTheClickedChipAndDestroyedChipsNeverCount) {
    makeChips();
    const BonusChipHelper::ChipType multi{"Bomb", true};
    const char* expected[6] = {"Bomb_R", "Bomb_G", "Bomb_B", "Bomb_M", "Bomb_Y", "Bomb_O"};
    for (int colour = 0; colour < 6; ++colour)
        EXPECT_EQ(BonusChipHelper::prototypeName(multi, colour), expected[colour]);
    EXPECT_EQ(BonusChipHelper::prototypeName(multi, 9), "Bomb");  // no such colour: no suffix
    EXPECT_EQ(BonusChipHelper::prototypeName({"Storm", false}, 2), "Storm");

    auto helper = helperFor(kStarThenBomb);
    std::vector<Chip*> five = group({{"Simple_R", 5}});
    EXPECT_EQ(helper->findRule(five), 1);
    five[0]->destroyed = 1;
    EXPECT_EQ(helper->findRule(five), -1);
}

// Damaged or hostile scripts: an "ERROR:" line, no crash, and the readable rules stay.
TEST_F(BonusChipTest, DamagedRuleScriptsAreReportedAndTheGoodRulesKept) {
    makeChips();
    struct Case {
        const char* what;
        const char* script;  // null: the resource is missing
        size_t rulesKept;
    };
    const std::vector<Case> cases = {
        {"missing script", nullptr, 0},
        {"syntax error", "bonuses = { {", 0},
        {"no table", "bonuses = 5", 0},
        {"runtime error", "error('broken')", 0},
        {"rule not a table", R"(bonuses = { 7, { chipTypes = { "Star" } } })", 1},
        {"no chip types", R"(bonuses = { { needChips = { { type = "Simple", need = 2 } } }, { chipTypes = { "Star" } } })", 1},
        {"empty chip types", R"(bonuses = { { chipTypes = {} } })", 0},
        {"chip type of the wrong kind", R"(bonuses = { { chipTypes = { 5 } }, { chipTypes = { { multicolor = 1 } } } })", 0},
        {"needChips not a list", R"(bonuses = { { needChips = "seven", chipTypes = { "Star" } } })", 0},
        {"need not a number", R"(bonuses = { { needChips = { { type = "Simple", need = "five" } }, chipTypes = { "Star" } } })", 0},
        {"type not a name", R"(bonuses = { { needChips = { { type = 3, need = 2 } }, chipTypes = { "Star" } } })", 0},
        // Fields are read as they stand: the trap table is an empty rule (left out), an empty list
        // of needed chips, and a rule of its own.
        {"hostile metatables",
         R"(local trap = setmetatable({}, { __index = function() error("trap") end, __len = function() error("len") end })
            bonuses = { setmetatable({ chipTypes = { "Star" } }, { __index = function() error("trap") end }), trap,
                        { needChips = trap, chipTypes = { "Bomb" } } })",
         2},
        {"endless script", "while true do end", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::LogCapture& log = *logScope->lines;
        log.clear();
        if (c.script)
            addResource("damaged_lua", c.script);
        BonusChipHelper helper(c.script ? "damaged_lua" : "no_such_rules_lua");
        EXPECT_EQ(helper.getRules().size(), c.rulesKept);
        EXPECT_TRUE(log.has("ERROR:", "")) << testing::PrintToString(log.lines());
        EXPECT_EQ(helper.findRule(group({{"Simple_R", 2}})) >= 0, c.rulesKept > 0);
    }
}

// A group of five red chips on a real board slides into the clicked cell and becomes a red bomb:
// the mode is asked, scores every fused layer, hears of every chip without its layers (so no goal
// counts it), and is told of one move with the five records at the clicked cell.
TEST_F(BonusChipTest, GroupSlidesIntoTheClickedCellAndBecomesTheBonusChip) {
    startLevel(5, 3, boardtest::levelFromMap({"RRRGB", "GGRBG", "BBRWG"}, R"("Simple_G", "Simple_B")"));
    addResource("rules_lua", kStarThenBomb);
    BonusChipHelper helper("rules_lua");
    level->addHelper(&helper);
    mode.bonus = &helper;
    Chip* far = chipAt(0, 1);
    Chip* wall = chipAt(3, 3);
    ASSERT_TRUE(far && wall);
    const uint32_t farGeneration = far->generation;

    click(2, 3);
    ASSERT_EQ(mode.only("createBonusChip"), std::vector<std::string>{"createBonusChip (2,3) chips=5 fused"});
    EXPECT_TRUE(helper.isFusing());
    EXPECT_TRUE(level->isInputLocked());
    EXPECT_EQ(helper.getMovingChips().size(), 4u);
    ASSERT_EQ(helper.getClearedCells().size(), 5u);
    EXPECT_EQ(helper.getClearedCells()[0], field->getCell(2, 3));
    EXPECT_TRUE(mode.only("move").empty());  // the board took no move itself
    // The wall next to the group was hit by it (a forced hit).
    EXPECT_TRUE(wall->behaviors.empty()) << boardtest::picture(*field);
    EXPECT_EQ(mode.only("destroyed"), std::vector<std::string>{"destroyed (3,3) types=4"});

    // Half-way the far chip is between its cell and the clicked one.
    frameCount(9);  // 0.144 s of 0.28
    EXPECT_GT(far->position.x, 0.7f);
    EXPECT_LT(far->position.x, 2.3f);
    EXPECT_GT(far->position.y, 1.7f);
    EXPECT_FALSE(far->destroyed);

    frameCount(10);
    EXPECT_FALSE(helper.isFusing());
    EXPECT_FALSE(level->isInputLocked());
    EXPECT_TRUE(far->destroyed || far->generation != farGeneration);
    ASSERT_EQ(mode.only("move"), std::vector<std::string>{"move (2,3) records=5"});
    for (const DestroyedChipInfo& record : mode.lastRecords)
        EXPECT_EQ(record.types, std::vector<int32_t>{BT_SIMPLE});
    EXPECT_EQ(count("score 1/10"), 5);
    // The five fused chips are reported without layers, so no goal counts them.
    EXPECT_EQ(count("destroyed (2,3) types="), 5) << testing::PrintToString(mode.calls);
    EXPECT_EQ(count("destroyed (2,3) types=1"), 0);
    Chip* made = chipAt(2, 3);
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->hasBehaviorType(BT_BOMB));
    EXPECT_EQ(made->group, 0);
    EXPECT_EQ(made->detonateMark, 0);
    untilStill();
    EXPECT_TRUE(chipAt(2, 3)->hasBehaviorType(BT_BOMB)) << boardtest::picture(*field);
    EXPECT_EQ(helper.getHeldLocks(), 0);
}

TEST_F(BonusChipTest, SmallGroupBurstsAsUsual) {
    startLevel(5, 3, boardtest::levelFromMap({"RRGGB", "GBRBG", "BBGRG"}, R"("Simple_G", "Simple_B")"));
    addResource("rules_lua", kStarThenBomb);
    BonusChipHelper helper("rules_lua");
    level->addHelper(&helper);
    mode.bonus = &helper;
    click(0, 1);
    EXPECT_EQ(mode.only("createBonusChip"), std::vector<std::string>{"createBonusChip (0,1) chips=2"});
    EXPECT_EQ(mode.only("move"), std::vector<std::string>{"move (0,1) records=2"});
    EXPECT_FALSE(helper.isFusing());
    EXPECT_FALSE(level->isInputLocked());
}

// A detonating rule's chip is marked and goes off 1.2 seconds after the fusion, through the
// board's task queue; the fusion waits while that queue holds a task.
TEST_F(BonusChipTest, DetonatingChipGoesOffThroughTheTaskQueue) {
    startLevel(5, 3, boardtest::levelFromMap({"RRRGB", "GBGBG", "BGBRG"}, R"("Simple_G", "Simple_B")"));
    addResource("rules_lua", R"(bonuses = { { detonate = 1, needChips = { { type = "Simple", need = 3 } },
                                             chipTypes = { { type = "Bomb", multicolor = 1 } } } })");
    BonusChipHelper helper("rules_lua");
    level->addHelper(&helper);
    mode.bonus = &helper;
    click(0, 1);
    ASSERT_TRUE(helper.isFusing());
    // A task on the board holds the slide.
    field->getTaskManager()->add(new DelayTask(0.5f));
    frameCount(20);
    EXPECT_TRUE(helper.isFusing());
    for (int i = 0; i < 100 && helper.isFusing(); ++i)
        frame();
    ASSERT_FALSE(helper.isFusing());
    Chip* made = chipAt(0, 1);
    ASSERT_TRUE(made && made->hasBehaviorType(BT_BOMB));
    EXPECT_EQ(made->detonateMark, 1);
    ASSERT_TRUE(field->getTaskManager()->hasTasks());
    mode.calls.clear();
    frameCount(70);  // 1.12 s
    EXPECT_EQ(count("score 10/50"), 0);
    frameCount(10);
    EXPECT_EQ(count("score 10/50"), 1) << testing::PrintToString(mode.calls);
}

}  // namespace
}  // namespace hazardtest
