// The board renderer through the real GL device: tiles, shadows, the shine over reinforced cells,
// chips drawn in layer order, and the screen distortion, read back from the frame. The fixture
// content is made of flat colours, so a pixel tells which sprite covers it.
#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <sstream>

#include "Behavior.h"
#include "BoardHost.h"
#include "FastSprite.h"
#include "FieldHint.h"
#include "GameState.h"
#include "GameStateManager.h"
#include "ImageWriter.h"
#include "LogSystem.h"
#include "NotificationDispatcher.h"
#include "ObjectFactory.h"
#include "ParticleFX.h"
#include "ParticleSystem.h"
#include "RenderSystem.h"
#include "Sprite.h"
#include "SpriteManager.h"
#include "TextureManager.h"
#include "board/BoardTestSupport.h"
#include "game_level/FieldEffects.h"
#include "support/EngineManagers.h"
#include "support/FramePixels.h"
#include "support/RenderDevice.h"

using namespace boardtest;
using testsupport::Rgba;

namespace {

constexpr int kWidth = 80;
constexpr int kHeight = 64;
constexpr int kCell = 10;
// The board's origin on screen: setFieldOffset((10, 0)) puts it one cell lower.
constexpr int kOriginX = 10;
constexpr int kOriginY = 10;

const Rgba kRed{220, 0, 0, -1};
const Rgba kGreen{0, 200, 0, -1};
const Rgba kBlue{0, 0, 210, -1};
const Rgba kShadow{60, 60, 60, -1};
const Rgba kWhite{255, 255, 255, -1};
const Rgba kBlack{0, 0, 0, -1};

// Fixture images: 16-pixel flat squares side by side.
std::string flatSquares(const std::vector<std::array<uint8_t, 4>>& colours) {
    const uint32_t w = 16 * static_cast<uint32_t>(colours.size()), h = 16;
    std::vector<uint8_t> rgba(size_t(w) * h * 4);
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x)
            for (int c = 0; c < 4; ++c)
                rgba[(size_t(y) * w + x) * 4 + c] = colours[x / 16][c];
    std::vector<uint8_t> png;
    EXPECT_TRUE(TK::ImageWriter::writePngRgba(rgba.data(), w, h, png));
    return std::string(png.begin(), png.end());
}

std::string bundled(const std::string& path) {
    std::ifstream in(std::string(PELLORAN_SOURCE_DIR) + "/media/" + path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A flat rectangle of one colour: what a chip's look draws in these tests.
class ColourDrawable : public Drawable {
public:
    ColourDrawable(TK::Sprite* sprite, TK::Color colour, float width, int layer)
        : mSprite(sprite), mColour(colour), mWidth(width) {
        mLayer = layer;
    }
    Drawable* clone() const override { return new ColourDrawable(mSprite, mColour, mWidth, mLayer); }
    void draw(float x, float y) override {
        draws.emplace_back(x, y);
        if (mSprite)
            mSprite->setPosition(x, y).setSize(mWidth, float(kCell)).setColor(mColour).render();
    }
    std::vector<std::pair<float, float>> draws;

private:
    TK::Sprite* mSprite;
    TK::Color mColour;
    float mWidth;
};

template <bool WithoutShaders>
class RenderedBoard : public BoardFixture {
public:
    static void SetUpTestSuite() {
        ASSERT_TRUE(sEngine.open(
            {.width = kWidth, .height = kHeight, .window = "board test", .withoutShaders = WithoutShaders}));
    }
    static void TearDownTestSuite() { sEngine.close(); }

protected:
    void SetUp() override {
        BoardFixture::SetUp();
        textures = std::make_unique<TK::TextureManager>();
        sprites = std::make_unique<TK::SpriteManager<TK::Sprite>>();
        fastSprites = std::make_unique<TK::SpriteManager<TK::FastSprite>>();
        factory = std::make_unique<TK::ObjectFactory>();
        particles = std::make_unique<TK::ParticleSystem>();
        particles->setAutoUpdate(false);
        writeContent();
    }
    void TearDown() override {
        real.reset();
        BoardFixture::TearDown();
        if (white)
            sprites->destroySprite(white);
        white = nullptr;
        particles.reset();
        factory.reset();
        fastSprites.reset();
        sprites.reset();
        TK::RenderSystem::getInstance()->releaseBatchData();
        textures.reset();
    }

    void file(const std::string& name, const std::string& path, const std::string& data) {
        content->write(path, data);
        files->setFileLocation(name, path, "default");
    }

    void writeContent() {
        file("tiles", "/tiles.png",
             flatSquares({{220, 0, 0, 255}, {0, 200, 0, 255}, {0, 0, 210, 255}, {60, 60, 60, 255}, {255, 255, 255, 255}}));
        file("normals", "/normals.png", flatSquares({{255, 127, 255, 255}}));
        addResource("cells_lua", R"(CellSprites = {
  { file = "cells_sprites", table = "red" },
  { file = "cells_sprites", table = "green" },
  { file = "cells_sprites", table = "blue" },
})");
        addResource("cells_sprites", R"(
red = { Image0 = "tiles", SrcRect0 = {0, 0, 16, 16} }
green = { Image0 = "tiles", SrcRect0 = {16, 0, 32, 16} }
blue = { Image0 = "tiles", SrcRect0 = {32, 0, 48, 16} }
white = { Image0 = "tiles", SrcRect0 = {64, 0, 80, 16}, Size = {10, 10} }
)");
        std::string field = R"(
s_blind_tile = { Image0 = "tiles", SrcRect0 = {64, 0, 80, 16}, Size = {10, 10},
  Animation = { loop = 0, Frames = { { duration = 0.5 }, { duration = 0.0 } } } }
)";
        for (int x = 0; x < 8; ++x)
            field += "s_p_" + std::to_string(x) +
                     "_shadows_psd = { Image0 = \"tiles\", SrcRect0 = {48, 0, 64, 16}, Size = {10, 10} }\n";
        addResource("game_field_sprites", field);
        addResource("normalmaps_sprites", R"(
explosion_normalmap = { Image0 = "normals", SrcRect0 = {0, 0, 16, 16}, Size = {16, 16} }
fire_normalmap = { Image0 = "normals", SrcRect0 = {0, 0, 16, 16}, Size = {16, 16} }
)");
        file("particle_atlas", "/particle_atlas.png", bundled("textures/particle_atlas.png"));
        file("particle_sprites", "/particle_sprites.lua", bundled("particles/particle_sprites.lua"));
        file("explosion_orange_tile_fx", "/crack.xml", bundled("board/effects/explosion_orange_tile.xml"));
        file("hint_fx", "/hint.xml", bundled("board/effects/hint.xml"));
    }

    // A board of the map with the real renderer, at rest with nothing falling in.
    // The shine over reinforced cells comes back every `shinePeriod` seconds.
    void startRendered(const std::vector<std::string>& map, const std::vector<std::string>& solidity = {},
                       const std::string& extra = "", const std::string& shinePeriod = "1.0") {
        const int width = static_cast<int>(map[0].size()), height = static_cast<int>(map.size());
        addResource("gamefield_lua", "Parameters = { gridWidth = " + std::to_string(width) +
                                         ", gridHeight = " + std::to_string(height) + ", cellSize = " +
                                         std::to_string(kCell) + ", cellHotspotPeriod = " + shinePeriod + extra + " }\n");
        addResource("chip_prototypes_lua", testPrototypes());
        chips = std::make_unique<ChipManager>();
        level.setMode(&mode);
        BoardFixture::field = std::make_unique<GameField>(&level);
        real = std::make_unique<GameFieldRenderer>(BoardFixture::field.get());
        BoardFixture::field->setRenderer(real.get());
        real->setFieldOffset(TK::Point(kOriginX, kOriginY - kCell));
        ASSERT_TRUE(load(levelFromMap(map, R"("Simple_R", "Simple_G", "Simple_B")", solidity)));
        settle();
        BoardFixture::field->setRefillEnabled(false);
        white = sprites->createSpriteFromScript("cells_sprites", "white", "default");
    }

    // Draws the board into a frame; the frame texture as the board left it.
    testsupport::Image draw() {
        TK::RenderSystem* device = TK::RenderSystem::getInstance();
        textures->update();
        device->beginFrame();
        real->render();
        device->flush();
        const TK::GL::Framebuffer& target = device->getFrameTarget();
        testsupport::Image image =
            testsupport::readFramebuffer(target.getName(), target.getWidth(), target.getHeight(), false);
        device->endFrame();
        return image;
    }
    // Draws the board and finishes the frame into the window (where the distortion shows).
    testsupport::Image drawToWindow() {
        TK::RenderSystem* device = TK::RenderSystem::getInstance();
        textures->update();
        device->beginFrame();
        real->render();
        device->endFrame();
        testsupport::Image image = testsupport::readFramebuffer(0, kWidth, kHeight, true);
        device->present();
        return image;
    }
    // The middle pixel of a cell.
    static int cx(int x) { return kOriginX + x * kCell + kCell / 2; }
    static int cy(int y) { return kOriginY + y * kCell + kCell / 2; }

    std::unique_ptr<TK::TextureManager> textures;
    std::unique_ptr<TK::SpriteManager<TK::Sprite>> sprites;
    std::unique_ptr<TK::SpriteManager<TK::FastSprite>> fastSprites;
    std::unique_ptr<TK::ObjectFactory> factory;
    std::unique_ptr<TK::ParticleSystem> particles;
    std::unique_ptr<GameFieldRenderer> real;
    TK::Sprite* white = nullptr;

    static inline testsupport::EngineManagers sEngine;
};

using BoardRender = RenderedBoard<false>;
using BoardRenderWithoutShaders = RenderedBoard<true>;

// Row 1: ordinary | hole | reinforced; row 2: doubly reinforced | hole | hole; row 3: hole |
// ordinary | ordinary. No chips are left standing: the cells show alone.
const std::vector<std::string> kCellsMap = {".#.", ".##", "#.."};
const std::vector<std::string> kCellsSolidity = {"1.2", "3..", "..."};

TEST_F(BoardRender, DrawsEachCellByItsSolidityAndShadowsTheHolesBelowCells) {
    startRendered(kCellsMap, kCellsSolidity);
    EXPECT_EQ(real->getCellSpriteCount(), 3u);
    real->updateDistortion(0.6f);  // the shine of the first period is over
    ASSERT_FALSE(real->isBlindTilePlaying());
    const testsupport::Image frame = draw();
    struct Expected {
        int x, y;
        Rgba colour;
        const char* what;
    };
    const Expected cells[] = {
        {0, 1, kRed, "ordinary cell"},
        {2, 1, kGreen, "reinforced cell"},
        {0, 2, kBlue, "doubly reinforced cell"},
        {1, 1, kBlack, "hole in row 1"},
        {1, 2, kBlack, "hole under a hole"},
        {2, 2, kShadow, "hole under a reinforced cell"},
        {0, 3, kShadow, "hole under a doubly reinforced cell"},
        {1, 3, kRed, "ordinary cell"},
    };
    for (const Expected& e : cells) {
        SCOPED_TRACE(e.what);
        EXPECT_TRUE(testsupport::pixelNear(frame, cx(e.x), cy(e.y), e.colour));
    }
    // The board starts at the origin: the pixels just outside it are background.
    EXPECT_TRUE(testsupport::pixelNear(frame, kOriginX - 1, cy(1), kBlack));
    EXPECT_TRUE(testsupport::pixelNear(frame, kOriginX, kOriginY + kCell, kRed));
    EXPECT_TRUE(testsupport::pixelNear(frame, cx(0), kOriginY + kCell - 1, kBlack));
}

// A game state that shows its screen half faded in.
class FadedState : public IGameState {
public:
    void load() override {}
    void unload() override {}
    void update(float) override {}
    void render() override {}
    std::string getName() const override { return "Faded"; }
    float getScreenAlpha() const override { return 0.5f; }
};

TEST_F(BoardRender, CellsFollowTheScreenFadeOfTheCurrentGameState) {
    startRendered(kCellsMap, kCellsSolidity);
    real->updateDistortion(0.6f);
    GameStateManager states;
    states.addState(new FadedState());
    const testsupport::Image frame = draw();
    EXPECT_TRUE(testsupport::pixelNear(frame, cx(0), cy(1), Rgba{110, 0, 0, -1}, 3));
    EXPECT_TRUE(testsupport::pixelNear(frame, cx(0), cy(2), Rgba{0, 0, 105, -1}, 3));
}

TEST_F(BoardRender, ShinesOverReinforcedCellsOncePerPeriodButNotWhileTheBoardAppears) {
    startRendered(kCellsMap, kCellsSolidity);
    real->updateDistortion(0.6f);
    testsupport::Image frame = draw();
    EXPECT_TRUE(testsupport::pixelNear(frame, cx(2), cy(1), kGreen));

    // The period (1 s here) has passed: the shine plays for its half second on reinforced cells.
    real->updateDistortion(0.3f);
    real->updateDistortion(0.2f);
    ASSERT_TRUE(real->isBlindTilePlaying());
    frame = draw();
    EXPECT_TRUE(testsupport::pixelNear(frame, cx(2), cy(1), kWhite));
    EXPECT_TRUE(testsupport::pixelNear(frame, cx(0), cy(2), kWhite));
    EXPECT_TRUE(testsupport::pixelNear(frame, cx(0), cy(1), kRed));
    EXPECT_TRUE(testsupport::pixelNear(frame, cx(2), cy(2), kShadow));
    for (int i = 0; i < 6; ++i)
        real->updateDistortion(0.1f);
    EXPECT_FALSE(real->isBlindTilePlaying());
    EXPECT_TRUE(testsupport::pixelNear(draw(), cx(2), cy(1), kGreen));

    // A fresh level: the cells fly in, and the shine stays off them while they do.
    ASSERT_TRUE(load(levelFromMap(kCellsMap, R"("Simple_R")", kCellsSolidity)));
    for (int i = 0; i < 5; ++i)
        real->updateDistortion(0.1f);
    ASSERT_TRUE(real->isBlindTilePlaying());
    frame = draw();
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            ASSERT_FALSE(frame.at(x, y)[0] > 240 && frame.at(x, y)[1] > 240 && frame.at(x, y)[2] > 240)
                << "shine at (" << x << ", " << y << ")";
}

struct LayerCase {
    int wideLayer, narrowLayer;
    Rgba seen;
};

TEST_F(BoardRender, DrawsChipLooksInLayerOrderWhateverTheChipOrder) {
    // A red look two cells wide on the left chip, a blue one on its right neighbour: where they
    // overlap, the higher layer shows.
    const LayerCase cases[] = {{3, 1, kRed}, {1, 3, kBlue}, {2, 2, Rgba{-1, -1, -1, -1}}};
    for (const LayerCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.wideLayer) + " over " + std::to_string(c.narrowLayer));
        startRendered({"RG.", "###"});
        Chip* left = chipAt(0, 1);
        Chip* right = chipAt(1, 1);
        ASSERT_TRUE(left && right);
        left->behaviors.at(0)->OnIdleDrawables.add(
            new ColourDrawable(white, TK::Color(220, 0, 0, 255), 2.0f * kCell, c.wideLayer));
        right->behaviors.at(0)->OnIdleDrawables.add(
            new ColourDrawable(white, TK::Color(0, 0, 210, 255), float(kCell), c.narrowLayer));
        const testsupport::Image frame = draw();
        EXPECT_TRUE(testsupport::pixelNear(frame, cx(1), cy(1), c.seen));
        EXPECT_TRUE(testsupport::pixelNear(frame, cx(0), cy(1), kRed));
        EXPECT_TRUE(real->getDeferredDraws().empty());
        TearDown();
        SetUp();
    }
}

TEST_F(BoardRender, PlacesChipsAtTheirTopLeftPixelAndFollowsTheirShake) {
    startRendered({"R..", "###"});
    Chip* chip = chipAt(0, 1);
    ASSERT_TRUE(chip);
    auto* look = new ColourDrawable(nullptr, TK::Color(0, 0, 0, 0), 1.0f, 0);
    chip->behaviors.at(0)->OnIdleDrawables.add(look);
    draw();
    ASSERT_EQ(look->draws.size(), 1u);
    EXPECT_EQ(look->draws[0], std::make_pair(0.0f, float(kCell)));
    // A tenth of a cell of shake is one pixel on 10-pixel cells.
    chip->shakeOffset = TK::Vector2<float>(0.1f, 0.25f);
    draw();
    EXPECT_EQ(look->draws.back(), std::make_pair(1.0f, float(kCell + 2)));
}

TEST_F(BoardRender, WithoutDrawBehaviorsOnlyTheFirstBehaviorIsDrawn) {
    struct Case {
        const char* param;
        size_t firstDraws, secondDraws;
    };
    for (const Case& c : {Case{"", 1, 1}, Case{", drawBehaviors = 0", 1, 0}}) {
        SCOPED_TRACE(c.param);
        startRendered({"r..", "###"}, {}, c.param);
        Chip* chip = chipAt(0, 1);
        ASSERT_TRUE(chip);
        ASSERT_EQ(chip->behaviors.size(), 2u);
        auto* first = new ColourDrawable(nullptr, TK::Color(0, 0, 0, 0), 1.0f, 0);
        auto* second = new ColourDrawable(nullptr, TK::Color(0, 0, 0, 0), 1.0f, 0);
        chip->behaviors.at(0)->OnIdleDrawables.add(first);
        chip->behaviors.at(1)->OnIdleDrawables.add(second);
        draw();
        EXPECT_EQ(first->draws.size(), c.firstDraws);
        EXPECT_EQ(second->draws.size(), c.secondDraws);
        TearDown();
        SetUp();
    }
}

// Columns red | green | red, the middle column displaced by an explosion.
const std::vector<std::string> kStripes = {"...", "...", "..."};
const std::vector<std::string> kStripesSolidity = {"121", "121", "121"};

TEST_F(BoardRender, AnExplosionDistortsTheFrameAroundItWhileItLasts) {
    startRendered(kStripes, kStripesSolidity, "", "100.0");
    real->updateDistortion(0.6f);
    const testsupport::Image plain = drawToWindow();
    ASSERT_TRUE(testsupport::pixelNear(plain, cx(1), cy(2), kGreen));

    real->addDistortion(TK::Vector2<float>(1.5f * kCell, 2.5f * kCell), TK::Vector2<float>(1.0f, 1.0f), 0.5f, 0);
    const testsupport::Image distorted = drawToWindow();
    // The flat normal map pushes every sample under it sideways, onto a red column.
    EXPECT_TRUE(testsupport::pixelNear(distorted, cx(1), cy(2), kRed, 40));
    // Away from the explosion nothing moves.
    EXPECT_TRUE(testsupport::pixelNear(distorted, cx(1), cy(0) + 1, kBlack));
    EXPECT_TRUE(testsupport::pixelNear(distorted, cx(2), cy(4) + 2, kBlack));
    EXPECT_TRUE(testsupport::pixelNear(distorted, 2, 2, kBlack));

    // Over after its half second: the record is gone and the frame is plain again.
    for (int i = 0; i < 6; ++i)
        real->updateDistortion(0.1f);
    EXPECT_TRUE(real->getDistortions().empty());
    const testsupport::Image after = drawToWindow();
    EXPECT_TRUE(testsupport::pixelNear(after, cx(1), cy(2), kGreen));
}

TEST_F(BoardRenderWithoutShaders, WithoutShadersTheExplosionLeavesTheFrameAlone) {
    startRendered(kStripes, kStripesSolidity);
    real->updateDistortion(0.6f);
    real->addDistortion(TK::Vector2<float>(1.5f * kCell, 2.5f * kCell), TK::Vector2<float>(1.0f, 1.0f), 0.5f, 0);
    const testsupport::Image frame = drawToWindow();
    EXPECT_TRUE(testsupport::pixelNear(frame, cx(1), cy(2), kGreen));
    EXPECT_TRUE(testsupport::pixelNear(frame, cx(0), cy(2), kRed));
    EXPECT_EQ(real->getDistortions().size(), 1u);
}

TEST_F(BoardRender, ExplosionRecordsGrowAndExpire) {
    startRendered({"R", "#"});
    real->addDistortion(TK::Vector2<float>(5.0f, 15.0f), TK::Vector2<float>(0.1f, 0.1f), 0.5f, 0);
    real->addDistortion(TK::Vector2<float>(5.0f, 15.0f), TK::Vector2<float>(0.25f, 0.25f), 2.0f, 1);
    for (int i = 0; i < 4; ++i)
        real->updateDistortion(0.1f);
    ASSERT_EQ(real->getDistortions().size(), 2u);
    EXPECT_NEAR(real->getDistortions()[0].size.x, 0.1f + 4.0f * 0.4f, 1e-4f);
    EXPECT_NEAR(real->getDistortions()[0].timeLeft, 0.1f, 1e-4f);
    EXPECT_NEAR(real->getDistortions()[1].size.y, 0.25f + 0.25f * 0.4f, 1e-4f);
    real->updateDistortion(0.11f);
    ASSERT_EQ(real->getDistortions().size(), 1u);
    EXPECT_EQ(real->getDistortions()[0].strategy, 1);
    // A new level forgets what was left.
    ASSERT_TRUE(load(levelFromMap({"R", "#"})));
    EXPECT_TRUE(real->getDistortions().empty());
}

TEST_F(BoardRender, CrackEffectsReuseFinishedOnes) {
    startRendered({"R", "#"});
    for (int round = 0; round < 30; ++round) {
        real->addCrackEffect(TK::Point(0, 10));
        real->addCrackEffect(TK::Point(0, 10));
        for (int i = 0; i < 100; ++i)
            particles->update(0.02f);
        ASSERT_EQ(particles->getLayerCount(), 0u) << "round " << round;
    }
    // Two effects played at once, so two are kept for the next cracks; no more.
    EXPECT_EQ(particles->getPooledCount("explosion_orange_tile_fx"), 2u);
}

TEST_F(BoardRender, ABadDistortionStrategyStopsTheProgram) {
    GTEST_FLAG_SET(death_test_style, "fast");
    EXPECT_DEATH(
        {
            startRendered({"R", "#"});
            real->addDistortion(TK::Vector2<float>(), TK::Vector2<float>(1.0f, 1.0f), 1.0f, 2);
            real->updateDistortion(0.1f);
        },
        "Bad distortion strategy specified");
}

TEST_F(BoardRender, MissingCellTilesStopTheProgram) {
    GTEST_FLAG_SET(death_test_style, "fast");
    addResource("cells_lua", "Tiles = {}");
    EXPECT_DEATH(startRendered({"R", "#"}), "Failed to open table");
    addResource("cells_lua", "CellSprites = { 5 }");
    EXPECT_DEATH(startRendered({"R", "#"}), "Failed to open table");
    files->setFileLocation("cells_lua", "/missing.lua", "default");
    EXPECT_DEATH(startRendered({"R", "#"}), "Failed to load script");
}

TEST_F(BoardRender, ASolidityWithoutATileIsReportedAndLeftBare) {
    startRendered({"..", "##"}, {"14", ".."});
    const testsupport::Image frame = draw();
    EXPECT_TRUE(testsupport::pixelNear(frame, cx(0), cy(1), kRed));
    EXPECT_TRUE(testsupport::pixelNear(frame, cx(1), cy(1), kBlack));
    EXPECT_TRUE(logScope->lines->has("ERROR:", "Cell (1, 1) has Solidity 4"));
}

}  // namespace

namespace {

TEST_F(BoardRender, MissingEffectsAreReportedAndLeaveCracksAndTheHintUnseen) {
    files->setFileLocation("explosion_orange_tile_fx", "/missing_crack.xml", "default");
    files->setFileLocation("hint_fx", "/missing_hint.xml", "default");
    startRendered({"RR", "GB"});
    EXPECT_TRUE(logScope->lines->has("ERROR:", "explosion_orange_tile_fx"));
    EXPECT_TRUE(logScope->lines->has("ERROR:", "hint_fx"));
    real->addCrackEffect(TK::Point(0, 10));
    EXPECT_EQ(particles->getLayerCount(), 0u);
    // The hint still finds its pair and counts as shown; there is just nothing to draw.
    BoardFixture::field->getHint()->reset();
    for (int i = 0; i < 400; ++i)
        BoardFixture::field->update(kFrame);
    EXPECT_TRUE(BoardFixture::field->getHint()->isShown());
    draw();
}

}  // namespace

// The level that holds the board, as the ring finds it: this fixture's board at full fade.
struct RingHost : BoardHost {
    explicit RingHost(GameField* field) : field(field) {}
    float getFade() const override { return 1.0f; }
    void lockInput() override {}
    void unlockInput() override {}
    bool isInputLocked() const override { return false; }
    void playBackgroundAnimation(const std::string&) override {}
    GameField* getField() const override { return field; }
    BoardRules* getRules() const override { return nullptr; }
    GameField* field;
};

// The ring that spreads when ice forms is cut from its own picture (the white square of the tiles),
// not from the atlas's corner (the red square).
TEST_F(BoardRender, TheFreezingRingShowsItsOwnPicture) {
    addResource("freezing_ring_sprites", R"(
s_freezing_ring = { Image0 = "tiles", SrcRect0 = {64, 0, 80, 16}, Size = {16, 16} }
)");
    startRendered({"...", "...", "..."}, {"111", "111", "111"});
    const testsupport::Image before = draw();
    RingHost host(BoardFixture::field.get());
    // Centred on cell (1, 2), one cell in radius: half-way through, it covers that cell.
    real->getEffectList()->add(new FreezingRingEffect(TK::Vector2<float>(1.5f, 2.5f), 1.0f));
    real->getEffectList()->update(0.6f);
    const testsupport::Image ringed = draw();
    ASSERT_TRUE(testsupport::pixelNear(before, cx(1), cy(2), kRed));
    const uint8_t* now = ringed.at(cx(1), cy(2));
    EXPECT_GT(now[1], 60) << "white lightens the red cell";
    EXPECT_GT(now[2], 60);
    EXPECT_NEAR(now[1], now[2], 12) << "evenly, as white does";
    // Cells the ring does not reach stay as they were.
    EXPECT_TRUE(testsupport::pixelNear(ringed, cx(0), cy(1), kRed));
}
