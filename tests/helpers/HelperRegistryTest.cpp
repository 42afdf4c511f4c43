// The helper registry of a level: priority order, ties, re-sorting and removal on deletion.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game_helpers/GameHelper.h"
#include "game_level/GameLevel.h"

namespace {

// Registers small named helpers in a bare GameLevel and reads the level's list back as a string of
// names, so an expected order is one literal. The level keeps raw pointers and the tests own the
// helpers, which is why both explicit removal and plain deletion are tried. A priority set before
// registration decides where a helper is inserted; one set afterwards has to reach the level and
// re-sort its list.
class NamedHelper : public GameHelper {
public:
    explicit NamedHelper(std::string name, std::vector<std::string>* log = nullptr) : mName(std::move(name)), mLog(log) {}
    void update(float) override {
        if (mLog)
            mLog->push_back(mName);
    }
    const std::string& name() const { return mName; }

private:
    std::string mName;
    std::vector<std::string>* mLog;
};

// The static cast holds because these tests register nothing but NamedHelper objects. Names are
// joined with single spaces, and an empty level gives an empty string.
std::string order(const GameLevel& level) {
    std::string text;
    for (GameHelper* helper : level.getHelpers())
        text += (text.empty() ? "" : " ") + static_cast<NamedHelper*>(helper)->name();
    return text;
}

TEST(HelperRegistry, KeepsDescendingPriorityWithTiesInRegistrationOrder) {
    struct Case {
        std::vector<std::pair<const char*, int>> helpers;  // registered in this order
        const char* expected;
    };
    const Case cases[] = {
        {{{"a", 0}, {"b", 0}, {"c", 0}}, "a b c"},
        {{{"low", 1}, {"high", 9}, {"mid", 5}}, "high mid low"},
        {{{"a", 3}, {"neg", -2}, {"b", 3}, {"c", 7}}, "c a b neg"},
    };
    for (const Case& c : cases) {
        GameLevel level;
        // Declared after the level and so destroyed before it: each helper leaves a level that
        // still exists.
        std::vector<std::unique_ptr<NamedHelper>> owned;
        for (auto& [name, priority] : c.helpers) {
            owned.push_back(std::make_unique<NamedHelper>(name));
            // Set before addHelper, so the cases test the place of insertion and not a re-sort. In
            // the last case "b" joins "a" at 3 and goes behind it, ahead of "neg" at -2.
            owned.back()->setPriority(priority);
            level.addHelper(owned.back().get());
        }
        EXPECT_EQ(order(level), c.expected);
    }
}

TEST(HelperRegistry, PriorityChangeResortsAndDuplicatesAreIgnored) {
    GameLevel level;
    NamedHelper goals("goals"), score("score"), limit("limit");
    level.addHelper(&goals);
    level.addHelper(&score);
    level.addHelper(&limit);
    // A second registration adds no entry and does not move the helper to the end.
    level.addHelper(&score);
    EXPECT_EQ(order(level), "goals score limit");

    limit.setPriority(20);  // the anchors' depths, as the mode's layout gives them
    EXPECT_EQ(order(level), "limit goals score");
    // The priorities are now limit 20, score 10 and goals 0, so score passes goals although it was
    // registered later.
    score.setPriority(10);
    EXPECT_EQ(order(level), "limit score goals");
    goals.setPriority(0);  // unchanged: no re-sort, order stays
    EXPECT_EQ(order(level), "limit score goals");
    EXPECT_EQ(goals.getLevel(), &level);
}

TEST(HelperRegistry, DeletedHelperLeavesTheLevelAndUpdatesRunByPriority) {
    GameLevel level;
    std::vector<std::string> log;
    auto a = std::make_unique<NamedHelper>("a", &log);
    auto b = std::make_unique<NamedHelper>("b", &log);
    b->setPriority(4);
    level.addHelper(a.get());
    level.addHelper(b.get());
    for (GameHelper* helper : level.getHelpers())
        helper->update(0.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"b", "a"}));

    // Deleted without removeHelper: the helper has to take itself out of the list, or order()
    // would follow a dangling pointer.
    b.reset();
    EXPECT_EQ(order(level), "a");
    level.removeHelper(a.get());
    EXPECT_EQ(a->getLevel(), nullptr);
    EXPECT_TRUE(level.getHelpers().empty());
    a->setPriority(3);  // no level: nothing to re-sort
}

TEST(HelperRegistry, KindsDefaultToZero) {
    NamedHelper plain("plain");
    EXPECT_EQ(plain.kind(), kHelperDefault);
}

}  // namespace
