// The five boosters on a small real board: which cells each strikes and in which order, that the
// board is held (input locked, panel off, no refill) until the booster's last task gives it back,
// and that one booster is spent from the profile. Random choices are checked by their properties
// over several seeds.
#include "boardhelpers/BoosterSupport.h"

#include <map>
#include <set>

#include "Random.h"

namespace hazardtest {
namespace {

using BoosterTest = BoosterFixture;

const std::vector<std::string> kSixBySix = {"RGBRGB", "GBRGBR", "BRGBRG", "RGBRGB", "GBRGBR", "BRGBRG"};

// ---- comet

TEST_F(BoosterTest, CometStrikesThreeDistinctColumnsTopToBottomAndHoldsTheBoardUntilItsUnlocker) {
    for (uint32_t seed : {1u, 2u, 3u, 4u, 5u}) {
        SCOPED_TRACE(seed);
        start(6, 6, boardtest::levelFromMap(kSixBySix));
        TK::srand(seed);
        CometBonus& comet = fire<CometBonus>(0, 0);
        EXPECT_EQ(held(Bonus::kComet), 0) << "one booster spent";
        EXPECT_TRUE(level->isInputLocked());
        EXPECT_FALSE(mode.panel.isEnabled());
        EXPECT_TRUE(comet.isAnnouncing());
        frameCount(40);
        EXPECT_TRUE(level->isInputLocked()) << "the meteors are still falling";
        untilGivenBack();
        untilStill();
        // Whole columns: every played cell of each struck column, the rows of one column in order.
        std::map<int, std::vector<int>> rows;
        for (const TK::Point& cell : struck())
            rows[cell.x].push_back(cell.y);
        ASSERT_EQ(rows.size(), 3u) << testing::PrintToString(mode.calls);
        for (const auto& [x, ys] : rows)
            EXPECT_EQ(ys, (std::vector<int>{1, 2, 3, 4, 5, 6})) << "column " << x;
        mode.calls.clear();
        booster.reset();
        level.reset();
    }
}

TEST_F(BoosterTest, CometTakesOneGoalColumnAtMostAndNeverAColumnWithoutCells) {
    // Walls (goal kind 1) stand in columns 1 and 4; column 5 has no cell at all.
    const std::vector<std::string> map = {"RWRGB#", "GBRWR#", "BRGBR#", "RGBRG#"};
    start(6, 4, boardtest::levelFromMap(map));
    CometBonus comet(1, 0);
    comet.setOwner(&mode.panel);
    EXPECT_TRUE(comet.isGoalColumn(1));
    EXPECT_TRUE(comet.isGoalColumn(3));
    EXPECT_FALSE(comet.isGoalColumn(0));
    CometBonus plain(0, 0);
    EXPECT_FALSE(plain.isGoalColumn(1)) << "walls count only for a walls goal";
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        TK::srand(seed);
        const std::vector<int> columns = comet.chooseColumns();
        ASSERT_EQ(columns.size(), 3u);
        EXPECT_TRUE(std::is_sorted(columns.begin(), columns.end()));
        EXPECT_EQ(std::set<int>(columns.begin(), columns.end()).size(), 3u);
        EXPECT_EQ(std::count(columns.begin(), columns.end(), 5), 0);
        const auto goals = std::count(columns.begin(), columns.end(), 1) + std::count(columns.begin(), columns.end(), 3);
        EXPECT_GE(goals, 1);
    }
}

TEST_F(BoosterTest, CometOnANarrowBoardStopsWhenNoColumnIsLeft) {
    start(2, 3, boardtest::levelFromMap({"RG", "GB", "BR"}));
    TK::srand(3);
    fire<CometBonus>(0, 0);
    EXPECT_EQ(static_cast<CometBonus&>(*booster).chooseColumns(), (std::vector<int>{0, 1}));
    untilGivenBack();
    untilStill();
    EXPECT_EQ(struck().size(), 6u);
}

// A booster that goes while its scene still plays (the level is left) is not called back; the
// tasks of one that has gone find the panel through the mode when they run, so a panel that has
// gone too is not touched.
TEST_F(BoosterTest, ABoosterOrPanelThatGoesMidwayIsNotCalledBack) {
    start(6, 6, boardtest::levelFromMap(kSixBySix));
    fire<CometBonus>(0, 0);
    frameCount(3);
    booster.reset();
    frameCount(60);
    EXPECT_TRUE(struck().empty()) << "the scene ended without its booster";
    level->unlockInput();

    fire<CometBonus>(0, 0);
    for (int i = 0; i < 120 && field->getTaskManager()->getTaskCount() == 0; ++i)
        frame();
    ASSERT_GT(field->getTaskManager()->getTaskCount(), 0u);
    booster.reset();
    mode.hidePanel = true;
    for (int i = 0; i < 600 && level->isInputLocked(); ++i)
        frame();
    EXPECT_FALSE(level->isInputLocked());
    EXPECT_FALSE(mode.panel.isEnabled()) << "the panel that went was not switched back on";
    untilStill();
    EXPECT_EQ(struck().size(), 18u);
}

// ---- lightning

TEST_F(BoosterTest, LightningStrikesEveryOtherRowFromTheMiddleOutward) {
    struct Case {
        int width;
        int middle;
    };
    for (const Case& c : {Case{9, 4}, Case{8, 4}}) {
        SCOPED_TRACE(c.width);
        std::vector<std::string> map;
        for (int y = 0; y < 5; ++y) {
            std::string row;
            for (int x = 0; x < c.width; ++x)
                row += "RGB"[(x + y) % 3];
            map.push_back(row);
        }
        start(c.width, 5, boardtest::levelFromMap(map));
        fire<LightBonus>();
        untilGivenBack();
        // The input comes back before the far rows are struck; their hits are still queued.
        untilStill();
        std::map<int, std::vector<int>> columns;
        for (const TK::Point& cell : struck())
            columns[cell.y].push_back(cell.x);
        // Rows 1, 3 and 5, each cell once; the even rows are spared.
        ASSERT_EQ(columns.size(), 3u) << testing::PrintToString(mode.calls);
        for (int y : {1, 3, 5}) {
            const std::vector<int>& xs = columns[y];
            ASSERT_EQ(xs.size(), static_cast<size_t>(c.width)) << "row " << y;
            EXPECT_EQ(std::set<int>(xs.begin(), xs.end()).size(), xs.size());
            EXPECT_EQ(xs.front(), c.middle);
            for (size_t i = 1; i < xs.size(); ++i)
                EXPECT_LE(std::abs(xs[i - 1] - c.middle), std::abs(xs[i] - c.middle)) << "row " << y;
        }
        mode.calls.clear();
        booster.reset();
        level.reset();
    }
}

// ---- arrows

TEST_F(BoosterTest, ArrowsTakeGoalChipsFirstThenOrdinaryOnes) {
    struct Case {
        const char* what;
        std::vector<std::string> map;
        int walls;  // walls struck
    };
    const Case cases[] = {
        {"two walls", {"RGWBR", "GBRGB", "BRGWG"}, 2},
        {"six walls", {"WGWBW", "GWRGB", "BRGWW"}, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        start(5, 3, boardtest::levelFromMap(c.map));
        TK::srand(11);
        fire<ArrowBonus>(1, 0);
        untilGivenBack();
        untilStill();
        int walls = 0;
        for (const std::string& call : mode.only("destroyed ("))
            walls += call.find("types=4") != std::string::npos;
        EXPECT_EQ(struck().size(), 5u) << testing::PrintToString(mode.calls);
        EXPECT_EQ(walls, c.walls);
        std::vector<TK::Point> cells = struck();
        std::set<std::pair<int, int>> distinct;
        for (const TK::Point& p : cells)
            distinct.insert({p.x, p.y});
        EXPECT_EQ(distinct.size(), 5u);
        mode.calls.clear();
        booster.reset();
        level.reset();
    }
}

TEST_F(BoosterTest, ArrowsLeaveGoalChipsAndGeneratorsAloneAndPickTheirAnimationByRow) {
    start(3, 2, boardtest::levelFromMap({"FRG", "GBF"}));
    ArrowBonus arrow(0, 0);
    arrow.setOwner(&mode.panel);
    const ArrowBonus::Targets targets = arrow.classify();
    EXPECT_TRUE(targets.priority.empty());
    EXPECT_EQ(targets.ordinary.size(), 4u) << "the falling goal chips are no targets";
    for (const auto& [row, name] : std::vector<std::pair<float, std::string>>{
             {0.5f, "init_0"}, {2.5f, "init_0"}, {3.5f, "init_1"}, {5.9f, "init_1"}, {6.5f, "init_2"}})
        EXPECT_EQ(ArrowBonus::animationFor(row), name) << row;
}

// ---- group

TEST_F(BoosterTest, GroupLaysPlainChipsBackByColourInSnakeOrderAndLeavesOthersInPlace) {
    // A wall at (1,2) stays; the colours met first (red, green, blue) fill the bottom row from the
    // right, then the row above from the left.
    start(4, 3, boardtest::levelFromMap({"RGBR", "GWRB", "BGRG"}));
    fire<GroupBonus>();
    EXPECT_TRUE(level->isInputLocked());
    for (int i = 0; i < 60 && field->getTaskManager()->getTaskCount() == 0; ++i)
        frame();
    EXPECT_FALSE(mode.panel.isEnabled()) << "the task switches the panel off";
    untilGivenBack();
    untilStill();
    ASSERT_NE(chipAt(1, 2), nullptr);
    EXPECT_TRUE(chipAt(1, 2)->hasBehaviorType(BT_WALL));
    // Snake order over the cells that take chips: row 3 right to left, row 2 left to right
    // skipping the wall, row 1 right to left.
    const std::vector<TK::Point> order = {{3, 3}, {2, 3}, {1, 3}, {0, 3}, {0, 2}, {2, 2},
                                          {3, 2}, {3, 1}, {2, 1}, {1, 1}, {0, 1}};
    std::string colours;
    for (const TK::Point& p : order) {
        const Chip* chip = chipAt(p.x, p.y);
        ASSERT_NE(chip, nullptr) << p.x << "," << p.y;
        colours += "RGB"[chip->group % 3];
        EXPECT_FLOAT_EQ(chip->position.x, p.x + 0.5f);
        EXPECT_FLOAT_EQ(chip->position.y, p.y + 0.5f);
    }
    EXPECT_EQ(colours, "RRRRGGGGBBB");
    EXPECT_TRUE(struck().empty()) << "nothing is destroyed";
}

TEST_F(BoosterTest, GroupOnABoardWithoutPlainChipsMovesNothingAndGivesInputBack) {
    start(3, 2, boardtest::levelFromMap({"WWW", "XWX"}));
    fire<GroupBonus>();
    untilGivenBack();
    for (int x = 0; x < 3; ++x)
        EXPECT_NE(chipAt(x, 1), nullptr);
}

// ---- detonate

TEST_F(BoosterTest, DetonateFiresEveryBonusChipButNotTheStorm) {
    const std::string level = levelWith({"RGBRG", "GBRBG", "BRGBR", "RGBRG"},
                                        {R"({ Type = "Bomb_R", PosX = 0, PosY = 1 })",
                                         R"({ Type = "WaveVer_G", PosX = 4, PosY = 4 })",
                                         R"({ Type = "Storm", PosX = 2, PosY = 2 })"});
    start(5, 4, level);
    DetonateBonus detonate;
    detonate.setOwner(&mode.panel);
    EXPECT_TRUE(detonate.canActivate());
    fire<DetonateBonus>();
    untilGivenBack();
    int bonusLeft = 0, storms = 0;
    ChipManager* chips = field->getChipManager();
    for (size_t i = 0; i < chips->getChipCount(); ++i) {
        const Chip* chip = chips->getChip(i);
        if (chip->destroyed)
            continue;
        bonusLeft += DetonateBonus::isBonusChip(chip);
        storms += chip->hasBehaviorType(BT_STORM);
    }
    EXPECT_EQ(bonusLeft, 0) << boardtest::picture(*field);
    EXPECT_GE(storms, 1) << "the storm is no bonus chip here";
    EXPECT_FALSE(detonate.canActivate());
}

TEST_F(BoosterTest, DetonateWithNothingToFireGivesInputBackAtOnce) {
    start(3, 2, boardtest::levelFromMap({"RGB", "GBR"}));
    DetonateBonus& detonate = fire<DetonateBonus>();
    EXPECT_FALSE(detonate.canActivate());
    untilGivenBack();
    EXPECT_TRUE(struck().empty());
    EXPECT_FALSE(DetonateTask::detonateNext(field));
}

}  // namespace
}  // namespace hazardtest
