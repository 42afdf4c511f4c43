/*
 * Checks how the engine configuration is read from a Lua file and which platform and language it
 * selects. Most tests put a config.lua into a temporary content directory and then construct a
 * ConfigManager, whose constructor does the reading, so the file must be in place first. Good
 * files are compared field by field, while faulty ones must end the process with a matching
 * message. The last test passes a platform and language directly and needs no file.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ConfigManager.h"
#include "DataTestSupport.h"

namespace {

class ConfigManagerTest : public datatest::ContentTest {
protected:
    // Puts the text at media/config.lua below mRoot, the path that the missing-file case removes.
    void writeConfig(const std::string& text) { addFile("/config.lua", text); }
};

TEST_F(ConfigManagerTest, RecordsDefaultsAndSelection) {
    writeConfig(R"(
config = {
    platforms = {
        { name = "plain", directories = { "a" }, resolution = { 1726.9, 970.2 } },
        { name = "fit1", directories = { "b", 7, { "nested" }, "c" }, resolution = { 800, 600, 99 },
          fullscreenFitType = 1, fullscreenMinimalAspect = 1.5, workspaceZoom = 2.5 },
        { name = "fit2", directories = {}, resolution = { 720, 1280 }, fullscreenFitType = 2.7, workspaceZoom = 0.8 },
        { name = "fit2", directories = { "second" }, resolution = { 1, 1 } },
    },
    currentPlatform = "fit2",
}
)");
    TK::ConfigManager config;
    const auto& platforms = config.getPlatforms();
    ASSERT_EQ(platforms.size(), 4u);

    // Only the required fields are given here, so the fit type, aspect and zoom show their
    // defaults. Fractions of the resolution are cut off, not rounded: 1726.9 becomes 1726.
    const auto& plain = platforms[0];
    EXPECT_EQ(plain.resolution, TK::Point(1726, 970));
    EXPECT_EQ(plain.fullscreenFitType, 0);
    EXPECT_FLOAT_EQ(plain.fullscreenMinimalAspect, 1.33f);
    EXPECT_FLOAT_EQ(plain.workspaceZoom, 1.0f);

    const auto& fit1 = platforms[1];
    EXPECT_EQ(fit1.directories, (std::vector<std::string>{"b", "7", "c"}));  // the table is skipped
    EXPECT_EQ(fit1.resolution, TK::Point(800, 600));
    EXPECT_EQ(fit1.fullscreenFitType, 1);
    EXPECT_FLOAT_EQ(fit1.fullscreenMinimalAspect, 1.5f);
    EXPECT_FLOAT_EQ(fit1.workspaceZoom, 1.0f);  // zoom is read for fit type 2 only

    // The first record of the name is current; the language defaults to "en".
    EXPECT_EQ(&config.getCurrentPlatform(), &platforms[2]);
    // The file says 2.7, which is cut to 2, and that is why the zoom of 0.8 is read for this
    // record.
    EXPECT_EQ(config.getCurrentPlatform().fullscreenFitType, 2);
    EXPECT_FLOAT_EQ(config.getCurrentPlatform().workspaceZoom, 0.8f);
    EXPECT_TRUE(config.getCurrentPlatform().directories.empty());
    ASSERT_NE(config.getCurrentPlatformDirectories(), nullptr);
    EXPECT_TRUE(config.getCurrentPlatformDirectories()->empty());
    EXPECT_EQ(config.getCurrentLanguage(), "en");
    EXPECT_EQ(TK::ConfigManager::getCurrentPlatformName(), "fit2");
    EXPECT_EQ(config.getVertexFormat(), 21u);
}

TEST_F(ConfigManagerTest, LanguageFromTheFile) {
    writeConfig(R"(config = { platforms = { { name = "pc", directories = { "x" }, resolution = { 2, 1 } } },
                   currentPlatform = "pc", currentLanguage = "ru" })");
    TK::ConfigManager config;
    EXPECT_EQ(config.getCurrentLanguage(), "ru");
    EXPECT_EQ(config.getCurrentPlatform().name, "pc");
}

TEST_F(ConfigManagerTest, BundledConfigurationSelectsTheDesktopPlatform) {
    // This reads the real file from the source tree, so a change to its selected platform,
    // resolution or language needs the same change here. By default copy_file throws if the target
    // exists, so no config may be written before it.
    std::filesystem::copy_file(std::string(PELLORAN_SOURCE_DIR) + "/media/config.lua", mRoot / "media/config.lua");
    TK::ConfigManager config;
    EXPECT_EQ(config.getCurrentPlatform().name, "pc");
    EXPECT_EQ(config.getCurrentPlatform().resolution, TK::Point(1280, 720));
    EXPECT_EQ(config.getCurrentLanguage(), "en");
}

// One faulty configuration: a null text stands for no file at all, and message is a regular
// expression searched for in the output of the dying process.
struct FatalCase {
    const char* label;
    const char* text;
    const char* message;
};

TEST_F(ConfigManagerTest, FaultsAreFatal) {
    // These faults are reported with a blank description, so the pattern relies on the layout of
    // the report and the source name after it.
    const char kEmpty[] = "Description:\n  \n\nFile:\n  config_manager";
    const FatalCase cases[] = {
        {"missing file", nullptr, "Failed to load config file"},
        {"syntax error", "config = {", "Failed to load config file"},
        {"no table", "config = 5", "Failed to open table"},
        {"no platforms", "config = { currentPlatform = 'pc' }", kEmpty},
        {"platform not a table", "config = { platforms = { 5 }, currentPlatform = 'pc' }", kEmpty},
        {"no name", "config = { platforms = { { directories = {}, resolution = { 1, 1 } } } }", kEmpty},
        {"no directories", "config = { platforms = { { name = 'pc', resolution = { 1, 1 } } } }", kEmpty},
        {"one-number resolution",
         "config = { platforms = { { name = 'pc', directories = {}, resolution = { 1280 } } } }", kEmpty},
        {"resolution not a table",
         "config = { platforms = { { name = 'pc', directories = {}, resolution = 1280 } } }", kEmpty},
        {"no current platform",
         "config = { platforms = { { name = 'pc', directories = {}, resolution = { 1, 1 } } } }", kEmpty},
        {"unknown platform",
         "config = { platforms = { { name = 'pc', directories = {}, resolution = { 1, 1 } } }, currentPlatform = 'tv' }",
         "Failed to find platform with specified name"},
    };
    for (const FatalCase& c : cases) {
        SCOPED_TRACE(c.label);
        if (c.text)
            writeConfig(c.text);
        else
            std::filesystem::remove(mRoot / "media/config.lua");
        // The constructor runs in a child process, so its exit with code 255 leaves the loop free
        // to go on to the next case.
        EXPECT_EXIT(TK::ConfigManager config, ::testing::ExitedWithCode(255), c.message);
    }
}

TEST(ConfigManagerGiven, OnePlatformWithoutAFile) {
    TK::ConfigManager::Platform platform;
    platform.name = "test";
    platform.resolution = TK::Point(640, 480);
    // The given platform becomes the current one without a search by name, and the given language
    // replaces the default "en".
    TK::ConfigManager config(platform, "de");
    EXPECT_EQ(config.getCurrentPlatform().resolution, TK::Point(640, 480));
    EXPECT_EQ(config.getCurrentLanguage(), "de");
    EXPECT_EQ(TK::ConfigManager::instancePointer(), &config);
}

}  // namespace
