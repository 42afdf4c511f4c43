#pragma once
// The board's hazard and bonus helpers in a real level state: a small board, the board tests'
// chip prototypes plus the bonus, ice, bomb and generator chips, and a mode that hands the board's
// questions and events to the helpers as the game's mode does and records what it receives.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "TaskManager.h"
#include "game_helpers/BonusChipHelper.h"
#include "level/LevelTestSupport.h"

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
}
)";
    return text;
}

// Records the board's calls and passes them to the helpers.
class HazardMode : public leveltest::RecordingMode {
public:
    bool createBonusChip(Cell* cell, const std::vector<Chip*>& group) override {
        const bool taken = bonus && bonus->createBonusChip(cell, group);
        calls.push_back("createBonusChip " + boardtest::cellText(cell) + " chips=" + std::to_string(group.size()) +
                        (taken ? " fused" : ""));
        return taken;
    }
    void onMoveMade(const std::vector<DestroyedChipInfo>& records, Cell* cell) override {
        RecordingMode::onMoveMade(records, cell);
        lastRecords = records;
    }
    void onChipDestroyed(const DestroyedChipInfo& record) override {
        calls.push_back("destroyed (" + std::to_string(record.position.x) + "," + std::to_string(record.position.y) +
                        ") types=" + boardtest::typesText(record.types));
    }
    void addScore(const BehaviorKey& key, const TK::Vector2<float>&) override {
        calls.push_back("score " + std::to_string(key.type) + "/" + std::to_string(key.score));
    }

    BonusChipHelper* bonus = nullptr;
    std::vector<DestroyedChipInfo> lastRecords;
};

class HazardFixture : public leveltest::LevelFixture {
protected:
    static constexpr float kFrame = 0.016f;

    void TearDown() override {
        mode.bonus = nullptr;
        level.reset();
        LevelFixture::TearDown();
    }

    // A level state whose board holds the level, at rest after its fade-in.
    void startLevel(int width, int height, const std::string& levelText) {
        addResource("gamefield_lua", boardtest::testParameters(width, height));
        addResource("chip_prototypes_lua", prototypes());
        addResource("test_level_lua", levelText);
        chips.reset();
        clearChipSelectorCache();
        clearBehaviorRegistry();
        chips = std::make_unique<ChipManager>();
        makeLevel(&mode, false);
        ASSERT_TRUE(mode.started);
        field = level->getField();
        untilBegun();
        untilStill();
        mode.calls.clear();
    }

    void frame(float dt = kFrame) { LevelFixture::frame(dt); }
    void frameCount(int count, float dt = kFrame) {
        for (int i = 0; i < count; ++i)
            frame(dt);
    }
    void click(int x, int y) { field->onCellClicked(TK::Point(x, y), true); }
    Chip* chipAt(int x, int y) const {
        Cell* cell = field->getCell(x, y);
        return cell ? cell->chip : nullptr;
    }
    void untilStill(int limit = 600) {
        for (int i = 0; i < limit; ++i) {
            frame();
            if (!field->isSettling() && !field->getTaskManager()->hasTasks() && !field->hasFallingChips())
                return;
        }
        ADD_FAILURE() << "the board did not come to rest: " << boardtest::picture(*field);
    }
    int count(const std::string& prefix) const { return static_cast<int>(mode.only(prefix).size()); }

    HazardMode mode;
    GameField* field = nullptr;
};

}  // namespace hazardtest
