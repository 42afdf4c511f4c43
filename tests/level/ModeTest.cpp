// The mode factory, the base mode's hooks and the main mode's level set-up against bad level data.
#include "LevelTestSupport.h"
#include "GameProperties.h"
#include "modes/MainMode.h"
#include "modes/ModeFactory.h"

using namespace leveltest;

TEST(ModeFactory, MainModeTakesItsSuffixAndOtherNamesGiveNothing) {
    std::map<std::string, std::string> params{{"suffix", "_hard"}};
    std::unique_ptr<Mode> hard(ModeFactory::create("MainMode", params));
    // Fatal on purpose: the static_cast below is valid only if the factory really made a MainMode.
    ASSERT_NE(dynamic_cast<MainMode*>(hard.get()), nullptr);
    EXPECT_EQ(static_cast<MainMode*>(hard.get())->getSuffix(), "_hard");

    std::map<std::string, std::string> none;
    std::unique_ptr<Mode> plain(ModeFactory::create("MainMode", none));
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(static_cast<MainMode*>(plain.get())->getSuffix(), "");
    EXPECT_EQ(none.count("suffix"), 1u) << "reading the key adds it";

    // An unknown or empty name yields null and no fallback mode, so callers have to check the
    // result.
    EXPECT_EQ(ModeFactory::create("SideMode", none), nullptr);
    EXPECT_EQ(ModeFactory::create("", none), nullptr);
}

// The suffix goes between the file name and "_lua", so a variant of a level is a script resource
// of its own.
TEST(ModeFactory, LevelScriptKeysCarryTheSuffix) {
    LevelInfo info;
    info.file = "course_03";
    EXPECT_EQ(info.scriptKey(""), "course_03_lua");
    EXPECT_EQ(info.scriptKey("_hard"), "course_03_hard_lua");
}

TEST(ModeBase, InitializeMakesTheModeActiveAndReleaseClearsIt) {
    testsupport::TempContent content("pelloran_mode");
    testsupport::LogScope log;
    TK::EngineAllocators allocators;
    allocators.init();
    TK::FileSystem files;
    // Made before the modes are initialized, because initialize() records the active mode here.
    GameProperties properties;
    MainMode mode("");
    MainMode other("");
    mode.initialize();
    EXPECT_EQ(properties.getActiveMode(), &mode);
    // This mode was never made active; its release must leave the other one's registration alone.
    other.release();
    EXPECT_EQ(properties.getActiveMode(), &mode) << "only the active mode clears itself";
    mode.release();
    EXPECT_EQ(properties.getActiveMode(), nullptr);
    EXPECT_EQ(mode.getComponentName(), "MainMode");
    EXPECT_EQ(mode.getHelper(3), nullptr);
    EXPECT_FALSE(mode.isLevelBegun());
}

// Needs only the fixture's file system and addResource; no level is made.
class StarThresholds : public LevelFixture {};

TEST_F(StarThresholds, AtMostThreeAreReadAndMissingOnesKeepTheirDefaults) {
    // Each entry is judged by itself: a string, a negative number, one too large for 32 bits or
    // Lua's 0/0, which is not a number, leaves the default of its own place only. So { 'many', 700
    // } gives 500, 700, 2000, and entries after the third are ignored.
    const struct {
        const char* stars;
        std::array<int32_t, 3> expected;
    } cases[] = {
        {"stars = { 300, 600, 900 }", {300, 600, 900}},
        {"stars = { 300 }", {300, 1000, 2000}},
        {"stars = { 1, 2, 3, 4, 5, 6 }", {1, 2, 3}},
        {"stars = { 'many', 700 }", {500, 700, 2000}},
        {"stars = { -5, 1e30, 0/0 }", {500, 1000, 2000}},
        {"stars = 12", {500, 1000, 2000}},
        {"", {500, 1000, 2000}},
    };
    for (const auto& c : cases) {
        // The same key is rewritten for each case, so loadStars has to read the script afresh
        // every time.
        addResource("stars_level_lua", std::string("GameField = { ") + c.stars + " }");
        LevelInfo info;
        info.file = "stars_level";
        info.loadStars("");
        EXPECT_EQ(info.stars, c.expected) << c.stars;
    }
    LevelInfo missing;
    missing.file = "no_such_level";
    // Starts from values other than the defaults, to show that a script that cannot be found
    // resets them and does not leave the old ones.
    missing.stars = {1, 2, 3};
    missing.loadStars("");
    EXPECT_EQ(missing.stars, (std::array<int32_t, 3>{500, 1000, 2000}));
}
