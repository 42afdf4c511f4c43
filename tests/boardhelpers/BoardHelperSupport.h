#pragma once
// The board's hazard and bonus helpers in a real level state (on the shared board fixture,
// support/BoardHelperFixture.h): a small board, the board tests'
// chip prototypes plus the bonus, ice, bomb and generator chips, and a mode that hands the board's
// questions and events to the helpers as the game's mode does and records what it receives.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "TaskManager.h"
#include "game_helpers/BoardHelperSet.h"
#include "game_helpers/BonusChipHelper.h"
#include "game_helpers/ChainBombHelper.h"
#include "game_helpers/ChipGeneratorHelper.h"
#include "game_helpers/ChipUpHelper.h"
#include "game_helpers/IceHelper.h"
#include "game_helpers/RotateWaveHelper.h"
#include "helpers/HelperTestSupport.h"
#include "support/BoardHelperFixture.h"

namespace hazardtest {

// The board tests' prototypes and the special chips of these tests.
inline std::string prototypes() {
    std::string text = boardtest::testPrototypes();
    text.erase(text.rfind('}'));
    text += R"(
  { Name = "Star", DropRate = 0, Behavior = { { Name = "Star", MultipleColors = true, score = 200 } } },
  { Name = "SuperStar", DropRate = 0, Behavior = { { Name = "SuperStar", MultipleColors = true, score = 300 } } },
  { Name = "Storm", DropRate = 0, Behavior = { { Name = "Storm", score = 400 } } },
  { Name = "WaveVer", DropRate = 0, Behavior = { { Name = "WaveVer", MultipleColors = true, score = 60 } } },
  { Name = "WaveHor", DropRate = 0, Behavior = { { Name = "WaveHor", MultipleColors = true, score = 60 } } },
  { Name = "WaveDSide", DropRate = 0, Behavior = { { Name = "WaveDSide", MultipleColors = true, score = 60 } } },
  { Name = "SuperWaveVer", DropRate = 0, Behavior = { { Name = "SuperWaveVer", MultipleColors = true, score = 90 } } },
  { Name = "SuperWaveHor", DropRate = 0, Behavior = { { Name = "SuperWaveHor", MultipleColors = true, score = 90 } } },
  { Name = "SuperWaveDSide", DropRate = 0, Behavior = { { Name = "SuperWaveDSide", MultipleColors = true, score = 90 } } },
  { Name = "ChainBomb", DropRate = 0,
    Behavior = { { Name = "ChainBomb", MultipleColors = true, CanIterateWithGroup = 0, score = 70,
                   OnIdleDrawables = { { "Scene", "chain_bomb_xml", "", 1 } } } } },
  { Name = "ChipGenerator", DropRate = 0,
    Behavior = { { Name = "ChipGenerator", CanFalling = 0, CanIterateWithGroup = 0, score = 80 } } },
  { Name = "StuffChip", DropRate = 0, Behavior = { { Name = "StuffChip", CanIterateWithGroup = 0, score = 30 } } },
  { Name = "Ice", DropRate = 0, Behavior = { { Name = "Ice", CanFalling = 0, CanIterateWithGroup = 0, score = 40 } } },
  { Name = "Frost1", DropRate = 0, Behavior = { { Name = "Simple", MultipleColors = true, score = 10 },
                                                { Name = "IceChip1", CanIterateWithGroup = 0, CanFalling = 0, score = 11 } } },
  { Name = "Frost2", DropRate = 0, Behavior = { { Name = "Simple", MultipleColors = true, score = 10 },
                                                { Name = "IceChip2", CanIterateWithGroup = 0, CanFalling = 0, score = 12 } } },
  { Name = "Frost3", DropRate = 0, Behavior = { { Name = "Simple", MultipleColors = true, score = 10 },
                                                { Name = "IceChip3", CanIterateWithGroup = 0, CanFalling = 0, score = 13 } } },
  { Name = "ChipUp", DropRate = 0, Behavior = { { Name = "ChipUp", CanIterateWithGroup = 0, score = 90 } } },
}
)";
    return text;
}

// A level from a map (see boardtest::levelFromMap) with further chip entries (Lua tables) and
// further fields of the table "GameField".
inline std::string levelWith(const std::vector<std::string>& rows, const std::vector<std::string>& extraChips,
                             const std::string& fields = "",
                             const std::string& available = R"("Simple_G", "Simple_B")") {
    std::string text = boardtest::levelFromMap(rows, available);
    const size_t end = text.rfind("  },\n}");
    std::string extra;
    for (const std::string& chip : extraChips)
        extra += "    " + chip + ",\n";
    text.insert(end, extra);
    if (!fields.empty())
        text.insert(text.rfind('}'), "  " + fields + "\n");
    return text;
}

// Records the board's calls and passes them to the helpers as the game's mode does.
class HazardMode : public leveltest::RecordingMode {
public:
    bool createBonusChip(Cell* cell, const std::vector<Chip*>& group) override {
        const bool taken = bonus ? bonus->createBonusChip(cell, group) : set && set->createBonusChip(cell, group);
        calls.push_back("createBonusChip " + boardtest::cellText(cell) + " chips=" + std::to_string(group.size()) +
                        (taken ? " fused" : ""));
        return taken;
    }
    void onMoveMade(const std::vector<DestroyedChipInfo>& records, Cell* cell) override {
        RecordingMode::onMoveMade(records, cell);
        lastRecords = records;
        if (set) {
            set->onMoveBeforeLimit(records, cell, timerLevel);
            set->onMoveAfterLimit(records);
        }
    }
    void onChipDestroyed(const DestroyedChipInfo& record) override {
        if (set)
            set->onChipDestroyed(record);
        calls.push_back("destroyed (" + std::to_string(record.position.x) + "," + std::to_string(record.position.y) +
                        ") types=" + boardtest::typesText(record.types));
    }
    void addScore(const BehaviorKey& key, const TK::Vector2<float>&) override {
        calls.push_back("score " + std::to_string(key.type) + "/" + std::to_string(key.score));
    }

    bool onNeighbourHit(Chip* source, Chip* hit) override { return set && set->onNeighbourHit(source, hit); }
    void createHelpers() override {
        RecordingMode::createHelpers();
        if (set)
            set->prepareLevel();
    }
    void beginLevel() override {
        RecordingMode::beginLevel();
        if (set)
            set->beginLevel();
    }

    BonusChipHelper* bonus = nullptr;
    BoardHelperSet* set = nullptr;
    bool timerLevel = false;
    std::vector<DestroyedChipInfo> lastRecords;
};

class HazardFixture : public testsupport::BoardHelperFixture {
protected:
    void TearDown() override {
        mode.bonus = nullptr;
        mode.set = nullptr;
        helpers.reset();
        level.reset();
        BoardHelperFixture::TearDown();
    }

    // A level state whose board holds the level, at rest after its fade-in.
    void startLevel(int width, int height, const std::string& levelText) {
        addChainScenes();
        startBoard(mode, width, height, levelText, prototypes(), withLooks);
    }
    int count(const std::string& prefix) const { return static_cast<int>(mode.only(prefix).size()); }

    // The board helpers made for the level (after its state exists), the collections made as the
    // mode makes them.
    BoardHelperSet& makeHelpers(bool withFusion = false) {
        helpers = std::make_unique<BoardHelperSet>(level.get(), withFusion);
        mode.set = helpers.get();
        helpers->prepareLevel();
        helpers->beginLevel();
        return *helpers;
    }
    // Scenes the chain bombs show: the counter and the flying chain (0.25 s).
    void addChainScenes() {
        using helpertest::plainNode;
        addScene("chain_bomb_xml", helpertest::scene(plainNode("body", {0, 6}, helpertest::textNode("#limit")),
                                                     {{"idle", "body", 0, 6}}));
        addScene("chain_twining_scene_xml",
                 helpertest::scene(plainNode("chain", {0, 6}), {{"init", "chain", 0, 6}, {"#time:0.25", "chain", 0, 0}}));
        addScene("chain_bomb_destroy_scene_xml", helpertest::scene(plainNode("boom", {0, 6}), {{"init", "boom", 0, 6}}));
    }

    bool withLooks = false;
    HazardMode mode;
    std::unique_ptr<BoardHelperSet> helpers;
};

}  // namespace hazardtest
