// The bundled demo levels played on the real board with the bundled content (cells, shadows,
// normal maps, chip looks, board effects) at a fixed seed, as board_view plays them, and read back
// from the real GL frame: each level at rest and after scripted clicks, the explosion of a super
// bomb with the screen distortion on and off, and the move hint after the idle time. The frames
// are compared with stored pictures (tests/boardrender/fixtures/golden); a frame that does not
// match is written out. Only the frames that are compared are drawn: the board's rules run alone
// in between.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "FieldHint.h"
#include "GameField.h"
#include "GameFieldRenderer.h"
#include "RenderSystem.h"
#include "support/BundledBoard.h"
#include "support/EngineManagers.h"
#include "support/FramePixels.h"
#include "support/Golden.h"
#include "support/LogCapture.h"

namespace {

using testsupport::BundledBoard;
constexpr float kFrame = BundledBoard::kFrame;

class BundledLevels : public ::testing::Test {
public:
    static void SetUpTestSuite() {
        ASSERT_TRUE(sEngine.open({.content = std::string(PELLORAN_SOURCE_DIR) + "/media/", .fileLists = true,
                                  .window = "bundled levels"}));
        sDesign = sEngine.design();
    }
    static void TearDownTestSuite() { sEngine.close(); }

protected:
    void SetUp() override { board.device = sEngine.device(); }

    // The level at the seed, run until it rests.
    void start(const std::string& level, uint32_t seed = 1) {
        board.create(seed, sDesign.x);
        field = board.field.get();
        renderer = board.renderer.get();
        ASSERT_TRUE(board.load(level));
    }
    void step() { board.step(); }
    bool untilStill() { return board.untilStill(); }
    void click(int x, int y) { board.click(x, y); }

    // Draws the board and finishes the frame into the window, where the distortion pass shows.
    testsupport::Image draw() {
        TK::RenderSystem* device = sEngine.device();
        board.textures->update();
        device->beginFrame();
        renderer->render();
        device->endFrame();
        testsupport::Image image = testsupport::readFramebuffer(0, sDesign.x, sDesign.y, true);
        device->present();
        for (size_t i = 3; i < image.rgba.size(); i += 4)
            image.rgba[i] = 255;
        return image;
    }

    static std::string golden() { return std::string(TEST_FIXTURE_DIR) + "/golden"; }

    // Pixels of two frames inside a rectangle that differ by more than a few levels.
    static int differing(const testsupport::Image& a, const testsupport::Image& b, int x0, int y0, int x1, int y1) {
        int count = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                for (int c = 0; c < 3; ++c)
                    if (std::abs(int(a.at(x, y)[c]) - int(b.at(x, y)[c])) > 8) {
                        ++count;
                        break;
                    }
        return count;
    }

    testsupport::LogScope log;
    BundledBoard board;
    testsupport::CountingMode& mode = board.mode;
    GameField* field = nullptr;
    GameFieldRenderer* renderer = nullptr;

    static inline testsupport::EngineManagers sEngine;
    static inline TK::Point sDesign;
};

// A demo level with the cells its scripted clicks hit, one after another on the resting board.
struct LevelCase {
    const char* level;
    std::vector<TK::Point> clicks;
};

void PrintTo(const LevelCase& c, std::ostream* out) { *out << c.level; }

class BundledLevelFrames : public BundledLevels, public ::testing::WithParamInterface<LevelCase> {};

std::string levelStem(const std::string& level) { return level.substr(0, level.rfind("_lua")); }

}  // namespace

TEST_P(BundledLevelFrames, AtRestAndAfterEachScriptedClickTheFrameMatches) {
    const LevelCase& c = GetParam();
    start(c.level);
    EXPECT_FALSE(log.lines->has("ERROR:", "")) << log.lines->lines().front();
    const std::string stem = levelStem(c.level);
    EXPECT_TRUE(testsupport::matchesGolden(draw(), golden(), stem + "_rest"));
    for (size_t i = 0; i < c.clicks.size(); ++i) {
        const int before = mode.destroyed;
        click(c.clicks[i].x, c.clicks[i].y);
        ASSERT_TRUE(untilStill()) << "click " << i;
        EXPECT_GT(mode.destroyed, before) << "click " << i << " destroyed nothing";
        EXPECT_TRUE(testsupport::matchesGolden(draw(), golden(), stem + "_click" + std::to_string(i + 1)));
    }
    EXPECT_FALSE(log.lines->has("ERROR:", "")) << log.lines->lines().back();
}

// Open field, holes, the reinforced floor (a click in a reinforced row cracks it), walls, chains
// with falling goals, the deadlocked board, and the bonuses (a bomb in a pair of reds).
INSTANTIATE_TEST_SUITE_P(DemoLevels, BundledLevelFrames,
                         ::testing::Values(LevelCase{"level_01_lua", {{9, 5}, {7, 12}}},
                                           LevelCase{"level_02_lua", {{6, 3}}},
                                           LevelCase{"level_03_lua", {{14, 12}}},
                                           LevelCase{"level_04_lua", {{7, 7}}},
                                           LevelCase{"level_05_lua", {{5, 10}}},
                                           LevelCase{"level_06_lua", {}},
                                           LevelCase{"level_07_lua", {{7, 6}}}),
                         [](const ::testing::TestParamInfo<LevelCase>& info) {
                             return levelStem(info.param.level);
                         });

TEST_F(BundledLevels, ASuperBombDistortsTheFrameAroundItsBlastOnlyWhileTheDistortionIsOn) {
    start("level_07_lua");
    click(12, 8);  // the super bomb
    int frames = 0;
    while (renderer->getDistortions().empty() && frames < 120) {
        step();
        ++frames;
    }
    ASSERT_FALSE(renderer->getDistortions().empty()) << "the super bomb never went off";
    for (int i = 0; i < 8; ++i)
        step();
    ASSERT_FALSE(renderer->getDistortions().empty());
    const testsupport::Image on = draw();
    EXPECT_TRUE(testsupport::matchesGolden(on, golden(), "level_07_superbomb_distorted"));
    renderer->setDistortionStrength(0.0f);
    const testsupport::Image off = draw();
    EXPECT_TRUE(testsupport::matchesGolden(off, golden(), "level_07_superbomb_plain"));
    renderer->setDistortionStrength(1.0f);

    // The distortion bends the picture around the blast and leaves what lies far from it alone.
    const DistortionRecord& blast = renderer->getDistortions().front();
    const TK::Vector2<float> origin = renderer->getOrigin();
    const int bx = int(origin.x + blast.position.x), by = int(origin.y + blast.position.y);
    const int cell = field->getCellSize();
    EXPECT_GT(differing(on, off, bx - cell, by - cell, bx + cell, by + cell), cell * cell / 4);
    EXPECT_EQ(differing(on, off, 0, 0, sDesign.x, cell), 0);
    EXPECT_EQ(differing(on, off, 0, 0, int(origin.x) + 4 * cell, sDesign.y), 0);
}

TEST_F(BundledLevels, TheMoveHintShowsOnTheFirstGroupFromTheBottomAfterFiveIdleSeconds) {
    start("level_01_lua");
    // One frame short of the hint period nothing is shown.
    while (field->getIdleTime() + kFrame < 5.0f)
        step();
    EXPECT_FALSE(field->getHint()->isShown());
    for (int i = 0; i < 3; ++i)
        step();
    ASSERT_TRUE(field->getHint()->isShown());
    // The hinted chips are the group the board's own search finds first, bottom row first.
    const std::vector<TK::Vector2<float>> hinted = field->getHint()->getPositions();
    const FieldHint::Result best = field->getHint()->findBestGroup(false);
    ASSERT_GE(best.count, 2);
    ASSERT_EQ(static_cast<int>(hinted.size()), best.count);
    const float cell = static_cast<float>(field->getCellSize());
    bool hasFound = false;
    for (const TK::Vector2<float>& p : hinted) {
        const Cell* under = field->getCellAt(p.x / cell, p.y / cell);
        ASSERT_NE(under, nullptr);
        EXPECT_LE(under->y, best.cell.y) << "a hinted chip lies below the row searched first";
        hasFound = hasFound || (under->x == best.cell.x && under->y == best.cell.y);
    }
    EXPECT_TRUE(hasFound);
    for (int i = 0; i < 20; ++i)
        step();
    EXPECT_TRUE(testsupport::matchesGolden(draw(), golden(), "level_01_hint"));
    // A click puts the hint away.
    click(best.cell.x, best.cell.y);
    EXPECT_FALSE(field->getHint()->isShown());
}
