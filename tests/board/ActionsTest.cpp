// Chip actions: the factory of action strings, the action lists of behaviors, and every action run
// on a small board (cells hit, chips destroyed, tasks queued, what the mode hears).
#include <cmath>
#include <map>

#include "ActionTasks.h"
#include "Actions.h"
#include "BoardTestSupport.h"

namespace {

using boardtest::BoardFixture;
using boardtest::picture;

// Simple is the one kind with MultipleColors, and boards place it with a colour suffix, as in
// Simple_R. Showy's list mixes two good action strings with an unknown one and a number, to test
// that loading drops just the bad entries.
const char* kActionPrototypes = R"(
ChipPrototypes = {
  { Name = "Simple", Behavior = { { Name = "Simple", MultipleColors = true, score = 10 } } },
  { Name = "Bomber", DropRate = 0, Behavior = { { Name = "Bomb", score = 50, OnDestroyActions = { "Boom" } } } },
  { Name = "SuperBomber", DropRate = 0, Behavior = { { Name = "SuperBomb", score = 70, OnDestroyActions = { "SuperBoom" } } } },
  { Name = "Waver", DropRate = 0, Behavior = { { Name = "WaveHor", score = 60, OnDestroyActions = { "WaveHor" } } } },
  { Name = "SuperWaver", DropRate = 0, Behavior = { { Name = "SuperWaveVer", score = 60, OnDestroyActions = { "SuperWaveVer" } } } },
  { Name = "Diagonal", DropRate = 0, Behavior = { { Name = "Star", score = 60, OnDestroyActions = { "WaveDiagonal" } } } },
  { Name = "Wall", DropRate = 0, Behavior = { { Name = "Wall", CanFalling = 0, CanIterateWithGroup = 0, LevelGoal = 1, score = 100 } } },
  { Name = "FallingLevelGoal", DropRate = 0, Behavior = { { Name = "FallingLevelGoal", CanIterateWithGroup = 0, LevelGoal = 1,
      OnIdleActions = { "DestroyIfFloorIsReached" } } } },
  { Name = "Stormer", DropRate = 0, Behavior = { { Name = "Storm", OnDestroyActions = { "Storm:5,3" } } } },
  { Name = "Freezer", DropRate = 0, Behavior = { { Name = "Simple", OnDestroyActions = { "AddBehavior:Ice" } } } },
  { Name = "IceBlock", DropRate = 0, Behavior = { { Name = "Ice", score = 7 } } },
  { Name = "Rock", DropRate = 0, Behavior = { { Name = "Simple", CanFalling = 0, OnDestroyActions = { "CanNotBeDestoyed" } } } },
  { Name = "Showy", DropRate = 0, Behavior = { { Name = "Simple",
      OnDestroyActions = { "ShakeField:quake", "ShowEffect:flash_xml,120,0.25", "Nonsense", 12 } } } },
  { Name = "BlueCell", DropRate = 0, Behavior = { { Name = "CellBlue" } } },
  { Name = "OrangeCell", DropRate = 0, Behavior = { { Name = "CellOrange" } } },
}
)";

// Map symbols of these tests (rows 1.. from the top); any other character is an empty cell,
// '#' a hole.
const std::map<char, std::string>& symbols() {
    // In a board row '|' places a SuperWaver, but in the strings compared with picture() the same
    // character separates the rows.
    static const std::map<char, std::string> kTypes = {
        {'R', "Simple_R"}, {'G', "Simple_G"}, {'B', "Simple_B"},     {'o', "Bomber"},   {'O', "SuperBomber"},
        {'-', "Waver"},    {'|', "SuperWaver"}, {'x', "Diagonal"},  {'W', "Wall"},     {'F', "FallingLevelGoal"},
        {'s', "Stormer"},  {'i', "Freezer"},   {'n', "Rock"},        {'e', "Showy"}};
    return kTypes;
}

// Builds the level text from rows of symbols and, optionally, matching rows of digits for the
// solidity of cells. A digit row is indexed with the x of its board row, so it should be at least
// as long; digit rows beyond the board rows are ignored.
std::string levelOf(const std::vector<std::string>& rows, const std::vector<std::string>& solidity = {}) {
    std::string cells, chips;
    for (size_t y = 0; y < rows.size(); ++y)
        for (size_t x = 0; x < rows[y].size(); ++x) {
            // Text row 0 is board row 1: the 'o' that starts the second string of a board lands at
            // PosX = 0, PosY = 2, and chipAt(0, 2) finds it.
            const std::string pos = "PosX = " + std::to_string(x) + ", PosY = " + std::to_string(y + 1);
            // A hole wins over a digit at the same place. Other cells are listed only when they
            // have a digit.
            if (rows[y][x] == '#')
                cells += "{ " + pos + ", Solidity = 0 },\n";
            else if (y < solidity.size() && solidity[y][x] >= '0' && solidity[y][x] <= '9')
                cells += "{ " + pos + ", Solidity = " + std::string(1, solidity[y][x]) + " },\n";
            // Cells and chips are looked up independently, so a '.' under a digit makes a
            // reinforced cell with no chip on it.
            auto type = symbols().find(rows[y][x]);
            if (type != symbols().end())
                chips += "{ Type = \"" + type->second + "\", " + pos + " },\n";
        }
    return "GameField = { Grid = { Cells = {\n" + cells +
           "} }, AvailableChips = { \"Simple_R\", \"Simple_G\" }, Chips = {\n" + chips + "} }\n";
}

// A wave effect that lives for a few updates.
struct WaveMark : Drawable {
    // Life goes 3, 2, 1, 0 and the mark is dead at the third update, however much time each update
    // covers. A clone takes over the life left at that moment.
    int life = 3;
    Drawable* clone() const override { return new WaveMark(*this); }
    void update(float) override { --life; }
    bool isAlive() const override { return life > 0; }
};

// Each table row is built by the factory and checked by the class of the result and its numbers.
// Rows without a kind must give no action and an error that quotes the text.
TEST(ActionFactory, ActionStringsBuildTheirActionsAndBadOnesAreDroppedWithAnError) {
    testsupport::LogScope logScope;
    struct Case {
        const char* text;
        const char* kind;  // "" for no action
        int a, b;          // boom: super; wave: mask, super; storm: counts; effect: layer
    };
    // Wave masks combine as bits: Cross is 10 | 5 = 15 and Star is 15 | 16 = 31, where 16 alone is
    // the diagonal wave. Leniency differs by action: "Storm:4x" keeps the 4, a missing or empty
    // effect layer becomes 500, and an unknown behavior name becomes BT_SIMPLE, while a layer or
    // delay that is not a number drops the whole action.
    const Case cases[] = {
        {"Boom", "boom", 0, 0},
        {"SuperBoom", "boom", 1, 0},
        {"WaveHor", "wave", 10, 0},
        {"WaveVer", "wave", 5, 0},
        {"Cross", "wave", 15, 0},
        {"SuperWaveHor", "wave", 10, 1},
        {"SuperWaveVer", "wave", 5, 1},
        {"SuperCross", "wave", 15, 1},
        {"Star", "wave", 31, 0},
        {"WaveFull", "wave", 31, 0},
        {"SuperStar", "wave", 31, 1},
        {"WaveDiagonal", "wave", 16, 0},
        {"AddBehavior:Ice", "add", BT_ICE, 0},
        {"AddBehavior:NoSuchName", "add", BT_SIMPLE, 0},
        {"Storm:12,3", "storm", 12, 3},
        {"Storm:7", "storm", 7, 0},
        {"Storm:", "storm", 0, 0},
        {"Storm", "storm", 0, 0},
        {"Storm:4x", "storm", 4, 0},
        {"ShowEffect:flash_xml", "effect", 500, 0},
        {"ShowEffect:flash_xml,100,0.5", "effect", 100, 0},
        {"ShowEffect:flash_xml,,0.5,extra", "effect", 500, 0},
        // Exact names match the whole text only.
        {"Boom:1", "", 0, 0},
        {"boom", "", 0, 0},
        {"WaveHor ", "", 0, 0},
        {"", "", 0, 0},
        // Bounded arguments.
        {"Storm:12345678901234567890123456789012,1", "", 0, 0},
        {"Storm:99999999999", "", 0, 0},
        {"ShowEffect:flash_xml,layer", "", 0, 0},
        {"ShowEffect:flash_xml,1,soon", "", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Without this, an error logged for an earlier row would fail the count of a good row or
        // satisfy the check of a bad one.
        logScope.lines->clear();
        // The factory hands over a raw pointer, which the caller has to delete.
        std::unique_ptr<Action> action(createActionByName(c.text));
        const std::string kind = c.kind;
        if (kind.empty()) {
            EXPECT_EQ(action, nullptr);
            EXPECT_TRUE(logScope.lines->has("ERROR:", c.text));
            continue;
        }
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(logScope.lines->count("ERROR:"), 0);
        // Every action in the table has the period -1; the one with a real period is checked after
        // the loop.
        EXPECT_EQ(action->getPeriod(), -1.0f);
        if (kind == "boom") {
            // The cast gives null for another class, and the ASSERT then leaves the test before
            // the pointer is used. The other kinds follow the same pattern.
            auto* boom = dynamic_cast<BoomAction*>(action.get());
            ASSERT_NE(boom, nullptr);
            EXPECT_EQ(boom->isSuper(), c.a);
        } else if (kind == "wave") {
            auto* wave = dynamic_cast<WaveAction*>(action.get());
            ASSERT_NE(wave, nullptr);
            EXPECT_EQ(wave->getMask(), c.a);
            EXPECT_EQ(wave->isSuper(), c.b);
        } else if (kind == "add") {
            auto* add = dynamic_cast<AddBehavior*>(action.get());
            ASSERT_NE(add, nullptr);
            EXPECT_EQ(add->getType(), c.a);
        } else if (kind == "storm") {
            auto* storm = dynamic_cast<Storm*>(action.get());
            ASSERT_NE(storm, nullptr);
            EXPECT_EQ(storm->getGoalCount(), c.a);
            EXPECT_EQ(storm->getOtherCount(), c.b);
        } else if (kind == "effect") {
            auto* effect = dynamic_cast<ShowEffectAction*>(action.get());
            ASSERT_NE(effect, nullptr);
            EXPECT_EQ(effect->getSceneKey(), "flash_xml");
            EXPECT_EQ(effect->getLayer(), c.a);
        }
    }
    // The delay has no column in the table, so it is checked here on its own.
    std::unique_ptr<Action> effect(createActionByName("ShowEffect:flash_xml,100,0.5"));
    EXPECT_FLOAT_EQ(static_cast<ShowEffectAction*>(effect.get())->getDelay(), 0.5f);
    std::unique_ptr<Action> shake(createActionByName("ShakeField:quake"));
    ASSERT_NE(dynamic_cast<ShakeBackField*>(shake.get()), nullptr);
    EXPECT_EQ(static_cast<ShakeBackField*>(shake.get())->getAnimation(), "quake");
    // The temporary unique_ptr lives until the end of the full statement, so the pointer is still
    // valid while it is cast and compared.
    EXPECT_NE(dynamic_cast<CanNotBeDestoyed*>(std::unique_ptr<Action>(createActionByName("CanNotBeDestoyed")).get()),
              nullptr);
    // The idle action runs four times a second, and copies keep every field.
    std::unique_ptr<Action> floor(createActionByName("DestroyIfFloorIsReached"));
    ASSERT_NE(dynamic_cast<DestroyIfFloorIsReached*>(floor.get()), nullptr);
    EXPECT_FLOAT_EQ(floor->getPeriod(), 0.25f);
    std::unique_ptr<Action> floorCopy(floor->clone());
    EXPECT_FLOAT_EQ(floorCopy->getPeriod(), 0.25f);
    std::unique_ptr<Action> storm(createActionByName("Storm:12,3"));
    std::unique_ptr<Action> stormCopy(storm->clone());
    // These casts are unchecked and rely on clone() returning the same class as its source.
    EXPECT_EQ(static_cast<Storm*>(stormCopy.get())->getGoalCount(), 12);
    EXPECT_EQ(static_cast<Storm*>(stormCopy.get())->getOtherCount(), 3);
}

// The tests share one pattern: begin() sets up a quiet board, destroyChip() starts the actions,
// updates run the queued tasks, and picture() or the recorded calls of the mode show the result.
// Falling and refill stay off, so a gap in the picture marks a chip that was hit.
class Actions : public BoardFixture {
protected:
    // A failed ASSERT in here returns from begin() only; the test body still goes on.
    void begin(int width, int height, const std::vector<std::string>& rows,
               const std::vector<std::string>& solidity = {}) {
        start(width, height, kActionPrototypes);
        ASSERT_TRUE(load(levelOf(rows, solidity)));
        // The board settles while falling is still on; only then is it frozen.
        settle();
        // Holes stay holes: the tests look at what was hit.
        field->setFallingEnabled(false);
        field->setRefillEnabled(false);
        for (int kind = 0; kind < 8; ++kind)
            field->setWaveDrawable(kind, new WaveMark());
    }

    // Runs frames until nothing waits, noting the time each watched chip was destroyed.
    std::map<Chip*, float> destroyTimes(const std::vector<Chip*>& watched, int limit = 400) {
        // Keeps the first frame at which each chip is seen destroyed, in seconds since the call
        // and to the step of one frame. Destroyed chips are still read through their pointers,
        // which relies on refill being off, since refill may reuse their records.
        std::map<Chip*, float> times;
        float now = 0.0f;
        // The limit of 400 frames of 0.016 s is 6.4 s of board time; a task that never ends then
        // fails the check below instead of looping forever.
        for (int i = 0; i < limit && field->getTaskManager()->hasTasks(); ++i) {
            field->update(kFrame);
            now += kFrame;
            for (Chip* chip : watched)
                if (chip->destroyed && !times.count(chip))
                    times[chip] = now;
        }
        EXPECT_FALSE(field->getTaskManager()->hasTasks());
        return times;
    }

    void runTasks(int limit = 400) {
        for (int i = 0; i < limit && field->getTaskManager()->hasTasks(); ++i)
            field->update(kFrame);
        EXPECT_FALSE(field->getTaskManager()->hasTasks());
    }
};

TEST_F(Actions, BehaviorsReadTheirActionListsAndEveryChipOwnsItsCopies) {
    // Only loading is tested here, so the test calls start() and load() itself and skips the
    // settling and freezing of begin().
    start(3, 2, kActionPrototypes);
    ASSERT_TRUE(load(levelOf({"eR.", "e.."})));
    // The unknown string and the number are dropped with an error each; the rest kept in order.
    EXPECT_TRUE(logScope->lines->has("ERROR:", "Nonsense"));
    EXPECT_TRUE(logScope->lines->has("ERROR:", "'12'"));
    Chip* first = chipAt(0, 1);
    Chip* second = chipAt(0, 2);
    ASSERT_TRUE(first && second);
    const ActionsGroup& actions = first->behaviors.top()->OnDestroyActions;
    // Four entries less the two dropped ones. The ASSERT also guards the at(0) and at(1) below.
    ASSERT_EQ(actions.size(), 2u);
    EXPECT_NE(dynamic_cast<ShakeBackField*>(actions.at(0)), nullptr);
    EXPECT_NE(dynamic_cast<ShowEffectAction*>(actions.at(1)), nullptr);
    // The two Showy chips come from one prototype, so different addresses show that each has its
    // own action objects.
    EXPECT_NE(actions.at(0), second->behaviors.top()->OnDestroyActions.at(0));
    EXPECT_TRUE(chipAt(1, 1)->behaviors.top()->OnDestroyActions.empty());
    EXPECT_EQ(chipAt(1, 1)->behaviors.top()->OnIdleActions.size(), 0u);
}

TEST_F(Actions, BoomHitsTheSquareAroundTheBombAfterAFifthOfASecond) {
    begin(5, 5, {"RGRGR", "GRGRG", "RGoGR", "GRGRG", "RGRGR"});
    Chip* bomb = chipAt(2, 3);
    // The bomb itself goes at once; its neighbours are only queued, one task for each of the eight
    // cells around it.
    field->destroyChip(bomb, false, false);
    EXPECT_TRUE(bomb->destroyed);
    EXPECT_GE(field->getSuspendTime(), 0.7f);
    EXPECT_EQ(field->getTaskManager()->getTaskCount(), 8u);
    // Forgets the call for the bomb itself, so that exactly the eight neighbours are counted
    // below.
    mode.calls.clear();
    frames(11);  // 0.176 s: nothing yet
    EXPECT_EQ(picture(*field), "RGRGR|GRGRG|RG.GR|GRGRG|RGRGR");
    runTasks();
    EXPECT_EQ(picture(*field), "RGRGR|G...G|R...R|G...G|RGRGR");
    EXPECT_EQ(mode.only("onChipDestroyed").size(), 8u);
    // The first hit is on the top-left neighbour: rows outer, columns inner.
    EXPECT_EQ(mode.only("onChipDestroyed")[0], "onChipDestroyed (1,2) types=1");
}

TEST_F(Actions, BoomAtTheEdgeHitsOnlyCellsOfTheBoardAndEmptyCellsAreWeakened) {
    begin(4, 3, {"RGRG", "o.RG", "GRGR"}, {"....", ".3..", "...."});
    field->destroyChip(chipAt(0, 2), false, false);
    // The bomb at (0,2) has five neighbours on the board: two in the row above, two in the row
    // below and the empty cell (1,2), which gets a task although it holds no chip.
    EXPECT_EQ(field->getTaskManager()->getTaskCount(), 5u);
    runTasks();
    EXPECT_EQ(picture(*field), "..RG|..RG|..GR");
    // The empty reinforced cell lost one layer through its own hit.
    EXPECT_EQ(field->getCell(1, 2)->solidity, 2);
    EXPECT_EQ(mode.only("onCellReduced"), std::vector<std::string>{"onCellReduced (1,2) solidity=2"});
}

TEST_F(Actions, SuperBoomAlsoHitsTheFiveByFiveSquareWithoutCorners) {
    begin(5, 5, {"RGRGR", "GRGRG", "RGOGR", "GRGRG", "RGRGR"});
    field->destroyChip(chipAt(2, 3), false, false);
    // The 5 x 5 square has 25 cells; less the centre and the four corners that makes 20.
    EXPECT_EQ(field->getTaskManager()->getTaskCount(), 20u);
    runTasks();
    EXPECT_EQ(picture(*field), "R...R|.....|.....|.....|R...R");
}

TEST_F(Actions, LoneBonusChipsInAWaveDetonateOneSecondAfterItReachesThem) {
    // A horizontal wave runs right; the bomb two cells away detonates a second later and its
    // boom reaches the second bomb, which detonates another second later.
    begin(6, 2, {"-RoG..", "RRRoRR"});
    Chip* wave = chipAt(0, 1);
    Chip* neighbour = chipAt(1, 1);
    Chip* bomb1 = chipAt(2, 1);
    Chip* green = chipAt(3, 1);
    Chip* bomb2 = chipAt(3, 2);
    field->destroyChip(wave, false, false);
    // The mark is set as the wave starts, before any frame has run. The second bomb lies in the
    // other row, so it gets its mark only later, from the boom.
    EXPECT_EQ(bomb1->detonateMark, 1);
    EXPECT_EQ(bomb2->detonateMark, 0);
    const auto times = destroyTimes({neighbour, bomb1, green, bomb2});
    // All four must be present, because times.at() throws for a chip that was never destroyed.
    ASSERT_EQ(times.size(), 4u);
    EXPECT_LT(times.at(neighbour), 0.1f);
    EXPECT_LT(times.at(green), 0.2f);
    // The neighbour is one cell nearer to the wave's start, so the difference is the one second of
    // waiting plus the travel over one cell.
    EXPECT_NEAR(times.at(bomb1) - times.at(neighbour), 1.05f, 0.1f);
    EXPECT_EQ(bomb2->detonateMark, 1);
    EXPECT_NEAR(times.at(bomb2) - times.at(bomb1), 1.0f, 0.05f);
    // The first bomb's boom reached the bottom row, the second bomb's boom its own square.
    EXPECT_EQ(picture(*field), "......|R....R");
}

TEST_F(Actions, FallingGoalInAWaveStaysButTheWaveEffectPlaysOverItsCell) {
    begin(4, 1, {"-GFR"});
    Chip* goal = chipAt(2, 1);
    field->destroyChip(chipAt(0, 1), false, false);
    size_t effects = 0;
    std::vector<std::pair<float, float>> places;
    for (int i = 0; i < 100 && field->getTaskManager()->hasTasks(); ++i) {
        field->update(kFrame);
        // A place is noted only when it differs from the last one noted, so a mark that stands
        // still is not added in every frame.
        for (const FieldEntry& entry : field->getEffects())
            if (places.empty() || places.back() != std::make_pair(entry.x, entry.y))
                places.emplace_back(entry.x, entry.y);
        effects = std::max(effects, field->getEffects().size());
    }
    EXPECT_FALSE(goal->destroyed);
    EXPECT_EQ(picture(*field), "..F.");
    // Centres of cells (1,1), (2,1), (3,1), 10-pixel cells.
    const std::vector<std::pair<float, float>> expected = {{15, 15}, {25, 15}, {35, 15}};
    // Only presence is checked, so neither the order of the places nor repeats matter.
    for (const auto& place : expected)
        EXPECT_NE(std::find(places.begin(), places.end(), place), places.end()) << place.first;
}

TEST_F(Actions, SuperVerticalWaveClearsThreeColumnsAndDiagonalWaveTheDiagonals) {
    begin(5, 4, {"RGRGR", "GRGRG", "RG|GR", "GRGRG"});
    field->destroyChip(chipAt(2, 3), false, false);
    runTasks();
    EXPECT_EQ(picture(*field), "R...R|G...G|R...R|G...G");

    mode.calls.clear();
    ASSERT_TRUE(load(levelOf({"RGRGR", "GRGRG", "RGxGR", "GRGRG"})));
    settle();
    // The new load needs falling and refill switched off again, as begin() did for the first
    // board; otherwise the gaps would fill up.
    field->setFallingEnabled(false);
    field->setRefillEnabled(false);
    field->destroyChip(chipAt(2, 3), false, false);
    runTasks();
    // From (2,3) the diagonals pass (1,2), (3,2), (0,1), (4,1), (1,4) and (3,4); the chips beside
    // them stay.
    EXPECT_EQ(picture(*field), ".GRG.|G.G.G|RG.GR|G.G.G");
}

TEST_F(Actions, FloorReachedIdleActionDestroysTheGoalOnlyAtTheBottom) {
    // The left goal rests on a red chip. The right one has a hole below it, so its cell is the
    // lowest of its column and counts as the floor.
    begin(2, 2, {"FF", "R#"});
    Chip* held = chipAt(0, 1);
    Chip* atFloor = chipAt(1, 1);
    frames(10);  // 0.16 s: the period has not passed yet
    EXPECT_FALSE(atFloor->destroyed);
    // Twenty frames make 0.32 s, which is past the period of 0.25 s.
    frames(10);
    EXPECT_TRUE(atFloor->destroyed);
    EXPECT_FALSE(held->destroyed);
    EXPECT_EQ(mode.only("onChipDestroyed"), std::vector<std::string>{"onChipDestroyed (1,1) types=8"});
}

TEST_F(Actions, AddBehaviorTurnsTheChipIntoAnotherKindAndRefusingChipsSurviveUnlessForced) {
    begin(3, 1, {"iRn"});
    Chip* freezer = chipAt(0, 1);
    field->destroyChip(freezer, false, false);
    EXPECT_FALSE(freezer->destroyed);
    // The old behavior is replaced, not stacked. The score of 7 checked below comes from the
    // IceBlock prototype, the one whose behavior is named Ice.
    ASSERT_EQ(freezer->behaviors.size(), 1u);
    EXPECT_EQ(freezer->behaviors.top()->type, BT_ICE);
    EXPECT_EQ(freezer->behaviors.top()->score, 7);

    Chip* rock = chipAt(2, 1);
    field->destroyChip(rock, false, false);
    EXPECT_FALSE(rock->destroyed);
    // The same chip is hit twice in this test, so its processed value is reset by hand before the
    // second hit.
    rock->processed = 0;
    // The last argument forces the destruction, and the refusing action no longer saves the chip.
    field->destroyChip(rock, false, true);
    EXPECT_TRUE(rock->destroyed);
}

TEST_F(Actions, AddBehaviorOfATypeNoPrototypeHasIsAnErrorNotACrash) {
    begin(2, 1, {"RG"});
    // Built directly, because no prototype of these tests has a behavior of this type.
    AddBehavior add(BT_CHIP_GENERATOR);
    Chip* chip = chipAt(0, 1);
    // The action still reports true; the failure shows only in the log, and the chip keeps the one
    // behavior it had.
    EXPECT_TRUE(add.execute(field.get(), chip));
    EXPECT_EQ(chip->behaviors.size(), 1u);
    EXPECT_TRUE(logScope->lines->has("ERROR:", "type 29"));
}

TEST_F(Actions, ShakeAndShowEffectReachTheLevelAndTheRenderer) {
    begin(3, 2, {"...", ".e."});
    field->destroyChip(chipAt(1, 2), false, false);
    EXPECT_EQ(level.getBackgroundAnimation(), "quake");
    // Cells are 10 pixels wide, so the centre of cell (1,2) is (15,25). Both effects are there
    // right after the destruction, without a frame being run.
    EXPECT_EQ(renderer->sceneEffects, std::vector<std::string>{"flash_xml at (15.0,25.0) layer 120 delay 0.25"});
}

TEST_F(Actions, StormTakesGoalsTilesAndChipsIntoASpiralThenDestroysThem) {
    begin(4, 3, {"W.RG", "RsGR", ".WGR"}, {"..3.", "....", "2..."});
    Chip* storm = chipAt(1, 2);
    Chip* wall1 = chipAt(0, 1);
    Chip* wall2 = chipAt(1, 3);
    // Taken before the storm starts: the count then grows by two, one chip for each reinforced
    // tile, while chips lifted from their cells still count.
    const size_t chipsBefore = chips->getChipCount();
    field->destroyChip(storm, false, false);
    EXPECT_TRUE(storm->destroyed);
    // Drops the calls made so far, among them the storm chip's own destruction, so that the tally
    // at the end holds only what the storm took.
    mode.calls.clear();
    EXPECT_TRUE(level.isInputLocked());
    EXPECT_GE(field->getSuspendTime(), 2.2f);
    // Both goals and both reinforced tiles (four of the five asked for), and three other chips,
    // taken out of their cells.
    EXPECT_EQ(field->getCell(0, 1)->chip, nullptr);
    EXPECT_EQ(field->getCell(1, 3)->chip, nullptr);
    EXPECT_EQ(field->getCell(2, 1)->solidity, 2);
    EXPECT_EQ(field->getCell(0, 3)->solidity, 1);
    EXPECT_EQ(chips->getChipCount(), chipsBefore + 2);
    // Which three other chips go is left open, so the test counts cells without a chip: two were
    // empty at the start, the two walls and the storm leave three more, and three others make
    // eight.
    int taken = 0;
    for (int y = 1; y <= 3; ++y)
        for (int x = 0; x < 4; ++x)
            taken += field->getCell(x, y)->chip == nullptr ? 1 : 0;
    EXPECT_EQ(taken, 3 + 2 + 3);  // empty before, the goals and the storm's cell, three others
    // While it turns, the chips close in on the storm's centre and nothing falls.
    frames(90);
    EXPECT_TRUE(level.isInputLocked());
    // Both positions are in cell units, so the wall is now less than one cell from the centre.
    EXPECT_LT(wall1->position.distance(storm->position), 1.0f);
    EXPECT_FALSE(wall1->destroyed);
    EXPECT_NE(wall2->position.toPoint(), TK::Point(1, 3));
    runTasks();
    // Refill came back with the end of the storm and may reuse the destroyed records: what was
    // destroyed is read from the mode's calls.
    EXPECT_FALSE(level.isInputLocked());
    std::map<std::string, int> destroyedTypes;
    // The key is the text from "types=" to the end of the call, which groups the calls by kind
    // whatever cell they name.
    for (const std::string& call : mode.only("onChipDestroyed"))
        ++destroyedTypes[call.substr(call.find("types="))];
    // Three simple chips, the two walls and the two chips made from the tiles: the seven things
    // the storm took.
    const std::map<std::string, int> expected = {{"types=1", 3}, {"types=4", 2}, {"types=23", 2}};
    EXPECT_EQ(destroyedTypes, expected);
}

TEST_F(Actions, StormOnABoardWithNothingToTakeEnds) {
    begin(2, 2, {"s#", "#."}, {"..", "..", ".."});
    Chip* storm = chipAt(0, 1);
    field->destroyChip(storm, false, false);
    EXPECT_TRUE(storm->destroyed);
    // One task remains although nothing was taken; running it ends the storm and unlocks the
    // input.
    ASSERT_EQ(field->getTaskManager()->getTaskCount(), 1u);
    EXPECT_TRUE(level.isInputLocked());
    runTasks();
    EXPECT_FALSE(level.isInputLocked());
}

TEST_F(Actions, StormCountsBeyondWhatIsLeftTakeWhatThereIsAndEnd) {
    // Only the storm's own cell is reinforced and only its own chip and a falling goal stand:
    // nothing can be taken but the tile under the storm.
    begin(3, 1, {"sF."}, {"3.."});
    // The storm asks for five goals and three others and finds a single tile. Both layers, 3 to 2
    // and 2 to 1, are gone before any frame is run.
    field->destroyChip(chipAt(0, 1), false, false);
    // One layer went with the tile, one with the storm chip itself.
    EXPECT_EQ(field->getCell(0, 1)->solidity, 1);
    EXPECT_EQ(mode.only("onCellReduced").size(), 2u);
    EXPECT_NE(field->getCell(1, 1)->chip, nullptr);
    runTasks();
    EXPECT_FALSE(level.isInputLocked());
}

}  // namespace
