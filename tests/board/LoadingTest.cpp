// Board parameters and level files: the bundled levels, the order of loading, and damaged files.
#include <algorithm>
#include <cmath>
#include <set>

#include "BoardTestSupport.h"
#include "ConfigManager.h"
#include "sound_system/SoundManager.h"

namespace {

using boardtest::BoardFixture;
using boardtest::picture;

// Feeds Lua text to the board and checks what survives: first parameter files, then level files,
// both sound and damaged. The tests on this class write their own small resources, build the board
// with the shared fixture and read it back as a text picture, one letter per cell with rows split
// by bars. The later tests read the real content directory instead and make their own chip
// manager, level and field. Parameters are read when the field is constructed, so their text must
// be registered before that. Tests that loop over seeds or damaged files tear the fixture down and
// set it up again for each round, while the bundled levels follow each other on one field.
class Loading : public BoardFixture {};

// Each refused value falls back alone: the good values in the same table still apply. The refused
// ones are a width of 300, a height and cell size of 0, and an acceleration of 1e300, which is
// beyond the range of a float.
TEST_F(Loading, ParametersAreReadAndSizesTheBoardCannotUseKeepTheirDefaults) {
    addResource("gamefield_lua", R"(
Parameters = { gridWidth = 300, gridHeight = 0, cellSize = 0, chipAcceleration = 1e300,
               estimateSuspendTime = 0.25, drawBehaviors = 0, hintPeriod = "soon", chipHotspotPeriod = 2 }
)");
    addResource("chip_prototypes_lua", boardtest::testPrototypes());
    chips = std::make_unique<ChipManager>();
    // A local board is enough here, since only the parameters and the state set by the constructor
    // are looked at; no level is loaded.
    GameField board(&level);
    const GameFieldParameters& p = board.getParameters();
    EXPECT_EQ(p.gridWidth, 21);
    EXPECT_EQ(p.gridHeight, 15);
    EXPECT_EQ(p.cellSize, 43);
    EXPECT_EQ(p.chipAcceleration, 20.0f);
    for (const char* key : {"gridWidth", "gridHeight", "cellSize", "chipAcceleration"})
        EXPECT_TRUE(logScope->lines->has("ERROR:", key)) << key;
    // A text that is no number counts as a missing value, so the default of 5 seconds stays.
    EXPECT_EQ(p.hintPeriod, 5.0f);  // of the wrong kind
    EXPECT_FALSE(p.drawBehaviors);
    EXPECT_EQ(p.chipHotspotPeriod, 2.0f);
    // The value read from the file becomes the starting countdown, so a new board is already
    // suspended before its first update.
    EXPECT_EQ(board.getSuspendTime(), 0.25f);
    EXPECT_TRUE(board.isSuspended());
    // The 15 rows of the default height plus the hidden spawn row above them.
    EXPECT_EQ(board.getRowCount(), 16);
}

// Lua takes a number written as text for a number, and so does the parameter file: "30" gives 30
// columns. Text that is no number still keeps the default.
TEST_F(Loading, ParametersWrittenAsNumericTextAreNumbers) {
    // Spaces around a number are accepted and fractions are cut off, so " 2 " gives 2 rows and
    // "10.9" gives cells of 10 pixels. The text "0" must be converted before it is taken as a
    // flag, or it would switch drawBehaviors on like other text that isn't empty.
    addResource("gamefield_lua", R"(
Parameters = { gridWidth = "30", gridHeight = " 2 ", cellSize = "10.9", estimateSuspendTime = "0.25",
               drawBehaviors = "0", hintPeriod = "2.5", chipAcceleration = "fast" }
)");
    addResource("chip_prototypes_lua", boardtest::testPrototypes());
    chips = std::make_unique<ChipManager>();
    level.setMode(&mode);
    // The board goes into the fixture's own members, so that the loading and picture helpers below
    // work on this 30 by 2 board.
    field = std::make_unique<GameField>(&level);
    renderer = std::make_unique<boardtest::FakeRenderer>(field.get());
    field->setRenderer(renderer.get());
    const GameFieldParameters& p = field->getParameters();
    EXPECT_EQ(p.gridWidth, 30);
    EXPECT_EQ(p.gridHeight, 2);
    EXPECT_EQ(p.cellSize, 10);
    EXPECT_EQ(field->getSuspendTime(), 0.25f);
    EXPECT_FALSE(p.drawBehaviors);
    EXPECT_EQ(p.hintPeriod, 2.5f);
    EXPECT_EQ(p.chipAcceleration, 20.0f);
    // Falling back from "fast" to the default acceleration is silent, unlike the refused sizes in
    // the test above.
    EXPECT_FALSE(logScope->lines->has("ERROR:", "gamefield_lua"));

    // The rows are as wide as the converted width, so the board must really have 30 columns for
    // the picture to match.
    const std::string red(30, 'R'), green(30, 'G');
    ASSERT_TRUE(load(boardtest::levelFromMap({red, green})));
    EXPECT_EQ(picture(*field), red + "|" + green);
    // Columns count from 0 and visible rows from 1: (29, 2) is the last cell of the board and
    // column 30 is one past it.
    EXPECT_TRUE(field->isInside(29, 2));
    EXPECT_FALSE(field->isInside(30, 1));
}

// EXPECT_EXIT runs its statement in a child process, so the exit with code 255 ends only the child
// and the test goes on to the second case.
TEST_F(Loading, MissingParameterFileStopsTheProgram) {
    addResource("chip_prototypes_lua", boardtest::testPrototypes());
    chips = std::make_unique<ChipManager>();
    EXPECT_EXIT(GameField board(&level), ::testing::ExitedWithCode(255), "Failed to load config file");
    // Now the file exists and runs but defines no Parameters table, which must stop the program
    // with a different message.
    addResource("gamefield_lua", "Other = {}");
    EXPECT_EXIT(GameField board(&level), ::testing::ExitedWithCode(255), "An error was occured");
}

// The board has visible rows 1 and 2 and the spawn row 0. Lookup by index reaches all three, while
// isInside accepts only the visible ones.
TEST_F(Loading, CellQueriesCoverTheHiddenRowButNotBeyond) {
    start(3, 2);
    ASSERT_TRUE(load(boardtest::levelFromMap({"R#G", "BBB"})));
    EXPECT_EQ(field->getRowCount(), 3);
    ASSERT_NE(field->getCell(0, 0), nullptr);  // the spawn row exists
    EXPECT_FALSE(field->isInside(0, 0));
    // The spawn row reports the same solidity as a hole, so a solidity of 0 doesn't tell whether a
    // cell object exists.
    EXPECT_EQ(field->getSolidity(0, 0), 0);
    EXPECT_EQ(field->getSolidity(1, 1), 0);  // a hole
    EXPECT_EQ(field->getSolidity(0, 1), 1);
    EXPECT_EQ(field->getCell(3, 1), nullptr);
    EXPECT_EQ(field->getCell(0, 3), nullptr);
    EXPECT_EQ(field->getCell(-1, 1), nullptr);
    // The fraction is dropped, not rounded: 2.99 is still column 2.
    EXPECT_EQ(field->getCellAt(2.99f, 2.2f), field->getCell(2, 2));
    EXPECT_EQ(field->getCellAt(-0.5f, 1.5f), field->getCell(0, 1));  // truncated toward zero
    // Neither NaN nor 1e30 fits an int, and converting them is undefined in C++, so the lookup has
    // to refuse them before it converts.
    EXPECT_EQ(field->getCellAt(NAN, 1.0f), nullptr);
    EXPECT_EQ(field->getCellAt(1e30f, 1.0f), nullptr);
    EXPECT_EQ(field->getCell(2, 1)->x, 2);
    EXPECT_EQ(field->getCell(2, 1)->y, 1);
}

TEST_F(Loading, LoadingRunsTheModeFirstAndLinksEveryChipInRandomOrder) {
    start(3, 2);
    ASSERT_TRUE(load(boardtest::levelFromMap({"RGB", "???"}, R"("Simple_R", "Simple_G", "Simple_B")")));
    // The mode hears of the load before anything else is reported to it.
    EXPECT_EQ(mode.calls.front(), "loadLevel");
    EXPECT_EQ(renderer->resets, 1);
    // All six chips exist as soon as loading returns, though they have not yet flown in.
    EXPECT_EQ(chips->getChipCount(), 6u);
    // The chips fly in before they rest on their cells.
    EXPECT_FALSE(field->isAppearanceFinished());
    // Only the appearance queue is advanced, not the whole board, so no fall or refill can alter
    // the chips first. The limit of 1000 rounds turns an appearance that doesn't end into failed
    // checks instead of a hang.
    for (int i = 0; i < 1000 && !field->isAppearanceFinished(); ++i)
        field->getAppearanceQueue()->update(kFrame);
    for (int x = 0; x < 3; ++x)
        for (int y = 1; y <= 2; ++y) {
            Chip* chip = chipAt(x, y);
            ASSERT_NE(chip, nullptr);
            // Chips rest on cell centres: the one in column 2, row 1 stands at (2.5, 1.5).
            EXPECT_EQ(chip->position, TK::Vector2<float>(x + 0.5f, y + 0.5f));
            EXPECT_EQ(chip->radius, 0);  // a level chip without "Radius"
        }
    EXPECT_EQ(picture(*field).substr(0, 3), "RGB");
    // The dropped chips take the credit scheme in creation order: green, red, blue.
    std::string drops = picture(*field).substr(4);
    // Which cell got which colour depends on the random creation order, so the letters are sorted.
    // With three colours and three drops the credits give one of each, whatever the order.
    std::sort(drops.begin(), drops.end());
    EXPECT_EQ(drops, "BGR");
    EXPECT_TRUE(field->isUpdateEnabled());
    EXPECT_EQ(field->getLevelName(), "test_level_lua");
    // The creation order, and so the place of each dropped colour, depends on the seed.
    std::set<std::string> boards;
    // Each seed gets a fresh fixture. Some seeds may lead to the same board, so the test asks only
    // for two different ones among the six.
    for (uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        TearDown();
        SetUp();
        start(3, 2);
        // Seeded just before loading, so the draws made by loading start from a known state.
        TK::setFixedRandomSeed(seed);
        ASSERT_TRUE(load(boardtest::levelFromMap({"RGB", "???"}, R"("Simple_R", "Simple_G", "Simple_B")")));
        boards.insert(picture(*field));
    }
    EXPECT_GT(boards.size(), 1u);
}

// Both entries name cell (0, 1). The second chip is neither refused nor does it delete the first
// at creation: the manager holds two chips, and the cell can point to one.
TEST_F(Loading, TwoChipsOnOneCellAreBothMadeAndTheLaterKeepsTheCell) {
    start(1, 1);
    ASSERT_TRUE(load(R"(GameField = { Grid = {}, AvailableChips = {},
        Chips = { { Type = "Simple_R", PosX = 0, PosY = 1 }, { Type = "Simple_B", PosX = 0, PosY = 1 } } })"));
    ASSERT_EQ(chips->getChipCount(), 2u);
    settle();
    frames(1);
    // The chip is compared by its place in the manager, not by colour, so the check doesn't depend
    // on which entry it came from.
    EXPECT_EQ(chipAt(0, 1), chips->getChip(1));
}

// A forced chip and a destroy task are left pending on purpose. If they outlived the load, the
// goal chip would drop into the new level and the task would strike its cell (0, 1).
TEST_F(Loading, LoadingClearsTheForcedQueueTasksAndEffectsOfThePreviousLevel) {
    start(2, 1);
    ASSERT_TRUE(load(boardtest::levelFromMap({"RR"})));
    chips->queueChip("FallingLevelGoal");
    field->queueDestroyChipInCell(5.0f, 0, 1);
    ASSERT_TRUE(field->getTaskManager()->hasTasks());
    ASSERT_TRUE(load(boardtest::levelFromMap({"GG"})));
    EXPECT_EQ(chips->getForcedCount(), 0u);
    EXPECT_FALSE(field->getTaskManager()->hasTasks());
    // Two, not four: the chips of the first level are gone as well.
    EXPECT_EQ(chips->getChipCount(), 2u);
    EXPECT_EQ(picture(*field), "GG");
}

TEST_F(Loading, GoalCountAddsCellLayersAndGoalBehaviors) {
    start(3, 2);
    // The digits set cell layers: cell (0, 1) has three and cell (1, 2) has two. The last layer of
    // a cell is no goal, so they add 2 and 1.
    ASSERT_TRUE(load(boardtest::levelFromMap({"WFR", "D.R"}, R"("Simple_R")", {"3..", ".2."})));
    // Cells: 2 + 1; Wall and the falling goal: 1 each; the double wall's layers are no goals.
    EXPECT_EQ(field->getGoalCount(), 5);
}

// Damage stays local: a bad entry is skipped or keeps its defaults and the rest of the level still
// loads. Only a file that can't be read or run, or that has no GameField table, makes the load
// fail.
TEST_F(Loading, DamagedLevelFilesGiveErrorsNeverACrash) {
    struct Case {
        const char* name;
        const char* text;  // null: the file is missing
        bool loads;
        const char* board;  // picture after loading ("" for no cells)
        const char* error;  // a text of an "ERROR:" line, or null
    };
    // An entry without Type is filled with a dropped chip. That is why the case with 'Simple_Q'
    // shows R in the top left cell: Simple_R is the one usable name in its list. A Type of the
    // wrong kind, as in the case of wrong shapes, gives no chip at all.
    const Case cases[] = {
        {"missing file", nullptr, false, "", "Failed to load level"},
        {"syntax error", "GameField = {", false, "", "Failed to load level"},
        {"precompiled chunk", "\x1bLua", false, "", "Failed to load level"},
        {"no GameField table", "Level = {}", false, "", "no table 'GameField'"},
        {"GameField not a table", "GameField = 3", false, "", "no table 'GameField'"},
        {"no Grid: no cells", "GameField = { Chips = { { Type = 'Simple_R', PosX = 0, PosY = 1 } } }", true, "",
         nullptr},
        {"Grid not a table", "GameField = { Grid = 'big' }", true, "", nullptr},
        {"empty Cells", "GameField = { Grid = { Cells = {} } }", true, "..|..", nullptr},
        {"cell entry not a table", "GameField = { Grid = { Cells = { 7, { PosX = 1, PosY = 1, Solidity = 0 } } } }",
         true, ".#|..", "cell entry 1"},
        {"cells outside the board and in the spawn row",
         "GameField = { Grid = { Cells = { { PosX = 5, PosY = 1, Solidity = 0 }, { PosX = 0, PosY = 0, Solidity = 0 },"
         " { PosX = -1, PosY = 1, Solidity = 0 }, { PosX = 0, PosY = 3, Solidity = 0 } } } }",
         true, "..|..", nullptr},
        {"huge and not-a-number coordinates",
         "GameField = { Grid = { Cells = { { PosX = 1e300, PosY = 1, Solidity = 0 }, { PosX = 0/0, PosY = 1 },"
         " { PosX = 0, PosY = 1, Solidity = 1e12 } } } }",
         true, "..|..", "cell entry 1"},
        {"negative Solidity is a hole", "GameField = { Grid = { Cells = { { PosX = 0, PosY = 2, Solidity = -4 } } } }",
         true, "..|#.", nullptr},
        {"cell values of the wrong kind keep their defaults",
         "GameField = { Grid = { Cells = { { PosX = 1, PosY = 2, Solidity = 'hard' }, { PosX = '1', PosY = 1, Solidity = 0 } } } }",
         true, "#.|..", nullptr},  // the text '1' is no number: x stays 0
        {"unknown available chip",
         "GameField = { Grid = {}, AvailableChips = { 'Simple_Q', 5, 'Simple_R' }, Chips = { { PosX = 0, PosY = 1 } } }",
         true, "R.|..", "names no chip prototype 'Simple_Q'"},  // and entry 2 is no name
        {"unknown chip type",
         "GameField = { Grid = {}, Chips = { { Type = 'Pebble', PosX = 0, PosY = 1 }, { Type = 'Simple_B', PosX = 1, PosY = 1 } } }",
         true, ".B|..", "Unknown chip prototype 'Pebble'"},
        {"chip entries of the wrong shape",
         "GameField = { Grid = {}, Chips = { 'Simple_R', { Type = 'Simple_G', PosX = 1, PosY = 2, Radius = 1/0 },"
         " { Type = 'Simple_B', PosX = 1, PosY = 9 }, { Type = {}, PosX = 0, PosY = 2 } } }",
         true, "..|..", "chip entry 1"},
        {"random chips without a simple chip to drop",
         "GameField = { Grid = {}, AvailableChips = { 'Bomb_R' }, Chips = { { Type = 'Random', PosX = 0, PosY = 1 } } }",
         true, "..|..", "No dropped chip can be chosen"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        start(2, 2);
        // Lines logged while the fixture was set up are dropped, so the error check below sees
        // only what the load reports.
        logScope->lines->clear();
        bool loaded = false;
        if (c.text)
            loaded = load(c.text, "damaged_lua");
        else
            loaded = field->loadLevel("not_listed_lua");
        EXPECT_EQ(loaded, c.loads);
        // A level without a Grid loads but has no cells, so the picture is drawn only when there
        // are some.
        EXPECT_EQ(field->hasCells() ? picture(*field) : std::string(), c.board);
        if (c.error)
            EXPECT_TRUE(logScope->lines->has("ERROR:", c.error));
        else
            EXPECT_FALSE(logScope->lines->has("ERROR:", "")) << logScope->lines->lines().back();
        // The board stays usable: frames and clicks on a board with or without cells.
        frames(120);
        // The 120 frames before give the level time to appear, so the clicks reach a board that
        // has been running for almost two seconds.
        click(0, 1);
        click(1, 2);
        // Without cells each query needs an answer that callers can test for: null for a cell, 0
        // for solidity and -1 for the top row.
        if (!field->hasCells()) {
            EXPECT_EQ(field->getCell(0, 1), nullptr);
            EXPECT_EQ(field->getCellAt(0.5f, 1.5f), nullptr);
            EXPECT_EQ(field->getSolidity(0, 1), 0);
            EXPECT_FALSE(field->isSettling());
            EXPECT_EQ(field->findTopCellRow(0), -1);
        }
    }
}

// Which settings in data are kept depends on the chip's behavior; the others are dropped without
// failing the load.
TEST_F(Loading, ChainBombsAndGeneratorsTakeTheirSettingsAsAttributes) {
    // The prototype file is a Lua script, so the two extra prototypes are appended by code that
    // runs after the test table is defined.
    start(3, 1, std::string(boardtest::testPrototypes()) + R"(
table.insert(ChipPrototypes, { Name = "ChainBomb_R", Behavior = { { Name = "ChainBomb" } } })
table.insert(ChipPrototypes, { Name = "ChipGenerator", Behavior = { { Name = "ChipGenerator" } } })
)");
    ASSERT_TRUE(load(R"(GameField = { Grid = {}, Chips = {
        { Type = "ChainBomb_R", PosX = 0, PosY = 1, data = { limit = 3, chains = 2, radius = 9 } },
        { Type = "ChipGenerator", PosX = 1, PosY = 1, Radius = 4, data = { limit = 5, radius = 2, chains = 7 } },
        { Type = "Simple_R", PosX = 2, PosY = 1, data = { limit = 1 } } } })"));
    Chip* bomb = chipAt(0, 1);
    Chip* generator = chipAt(1, 1);
    Chip* plain = chipAt(2, 1);
    // The radius of 9 is missing because a chain bomb doesn't take it; likewise the generator
    // below loses its chains of 7.
    EXPECT_EQ(bomb->attributes, (ChipAttributes{{"chains", 2}, {"limit", 3}}));
    EXPECT_EQ(generator->attributes, (ChipAttributes{{"limit", 5}, {"radius", 2}}));
    // Radius beside Type and radius inside data are separate values: the first sets the chip's own
    // field to 4, the second becomes the attribute of 2.
    EXPECT_EQ(generator->radius, 4);
    EXPECT_TRUE(plain->attributes.empty());
}

// The bundled content: the real file lists, parameters, prototypes and every level.
class BundledLevels : public ::testing::Test {
protected:
    // The content directory is set first, because the file lists and everything loaded after them
    // are looked up there. The fixed seed makes the random drops, and so the outcome of the
    // clicks, repeatable.
    void SetUp() override {
        contentScope = std::make_unique<testsupport::ContentDirectoryScope>("./media/");
        logScope = std::make_unique<testsupport::LogScope>();
        allocators = std::make_unique<TK::EngineAllocators>();
        allocators->init();
        files = std::make_unique<TK::FileSystem>();
        config = std::make_unique<TK::ConfigManager>();
        files->loadFilesLocation();
        TK::setFixedRandomSeed(7);
    }
    void TearDown() override {
        TK::clearFixedRandomSeed();
        // These two are shared by the whole process rather than owned by the fixture, so they are
        // emptied by hand before the next test builds its own. The objects after them go in the
        // reverse order of their creation.
        clearChipSelectorCache();
        clearBehaviorRegistry();
        config.reset();
        files.reset();
        allocators.reset();
        logScope.reset();
        contentScope.reset();
    }
    std::unique_ptr<testsupport::ContentDirectoryScope> contentScope;
    std::unique_ptr<testsupport::LogScope> logScope;
    std::unique_ptr<TK::EngineAllocators> allocators;
    std::unique_ptr<TK::FileSystem> files;
    std::unique_ptr<TK::ConfigManager> config;
};

// One field loads all the levels in turn, so anything left over from one level would show up in
// the counts of the next.
TEST_F(BundledLevels, EveryLevelLoadsCleanlyAndPlays) {
    ChipManager chips;
    for (const char* name : {"Simple_R", "Simple_O", "Chained_B", "CWall_G", "Magnet_Y", "FallingLevelGoal"})
        EXPECT_NE(chips.findPrototype(name), nullptr) << name;
    // The field keeps a pointer to the level and the level one to the mode. Declared in this
    // order, the field is destroyed first and doesn't outlive what it points to.
    GameLevel level;
    boardtest::FakeMode mode;
    level.setMode(&mode);
    GameField field(&level);
    EXPECT_EQ(field.getGridWidth(), 21);
    EXPECT_EQ(field.getCellSize(), 43);
    struct Case {
        const char* name;
        int playable;  // cells with Solidity above 0
        int goals;
    };
    // The products show how the numbers arise. The second level is a 13 by 13 square less 15 and 6
    // holes, 148 cells; the third has 2 x 11 x 1 + 3 x 11 x 2 = 88 goals, one for each layer
    // beyond the last.
    const Case cases[] = {
        {"level_01_lua", 81, 0},
        {"level_02_lua", 13 * 13 - 5 * 3 - 3 * 2, 0},
        {"level_03_lua", 11 * 11, 2 * 11 * 1 + 3 * 11 * 2},  // two rows of 2 layers, three of 3
        // the four plain walls, both layers of the two double walls, the three coloured walls
        // and the two strong ones
        {"level_04_lua", 11 * 12, 4 + 2 * 2 + 3 + 2},
        {"level_05_lua", 11 * 12, 2},
        {"level_06_lua", 25, 0},
        {"level_07_lua", 9 * 8, 22 + 3},  // reinforced layers; falling goal, rising goal, ice
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        logScope->lines->clear();
        ASSERT_TRUE(field.loadLevel(c.name));
        EXPECT_FALSE(logScope->lines->has("ERROR:", "")) << logScope->lines->lines().back();
        int playable = 0, filled = 0;
        // Rows start at 1 to leave out the spawn row, which is not part of the playable count.
        for (int y = 1; y <= field.getGridHeight(); ++y)
            for (int x = 0; x < field.getGridWidth(); ++x) {
                const Cell* cell = field.getCell(x, y);
                playable += cell->solidity > 0;
                filled += cell->solidity > 0 && cell->chip != nullptr;
            }
        EXPECT_EQ(playable, c.playable);
        EXPECT_EQ(filled, c.playable);  // every level starts full
        EXPECT_EQ(field.getGoalCount(), c.goals);
        // At most 3.2 seconds of play; the check below then reports a level that didn't begin.
        for (int i = 0; i < 200 && !field.isLevelBegun(); ++i)
            field.update(0.016f);
        EXPECT_TRUE(field.isLevelBegun());
        // A few clicks across the middle; the board comes back to rest full.
        for (int i = 0; i < 6; ++i) {
            // The clicks go along row 10 from column 8 to 13, each on the board the one before
            // left behind.
            field.onCellClicked(TK::Point(8 + i, 10), true);
            // Tasks are waited for as well, since a pending one can still change a board on which
            // nothing moves. The limit of 1200 frames is about 19 seconds.
            for (int f = 0; f < 1200 && (field.isSettling() || field.getTaskManager()->hasTasks()); ++f)
                field.update(0.016f);
            EXPECT_FALSE(field.isSettling());
        }
    }
}

TEST_F(BundledLevels, BonusLevelSetsOffEveryBonusAndComesBackToRest) {
    ChipManager chips;
    GameLevel level;
    boardtest::FakeMode mode;
    level.setMode(&mode);
    GameField field(&level);
    ASSERT_TRUE(field.loadLevel("level_07_lua"));
    for (int i = 0; i < 200 && !field.isLevelBegun(); ++i)
        field.update(0.016f);
    ASSERT_TRUE(field.isLevelBegun());
    const TK::Point bonuses[] = {{7, 6},  {13, 6}, {10, 7},  {8, 8},   {12, 8},  {6, 9},  {14, 9},
                                 {7, 12}, {13, 12}, {8, 13}, {12, 13}, {6, 13}, {14, 13}, {9, 6}};
    for (const TK::Point& at : bonuses) {
        SCOPED_TRACE(std::to_string(at.x) + "," + std::to_string(at.y));
        // Looked up again for each place, because earlier blasts and falls may have moved,
        // replaced or removed the chip that was there at the start.
        Chip* chip = field.getCell(at.x, at.y)->chip;
        if (!chip || field.isPlainSimpleChip(chip))
            continue;  // an earlier blast already took it
        field.destroyChip(chip, true, false);
        for (int f = 0; f < 1200 && (field.isSettling() || field.getTaskManager()->hasTasks()); ++f)
            field.update(0.016f);
        EXPECT_FALSE(field.getTaskManager()->hasTasks());
        // A bonus that locks the input while it works must have released it by the time the board
        // is at rest.
        EXPECT_FALSE(level.isInputLocked());
    }
    // The log was not cleared in this test, so this covers the load and all the blasts.
    EXPECT_FALSE(logScope->lines->has("ERROR:", ""));
    // At most 14 chips are destroyed directly, so more than 40 reports mean that the bonuses took
    // others with them.
    EXPECT_GT(mode.only("onChipDestroyed").size(), 40u);
}

// The board is searched right after loading, before any update, and without a mode attached. Every
// visible position is tried, also those outside the level's 25 playable cells.
TEST_F(BundledLevels, DeadlockLevelHasNoGroupAnywhere) {
    ChipManager chips;
    GameLevel level;
    GameField field(&level);
    ASSERT_TRUE(field.loadLevel("level_06_lua"));
    for (int y = 1; y <= field.getGridHeight(); ++y)
        for (int x = 0; x < field.getGridWidth(); ++x)
            EXPECT_EQ(field.selectGroupAt(TK::Point(x, y), true), 0) << x << "," << y;
}

}  // namespace

namespace {

TEST_F(BundledLevels, BoardSoundsPlayThroughTheSoundManager) {
    // Made before the chip manager, so that it exists when the sound table is registered.
    TK::SoundManager sound;
    ASSERT_TRUE(sound.isInitialized());
    ChipManager chips;  // registers the bundled sound table
    GameLevel level;
    GameField field(&level);
    ASSERT_TRUE(field.loadLevel("level_06_lua"));
    for (int i = 0; i < 200 && !field.isLevelBegun(); ++i)
        field.update(0.016f);
    // The appearance has left no effect in the queue, so the one counted after the click comes
    // from the click.
    EXPECT_TRUE(sound.getEffectQueue().empty());
    field.onCellClicked(TK::Point(10, 11), true);  // no group anywhere: a miss
    // Counted straight after the click, with no update in between that could add or remove
    // effects.
    EXPECT_EQ(sound.getEffectQueue().size(), 1u);
}

}  // namespace
