#pragma once
// A board on small test content: a fake game mode that records its calls, a fixture that writes
// the board parameters, chip prototypes and level files into a temporary content directory, and a
// text picture of the board.
//
// Picture and map symbols (one character per cell, rows 1..gridHeight from the top, '|' between
// rows): '#' hole, '.' empty cell, R G B M Y O a plain chip of that colour, r g b a chained chip,
// W wall, D double wall, P / Q coloured wall (red / blue), X strong wall, F falling goal,
// S a red chip that cannot fall, * red bomb, A a red chip of the all-of-a-colour selector,
// ? a dropped chip (maps only). A moving chip shows as '~' in pictures.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ChipAppearence.h"
#include "ChipManager.h"
#include "ChipSelector.h"
#include "EngineAllocators.h"
#include "FileSystem.h"
#include "GameField.h"
#include "GameFieldRenderer.h"
#include "Random.h"
#include "TaskManager.h"
#include "game_level/GameLevel.h"
#include "modes/Mode.h"
#include "tutorial/TutorialList.h"
#include "support/LogCapture.h"
#include "support/TempContent.h"

namespace boardtest {

inline std::string cellText(const Cell* cell) {
    if (!cell)
        return "(none)";
    return "(" + std::to_string(cell->x) + "," + std::to_string(cell->y) + ")";
}

inline std::string typesText(const std::vector<int32_t>& types) {
    std::string text;
    for (int32_t t : types)
        text += (text.empty() ? "" : ",") + std::to_string(t);
    return text;
}

// Every call of the board, one line each, in order.
class FakeMode : public Mode {
public:
    std::string getComponentName() const override { return "FakeMode"; }
    void save(SaveWriter&) const override {}
    bool load(SaveReader&) override { return true; }
    bool isLevelBegun() const override { return false; }
    void beginLevel() override { calls.push_back("beginLevel"); }
    bool createBonusChip(Cell* cell, const std::vector<Chip*>& chips) override {
        calls.push_back("createBonusChip " + cellText(cell) + " chips=" + std::to_string(chips.size()));
        return consumeClicks;
    }
    void onMoveMade(const std::vector<DestroyedChipInfo>& records, Cell* cell) override {
        calls.push_back("onMoveMade " + cellText(cell) + " records=" + std::to_string(records.size()));
        lastRecords = records;
    }
    void loadLevel(TK::LuaScript&) override { calls.push_back("loadLevel"); }
    void checkNoPossibleMoves() override { calls.push_back("checkNoPossibleMoves"); }
    void onChipDestroyed(const DestroyedChipInfo& record) override {
        calls.push_back("onChipDestroyed (" + std::to_string(record.position.x) + "," +
                        std::to_string(record.position.y) + ") types=" + typesText(record.types));
    }
    void addScore(const BehaviorKey& key, const TK::Vector2<float>& position) override {
        char text[96];
        std::snprintf(text, sizeof text, "addScore %d/%d at (%.1f,%.1f)", key.type, key.score, position.x,
                      position.y);
        calls.push_back(text);
    }
    void onCellReduced(Cell* cell) override {
        calls.push_back("onCellReduced " + cellText(cell) + " solidity=" + std::to_string(cell->solidity));
    }
    bool onNeighbourHit(Chip* hitting, Chip* hit) override {
        calls.push_back("onNeighbourHit (" + std::to_string(int(hitting->position.x)) + "," +
                        std::to_string(int(hitting->position.y)) + ")->(" + std::to_string(int(hit->position.x)) +
                        "," + std::to_string(int(hit->position.y)) + ")");
        return takeNeighbourHits;
    }

    // The calls whose line starts with the prefix.
    std::vector<std::string> only(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const std::string& c : calls)
            if (c.rfind(prefix, 0) == 0)
                out.push_back(c);
        return out;
    }

    std::vector<std::string> calls;
    std::vector<DestroyedChipInfo> lastRecords;
    bool consumeClicks = false;
    bool takeNeighbourHits = false;
};

// Records what the board asks of its renderer.
class FakeRenderer : public GameFieldRenderer {
public:
    explicit FakeRenderer(GameField* field) : GameFieldRenderer(field, WithoutContent{}) {}
    void resetForLevel() override { ++resets; }
    void addDistortion(const TK::Vector2<float>& position, const TK::Vector2<float>&, float, int) override {
        distortions.push_back(position);
    }
    void addCrackEffect(const TK::Point& position) override { cracks.push_back(position); }
    void addSceneEffect(const std::string& key, const TK::Vector2<float>& position, int layer, float delay) override {
        char text[160];
        std::snprintf(text, sizeof text, "%s at (%.1f,%.1f) layer %d delay %.2f", key.c_str(), position.x, position.y,
                      layer, delay);
        sceneEffects.push_back(text);
    }

    int resets = 0;
    std::vector<std::string> sceneEffects;
    std::vector<TK::Vector2<float>> distortions;
    std::vector<TK::Point> cracks;
};

// The chip prototypes of the tests.
inline const char* testPrototypes() {
    return R"(
ChipPrototypes = {
  { Name = "Simple", GamePoints = 10, Behavior = { { Name = "Simple", MultipleColors = true, score = 10 } } },
  { Name = "Chained", DropRate = 0,
    Behavior = { { Name = "Simple", MultipleColors = true, score = 10 },
                 { Name = "Chain", score = 20, CanIterateWithGroup = 0 } } },
  { Name = "Wall", DropRate = 0, Behavior = { { Name = "Wall", CanFalling = 0, CanIterateWithGroup = 0, LevelGoal = 1, score = 100 } } },
  { Name = "DWall", DropRate = 0, Behavior = { { Name = "Wall", CanFalling = 0, CanIterateWithGroup = 0, score = 50 },
                                               { Name = "DWall", CanFalling = 0, CanIterateWithGroup = 0, score = 60 } } },
  { Name = "CWall", DropRate = 0, Behavior = { { Name = "CWall", MultipleColors = true, CanFalling = 0, CanIterateWithGroup = 0, score = 80 } } },
  { Name = "StrongWall", DropRate = 0, Behavior = { { Name = "StrongWall", CanFalling = 0, CanIterateWithGroup = 0 } } },
  { Name = "FallingLevelGoal", DropRate = 0, Behavior = { { Name = "FallingLevelGoal", CanIterateWithGroup = 0, LevelGoal = 1, score = 500 } } },
  { Name = "Stone", DropRate = 0, Behavior = { { Name = "Simple", MultipleColors = true, CanFalling = 0, score = 5 } } },
  { Name = "Bomb", DropRate = 0, Behavior = { { Name = "Bomb", MultipleColors = true, score = 50 } } },
  { Name = "Magnet", DropRate = 0, Selector = "AllChipsSameGroupSelector",
    Behavior = { { Name = "Simple", MultipleColors = true, score = 15 } } },
}
)";
}

// Board parameters: columns, last row index, 10-pixel cells.
inline std::string testParameters(int width, int height) {
    return "Parameters = { gridWidth = " + std::to_string(width) + ", gridHeight = " + std::to_string(height) +
           ", cellSize = 10 }\n";
}

// Lua text of a level from a map (rows 1.. from the top) and, optionally, a map of Solidity digits
// ('0'-'9'; any other character leaves the cell ordinary).
inline std::string levelFromMap(const std::vector<std::string>& rows,
                                const std::string& available = R"("Simple_R", "Simple_G", "Simple_B")",
                                const std::vector<std::string>& solidity = {}) {
    static const std::map<char, std::string> kTypes = {
        {'R', "Simple_R"}, {'G', "Simple_G"}, {'B', "Simple_B"}, {'M', "Simple_M"}, {'Y', "Simple_Y"},
        {'O', "Simple_O"}, {'r', "Chained_R"}, {'g', "Chained_G"}, {'b', "Chained_B"}, {'W', "Wall"},
        {'D', "DWall"}, {'P', "CWall_R"}, {'Q', "CWall_B"}, {'X', "StrongWall"}, {'F', "FallingLevelGoal"},
        {'S', "Stone_R"}, {'*', "Bomb_R"}, {'A', "Magnet_R"}, {'?', "Random"}};
    std::string cells, chips;
    for (size_t y = 0; y < rows.size(); ++y)
        for (size_t x = 0; x < rows[y].size(); ++x) {
            const char c = rows[y][x];
            const std::string pos = "PosX = " + std::to_string(x) + ", PosY = " + std::to_string(y + 1);
            if (c == '#')
                cells += "    { " + pos + ", Solidity = 0 },\n";
            else if (y < solidity.size() && x < solidity[y].size() && solidity[y][x] >= '0' && solidity[y][x] <= '9')
                cells += "    { " + pos + ", Solidity = " + std::string(1, solidity[y][x]) + " },\n";
            auto type = kTypes.find(c);
            if (type != kTypes.end())
                chips += "    { Type = \"" + type->second + "\", " + pos + " },\n";
        }
    return "GameField = {\n  Grid = { Cells = {\n" + cells + "  } },\n  AvailableChips = { " + available +
           " },\n  Chips = {\n" + chips + "  },\n}\n";
}

inline char chipSymbol(const Chip* chip) {
    if (!chip)
        return '.';
    if (chip->moveState != 0)
        return '~';
    const BehaviorsGroup& b = chip->behaviors;
    static const char kColours[] = "RGBMYO";
    const char colour = chip->group < 6 ? kColours[chip->group] : '?';
    if (b.hasType(BT_STRONG_WALL))
        return 'X';
    if (b.hasType(BT_DWALL))
        return 'D';
    if (b.hasType(BT_CWALL))
        return chip->group == 0 ? 'P' : 'Q';
    if (b.hasType(BT_WALL))
        return 'W';
    if (b.hasType(BT_FALLING_LEVEL_GOAL))
        return 'F';
    if (b.hasType(BT_BOMB))
        return '*';
    if (b.hasType(BT_CHAIN))
        return static_cast<char>(colour - 'A' + 'a');
    if (!b.canFall())
        return 'S';
    if (chip->selector && chip->selector->kind() == 1)
        return 'A';
    return colour;
}

// The board as text, rows 1..gridHeight separated by '|'.
inline std::string picture(const GameField& field) {
    std::string text;
    for (int y = 1; y <= field.getGridHeight(); ++y) {
        if (y > 1)
            text += '|';
        for (int x = 0; x < field.getGridWidth(); ++x) {
            const Cell* cell = field.getCell(x, y);
            text += !cell ? ' ' : cell->solidity <= 0 ? '#' : chipSymbol(cell->chip);
        }
    }
    return text;
}

class BoardFixture : public ::testing::Test {
protected:
    static constexpr float kFrame = 0.016f;

    void SetUp() override {
        content = std::make_unique<testsupport::TempContent>("pelloran_board");
        logScope = std::make_unique<testsupport::LogScope>();
        allocators = std::make_unique<TK::EngineAllocators>();
        allocators->init();
        files = std::make_unique<TK::FileSystem>();
        TK::setFixedRandomSeed(1);
    }
    void TearDown() override {
        GameField::setSoundObserverForTests(nullptr);
        field.reset();
        renderer.reset();
        chips.reset();
        clearChipSelectorCache();
        clearBehaviorRegistry();
        TK::clearFixedRandomSeed();
        files.reset();
        allocators.reset();
        logScope.reset();
        content.reset();
    }

    // Writes a file below the content directory and lists it under the resource name.
    void addResource(const std::string& name, const std::string& text) {
        const std::string path = "/" + name + ".lua";
        content->write(path, text);
        files->setFileLocation(name, path, "default");
    }

    // The chip manager and a board with a fake mode, a fake renderer and a sound log.
    void start(int width, int height, const std::string& prototypes = testPrototypes()) {
        addResource("gamefield_lua", testParameters(width, height));
        addResource("chip_prototypes_lua", prototypes);
        chips = std::make_unique<ChipManager>();
        level.setMode(&mode);
        field = std::make_unique<GameField>(&level);
        renderer = std::make_unique<FakeRenderer>(field.get());
        field->setRenderer(renderer.get());
        GameField::setSoundObserverForTests([this](const std::string& name) { sounds.push_back(name); });
    }

    bool load(const std::string& levelText, const std::string& name = "test_level_lua") {
        addResource(name, levelText);
        return field->loadLevel(name);
    }

    // Runs frames until the cells have appeared and the mode heard beginLevel, with falling and
    // refill off meanwhile (so that nothing moves before the test looks); then switches them on
    // and forgets the calls and sounds so far.
    void settle(bool keepStill = true) {
        if (keepStill) {
            field->setFallingEnabled(false);
            field->setRefillEnabled(false);
        }
        for (int i = 0; i < 1000 && !field->isLevelBegun(); ++i)
            field->update(kFrame);
        ASSERT_TRUE(field->isLevelBegun());
        field->setFallingEnabled(true);
        field->setRefillEnabled(true);
        mode.calls.clear();
        sounds.clear();
    }

    void frames(int count) {
        for (int i = 0; i < count; ++i)
            field->update(kFrame);
    }

    Chip* chipAt(int x, int y) const {
        Cell* cell = field->getCell(x, y);
        return cell ? cell->chip : nullptr;
    }

    void click(int x, int y) { field->onCellClicked(TK::Point(x, y), true); }

    // Frames until the board is still and no task waits (at most the given number).
    void untilStill(int limit = 600) {
        for (int i = 0; i < limit; ++i) {
            field->update(kFrame);
            if (!field->isSettling() && !field->getTaskManager()->hasTasks() && !field->hasFallingChips())
                return;
        }
        ADD_FAILURE() << "the board did not come to rest: " << picture(*field);
    }

    std::unique_ptr<testsupport::TempContent> content;
    std::unique_ptr<testsupport::LogScope> logScope;
    std::unique_ptr<TK::EngineAllocators> allocators;
    std::unique_ptr<TK::FileSystem> files;
    std::unique_ptr<ChipManager> chips;
    GameLevel level;
    FakeMode mode;
    std::unique_ptr<GameField> field;
    std::unique_ptr<FakeRenderer> renderer;
    std::vector<std::string> sounds;
};

}  // namespace boardtest
