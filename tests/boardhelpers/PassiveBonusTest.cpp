// Passive bonuses on a real board: they take turns, the colour bonus removes one colour, the bomb
// bonus makes bombs of the chips it picks (goal chips through all their layers), and the input
// stays locked until each has acted.
#include "boardhelpers/BoardHelperSupport.h"

#include "game_helpers/PassiveBonuses.h"

namespace hazardtest {
namespace {

class PassiveBonusTest : public HazardFixture {
protected:
    void SetUp() override {
        HazardFixture::SetUp();
        using helpertest::plainNode;
        addScene(PassiveBonus::kScene, helpertest::scene(plainNode("body", {0, 6}), {{"color", "body", 0, 6},
                                                                                   {"moves", "body", 0, 6},
                                                                                   {"plus", "body", 0, 6}}));
    }
    void TearDown() override {
        passive.reset();
        HazardFixture::TearDown();
    }
    PassiveBonusHelper& makePassive() {
        passive = std::make_unique<PassiveBonusHelper>();
        level->addHelper(passive.get());
        return *passive;
    }
    int countType(int32_t type) const {
        int n = 0;
        for (int y = 1; y <= field->getGridHeight(); ++y)
            for (int x = 0; x < field->getGridWidth(); ++x)
                if (Chip* chip = chipAt(x, y); chip && chip->hasBehaviorType(type))
                    ++n;
        return n;
    }
    int countColour(int colour) const {
        int n = 0;
        for (int y = 1; y <= field->getGridHeight(); ++y)
            for (int x = 0; x < field->getGridWidth(); ++x)
                if (Chip* chip = chipAt(x, y); chip && chip->group == colour && chip->hasBehaviorType(BT_SIMPLE))
                    ++n;
        return n;
    }

    std::unique_ptr<PassiveBonusHelper> passive;
};

// All three taken: the colour bonus plays first and removes the red chips; the moves bonus follows
// once the board is at rest, then the bomb bonus makes three bombs. The input is locked until the
// last has acted.
TEST_F(PassiveBonusTest, BonusesTakeTurnsAndEachActsOnce) {
    startLevel(5, 4, boardtest::levelFromMap({"RGBRG", "GBRBG", "BRGBR", "GGBBR"}, R"("Simple_G", "Simple_B")"));
    PassiveBonusHelper& helper = makePassive();
    auto* colour = new ColorPassiveBonus();
    auto* moves = new MovesPassiveBonus(nullptr, nullptr);
    auto* bomb = new BoomPassiveBonus();
    helper.add(colour);
    helper.add(moves);
    helper.add(bomb);
    helper.add(new BoomPassiveBonus());  // a fourth is not kept
    ASSERT_EQ(helper.getBonuses().size(), 3u);
    EXPECT_EQ(colour->chooseColour(), 0);
    helper.applyAll();
    EXPECT_EQ(level->getInputLocks(), 3);
    EXPECT_TRUE(colour->isPlaying());
    EXPECT_TRUE(moves->isPending() && moves->isBlocked());
    EXPECT_TRUE(bomb->isPending() && bomb->isBlocked());
    EXPECT_TRUE(helper.isPlaying());

    // The scene (a quarter second), then the marked chips wait a second and a half.
    frameCount(30);
    EXPECT_GT(countColour(0), 0) << "still marked";
    EXPECT_FALSE(moves->isUsed());
    for (int i = 0; i < 200 && !colour->isUsed(); ++i)
        frame();
    ASSERT_TRUE(colour->isUsed());
    EXPECT_EQ(countColour(0), 0) << boardtest::picture(*field);
    for (int i = 0; i < 300 && !bomb->isUsed(); ++i)
        frame();
    EXPECT_TRUE(moves->isUsed());
    ASSERT_TRUE(bomb->isUsed());
    EXPECT_EQ(countType(BT_BOMB), 3) << boardtest::picture(*field);
    EXPECT_FALSE(helper.isPlaying());
    EXPECT_EQ(level->getInputLocks(), 0);
    // Applied once only.
    helper.applyAll();
    EXPECT_EQ(level->getInputLocks(), 0);
}

TEST_F(PassiveBonusTest, ColourIsTheFirstThatCanJoinAGroup) {
    startLevel(4, 2, boardtest::levelFromMap({"OOWW", "WOOW"}, R"("Simple_O")"));
    PassiveBonusHelper& helper = makePassive();
    auto* colour = new ColorPassiveBonus();
    helper.add(colour);
    EXPECT_EQ(colour->chooseColour(), 5);
    // Walls of colour 0 cannot join a group: without the orange chips no colour is found.
    for (int y = 1; y <= 2; ++y)
        for (int x = 0; x < 4; ++x)
            if (Chip* chip = chipAt(x, y); chip && chip->hasBehaviorType(BT_SIMPLE))
                field->destroyChipQuietly(chip, true, false);
    EXPECT_EQ(colour->chooseColour(), 6);
}

// Only two chips can become bombs: two bombs, each of its chip's colour. A goal chip picked goes
// through the board's destruction, so the goals hear of it.
TEST_F(PassiveBonusTest, BombBonusPicksOnlyCandidatesAndDestroysGoalChipsForReal) {
    startLevel(5, 3, boardtest::levelFromMap({"XXXXX", "X*R*X", "XXGXX"}));
    PassiveBonusHelper& helper = makePassive();
    auto* bomb = new BoomPassiveBonus();
    helper.add(bomb);
    helper.applyAll();
    for (int i = 0; i < 100 && !bomb->isUsed(); ++i)
        frame();
    ASSERT_TRUE(bomb->isUsed());
    ASSERT_TRUE(chipAt(2, 2) && chipAt(2, 2)->hasBehaviorType(BT_BOMB)) << boardtest::picture(*field);
    EXPECT_EQ(chipAt(2, 2)->group, 0);
    ASSERT_TRUE(chipAt(2, 3) && chipAt(2, 3)->hasBehaviorType(BT_BOMB));
    EXPECT_EQ(chipAt(2, 3)->group, 1);
    EXPECT_EQ(countType(BT_BOMB), 4);
}

TEST_F(PassiveBonusTest, GoalChipPickedByTheBombBonusCountsForTheGoals) {
    startLevel(3, 3, boardtest::levelFromMap({"XXX", "XWX", "XXX"}));
    PassiveBonusHelper& second = makePassive();
    auto* goalBomb = new BoomPassiveBonus();
    second.add(goalBomb);
    second.applyAll();
    for (int i = 0; i < 100 && !goalBomb->isUsed(); ++i)
        frame();
    ASSERT_TRUE(goalBomb->isUsed());
    EXPECT_EQ(count("destroyed (1,2) types=4"), 1) << testing::PrintToString(mode.calls);
    ASSERT_TRUE(chipAt(1, 2) && chipAt(1, 2)->hasBehaviorType(BT_BOMB));
    EXPECT_LT(chipAt(1, 2)->group, 3) << "a colour the level makes available";
}

// A reset while a bonus plays gives the input back, and the scene's end then calls nobody.
TEST_F(PassiveBonusTest, ResetWhilePlayingIsHarmless) {
    startLevel(4, 2, boardtest::levelFromMap({"RGBR", "GBRG"}));
    PassiveBonusHelper& helper = makePassive();
    helper.add(new ColorPassiveBonus());
    helper.applyAll();
    EXPECT_TRUE(level->isInputLocked());
    helper.reset();
    EXPECT_FALSE(level->isInputLocked());
    EXPECT_TRUE(helper.getBonuses().empty());
    frameCount(30);
    EXPECT_FALSE(level->isInputLocked());
}

}  // namespace
}  // namespace hazardtest
