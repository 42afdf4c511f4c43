#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "GameApplication.h"
#include "GameEntry.h"
#include "GameProperties.h"
#include "PlatformConfig.h"
#include "facebook/FacebookDataSaver.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

TEST(GameHooks, ProfileOptionsReachTheLoopAndTheWindowRecord) {
    // The profile's save files go to a folder of this test.
    testsupport::TempDir scratch("hooks_profile_data");
    const fs::path data = scratch.path();
    fs::remove_all(data);
    setenv("XDG_DATA_HOME", data.c_str(), 1);
    const TK::shell::ProgramHooks hooks = makeProgramHooks();
    Application* app = hooks.createApplication();
    gApplication = app;
    EXPECT_NE(dynamic_cast<GameApplication*>(app), nullptr);
    EXPECT_FALSE(app->getTitle().empty());

    // No profile before the game's create: windowed.
    EXPECT_FALSE(hooks.isFullScreen());
    app->create();
    PlayerProfile* profile = GameProperties::getInstance()->getProfile();
    // A new profile plays full screen.
    EXPECT_TRUE(hooks.isFullScreen());
    profile->setFullScreen(0);
    EXPECT_FALSE(hooks.isFullScreen());
    profile->setFullScreen(1);
    EXPECT_TRUE(hooks.isFullScreen());

    // A new profile draws the game's cursor; a change reaches the window record at once.
    EXPECT_EQ(profile->isGameCursor(), 1);
    profile->setGameCursor(0);
    EXPECT_EQ(app->getWindowInfo()->gameCursor, 0);
    profile->setGameCursor(1);
    EXPECT_EQ(app->getWindowInfo()->gameCursor, 1);

    hooks.createPlatformConfig();
    EXPECT_NE(PlatformConfig::instancePointer(), nullptr);
    delete PlatformConfig::instancePointer();

    app->release();
    EXPECT_EQ(GameProperties::instancePointer(), nullptr);
    EXPECT_EQ(FacebookDataSaver::instancePointer(), nullptr);
    // The game's teardown saved the profile.
    EXPECT_TRUE(fs::exists(data / "Zolvey/Mirathos/profile_0.dat"));
    EXPECT_TRUE(fs::exists(data / "Zolvey/Mirathos/last_profile.dat"));
    gApplication = nullptr;
    delete app;
    unsetenv("XDG_DATA_HOME");
    fs::remove_all(data);
}

TEST(GameHooks, WindowDestroySavesSocialDataOnlyWhenTheSaverExists) {
    const TK::shell::ProgramHooks hooks = makeProgramHooks();
    // Closing before the saver exists skips the save instead of ending the program.
    ASSERT_EQ(FacebookDataSaver::instancePointer(), nullptr);
    hooks.onWindowDestroy();

    testsupport::TempDir scratch("social_save");
    const fs::path folder = scratch.path() / "";
    fs::remove_all(folder);
    fs::create_directories(folder);
    {
        FacebookDataSaver saver;
        saver.setFolder(folder.string());
        saver.getEntries() = {{1, 2}, {0x1122334455667788ull, 3}};
        hooks.onWindowDestroy();
    }
    std::ifstream in(folder / "facebook_data.dat", std::ios::binary);
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<unsigned char> payload = {2, 0, 0, 0};
    const uint64_t values[] = {1, 2, 0x1122334455667788ull, 3};
    for (uint64_t v : values)
        for (int i = 0; i < 8; ++i)
            payload.push_back(static_cast<unsigned char>(v >> (8 * i)));
    // Behind the save-file header: the byte sum of the payload and the version word of platform 0.
    uint32_t sum = 0;
    for (unsigned char b : payload)
        sum += b;
    std::vector<unsigned char> expected = {static_cast<unsigned char>(sum), static_cast<unsigned char>(sum >> 8), 0, 0,
                                           0x41, 0, 0, 0};
    expected.insert(expected.end(), payload.begin(), payload.end());
    EXPECT_EQ(bytes, expected);
    EXPECT_FALSE(fs::exists(folder / "facebook_data.dat.tmp"));
    fs::remove_all(folder);
}
