#pragma once
// A demo level of the bundled content (./media/ of the source tree) played on the real board with
// its real renderer, at a fixed seed, as board_view plays it: the engine managers the board's
// content needs, a game mode that only counts what the board tells it, and steps of 1/60 s.
// Nothing is drawn unless the test draws.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Behavior.h"
#include "ChipManager.h"
#include "ChipSelector.h"
#include "ConfigManager.h"
#include "ContentDirectory.h"
#include "EngineAllocators.h"
#include "FastSprite.h"
#include "FileSystem.h"
#include "GameField.h"
#include "GameFieldRenderer.h"
#include "LogSystem.h"
#include "NotificationDispatcher.h"
#include "ObjectFactory.h"
#include "ParticleSystem.h"
#include "Random.h"
#include "RenderSystem.h"
#include "Sprite.h"
#include "SpriteManager.h"
#include "TaskManager.h"
#include "TextureManager.h"
#include "animationeditor/SpriteXmlCache.h"
#include "game_level/GameLevel.h"
#include "modes/Mode.h"
#include "ui/UIFontManager.h"
#include "support/BundledContent.h"

namespace testsupport {

// The game mode of the viewer: it counts the chips destroyed and the no-moves questions.
class CountingMode : public Mode {
public:
    std::string getComponentName() const override { return "CountingMode"; }
    void save(SaveWriter&) const override {}
    bool load(SaveReader&) override { return true; }
    bool isLevelBegun() const override { return begun; }
    void beginLevel() override { begun = true; }
    void onMoveMade(const std::vector<DestroyedChipInfo>& records, Cell*) override {
        destroyed += static_cast<int>(records.size());
    }
    void checkNoPossibleMoves() override { ++noMoves; }

    bool begun = false;
    int destroyed = 0;
    int noMoves = 0;
};

// The managers of one test and the board on them. Destroy it before the BundledContent.
class BundledBoard {
public:
    static constexpr float kFrame = 1.0f / 60.0f;

    BundledBoard();
    ~BundledBoard();
    BundledBoard(const BundledBoard&) = delete;
    BundledBoard& operator=(const BundledBoard&) = delete;

    // Builds the board at the seed, placed as board_view places it on a screen `screenWidth`
    // wide (centred across, its top row just below the top edge).
    void create(uint32_t seed, int screenWidth);
    // Loads the level and runs the board until it rests.
    ::testing::AssertionResult load(const std::string& level);

    void step(float dt = kFrame);
    bool still() const;
    bool untilStill(int limit = 60 * 60);
    void click(int x, int y);

    std::unique_ptr<TK::TextureManager> textures;
    std::unique_ptr<TK::SpriteManager<TK::Sprite>> sprites;
    std::unique_ptr<TK::SpriteManager<TK::FastSprite>> fastSprites;
    std::unique_ptr<TK::UIFontManager> fonts;
    std::unique_ptr<TK::ObjectFactory> factory;
    std::unique_ptr<TK::ParticleSystem> particles;
    std::unique_ptr<ChipManager> chips;
    CountingMode mode;
    GameLevel gameLevel;
    std::unique_ptr<GameField> field;
    std::unique_ptr<GameFieldRenderer> renderer;
    // The device the test draws with, if any: its batches are let go before the textures.
    TK::RenderSystem* device = nullptr;
};

}  // namespace testsupport
