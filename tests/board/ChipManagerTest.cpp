// Chip prototypes, the drop choice, the forced queue and the pool of chip records.
#include <algorithm>

#include "BoardTestSupport.h"

namespace {

using boardtest::BoardFixture;

// Checks how the chip manager turns a Lua table of prototypes into chips. A test hands Lua text to
// startManager, which builds the manager the fixture holds, and then looks prototypes up by name
// or asks for chips. Dropping needs more steps: prototypes are made available,
// collectSimpleCandidates gathers the simple ones, and only then can a choice succeed. The choices
// change credits kept in the prototypes, so the order of calls within a test matters. Bad input is
// checked through the log lines or through the exit of a child process.
class ChipManagerTest : public BoardFixture {
protected:
    void startManager(const std::string& prototypes) {
        // The resource must exist before the manager is built, because the constructor loads the
        // prototypes from it.
        addResource("chip_prototypes_lua", prototypes);
        chips = std::make_unique<ChipManager>();
    }
    // The names of n successive dropped chips.
    std::string drops(int n) {
        std::string names;
        for (int i = 0; i < n; ++i) {
            // Asking is not a plain read: a choice moves the credits on, so a second call of drops
            // continues the sequence instead of repeating it.
            ChipPrototype* p = chips->chooseSimpleChip();
            names += (names.empty() ? "" : " ") + (p ? p->name : std::string("none"));
        }
        return names;
    }
};

// Only the Lua value true in the first behavior splits a prototype into six colours. The number 1
// does not, and neither does true in the second behavior of Plain, so both keep their bare name
// and group 0.
TEST_F(ChipManagerTest, MultipleColorsAsALuaBooleanMakesSixPrototypesWithTheirGroups) {
    startManager(R"(
ChipPrototypes = {
  { Name = "Simple", Behavior = { { Name = "Simple", MultipleColors = true } } },
  { Name = "Numbered", Behavior = { { Name = "Simple", MultipleColors = 1 } } },
  { Name = "Plain", Behavior = { { Name = "Bomb" }, { Name = "Chain", MultipleColors = true } } },
}
)");
    const struct {
        const char* name;
        int group;
    } expected[] = {{"Simple_R", 0}, {"Simple_G", 1}, {"Simple_B", 2}, {"Simple_M", 3},
                    {"Simple_Y", 4}, {"Simple_O", 5}, {"Numbered", 0}, {"Plain", 0}};
    for (const auto& e : expected) {
        ChipPrototype* p = chips->findPrototype(e.name);
        ASSERT_NE(p, nullptr) << e.name;
        EXPECT_EQ(p->group, e.group) << e.name;
    }
    // The count catches surplus prototypes that the lookups by name would miss: six colours of
    // Simple plus Numbered and Plain make 8.
    EXPECT_EQ(chips->getPrototypeCount(), std::size(expected));
    EXPECT_EQ(chips->findPrototype("Plain")->behaviors.types(), (std::vector<int32_t>{BT_BOMB, BT_CHAIN}));
}

TEST_F(ChipManagerTest, KeysTakeTheirDefaultsAndTheFirstPrototypeOfANameStays) {
    startManager(R"(
ChipPrototypes = {
  { Name = "Bare", Behavior = { { } } },
  { Name = "Full", DropRate = 2.5, GamePoints = 7.9, Selector = "AllChipsSameGroupSelector",
    Behavior = { { Name = "Wall", CanFalling = 0, CanIterateWithGroup = 0, LevelGoal = 1, score = 12.7 } } },
  { Name = "Odd", Selector = "SomethingElse", DropRate = -3, Behavior = { { Name = "CellBlue" } } },
  { Name = "Bare", DropRate = 9, Behavior = { { Name = "Bomb" } } },
}
)");
    // The last entry is also called Bare, with rate 9 and a Bomb. The values below show that it
    // replaced nothing.
    ChipPrototype* bare = chips->findPrototype("Bare");
    EXPECT_EQ(bare->dropRate, 1.0f);
    EXPECT_EQ(bare->credit, 1.0f);
    EXPECT_EQ(bare->gamePoints, 0);
    EXPECT_EQ(bare->selector->kind(), 0);
    // Asking for the same selector name again gives an equal selector, so prototypes share it
    // instead of owning one each.
    EXPECT_EQ(bare->selector, createChipSelector("NearestChipSameGroupSelector"));
    const Behavior* simple = bare->behaviors.top();
    EXPECT_EQ(simple->type, BT_SIMPLE);
    EXPECT_TRUE(simple->CanFalling);
    EXPECT_TRUE(simple->CanIterateWithGroup);
    EXPECT_FALSE(simple->LevelGoal);
    EXPECT_EQ(simple->score, 0);

    ChipPrototype* full = chips->findPrototype("Full");
    EXPECT_EQ(full->dropRate, 2.5f);
    // Fractions are cut off, not rounded: 7.9 gives 7 here, and the score 12.7 below gives 12.
    EXPECT_EQ(full->gamePoints, 7);
    EXPECT_EQ(full->selector->kind(), 1);
    const Behavior* wall = full->behaviors.top();
    EXPECT_EQ(wall->type, BT_WALL);
    // The number 0 switches a flag off here, although Lua itself counts 0 as true.
    EXPECT_FALSE(wall->CanFalling);
    EXPECT_FALSE(wall->CanIterateWithGroup);
    EXPECT_TRUE(wall->LevelGoal);
    EXPECT_EQ(wall->score, 12);

    ChipPrototype* odd = chips->findPrototype("Odd");
    EXPECT_EQ(odd->selector->kind(), 0);  // any other selector name is the Nearest rule
    // The rate of -3 is refused with an error naming the prototype, and the default of 1 is used.
    EXPECT_EQ(odd->dropRate, 1.0f);
    EXPECT_TRUE(logScope->lines->has("ERROR:", "Odd"));
    // CellBlue is accepted as a cell because the name only has to begin with Cell.
    EXPECT_EQ(odd->behaviors.top()->type, BT_CELL);
}

// Unknown, empty, shortened or lower-case names fall back to type 1 instead of failing, so a
// misspelt name in the Lua text yields a simple chip.
TEST_F(ChipManagerTest, BehaviorTypeNamesAndTheRegistry) {
    const struct {
        const char* name;
        int32_t type;
    } names[] = {{"Simple", 1},        {"Chain", 2},         {"StrongWall", 7},   {"WaveVer", 12},
                 {"WaveHor", 13},      {"SuperWaveVer", 17}, {"SuperWaveVerF", 17}, {"SuperWaveHor", 18},
                 {"CellAnything", 23}, {"IceChip3", 27},     {"AnyBonus", 31},    {"simple", 1},
                 {"", 1},              {"Cel", 1}};
    for (const auto& n : names)
        EXPECT_EQ(behaviorTypeFromName(n.name), n.type) << n.name;

    Behavior red, blue, other;
    red.type = blue.type = BT_CHAIN;
    red.score = 1;
    blue.score = 2;
    registerBehavior(red, 0);
    registerBehavior(blue, 2);
    registerBehavior(other, 2);
    // The change must not reach the registry, which holds its own copy: the chain of colour 2
    // still has score 2 below.
    blue.score = 3;
    registerBehavior(blue, 2);  // the same type and colour again: kept as it was
    std::unique_ptr<Behavior> exact(createBehavior(BT_CHAIN, 2));
    // No chain is registered for colour 5, so the one of colour 0 stands in, with score 1.
    std::unique_ptr<Behavior> fallback(createBehavior(BT_CHAIN, 5));
    EXPECT_EQ(exact->score, 2);
    EXPECT_EQ(fallback->score, 1);
    // A type with no registered behavior at all ends the process. The macro runs the call in a
    // child process, so the test itself survives.
    EXPECT_DEATH(createBehavior(BT_STORM, 0), "Failed to create behavior");
}

TEST_F(ChipManagerTest, DropChoiceFollowsTheCreditsWithGreenBeforeRed) {
    startManager(R"(
ChipPrototypes = {
  { Name = "Simple", Behavior = { { Name = "Simple", MultipleColors = true } } },
}
)");
    // Blue drops twice as often as red and green.
    chips->findPrototype("Simple_B")->dropRate = 2.0f;
    chips->findPrototype("Simple_B")->credit = 2.0f;
    for (const char* name : {"Simple_R", "Simple_G", "Simple_B"})
        ASSERT_TRUE(chips->makeAvailable(name));
    // An unknown name is refused and adds nothing to the total, which stays 1 + 1 + 2 = 4.
    EXPECT_FALSE(chips->makeAvailable("Simple_Q"));
    EXPECT_EQ(chips->getDropRateTotal(), 4.0f);
    chips->collectSimpleCandidates();
    ASSERT_EQ(chips->getSimpleCandidates().size(), 3u);
    // Red was made available first, yet green leads the candidates, so their order is not the
    // order of the calls.
    EXPECT_EQ(chips->getSimpleCandidates()[0]->name, "Simple_G");
    // The cycle blue, green, red, blue runs twice. Blue takes two of every four drops, matching
    // its 2 out of 4, and green wins the tie with red.
    EXPECT_EQ(drops(8), "Simple_B Simple_G Simple_R Simple_B Simple_B Simple_G Simple_R Simple_B");
}

TEST_F(ChipManagerTest, DropChoiceEndsWithoutAWinnerInsteadOfLoopingForEver) {
    startManager(R"(
ChipPrototypes = {
  { Name = "Simple", DropRate = 0, Behavior = { { Name = "Simple", MultipleColors = true } } },
  { Name = "Bomb", DropRate = 1, Behavior = { { Name = "Bomb" } } },
}
)");
    // No candidate at all.
    EXPECT_EQ(drops(1), "none");
    // Candidates whose DropRates are all 0 while a non-simple prototype makes the total 1.
    chips->makeAvailable("Simple_R");
    chips->makeAvailable("Bomb");
    chips->collectSimpleCandidates();
    EXPECT_EQ(drops(2), "none none");
    EXPECT_EQ(chips->createChip("Random", 1, 1, 0, {}), nullptr);
    EXPECT_EQ(chips->createNextChip(1.5f, 0.5f), nullptr);
    EXPECT_EQ(logScope->lines->count("No dropped chip can be chosen"), 1);  // once per level
}

TEST_F(ChipManagerTest, ForcedNamesComeFirstAndChipRecordsAreReusedInPlace) {
    startManager(boardtest::testPrototypes());
    chips->makeAvailable("Simple_R");
    chips->collectSimpleCandidates();
    // Copied before the forced drop, since an ordinary choice would change it.
    const float credit = chips->findPrototype("Simple_R")->credit;
    chips->queueChip("FallingLevelGoal");
    chips->queueForcedChip("Nothing");
    Chip* goal = chips->createNextChip(2.5f, 0.5f);
    ASSERT_NE(goal, nullptr);
    EXPECT_TRUE(goal->hasBehaviorType(BT_FALLING_LEVEL_GOAL));
    EXPECT_EQ(goal->position, TK::Vector2<float>(2.5f, 0.5f));
    EXPECT_EQ(chips->findPrototype("Simple_R")->credit, credit);  // no credit touched
    // An unknown forced name: an error, and the credit scheme chooses.
    Chip* dropped = chips->createNextChip(1.5f, 0.5f);
    ASSERT_NE(dropped, nullptr);
    EXPECT_TRUE(logScope->lines->has("ERROR:", "Nothing"));
    // The unknown name was used up as well, so it cannot block the queue or repeat its error.
    EXPECT_EQ(chips->getForcedCount(), 0u);

    ChipAttributes attributes{{"limit", 3}};
    Chip* placed = chips->createChip("Random", 3, 4, 2, attributes);
    ASSERT_NE(placed, nullptr);
    // createChip takes a cell and puts the chip at its centre, (3, 4) becoming (3.5, 4.5), while
    // createNextChip above takes the position itself.
    EXPECT_EQ(placed->position, TK::Vector2<float>(3.5f, 4.5f));
    EXPECT_EQ(placed->radius, 2);
    EXPECT_EQ(placed->getAttribute("limit"), 3);
    EXPECT_EQ(placed->getAttribute("chains"), 0);
    // A missing attribute reads as 0, so only hasAttribute tells it from a stored 0.
    EXPECT_FALSE(placed->hasAttribute("chains"));
    EXPECT_EQ(chips->createChip("NoSuchChip", 0, 1, 0, {}), nullptr);
    EXPECT_TRUE(logScope->lines->has("ERROR:", "NoSuchChip"));

    // The first destroyed record is reset and reused; the others keep their addresses.
    ASSERT_EQ(chips->getChipCount(), 3u);
    dropped->destroyed = 1;
    // Saved now because the new chip will occupy this same record. The changed number lets a
    // holder of an old pointer notice the reuse.
    const uint32_t generation = dropped->generation;
    Chip* again = chips->createChip("Bomb_R", 0, 1, 0, {});
    EXPECT_EQ(again, dropped);
    EXPECT_NE(again->generation, generation);
    EXPECT_EQ(again->behaviors.types(), std::vector<int32_t>{BT_BOMB});
    EXPECT_EQ(chips->getChipCount(), 3u);
    // Growing the pool must not move existing records, since callers keep plain pointers to them.
    for (int i = 0; i < 600; ++i)
        chips->createChip("Simple_R", 0, 1, 0, {});
    EXPECT_EQ(chips->getChip(0), goal);
    EXPECT_EQ(goal->position, TK::Vector2<float>(2.5f, 0.5f));
}

TEST_F(ChipManagerTest, ChipsGetDeepCopiesOfThePrototypeBehaviors) {
    startManager(boardtest::testPrototypes());
    Chip* a = chips->createChip("Chained_G", 0, 1, 0, {});
    Chip* b = chips->createChip("Chained_G", 1, 1, 0, {});
    EXPECT_EQ(a->group, 1);
    ASSERT_EQ(a->behaviors.size(), 2u);
    EXPECT_NE(a->behaviors.top(), b->behaviors.top());
    EXPECT_NE(a->behaviors.top(), chips->findPrototype("Chained_G")->behaviors.top());
    // A hit or change on one chip must not show in its siblings. Only the selector is shared.
    a->behaviors.top()->score = 99;
    EXPECT_EQ(b->behaviors.top()->score, 20);
    EXPECT_EQ(a->selector, b->selector);
}

TEST_F(ChipManagerTest, BrokenPrototypeFilesStopWithTheirMessages) {
    struct Case {
        const char* name;
        const char* text;  // null: no file
        const char* message;
    };
    // The missing-file case has to come first: the later cases add the resource under the same
    // name, and it would then be found.
    const Case cases[] = {
        {"missing file", nullptr, "Failed to load chip prototypes file"},
        {"no table", "Something = {}", "An error was occured"},
        {"entry not a table", "ChipPrototypes = { 5 }", "An error was occured"},
        {"no Behavior", "ChipPrototypes = { { Name = 'X' } }", "An error was occured"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.text)
            addResource("broken_prototypes_lua", c.text);
        EXPECT_EXIT(ChipManager("broken_prototypes_lua"), ::testing::ExitedWithCode(255), c.message);
    }
}

}  // namespace
