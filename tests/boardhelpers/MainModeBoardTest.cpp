// The main mode hands the board helpers its level, its moves, its seconds, its destroyed chips and
// the board's neighbour hits: chain bombs, ice and chip generators played through whole moves.
#include "boardhelpers/BoardHelperSupport.h"
#include "game_helpers/PassiveBonusHelper.h"
#include "modes/MainMode.h"

namespace hazardtest {
namespace {

using helpertest::plainNode;
using helpertest::scene;
using helpertest::textNode;

// Runs a real MainMode on a level text. A test calls play() once, clicks cells, advances time with
// frame() or settle(), then counts chips by behaviour.
class MainModeBoard : public helpertest::HelperFixture {
protected:
    void SetUp() override {
        HelperFixture::SetUp();
        addMainModeScenes();
        addScene("chain_bomb_xml", scene(plainNode("body", {0, 6}, textNode("#limit")), {{"idle", "body", 0, 6}}));
        addScene("chain_twining_scene_xml",
                 scene(plainNode("chain", {0, 6}), {{"init", "chain", 0, 6}, {"#time:0.25", "chain", 0, 0}}));
        addScene("chain_bomb_destroy_scene_xml", scene(plainNode("boom", {0, 6}), {{"init", "boom", 0, 6}}));
    }
    void TearDown() override {
        // The mode is a member and outlives TearDown, so it is deactivated first, before the base
        // fixture takes anything down.
        mode.onStateDeactivated(GameLevel::kStateName);
        HelperFixture::TearDown();
    }
    void play(const std::string& levelText) {
        addResource("chip_prototypes_lua", prototypes());
        // The order matters: the old manager goes and both caches are cleared before a new
        // ChipManager is built, so no chip is made from earlier prototypes.
        chips.reset();
        clearChipSelectorCache();
        clearBehaviorRegistry();
        chips = std::make_unique<ChipManager>();
        // A fatal failure inside playInMode would otherwise only end that call; here it also ends
        // play(), and untilStill() is not run on a level that did not start.
        ASSERT_NO_FATAL_FAILURE(playInMode(mode, levelText));
        untilStill();
    }
    int countType(int32_t type) const {
        int n = 0;
        // Playable rows count from 1 and columns from 0.
        for (int y = 1; y <= field->getGridHeight(); ++y)
            for (int x = 0; x < field->getGridWidth(); ++x)
                if (Chip* chip = chipAt(x, y); chip && chip->hasBehaviorType(type))
                    ++n;
        return n;
    }
    // Three quarters of a second: the chains land, the board settles.
    void settle() {
        for (int i = 0; i < 45; ++i)
            frame();
    }
    // Ice is tested first, and only the first frost stage shows as '1'; a chip at a later stage
    // would print 'o', like an unfrozen one.
    std::string frostPicture() const {
        std::string text;
        for (int y = 1; y <= field->getGridHeight(); ++y) {
            text += '|';
            for (int x = 0; x < field->getGridWidth(); ++x) {
                const Chip* chip = chipAt(x, y);
                text += !chip ? '.' : chip->hasBehaviorType(BT_ICE) ? '#' : chip->hasBehaviorType(BT_ICE_CHIP1) ? '1' : 'o';
            }
        }
        return text;
    }

    MainMode mode{""};
};

TEST_F(MainModeBoard, MovesDriveTheBombsAndTheIceAndTheModeAnswersForTheIce) {
    // The two dots in the map are the cells (2,2) and (4,3), filled by the bomb and the ice listed
    // below. With limit = 1 a single move is enough to set the bomb off.
    play(levelWith({"RRGBGB", "BG.GBG", "GBGB.B", "RGBGRG", "GBGBGB"},
                   {R"({ Type = "ChainBomb_R", PosX = 2, PosY = 2, data = { limit = 1, chains = 1 } })",
                    R"({ Type = "Ice", PosX = 4, PosY = 3 })"},
                   "LevelLimit = 5, radius = 1"));
    BoardHelperSet* set = mode.getBoardHelpers();
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->bonus(), nullptr) << "no fusion before a level was finished";
    EXPECT_EQ(mode.getHelper(kHelperIce), set->ice());
    EXPECT_EQ(mode.getHelper(kHelperPassiveBonus), set->passiveBonuses());
    EXPECT_TRUE(set->passiveBonuses()->getBonuses().empty()) << "no profile took one";
    ASSERT_EQ(set->chainBombs()->getBombs().size(), 1u);
    // The pair lies in the top row of columns 0 and 1, so its removal does not shift the ice's
    // neighbours in columns 3 to 5.
    LevelFixture::clickCell(0, 1);  // the red pair
    EXPECT_EQ(set->chainBombs()->getFlyingChains(), 1u);
    settle();
    EXPECT_EQ(countType(BT_CHAIN), 1) << boardtest::picture(*field);
    EXPECT_EQ(countType(BT_ICE_CHIP1), 4) << "the four plain chips beside the ice" << frostPicture();
    EXPECT_EQ(set->chainBombs()->getHeldLocks() + set->rotateWave()->getHeldLocks(), 0) << "the landed chains gave the input back";
}

TEST_F(MainModeBoard, OnATimerLevelTheBombsCountSeconds) {
    play(levelWith({"RRGBGB", "BG.GBG", "GBGBRB", "RGBGRG", "GBGBGB"},
                   {R"({ Type = "ChainBomb_R", PosX = 2, PosY = 2, data = { limit = 2, chains = 1 } })"},
                   "LevelLimit = 30, LevelLimitType = 2"));
    BoardHelperSet* set = mode.getBoardHelpers();
    ASSERT_NE(mode.getTimerHelper(), nullptr);
    LevelFixture::clickCell(0, 1);  // starts the clock; the move itself is not counted by the bombs
    EXPECT_EQ(set->chainBombs()->getFlyingChains(), 0u);
    Chip* bomb = set->chainBombs()->getBombs()[0];
    EXPECT_EQ(bomb->getAttribute("left"), 2);
    // At 60 frames a second, 70 frames are about 1.17 s and 140 about 2.33 s, so each loop crosses
    // exactly one whole second.
    for (int i = 0; i < 70; ++i)  // a little over one second
        frame();
    EXPECT_EQ(bomb->getAttribute("left"), 1);
    for (int i = 0; i < 70; ++i)
        frame();
    // The second tick uses up the limit of 2: the bomb throws its chain and its counter starts
    // again at 2.
    EXPECT_EQ(bomb->getAttribute("left"), 2);
    // This brings the total to 185 frames, about 3.08 s. A third tick leaves the counter at 1, so
    // still just one chain is expected.
    settle();
    EXPECT_EQ(countType(BT_CHAIN), 1) << boardtest::picture(*field);
}

}  // namespace
}  // namespace hazardtest
