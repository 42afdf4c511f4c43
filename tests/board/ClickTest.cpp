// Clicks: selection, misses, destruction of groups and layers, walls, reinforced cells, and the
// calls the mode hears, in order.
#include <algorithm>
#include <set>

#include "BoardTestSupport.h"

namespace {

using boardtest::BoardFixture;
using boardtest::picture;

// A destroy action that refuses (or agrees) and counts its runs.
struct CountingAction : Action {
    bool answer;
    int* runs;
    CountingAction(bool a, int* r) : answer(a), runs(r) {}
    Action* clone() const override { return new CountingAction(*this); }
    bool execute(GameField*, Chip*) override {
        ++*runs;
        return answer;
    }
};

// A one-shot effect alive for a number of updates.
struct ShortEffect : Drawable {
    int life;
    explicit ShortEffect(int frames, int layer = 0) : life(frames) { mLayer = layer; }
    Drawable* clone() const override { return new ShortEffect(*this); }
    void update(float) override { --life; }
    bool isAlive() const override { return life > 0; }
};

class Clicks : public BoardFixture {
protected:
    bool clickPairAboveWalls();
};

TEST_F(Clicks, GroupIsDestroyedWithTheModeCallsInOrderAndTheBoardWaitsHalfASecond) {
    start(3, 3);
    ASSERT_TRUE(load(boardtest::levelFromMap({"GBB", "RRB", "GRG"})));
    settle();
    click(0, 2);
    EXPECT_EQ(field->getSelectedChipsNum(), 3);
    // Gathered in the chip manager's order (the random creation order at seed 1).
    const std::vector<std::string> expected = {
        "createBonusChip (0,2) chips=3",
    };
    ASSERT_GE(mode.calls.size(), 1u);
    EXPECT_EQ(mode.calls[0], expected[0]);
    EXPECT_EQ(mode.only("addScore").size(), 3u);
    EXPECT_EQ(mode.only("onChipDestroyed").size(), 3u);
    EXPECT_EQ(mode.calls.back(), "onMoveMade (0,2) records=3");
    for (const DestroyedChipInfo& record : mode.lastRecords) {
        EXPECT_EQ(record.group, 0);
        EXPECT_EQ(record.types, std::vector<int32_t>{BT_SIMPLE});
        EXPECT_TRUE(record.chip->destroyed);
    }
    // Each chip: score, its neighbours asked about (none is a wall), then its destruction.
    std::vector<std::string> firstChip(mode.calls.begin() + 1, mode.calls.begin() + 1 + 4);
    EXPECT_EQ(firstChip[0].rfind("addScore 1/10 at", 0), 0u) << firstChip[0];
    EXPECT_EQ(firstChip.back().rfind("onNeighbourHit", 0), 0u);
    EXPECT_EQ(picture(*field), "GBB|..B|G.G");
    EXPECT_TRUE(sounds.empty());
    // The half-second pause: nothing falls, and a click is ignored entirely.
    ASSERT_TRUE(field->getTaskManager()->hasTasks());
    mode.calls.clear();
    frames(30);  // 0.48 s
    EXPECT_EQ(picture(*field), "GBB|..B|G.G");
    const float idle = field->getIdleTime();
    click(2, 1);
    EXPECT_TRUE(mode.calls.empty());
    EXPECT_EQ(field->getIdleTime(), idle);
    EXPECT_EQ(field->getLastClickedCell(), TK::Point(0, 2));
    frames(2);
    EXPECT_TRUE(field->hasFallingChips());
    untilStill();
    // The green and blue above fell; the dropped chips follow the credit scheme.
    EXPECT_EQ(picture(*field).substr(4), "GGB|GBG");
}

TEST_F(Clicks, MissesShakeOnlyGroupableChipsAndAlwaysPlayTheWrongClickSound) {
    start(3, 2);
    ASSERT_TRUE(load(boardtest::levelFromMap({"R.G", "WBr"})));
    settle();
    struct Case {
        int x, y;
        bool shakes;
    };
    const Case cases[] = {
        {0, 1, true},   // a lone chip
        {1, 1, false},  // an empty cell
        {0, 2, false},  // a wall cannot be grouped
        {2, 2, false},  // nor can a chained chip
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("cell " + std::to_string(c.x) + "," + std::to_string(c.y));
        mode.calls.clear();
        sounds.clear();
        Chip* chip = chipAt(c.x, c.y);
        click(c.x, c.y);
        EXPECT_EQ(sounds, std::vector<std::string>{"wrong_click_sound"});
        EXPECT_EQ(mode.calls, std::vector<std::string>{"onMoveMade " + boardtest::cellText(field->getCell(c.x, c.y)) +
                                                        " records=0"});
        EXPECT_FALSE(field->getTaskManager()->hasTasks());
        if (chip) {
            EXPECT_EQ(chip->shakeTimeLeft, c.shakes ? 0.23f : 0.0f);
            EXPECT_EQ(chip->shakeAmplitude, c.shakes ? TK::Vector2<float>(0.3f, 0.1f) : TK::Vector2<float>());
        }
    }
    // The shake dies away to nothing: two oscillations over 0.23 s.
    Chip* red = chipAt(0, 1);
    frames(7);
    EXPECT_NE(red->shakeOffset.x, 0.0f);
    frames(8);
    EXPECT_EQ(red->shakeTimeLeft, 0.0f);
    EXPECT_NEAR(red->shakeOffset.x, 0.0f, 1e-6f);
}

TEST_F(Clicks, ClicksOutsideThePlayedRowsOrRefusedByTheTutorialDoNothing) {
    start(2, 2);
    ASSERT_TRUE(load(boardtest::levelFromMap({"RR", "GG"})));
    settle();
    for (const TK::Point& p : {TK::Point(0, 0), TK::Point(-1, 1), TK::Point(2, 1), TK::Point(0, 3)}) {
        click(p.x, p.y);
        EXPECT_TRUE(mode.calls.empty());
        EXPECT_TRUE(sounds.empty());
    }
    // A chip dropping through the hidden row cannot be picked there.
    Chip* red = chipAt(0, 1);
    field->getCell(0, 0)->chip = red;
    click(0, 0);
    EXPECT_FALSE(red->destroyed);
    field->getCell(0, 0)->chip = nullptr;

    struct Lesson : TutorialList {
        bool isClickAllowed(const TK::Point& cell) override { return cell.y != 1; }
    } lesson;
    click(0, 1);
    EXPECT_TRUE(mode.calls.empty());
    EXPECT_FALSE(red->destroyed);
    click(0, 2);
    EXPECT_EQ(mode.calls.back(), "onMoveMade (0,2) records=2");
}

TEST_F(Clicks, BoardLocalPointsAreTurnedIntoCells) {
    start(3, 2);
    ASSERT_TRUE(load(boardtest::levelFromMap({"RBB", "RGG"})));
    settle();
    field->clickAt(TK::Vector2<float>(-0.5f, 15.0f), true);  // negative: ignored
    EXPECT_TRUE(mode.calls.empty());
    field->clickAt(TK::Vector2<float>(29.9f, 19.9f), true);  // cell (2, 1) with 10-pixel cells
    EXPECT_EQ(mode.calls.back(), "onMoveMade (2,1) records=2");
    renderer->setFieldOffset(TK::Point(100, 50));
    EXPECT_EQ(field->screenToLocal(TK::Point(130, 85)), TK::Point(30, 25));
    EXPECT_EQ(field->screenToCell(TK::Point(130, 85)), TK::Point(3, 2));
    EXPECT_EQ(field->cellToScreen(TK::Vector2<float>(0.5f, 1.5f)), TK::Vector2<float>(105.0f, 75.0f));
}

TEST_F(Clicks, ModeThatFusesTheGroupTakesTheClick) {
    start(2, 1);
    ASSERT_TRUE(load(boardtest::levelFromMap({"BB"})));
    settle();
    mode.consumeClicks = true;
    click(1, 1);
    EXPECT_EQ(mode.calls, std::vector<std::string>{"createBonusChip (1,1) chips=2"});
    EXPECT_FALSE(chipAt(0, 1)->destroyed);
    EXPECT_TRUE(chipAt(0, 1)->selected);
    EXPECT_FALSE(field->getTaskManager()->hasTasks());
}

TEST_F(Clicks, LayeredChipLosesOnlyItsTopLayerPerHit) {
    start(3, 1);
    ASSERT_TRUE(load(boardtest::levelFromMap({"RrW"}), "layers_lua"));
    settle();
    field->setRefillEnabled(false);  // freed records would be reused at once
    Chip* chained = chipAt(1, 1);
    // The chained chip cannot be grouped: destroy it directly, once per layer.
    field->destroyChip(chained, true, false);
    EXPECT_EQ(mode.calls[0], "addScore 2/20 at (1.5,1.5)");
    EXPECT_EQ(mode.only("onNeighbourHit").size(), 2u);  // asked about both neighbours
    EXPECT_TRUE(chipAt(2, 1)->behaviors.hasType(BT_WALL));  // but no wall is hit
    EXPECT_TRUE(mode.only("onChipDestroyed").empty());
    EXPECT_FALSE(chained->destroyed);
    EXPECT_EQ(chained->behaviors.types(), std::vector<int32_t>{BT_SIMPLE});
    // A second hit in the same frame is ignored: the chip is processed.
    field->destroyChip(chained, true, false);
    EXPECT_EQ(chained->behaviors.size(), 1u);
    frames(1);
    mode.calls.clear();
    field->destroyChip(chained, true, false);
    EXPECT_TRUE(chained->destroyed);
    EXPECT_EQ(mode.calls.front(), "addScore 1/10 at (1.5,1.5)");
    EXPECT_EQ(mode.calls.back(), "onChipDestroyed (1,1) types=1");
    // Now the wall next to it was hit; the next relink finishes it.
    Chip* wall = chipAt(2, 1);
    EXPECT_TRUE(wall->behaviors.empty());
    // It was hit this frame (processed), so the relink after next finishes it.
    frames(1);
    EXPECT_FALSE(wall->destroyed);
    frames(1);
    EXPECT_TRUE(wall->destroyed);
}

TEST_F(Clicks, WallsAreHitByChipsDestroyedNextToThemByTheirRules) {
    start(3, 2);
    struct Case {
        const char* name;
        const char* wall;  // the symbol of the chip above the clicked pair
        bool hit;
        const char* calls;  // addScore lines for the wall, if hit
    };
    const Case cases[] = {
        {"wall", "W", true, "addScore 4/100 at (1.5,1.5)"},
        {"coloured wall, same colour", "P", true, "addScore 6/80 at (1.5,1.5)"},
        {"coloured wall, other colour", "Q", false, ""},
        {"strong wall", "X", false, ""},
        {"double wall", "D", true, "addScore 5/60 at (1.5,1.5)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(load(boardtest::levelFromMap({std::string("B") + c.wall + "B", "GRR"})));
        settle();
        Chip* wall = chipAt(1, 1);
        const size_t layers = wall->behaviors.size();
        click(2, 2);
        const std::vector<std::string> wallScores = [&] {
            std::vector<std::string> out;
            for (const std::string& line : mode.only("addScore"))
                if (line.find("(1.5,1.5)") != std::string::npos)
                    out.push_back(line);
            return out;
        }();
        if (c.hit) {
            EXPECT_EQ(wallScores, std::vector<std::string>{c.calls});
            EXPECT_EQ(wall->behaviors.size(), layers - 1);
            EXPECT_TRUE(wall->processed);  // hit once, however many neighbours went
        } else {
            EXPECT_TRUE(wallScores.empty());
            EXPECT_EQ(wall->behaviors.size(), layers);
        }
        // Asked once for each destroyed neighbour of the wall... the one below it.
        EXPECT_EQ(mode.only("onNeighbourHit (1,2)->(1,1)").size(), 1u);
    }
}

TEST_F(Clicks, ModeThatHandlesNeighbourHitsKeepsTheWallsStanding) {
    start(2, 2);
    ASSERT_TRUE(load(boardtest::levelFromMap({"WW", "RR"})));
    settle();
    mode.takeNeighbourHits = true;
    click(0, 2);
    // Each wall is offered to the mode once (the reds may also be asked about each other).
    EXPECT_EQ(mode.only("onNeighbourHit (0,2)->(0,1)").size(), 1u);
    EXPECT_EQ(mode.only("onNeighbourHit (1,2)->(1,1)").size(), 1u);
    EXPECT_EQ(chipAt(0, 1)->behaviors.size(), 1u);
    EXPECT_EQ(chipAt(1, 1)->behaviors.size(), 1u);
}

TEST_F(Clicks, ReinforcedCellsLoseOneLayerPerDestroyedChipWithOneSoundPerFrame) {
    start(3, 2);
    ASSERT_TRUE(load(boardtest::levelFromMap({"BBW", "GGG"}, R"("Simple_G")", {"32.", "..3"})));
    settle();
    EXPECT_EQ(field->getGoalCount(), 2 + 1 + 2 + 1);  // layers of the cells and the wall's goal
    click(0, 1);
    EXPECT_EQ(field->getCell(0, 1)->solidity, 2);
    EXPECT_EQ(field->getCell(1, 1)->solidity, 1);
    EXPECT_EQ(sounds, std::vector<std::string>{"tile_destroy_sound"});
    // In the chip manager's order, which is the random order of creation.
    std::vector<std::string> reduced = mode.only("onCellReduced");
    std::sort(reduced.begin(), reduced.end());
    EXPECT_EQ(reduced, (std::vector<std::string>{"onCellReduced (0,1) solidity=2", "onCellReduced (1,1) solidity=1"}));
    std::vector<TK::Point> cracks = renderer->cracks;
    std::sort(cracks.begin(), cracks.end(), [](const TK::Point& a, const TK::Point& b) { return a.x < b.x; });
    EXPECT_EQ(cracks, (std::vector<TK::Point>{TK::Point(0, 10), TK::Point(10, 10)}));
    // The wall next to the blue pair was hit too.
    EXPECT_TRUE(chipAt(2, 1)->behaviors.empty());
    untilStill();
    sounds.clear();
    mode.calls.clear();
    // The green row: the reinforced cell under the wall's old place is not touched by the wall.
    click(2, 2);
    EXPECT_EQ(field->getCell(2, 2)->solidity, 2);
    EXPECT_EQ(sounds, std::vector<std::string>{"tile_destroy_sound"});
}

TEST_F(Clicks, WallRecordsNeverWearTheirCell) {
    start(1, 1);
    ASSERT_TRUE(load(boardtest::levelFromMap({"W"}, R"("Simple_G")", {"3"})));
    settle();
    Chip* wall = chipAt(0, 1);
    field->destroyChip(wall, false, true);
    EXPECT_TRUE(wall->destroyed);
    EXPECT_EQ(field->getCell(0, 1)->solidity, 3);
    EXPECT_EQ(mode.only("onChipDestroyed"), std::vector<std::string>{"onChipDestroyed (0,1) types=4"});
}

TEST_F(Clicks, AllOfAColourSelectorTakesEveryChipOfTheGroupEvenALoneOne) {
    start(3, 3);
    ASSERT_TRUE(load(boardtest::levelFromMap({"RGR", "GAG", "RGW"})));
    settle();
    click(1, 2);
    // The clicked chip and the red chips in the corners: connected or not.
    EXPECT_EQ(mode.calls[0], "createBonusChip (1,2) chips=4");
    EXPECT_EQ(picture(*field), ".G.|G.G|.GW");
    untilStill();
    // With all = false (the board's own marking) the Nearest rule applies: a lone chip is none.
    ASSERT_TRUE(load(boardtest::levelFromMap({"A.", ".R"})));
    settle();
    EXPECT_EQ(field->selectGroupAt(TK::Point(0, 1), false), 0);
    EXPECT_EQ(field->selectGroupAt(TK::Point(0, 1), true), 2);
    click(0, 1);
    EXPECT_EQ(mode.calls.back(), "onMoveMade (0,1) records=2");
}

TEST_F(Clicks, ClickDuringAFallTakesTheFallingChipByItsTargetCellAndItsNeighboursByPosition) {
    // A red falls from row 1 to row 2 above a resting red. The click on row 2 reaches the falling
    // chip through its target cell; the resting red joins only once the falling one is within a
    // cell of it.
    struct Case {
        int framesBefore;
        size_t records;
    };
    const Case cases[] = {{3, 0}, {5, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.framesBefore) + " frames of fall");
        TearDown();
        SetUp();
        start(1, 3);
        ASSERT_TRUE(load(boardtest::levelFromMap({"R", ".", "R"}, R"("Simple_B")")));
        settle();
        frames(c.framesBefore);
        Chip* falling = chipAt(0, 2);
        ASSERT_NE(falling, nullptr);
        ASSERT_EQ(falling->moveState, 1);
        click(0, 2);
        EXPECT_EQ(mode.calls.back(), "onMoveMade (0,2) records=" + std::to_string(c.records));
        EXPECT_EQ(falling->destroyed, c.records > 0);
        if (c.records > 0) {
            EXPECT_EQ(field->getCell(0, 2)->chip, nullptr);  // the cell of its target lets go of it
            EXPECT_TRUE(field->getTaskManager()->hasTasks());
        } else {
            EXPECT_EQ(falling->shakeTimeLeft, 0.23f);
            EXPECT_EQ(sounds, std::vector<std::string>{"wrong_click_sound"});
        }
    }
}

TEST_F(Clicks, DestroyActionsThatRefuseKeepTheLayerUnlessTheHitIsForced) {
    start(2, 1);
    ASSERT_TRUE(load(boardtest::levelFromMap({"RR"})));
    settle();
    int runs = 0;
    Chip* chip = chipAt(0, 1);
    chip->behaviors.top()->OnDestroyActions.add(new CountingAction(false, &runs));
    field->destroyChip(chip, false, false);
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(chip->destroyed);
    EXPECT_EQ(mode.calls[0], "addScore 0/0 at (0.5,1.5)");
    frames(1);
    field->destroyChip(chip, false, true);
    EXPECT_EQ(runs, 2);
    EXPECT_TRUE(chip->destroyed);
    // A quiet hit tells the mode nothing and leaves the cell alone.
    mode.calls.clear();
    Chip* other = chipAt(1, 1);
    field->destroyChipQuietly(other, false, false);
    EXPECT_TRUE(other->destroyed);
    EXPECT_TRUE(mode.calls.empty());
}

TEST_F(Clicks, IdleActionThatAsksForItDestroysTheChipWithAForcedHit) {
    start(2, 1);
    ASSERT_TRUE(load(boardtest::levelFromMap({"RW"})));
    settle();
    field->setRefillEnabled(false);  // the freed record would be reused at once
    int runs = 0;
    Chip* chip = chipAt(0, 1);
    Action* floor = new CountingAction(false, &runs);
    // The idle timer has been running since play began.
    floor->setPeriod(chip->behaviors.getIdleTimer(chip->behaviors.top()) + 0.04f);
    chip->behaviors.top()->OnIdleActions.add(floor);
    frames(2);  // 0.032 more
    EXPECT_EQ(runs, 0);
    frames(1);  // 0.048 more
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(chip->destroyed);
    // The wall it hit on the way is reported first, then the chip itself.
    EXPECT_EQ(mode.only("onChipDestroyed"),
              (std::vector<std::string>{"onChipDestroyed (1,1) types=4", "onChipDestroyed (0,1) types=1"}));
    EXPECT_TRUE(chipAt(1, 1)->behaviors.empty());  // its neighbour wall was hit
}

TEST_F(Clicks, DestroyEffectsAndWaveEffectsLiveInTheBoardEffectList) {
    start(2, 1);
    ASSERT_TRUE(load(boardtest::levelFromMap({"**"})));
    settle();
    chipAt(0, 1)->behaviors.top()->OnDestroyDrawables.add(new ShortEffect(2, 30));
    field->setWaveDrawable(3, new ShortEffect(1, 20));
    click(0, 1);
    // Bomb chips with one layer start an explosion distortion at their pixel centre.
    std::vector<float> xs;
    for (const auto& d : renderer->distortions) {
        xs.push_back(d.x);
        EXPECT_EQ(d.y, 15.0f);
    }
    std::sort(xs.begin(), xs.end());
    EXPECT_EQ(xs, (std::vector<float>{5.0f, 15.0f}));
    ASSERT_EQ(field->getEffects().size(), 1u);
    EXPECT_EQ(field->getEffects()[0].x, 0.0f);  // top-left: 10 x 0.5 - 10 / 2
    EXPECT_EQ(field->getEffects()[0].y, 10.0f);
    EXPECT_EQ(field->getEffects()[0].layer, 30);
    field->spawnWaveEffect(field->getCell(1, 1), 3);
    field->spawnWaveEffect(field->getCell(1, 1), 8);  // no such wave
    ASSERT_EQ(field->getEffects().size(), 2u);
    EXPECT_EQ(field->getEffects()[1].x, 15.0f);  // the cell centre
    EXPECT_EQ(field->getEffects()[1].y, 15.0f);
    frames(1);
    EXPECT_EQ(field->getEffects().size(), 2u);
    EXPECT_TRUE(field->getEffects()[0].drawable->isVisible());
    frames(1);
    EXPECT_EQ(field->getEffects().size(), 1u);
    frames(1);
    EXPECT_TRUE(field->getEffects().empty());
}

TEST_F(Clicks, DelayedHitInACellSparesGoalsAndChipsOnlyPassingThrough) {
    start(2, 2);
    ASSERT_TRUE(load(boardtest::levelFromMap({"RF", "GG"}, R"("Simple_B")")));
    settle();
    field->setFallingEnabled(false);
    field->setRefillEnabled(false);
    field->queueDestroyChipInCell(0.1f, 1, 1);  // a falling goal: not queued
    field->queueDestroyChipInCell(0.1f, 0, 0);  // the hidden row: not queued
    EXPECT_FALSE(field->getTaskManager()->hasTasks());
    Chip* red = chipAt(0, 1);
    field->queueDestroyChipInCell(0.01f, 0, 1);
    red->position.y = 2.2f;  // still linked to (0, 1) when the task runs, but standing lower
    frames(1);
    EXPECT_FALSE(red->destroyed);
    EXPECT_FALSE(field->getTaskManager()->hasTasks());
    red->position.y = 1.5f;
    frames(1);
    field->queueDestroyChipInCell(0.01f, 0, 1);
    frames(1);
    EXPECT_TRUE(red->destroyed);
}

TEST_F(Clicks, InGroupMarkIsSetForChipsWithAnInGroupLookInGroupsOfThree) {
    start(4, 2);
    ASSERT_TRUE(load(boardtest::levelFromMap({"RRRG", "BBGG"})));
    settle();
    for (size_t i = 0; i < chips->getChipCount(); ++i)
        chips->getChip(i)->behaviors.top()->InGroupDrawables.add(new ShortEffect(1000));
    chipAt(3, 2)->behaviors.top()->InGroupDrawables.clear();
    frames(1);
    EXPECT_EQ(chipAt(0, 1)->inGroup, 1);
    EXPECT_EQ(chipAt(2, 1)->inGroup, 1);
    EXPECT_EQ(chipAt(0, 2)->inGroup, 0);  // a pair
    EXPECT_EQ(chipAt(3, 1)->inGroup, 1);  // three greens
    EXPECT_EQ(chipAt(3, 2)->inGroup, 0);  // in the group but without the look
}

}  // namespace

namespace {

TEST_F(Clicks, ModeHearsEachChipsScoreNeighbourQuestionsAndDestructionInTurn) {
    std::set<bool> orders;
    for (uint32_t seed = 1; seed <= 8; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        TearDown();
        SetUp();
        TK::setFixedRandomSeed(seed);
        orders.insert(clickPairAboveWalls());
    }
    EXPECT_EQ(orders.size(), 2u) << "both creation orders seen";
}

// Clicks a red pair standing on a wall and a strong wall; answers whether the left chip went first.
bool Clicks::clickPairAboveWalls() {
    start(2, 2);
    EXPECT_TRUE(load(boardtest::levelFromMap({"RR", "WX"})));
    settle();
    // The pair is destroyed in the chip manager's order (the random order of creation).
    const Chip* first = nullptr;
    for (size_t i = 0; i < chips->getChipCount() && !first; ++i)
        if (chips->getChip(i)->group == 0 && chips->getChip(i)->behaviors.hasType(BT_SIMPLE))
            first = chips->getChip(i);
    if (!first) {
        ADD_FAILURE() << "no red chip";
        return false;
    }
    const bool leftFirst = first->position.x < 1.0f;
    click(0, 1);
    std::vector<std::string> expected = {"createBonusChip (0,1) chips=2"};
    const std::vector<std::string> left = {
        "addScore 1/10 at (0.5,1.5)",
        "onNeighbourHit (0,1)->(1,1)",  // asked, but a plain chip is no wall
        "onNeighbourHit (0,1)->(0,2)",
        "addScore 4/100 at (0.5,2.5)",  // the wall below loses its only layer
        "onChipDestroyed (0,2) types=4",
        "onChipDestroyed (0,1) types=1",
    };
    const std::vector<std::string> right = {
        "addScore 1/10 at (1.5,1.5)",
        "onNeighbourHit (1,1)->(1,2)",  // a strong wall takes no hit
        "onChipDestroyed (1,1) types=1",
    };
    // The second chip is not asked about the first: that one was already hit this frame.
    const std::vector<std::string> rightFirst = {
        "addScore 1/10 at (1.5,1.5)",
        "onNeighbourHit (1,1)->(0,1)",
        "onNeighbourHit (1,1)->(1,2)",
        "onChipDestroyed (1,1) types=1",
    };
    const std::vector<std::string> leftSecond = {
        "addScore 1/10 at (0.5,1.5)",
        "onNeighbourHit (0,1)->(0,2)",
        "addScore 4/100 at (0.5,2.5)",
        "onChipDestroyed (0,2) types=4",
        "onChipDestroyed (0,1) types=1",
    };
    if (leftFirst) {
        expected.insert(expected.end(), left.begin(), left.end());
        expected.insert(expected.end(), right.begin(), right.end());
    } else {
        expected.insert(expected.end(), rightFirst.begin(), rightFirst.end());
        expected.insert(expected.end(), leftSecond.begin(), leftSecond.end());
    }
    expected.push_back("onMoveMade (0,1) records=2");
    EXPECT_EQ(mode.calls, expected);
    return leftFirst;
}

}  // namespace
