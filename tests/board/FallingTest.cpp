// The board's frame: falling with acceleration, holes, fixed chips, holds, suspension and refill.
#include "BoardTestSupport.h"

namespace {

using boardtest::BoardFixture;
using boardtest::picture;

class Falling : public BoardFixture {};

TEST_F(Falling, ChipReleasedFromRestCoversOneCellInEightFramesThenTheRefillFollows) {
    start(1, 3);
    ASSERT_TRUE(load(boardtest::levelFromMap({"R", ".", "G"})));
    settle();
    Chip* red = chipAt(0, 1);
    ASSERT_NE(red, nullptr);
    // Each frame the speed grows by 20 x 0.016 before a step of speed x 0.016, from 7.5.
    struct Frame {
        float y;
        int moving;
        const char* board;
    };
    const Frame table[] = {
        {1.62512f, 1, "~|.|G"},  // starts falling; still linked to its own cell this frame
        {1.75536f, 1, "~|~|G"},  // relinked to its target; the freed top cell gets a new chip
        {1.89072f, 1, "~|~|G"},
        {2.03120f, 1, "~|~|G"},
        {2.17680f, 1, "~|~|G"},
        {2.32752f, 1, "~|~|G"},
        {2.48336f, 1, "~|~|G"},
        {2.5f, 0, "~|R|G"},      // arrived on the eighth frame
    };
    for (size_t i = 0; i < std::size(table); ++i) {
        frames(1);
        SCOPED_TRACE("frame " + std::to_string(i + 1));
        EXPECT_NEAR(red->position.y, table[i].y, 1e-4f);
        EXPECT_EQ(red->position.x, 0.5f);
        EXPECT_EQ(red->moveState, table[i].moving);
        EXPECT_EQ(picture(*field), table[i].board);
        EXPECT_EQ(field->hasFallingChips(), true);
    }
    EXPECT_EQ(red->speed, Chip::kInitialSpeed);
    EXPECT_EQ(field->getCell(0, 2)->reserved, 0);
    untilStill();
    EXPECT_EQ(picture(*field), "G|R|G");  // the dropped chip: green comes first in the drop order
    EXPECT_FALSE(field->isSettling());
}

TEST_F(Falling, ColumnWhoseTopRowsAreHolesIsRefilledFromItsFirstRealCell) {
    start(2, 5);
    ASSERT_TRUE(load(boardtest::levelFromMap({"#R", "#R", "#R", ".R", "GR"})));
    settle();
    EXPECT_EQ(field->findTopCellRow(0), 4);
    EXPECT_EQ(field->findTopCellRow(1), 1);
    frames(1);
    Chip* spawned = chipAt(0, 4);
    ASSERT_NE(spawned, nullptr);
    // Half a cell above the top real cell, moving to it.
    EXPECT_EQ(spawned->position, TK::Vector2<float>(0.5f, 3.5f));
    EXPECT_EQ(spawned->target, TK::Vector2<float>(0.5f, 4.5f));
    EXPECT_EQ(field->getCell(0, 4)->reserved, 1);
    untilStill();
    EXPECT_EQ(picture(*field), "#R|#R|#R|GR|GR");
}

TEST_F(Falling, ChipsDropPastHolesAndFixedChipsToTheLowestEmptyCell) {
    start(1, 6);
    ASSERT_TRUE(load(boardtest::levelFromMap({"B", ".", "#", "S", ".", "."})));
    settle();
    Chip* blue = chipAt(0, 1);
    Chip* stone = chipAt(0, 4);
    EXPECT_EQ(field->findFallTarget(blue, 0, 1), field->getCell(0, 6));
    frames(1);
    EXPECT_EQ(blue->target, TK::Vector2<float>(0.5f, 6.5f));
    field->setRefillEnabled(false);
    frames(60);
    EXPECT_EQ(picture(*field), ".|.|#|S|.|B");
    EXPECT_EQ(stone->position, TK::Vector2<float>(0.5f, 4.5f));
    // Nothing below the bottom row.
    EXPECT_EQ(field->findFallTarget(blue, 0, 6), nullptr);
}

TEST_F(Falling, FallingChipKeepsItsSpeedThroughACellFreedBelowIt) {
    start(1, 4);
    ASSERT_TRUE(load(boardtest::levelFromMap({"R", ".", "G", "."})));
    settle();
    field->setRefillEnabled(false);
    Chip* red = chipAt(0, 1);
    Chip* green = chipAt(0, 3);
    frames(1);
    EXPECT_EQ(red->target.y, 2.5f);  // green still stands in row 3
    EXPECT_EQ(green->target.y, 4.5f);
    frames(7);  // the red chip arrives in row 2, which now has room below it
    EXPECT_EQ(red->moveState, 1);
    EXPECT_EQ(red->target.y, 3.5f);
    EXPECT_GT(red->speed, Chip::kInitialSpeed + 2.0f);  // 8 frames of acceleration kept
    frames(30);
    EXPECT_EQ(picture(*field), ".|.|R|G");
    EXPECT_EQ(red->speed, Chip::kInitialSpeed);
}

TEST_F(Falling, RefillWalkPassesARestingFallingGoalButNotAMovingOne) {
    start(2, 3);
    ASSERT_TRUE(load(boardtest::levelFromMap({"FF", "G.", ".R"})));
    settle();
    field->setFallingEnabled(false);
    chipAt(1, 1)->moveState = 1;  // a goal on its way down: the column waits for it
    chipAt(1, 1)->target = chipAt(1, 1)->position;
    frames(1);
    // Column 0: past the resting goal, then the green chip ends the walk without a candidate.
    // Column 1: the moving goal ends the walk.
    EXPECT_EQ(chipAt(0, 3), nullptr);
    EXPECT_EQ(chipAt(1, 2), nullptr);
    chipAt(1, 1)->moveState = 0;
    frames(1);
    // Column 1: past the resting goal to the empty cell below it.
    ASSERT_NE(chipAt(1, 2), nullptr);
    EXPECT_EQ(chipAt(1, 2)->position, TK::Vector2<float>(1.5f, 0.5f));
    EXPECT_EQ(chipAt(0, 3), nullptr);
}

TEST_F(Falling, WaitingTaskHoldsFallsAndRefillButNotRelinkOrMarks) {
    start(1, 3);
    ASSERT_TRUE(load(boardtest::levelFromMap({"R", ".", "G"})));
    settle();
    field->getTaskManager()->add(new DelayTask(0.05f));
    frames(3);  // 0.048 s: still waiting
    EXPECT_EQ(picture(*field), "R|.|G");
    EXPECT_FALSE(field->hasFallingChips());
    Chip* green = chipAt(0, 3);
    frames(1);  // due: it runs, finishes, and falling resumes in the same update
    EXPECT_FALSE(field->getTaskManager()->hasTasks());
    EXPECT_TRUE(field->hasFallingChips());
    EXPECT_EQ(chipAt(0, 1)->moveState, 1);
    EXPECT_EQ(green->moveState, 0);
}

TEST_F(Falling, SuspendedBoardStopsFallsRefillAndIdleTimeButNotTasksOrShakes) {
    start(1, 3);
    ASSERT_TRUE(load(boardtest::levelFromMap({"R", ".", "G"})));
    settle();
    Chip* green = chipAt(0, 3);
    field->shakeCell(0, 3, TK::Vector2<float>(0.3f, 0.1f), 0.23f);
    field->suspend(0.1f);
    field->suspend(0.05f);  // the longer countdown stays
    EXPECT_EQ(field->getSuspendTime(), 0.1f);
    const float idle = field->getIdleTime();
    bool ran = false;
    struct Probe : Task {
        bool* ran;
        explicit Probe(bool* r) : Task(0.0f), ran(r) { holdsBoard = false; }
        bool run(float) override { return *ran = true; }
    };
    field->getTaskManager()->add(new Probe(&ran));
    frames(6);  // 0.096 s
    EXPECT_TRUE(field->isSuspended());
    EXPECT_EQ(picture(*field), "R|.|G");
    EXPECT_EQ(field->getIdleTime(), idle);
    EXPECT_TRUE(ran);
    EXPECT_NE(green->shakeOffset, TK::Vector2<float>());
    frames(1);
    EXPECT_FALSE(field->isSuspended());
    EXPECT_EQ(chipAt(0, 1)->moveState, 1);  // the countdown reached 0: this frame falls again
}

TEST_F(Falling, ColumnsRefilledInTheSameFrameTakeTheirPrototypesInRandomColumnOrder) {
    // Two candidates: the first spawned chip gets green, the second red (credits start at 1, the
    // total is 2). The seed decides which column is spawned first.
    struct Case {
        uint32_t seed;
        const char* top;
    };
    const Case cases[] = {{0, "GR"}, {1, "RG"}};
    for (const Case& c : cases) {
        SCOPED_TRACE("seed " + std::to_string(c.seed));
        TearDown();
        SetUp();
        start(2, 2);
        ASSERT_TRUE(load(boardtest::levelFromMap({"..", "BB"}, R"("Simple_R", "Simple_G")")));
        settle();
        TK::setFixedRandomSeed(c.seed);
        frames(1);
        ASSERT_NE(chipAt(0, 1), nullptr);
        ASSERT_NE(chipAt(1, 1), nullptr);
        untilStill();
        EXPECT_EQ(picture(*field).substr(0, 2), std::string(c.top));
    }
}

TEST_F(Falling, ChipsWithoutBehaviorsAreFinishedByTheNextRelink) {
    start(1, 2);
    ASSERT_TRUE(load(boardtest::levelFromMap({"R", "G"})));
    settle();
    field->setRefillEnabled(false);
    Chip* green = chipAt(0, 2);
    green->behaviors.clear();
    frames(1);
    EXPECT_TRUE(green->destroyed);
    EXPECT_EQ(chipAt(0, 2), nullptr);
    // Its record had no behavior type: nothing to tell the mode but the (empty) score.
    EXPECT_TRUE(mode.only("onChipDestroyed").empty());
}

TEST_F(Falling, BoardWaitsForItsCellsAndTellsTheModeOnceWhenPlayBegins) {
    start(2, 2);
    ASSERT_TRUE(load(boardtest::levelFromMap({"RG", "GR"})));
    const Cell* first = field->getCell(0, 1);
    ASSERT_NE(first->animation, nullptr);
    // The cell nearest the top-left corner starts last: 1 - 1/4 of a second, then 0.5 s.
    EXPECT_NEAR(first->animation->getTotalDuration(), 0.75f + 0.5f, 1e-6f);
    EXPECT_NEAR(field->getCell(1, 2)->animation->getTotalDuration(), 0.25f + 0.5f, 1e-6f);
    int frame = 0;
    while (!field->isLevelBegun() && frame < 200) {
        field->update(kFrame);
        ++frame;
    }
    // 1.25 s of 0.016 s frames for the cells, then the chips fly in.
    EXPECT_GT(frame, 79);
    EXPECT_TRUE(field->isAppearanceFinished());
    EXPECT_EQ(boardtest::picture(*field), "RG|GR");
    EXPECT_EQ(chipAt(1, 2)->position, TK::Vector2<float>(1.5f, 2.5f));
    EXPECT_EQ(mode.only("beginLevel").size(), 1u);
    EXPECT_EQ(first->position, TK::Vector2<float>(0.0f, 10.0f));
    EXPECT_GE(first->color.getAlpha(), 254);  // opaque (the channel is truncated to a byte)
    frames(5);
    EXPECT_EQ(mode.only("beginLevel").size(), 1u);
}

}  // namespace
