// Ice spreading and melting, raised chips and rotating lines on a real board.
#include "boardhelpers/BoardHelperSupport.h"

#include "LuaScript.h"

namespace hazardtest {
namespace {

// The frost stage of a chip: 0 none, 1..3 IceChip1..3.
int frost(const Chip* chip) {
    if (!chip)
        return -1;
    for (int stage = 3; stage >= 1; --stage)
        if (chip->hasBehaviorType(BT_ICE_CHIP1 + stage - 1))
            return stage;
    return 0;
}

class IceTest : public HazardFixture {
protected:
    // The frost stages of the board, rows separated by '|', '#' for the Ice chip and '.' without chip.
    std::string frostMap() const {
        std::string text;
        for (int y = 1; y <= field->getGridHeight(); ++y) {
            if (y > 1)
                text += '|';
            for (int x = 0; x < field->getGridWidth(); ++x) {
                const Chip* chip = chipAt(x, y);
                text += !chip ? '.' : chip->hasBehaviorType(BT_ICE) ? '#' : static_cast<char>('0' + frost(chip));
            }
        }
        return text;
    }
    void loadIce(IceHelper& ice, const std::string& fields) {
        addResource("ice_level_lua", "GameField = { " + fields + " }");
        TK::LuaScript script;
        ASSERT_TRUE(script.load("ice_level_lua"));
        ice.load(script);
    }
    // A move that destroyed a chip, as the board reports it.
    std::vector<DestroyedChipInfo> someRecords() {
        std::vector<DestroyedChipInfo> records(1);
        return records;
    }
    static std::string iceAt(int x, int y) {
        return "{ Type = \"Ice\", PosX = " + std::to_string(x) + ", PosY = " + std::to_string(y) + " }";
    }
};

// Radius 1: the four neighbours freeze in three moves and stay; radius 2 goes on through them.
TEST_F(IceTest, NeighboursFreezeInThreeStagesThenThePassesSpread) {
    for (int radius : {1, 2}) {
        SCOPED_TRACE("radius " + std::to_string(radius));
        startLevel(5, 5, levelWith({"RGBRG", "GBRBR", "RG.RG", "GBRBR", "RGBRG"}, {iceAt(2, 3)}));
        IceHelper& ice = *makeHelpers().ice();
        loadIce(ice, "radius = " + std::to_string(radius));
        EXPECT_FALSE(ice.isTimed());
        std::vector<std::string> maps;
        for (int move = 0; move < 5; ++move) {
            ice.onMove(someRecords());
            maps.push_back(frostMap());
        }
        const std::vector<std::string> one = {"00000|00100|01#10|00100|00000", "00000|00200|02#20|00200|00000",
                                              "00000|00300|03#30|00300|00000", "00000|00300|03#30|00300|00000",
                                              "00000|00300|03#30|00300|00000"};
        const std::vector<std::string> two = {"00000|00100|01#10|00100|00000", "00000|00200|02#20|00200|00000",
                                              "00000|00300|03#30|00300|00000", "00100|01310|13#31|01310|00100",
                                              "00200|02320|23#32|02320|00200"};
        EXPECT_EQ(maps, radius == 1 ? one : two);
        // A move that destroyed nothing spreads nothing.
        const std::string before = frostMap();
        ice.onMove({});
        EXPECT_EQ(frostMap(), before);
        helpers.reset();
        mode.set = nullptr;
        level.reset();
    }
}

// A board full of fully frozen chips and a huge radius: every cell is visited a bounded number of
// times, and the spread ends (it would take 4^radius steps without the visited record).
TEST_F(IceTest, SpreadThroughAFrozenBoardIsBounded) {
    std::vector<std::string> chipsList = {iceAt(0, 1)};
    for (int y = 1; y <= 8; ++y)
        for (int x = 0; x < 8; ++x)
            if (x || y != 1)
                chipsList.push_back("{ Type = \"Frost3_R\", PosX = " + std::to_string(x) + ", PosY = " +
                                    std::to_string(y) + " }");
    std::vector<std::string> rows(8, "........");
    rows[7] = ".......R";
    chipsList.erase(chipsList.end() - 1);  // the last cell stays a plain chip
    startLevel(8, 8, levelWith(rows, chipsList));
    IceHelper& ice = *makeHelpers().ice();
    loadIce(ice, "radius = 1000000000");
    ice.spread();
    EXPECT_EQ(frost(chipAt(7, 8)), 1) << frostMap();
}

// "LevelLimitType" 1 with "LevelLimit" 60: the ice spreads as the counter reaches 57, 54, 51 ...;
// time added moves the next spread to three seconds below the new counter.
TEST_F(IceTest, TimedIceSpreadsEveryThreeSecondsAndFollowsAddedTime) {
    startLevel(5, 3, levelWith({"RGBRG", "GB.BR", "RGBRG"}, {iceAt(2, 2)}));
    IceHelper& ice = *makeHelpers().ice();
    loadIce(ice, "LevelLimit = 60, LevelLimitType = 1");
    ASSERT_TRUE(ice.isTimed());
    EXPECT_EQ(ice.getNextSpreadAt(), 57);
    std::vector<int> spreadsAt;
    auto count = [&](int from, int to) {
        for (int s = from; s > to; --s) {
            const int before = frost(chipAt(1, 2));
            ice.onLimitValueChanged(s, s - 1);
            if (frost(chipAt(1, 2)) != before)
                spreadsAt.push_back(s - 1);
        }
    };
    count(60, 50);
    EXPECT_EQ(spreadsAt, (std::vector<int>{57, 54, 51}));
    EXPECT_EQ(ice.getNextSpreadAt(), 48);
    // Moves do not spread timed ice.
    const std::string before = frostMap();
    ice.onMove(someRecords());
    EXPECT_EQ(frostMap(), before);
    // Fifteen seconds bought at 40: the counter shows 55, the next spread is at 52.
    ice.onLimitValueChanged(40, 55);
    EXPECT_EQ(ice.getNextSpreadAt(), 52);
    // Type 2 is a time limit but spreads after moves.
    IceHelper other;
    level->addHelper(&other);
    loadIce(other, "LevelLimit = 60, LevelLimitType = 2, radius = 0");
    EXPECT_FALSE(other.isTimed());
    EXPECT_EQ(other.getRadius(), 1);
}

// A plain chip destroyed next to a frozen chip breaks one layer of its ice; a wall or ice hitting
// it does not.
TEST_F(IceTest, NeighbourHitsBreakOneLayerOfIce) {
    startLevel(5, 3, levelWith({"RGBRG", "GW..R", "RGBRG"},
                               {"{ Type = \"Frost2_R\", PosX = 2, PosY = 2 }", iceAt(3, 2)}));
    BoardHelperSet& set = makeHelpers();
    IceHelper& ice = *set.ice();
    Chip* frozen = chipAt(2, 2);
    ASSERT_EQ(frost(frozen), 2);
    EXPECT_FALSE(ice.onNeighbourHit(chipAt(1, 2), frozen));  // a wall
    EXPECT_FALSE(ice.onNeighbourHit(chipAt(3, 2), frozen));  // ice
    EXPECT_EQ(frost(frozen), 2);
    EXPECT_FALSE(ice.onNeighbourHit(chipAt(2, 1), chipAt(2, 3)));  // nothing frozen
    // Through the board: the plain chip above goes and hits its neighbours.
    field->destroyChip(chipAt(2, 1), true, false);
    EXPECT_EQ(frost(frozen), 0);
    EXPECT_TRUE(frozen->hasBehaviorType(BT_SIMPLE));
    EXPECT_FALSE(frozen->destroyed);
}

class ChipUpTest : public HazardFixture {
protected:
    static std::string chipUpAt(int x, int y) {
        return "{ Type = \"ChipUp\", PosX = " + std::to_string(x) + ", PosY = " + std::to_string(y) + " }";
    }
};

// After a move the raised chip swaps with the chip above in one second and the board is held
// meanwhile; one with room below, or a goal chip above, stays.
TEST_F(ChipUpTest, RaisedChipClimbsOneRowPerMove) {
    startLevel(4, 4, levelWith({"RGFB", "GB.G", "RGBR", "B.GB"}, {chipUpAt(1, 4), chipUpAt(2, 2)}));
    ChipUpHelper& up = *makeHelpers().chipUp();
    untilStill();
    ASSERT_EQ(up.getRisingChips().size(), 2u);
    Chip* climber = chipAt(1, 4);
    Chip* underGoal = chipAt(2, 2);
    ASSERT_TRUE(climber && climber->hasBehaviorType(BT_CHIP_UP));
    ASSERT_TRUE(underGoal && underGoal->hasBehaviorType(BT_CHIP_UP));
    Chip* above = chipAt(1, 3);
    up.onMove();
    EXPECT_TRUE(field->getTaskManager()->hasTasks());
    frameCount(30);  // half-way
    EXPECT_NEAR(climber->position.y, 4.0f, 0.1f);
    EXPECT_NEAR(above->position.y, 4.0f, 0.1f);
    untilStill();
    EXPECT_EQ(chipAt(1, 3), climber) << boardtest::picture(*field);
    EXPECT_EQ(chipAt(1, 4), above);
    EXPECT_EQ(chipAt(2, 2), underGoal);  // the goal chip above stops it

    // Room below in its column: it does not rise.
    field->destroyChipQuietly(chipAt(1, 4), true, false);
    field->setFallingEnabled(false);
    field->setRefillEnabled(false);
    frame();
    up.onMove();
    EXPECT_FALSE(field->getTaskManager()->hasTasks());

    // A destroyed raised chip is forgotten.
    field->destroyChip(climber, false, true);
    EXPECT_EQ(up.getRisingChips().count(climber), 0u);
}

// A move made while the board is busy raises the chips once the board is quiet.
TEST_F(ChipUpTest, RiseWaitsForTheBoard) {
    startLevel(3, 3, levelWith({"RGB", "GBR", "R.G"}, {chipUpAt(1, 3)}));
    ChipUpHelper& up = *makeHelpers().chipUp();
    Chip* climber = chipAt(1, 3);
    field->getTaskManager()->add(new DelayTask(0.2f));
    up.onMove();
    EXPECT_TRUE(up.isPending());
    untilStill();
    frame();  // the helpers come before the board in a frame
    EXPECT_FALSE(up.isPending());
    untilStill();
    EXPECT_EQ(chipAt(1, 2), climber) << boardtest::picture(*field);
}

class RotateWaveTest : public HazardFixture {};

// A vertical line turns horizontal after a move and back after the next; a double-sided one turns
// vertical; a move that destroyed nothing turns nothing. The input stays locked until the turn.
TEST_F(RotateWaveTest, LinesTurnAQuarterAfterEveryMove) {
    startLevel(4, 2, levelWith({"...R", "GBRG"},
                               {"{ Type = \"WaveVer_R\", PosX = 0, PosY = 1 }", "{ Type = \"WaveDSide_G\", PosX = 1, PosY = 1 }",
                                "{ Type = \"SuperWaveHor_B\", PosX = 2, PosY = 1 }"}));
    RotateWaveHelper& rotate = *makeHelpers().rotateWave();
    auto lines = [&] {
        std::vector<int32_t> out;
        for (int x = 0; x < 3; ++x)
            out.push_back(chipAt(x, 1)->behaviors.types().back());
        return out;
    };
    std::vector<DestroyedChipInfo> records(1);
    rotate.onMove(records, nullptr);
    EXPECT_EQ(lines(), (std::vector<int32_t>{BT_WAVE_HOR, BT_WAVE_VER, BT_SUPER_WAVE_VER}));
    EXPECT_EQ(chipAt(1, 1)->group, 1);
    EXPECT_EQ(chipAt(1, 1)->behaviors.size(), 1u);
    rotate.onMove(records, nullptr);
    EXPECT_EQ(lines(), (std::vector<int32_t>{BT_WAVE_VER, BT_WAVE_HOR, BT_SUPER_WAVE_HOR}));
    rotate.onMove({}, nullptr);
    EXPECT_EQ(lines(), (std::vector<int32_t>{BT_WAVE_VER, BT_WAVE_HOR, BT_SUPER_WAVE_HOR}));
    EXPECT_FALSE(level->isInputLocked());

    // While the board is busy the turn waits, and the level takes no click.
    field->getTaskManager()->add(new DelayTask(0.1f));
    rotate.onMove(records, nullptr);
    EXPECT_TRUE(rotate.isPending());
    EXPECT_TRUE(level->isInputLocked());
    untilStill();
    frame();
    EXPECT_FALSE(rotate.isPending());
    EXPECT_FALSE(level->isInputLocked());
    EXPECT_EQ(lines(), (std::vector<int32_t>{BT_WAVE_HOR, BT_WAVE_VER, BT_SUPER_WAVE_VER}));
}

}  // namespace
}  // namespace hazardtest
