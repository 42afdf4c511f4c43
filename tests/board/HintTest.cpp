// The move hint: the group search over boards of known shape, and when the hint asks the mode,
// searches and shows itself as the board sits idle.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "BoardTestSupport.h"
#include "FieldHint.h"

using namespace boardtest;

namespace {

class HintTest : public BoardFixture {
protected:
    // Loads the map on a board of its size and brings it to rest with nothing falling; the hint
    // starts from a fresh reset, as after the player's last action.
    void board(const std::vector<std::string>& map) {
        start(static_cast<int>(map[0].size()), static_cast<int>(map.size()));
        ASSERT_TRUE(load(levelFromMap(map)));
        settle();
        field->setRefillEnabled(false);
        hint()->reset();
    }
    FieldHint* hint() const { return field->getHint(); }
    // Frames until the board's idle time has passed the given seconds.
    void idleUntil(float seconds) {
        for (int i = 0; i < 2000 && field->getIdleTime() <= seconds; ++i)
            field->update(kFrame);
    }
};

struct SearchCase {
    const char* name;
    std::vector<std::string> map;
    bool exhaustive;
    TK::Point cell;
    int count;
};

TEST_F(HintTest, FindsTheGroupEachSearchPrefers) {
    const std::vector<SearchCase> cases = {
        // The quick search takes the first pair from the bottom row up, left to right.
        {"quick: bottom-most pair", {"RGB", "RRB", "GGB"}, false, {0, 3}, 2},
        // The full search takes the largest group; of two groups of three the first found wins.
        {"full: first largest", {"RGB", "RRB", "GGB"}, true, {2, 3}, 3},
        {"quick: vertical pair", {"RW", "RG"}, false, {0, 2}, 2},
        {"quick: pair above a hole", {"GB", "GB", "##"}, false, {0, 2}, 2},
        {"full: the big group beats the first pair", {"RRR", "RGB", "BGR"}, true, {0, 2}, 4},
        {"quick: nothing", {"RGB", "GBR", "BRG"}, false, {-1, -1}, 0},
        {"full: nothing", {"RGB", "GBR", "BRG"}, true, {-1, -1}, 0},
        // Walls never group, not even with each other.
        {"full: walls only", {"WW", "WW"}, true, {-1, -1}, 0},
    };
    for (const SearchCase& c : cases) {
        SCOPED_TRACE(c.name);
        board(c.map);
        const FieldHint::Result found = hint()->findBestGroup(c.exhaustive);
        EXPECT_EQ(found.cell.x, c.cell.x);
        EXPECT_EQ(found.cell.y, c.cell.y);
        EXPECT_EQ(found.count, c.count);
        TearDown();
        SetUp();
    }
}

TEST_F(HintTest, ShowsTheFirstPairAfterTheHintPeriodAndAClickHidesIt) {
    board({"RGB", "BBR", "GRG"});
    idleUntil(1.05f);
    EXPECT_TRUE(hint()->wasAsked());
    EXPECT_FALSE(hint()->isShown());
    EXPECT_TRUE(mode.only("checkNoPossibleMoves").empty());

    idleUntil(4.9f);
    EXPECT_FALSE(hint()->isShown());
    idleUntil(5.05f);
    ASSERT_TRUE(hint()->isShown());
    // The pair of blue chips in row 2, at their centres in board pixels (10-pixel cells).
    const std::vector<TK::Vector2<float>>& at = hint()->getPositions();
    ASSERT_EQ(at.size(), 2u);
    std::vector<std::pair<float, float>> centres;
    for (const auto& p : at)
        centres.emplace_back(p.x, p.y);
    std::sort(centres.begin(), centres.end());
    EXPECT_EQ(centres, (std::vector<std::pair<float, float>>{{5.0f, 25.0f}, {15.0f, 25.0f}}));

    // Clicking the pair destroys it: the hint goes.
    click(0, 2);
    EXPECT_FALSE(hint()->isShown());
    EXPECT_TRUE(hint()->getPositions().empty());
    EXPECT_FALSE(hint()->wasAsked());
    EXPECT_LT(field->getIdleTime(), 0.1f);
}

TEST_F(HintTest, ABoardWithoutMovesAsksTheModeOnceEverySecondOfIdleness) {
    board({"RGB", "GBR", "BRG"});
    idleUntil(0.9f);
    EXPECT_TRUE(mode.only("checkNoPossibleMoves").empty());
    // Asked once idle for more than a second; asking resets the hint and with it the idle time.
    frames(10);
    EXPECT_EQ(mode.only("checkNoPossibleMoves").size(), 1u);
    EXPECT_LT(field->getIdleTime(), 0.1f);
    // Nothing changed, so it is asked again a second later, not before.
    frames(55);
    EXPECT_EQ(mode.only("checkNoPossibleMoves").size(), 1u);
    frames(10);
    EXPECT_EQ(mode.only("checkNoPossibleMoves").size(), 2u);
    EXPECT_FALSE(hint()->isShown());
}

TEST_F(HintTest, WaitsWhileTheInputIsLocked) {
    board({"RGB", "GBR", "BRG"});
    level.lockInput();
    idleUntil(3.0f);
    EXPECT_TRUE(mode.only("checkNoPossibleMoves").empty());
    EXPECT_FALSE(hint()->wasAsked());
    level.unlockInput();
    field->update(kFrame);
    EXPECT_EQ(mode.only("checkNoPossibleMoves").size(), 1u);
}

TEST_F(HintTest, WaitsWhileTheBoardIsSuspended) {
    board({"RR", "GB"});
    field->suspend(10.0f);
    for (int i = 0; i < 400; ++i)
        field->update(kFrame);
    EXPECT_FALSE(hint()->wasAsked());
    EXPECT_FALSE(hint()->isShown());
}

}  // namespace
