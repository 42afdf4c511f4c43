// Chain bombs and chip generators on a real board at a fixed seed: counters, which chips are
// chained or turned into stuff chips (by property, not by exact random sequence), the input locks
// and board flow while chains fly, and the moves that do not count.
#include "boardhelpers/BoardHelperSupport.h"

#include <set>

#include "Drawables.h"
#include "animationeditor/SceneNode.h"
#include "game_level/EffectList.h"

namespace hazardtest {
namespace {

class ChainBombTest : public HazardFixture {
protected:
    ChainBombTest() { withLooks = true; }
    std::string counterOf(Chip* bomb) {
        const Behavior* b = bomb->behaviors.findByType(BT_CHAIN_BOMB);
        auto* scene = b && !b->OnIdleDrawables.empty() ? dynamic_cast<SceneDrawable*>(b->OnIdleDrawables.at(0)) : nullptr;
        return scene ? helpertest::textOf(scene->getRoot()->findNode("#limit")) : "(no scene)";
    }
    std::vector<Chip*> chained() const {
        std::vector<Chip*> out;
        for (int y = 1; y <= field->getGridHeight(); ++y)
            for (int x = 0; x < field->getGridWidth(); ++x)
                if (Chip* chip = chipAt(x, y); chip && chip->hasBehaviorType(BT_CHAIN))
                    out.push_back(chip);
        return out;
    }
    // Frames until no chain flies (at most two seconds).
    void untilLanded(ChainBombHelper& bombs) {
        for (int i = 0; i < 125 && bombs.getFlyingChains() > 0; ++i)
            frame();
        ASSERT_EQ(bombs.getFlyingChains(), 0u);
    }
};

// "limit" 3: the counter reads 3, 2, 1, then the bomb throws its two chains and reads 3 again.
TEST_F(ChainBombTest, BombCountsDownThrowsAndStartsAgain) {
    startLevel(5, 3, levelWith({"RGBRG", "GB.BR", "RGBRG"},
                               {R"({ Type = "ChainBomb_R", PosX = 2, PosY = 2, data = { limit = 3, chains = 2 } })"}));
    ChainBombHelper& bombs = *makeHelpers().chainBombs();
    ASSERT_EQ(bombs.getBombs().size(), 1u);
    Chip* bomb = bombs.getBombs()[0];
    EXPECT_EQ(counterOf(bomb), "3");
    std::vector<std::string> readings;
    for (int move = 0; move < 3; ++move) {
        bombs.onMove();
        readings.push_back(counterOf(bomb));
        if (move < 2) {
            EXPECT_EQ(bombs.getFlyingChains(), 0u);
        }
    }
    EXPECT_EQ(readings, (std::vector<std::string>{"2", "1", "3"}));
    EXPECT_EQ(bomb->getAttribute("left"), 3);

    // Two chains fly: two input locks, the board neither falls nor refills meanwhile.
    ASSERT_EQ(bombs.getFlyingChains(), 2u);
    EXPECT_EQ(level->getInputLocks(), 2);
    EXPECT_EQ(bombs.getHeldLocks(), 2);
    EXPECT_TRUE(chained().empty());
    untilLanded(bombs);
    EXPECT_FALSE(level->isInputLocked());
    const std::vector<Chip*> now = chained();
    ASSERT_EQ(now.size(), 2u) << boardtest::picture(*field);
    EXPECT_NE(now[0], now[1]);
    for (Chip* chip : now) {
        EXPECT_TRUE(chip->hasBehaviorType(BT_SIMPLE));
        EXPECT_EQ(chip->behaviors.size(), 2u);
        EXPECT_EQ(chip->behaviors.findByType(BT_CHAIN)->type, BT_CHAIN);
    }
    // Falling and refill came back: a chip destroyed now is replaced.
    field->destroyChip(chipAt(0, 1), false, true);
    untilStill();
    EXPECT_NE(chipAt(0, 1), nullptr);
}

// Two bombs reaching zero in the same move share the candidates: no chip is chained twice, and a
// bomb that wants more chains than there are plain chips chains those there are.
TEST_F(ChainBombTest, BombsShareCandidatesAndNeverChainAChipTwice) {
    startLevel(5, 3, levelWith({"WWRWW", "WG.RW", "WWBWW"},
                               {R"({ Type = "ChainBomb_R", PosX = 2, PosY = 2, data = { limit = 1, chains = 4 } })",
                                R"({ Type = "ChainBomb_B", PosX = 0, PosY = 3, data = { limit = 1, chains = 4 } })"}));
    ChainBombHelper& bombs = *makeHelpers().chainBombs();
    ASSERT_EQ(bombs.getBombs().size(), 2u);
    bombs.onMove();
    EXPECT_EQ(bombs.getFlyingChains(), 4u);  // four plain chips on the board
    untilLanded(bombs);
    const std::vector<Chip*> now = chained();
    EXPECT_EQ(std::set<Chip*>(now.begin(), now.end()).size(), 4u) << boardtest::picture(*field);
    for (Chip* chip : now)
        EXPECT_EQ(chip->behaviors.size(), 2u);
    // Every plain chip is chained now: the next throw finds none and locks nothing.
    bombs.onMove();
    EXPECT_EQ(bombs.getFlyingChains(), 0u);
    EXPECT_FALSE(level->isInputLocked());
}

// A chip destroyed while its chain flies is not chained (nor is the chip its record became); a
// destroyed bomb counts no more; the helper deleted mid-flight leaves the flights harmless.
TEST_F(ChainBombTest, DestroyedTargetsAndBombsAreForgotten) {
    startLevel(5, 3, levelWith({"WWWWW", "WG.WW", "WWWWW"},
                               {R"({ Type = "ChainBomb_R", PosX = 2, PosY = 2, data = { limit = 1, chains = 1 } })"}));
    BoardHelperSet& set = makeHelpers();
    ChainBombHelper& bombs = *set.chainBombs();
    Chip* target = chipAt(1, 2);
    bombs.onMove();
    ASSERT_EQ(bombs.getFlyingChains(), 1u);
    field->destroyChip(target, false, true);
    untilLanded(bombs);
    EXPECT_TRUE(chained().empty()) << boardtest::picture(*field);
    EXPECT_FALSE(level->isInputLocked());

    Chip* bomb = bombs.getBombs()[0];
    field->destroyChip(bomb, false, true);
    EXPECT_TRUE(bombs.getBombs().empty());

    // Deleted while a chain flies: the lock is given back and the landing calls nobody.
    untilStill();
    bombs.collectBombs();
    ASSERT_TRUE(bombs.getBombs().empty());
    std::vector<Chip*> candidates = {chipAt(1, 2)};
    ASSERT_NE(candidates[0], nullptr);
    bombs.throwChains(1, TK::Vector2<float>(0.0f, 0.0f), candidates);
    EXPECT_EQ(level->getInputLocks(), 1);
    mode.set = nullptr;
    helpers.reset();
    EXPECT_EQ(level->getInputLocks(), 0);
    frameCount(40);
    EXPECT_TRUE(chained().empty());
}

class GeneratorTest : public HazardFixture {};

// "limit" 2, "radius" 1: every second counted move one of the eight neighbours becomes a stuff
// chip; a move whose explosions hit a stuff chip does not count.
TEST_F(GeneratorTest, GeneratorTurnsANeighbourIntoStuffEverySecondMove) {
    startLevel(5, 5, levelWith({"RGBRG", "GBRBR", "RG.RG", "GBRBR", "RGBRG"},
                               {R"({ Type = "ChipGenerator", PosX = 2, PosY = 3, data = { limit = 2, radius = 1 } })"}));
    ChipGeneratorHelper& generators = *makeHelpers().generators();
    ASSERT_EQ(generators.getGenerators().size(), 1u);
    auto stuffCells = [&] {
        std::vector<TK::Point> out;
        for (int y = 1; y <= 5; ++y)
            for (int x = 0; x < 5; ++x)
                if (Chip* chip = chipAt(x, y); chip && chip->hasBehaviorType(BT_STUFF_CHIP))
                    out.emplace_back(x, y);
        return out;
    };
    generators.onMove();
    EXPECT_TRUE(stuffCells().empty());
    generators.onMove();
    std::vector<TK::Point> stuff = stuffCells();
    ASSERT_EQ(stuff.size(), 1u);
    EXPECT_LE(std::abs(stuff[0].x - 2), 1);
    EXPECT_LE(std::abs(stuff[0].y - 3), 1);
    EXPECT_EQ(generators.getGenerators()[0]->getAttribute("limitLeft"), 2);

    // Hitting the stuff chip destroys it (the mode hears of it) and the next move is not counted.
    Chip* stuffChip = chipAt(stuff[0].x, stuff[0].y);
    Chip* plain = chipAt(0, 1);
    mode.calls.clear();
    field->hitNeighbour(plain, stuffChip, false);
    EXPECT_TRUE(stuffChip->destroyed);
    EXPECT_EQ(count("destroyed"), 1);
    EXPECT_TRUE(generators.isSkippingNextMove());
    untilStill();
    generators.onMove();
    generators.onMove();
    EXPECT_TRUE(stuffCells().empty());
    generators.onMove();
    EXPECT_EQ(stuffCells().size(), 1u);

    // A hit on the generator itself also skips a move, but takes nothing.
    EXPECT_FALSE(generators.onNeighbourHit(plain, generators.getGenerators()[0]));
    EXPECT_TRUE(generators.isSkippingNextMove());
}

// Without a plain chip in reach the count still starts again; a huge "radius" is bounded by the
// board and reaches every cell.
TEST_F(GeneratorTest, NoCandidateResetsTheCountAndHugeRadiusIsBounded) {
    startLevel(5, 3, levelWith({"WWWWW", "WW.WW", "WWWWR"},
                               {R"({ Type = "ChipGenerator", PosX = 2, PosY = 2, data = { limit = 1, radius = 1 } })",
                                R"({ Type = "ChipGenerator", PosX = 0, PosY = 1, data = { limit = 1, radius = 1000000 } })"}));
    ChipGeneratorHelper& generators = *makeHelpers().generators();
    ASSERT_EQ(generators.getGenerators().size(), 2u);
    EXPECT_EQ(generators.reachOf(1000000), 5);
    EXPECT_EQ(generators.reachOf(-4), 0);
    generators.onMove();
    for (Chip* g : generators.getGenerators())
        EXPECT_EQ(g->getAttribute("limitLeft"), 1);
    // Only the far generator reaches the one plain chip.
    EXPECT_TRUE(chipAt(4, 3)->hasBehaviorType(BT_STUFF_CHIP)) << boardtest::picture(*field);
}

}  // namespace
}  // namespace hazardtest
