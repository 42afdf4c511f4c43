#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "GameApplication.h"
#include "GameEntry.h"
#include "GameProperties.h"
#include "PlatformConfig.h"
#include "facebook/FacebookDataSaver.h"

namespace fs = std::filesystem;

TEST(GameHooks, ProfileOptionsReachTheLoopAndTheWindowRecord) {
    const TK::platform::ProgramHooks hooks = makeProgramHooks();
    Application* app = hooks.createApplication();
    gApplication = app;
    EXPECT_NE(dynamic_cast<GameApplication*>(app), nullptr);
    EXPECT_FALSE(app->getTitle().empty());

    // No profile before the game's create: windowed.
    EXPECT_FALSE(hooks.isFullScreen());
    app->create();
    PlayerProfile* profile = GameProperties::getInstance()->getCurrentProfile();
    EXPECT_FALSE(hooks.isFullScreen());
    profile->setFullScreen(1);
    EXPECT_TRUE(hooks.isFullScreen());

    profile->setGameCursor(1);
    EXPECT_EQ(app->getWindowInfo()->gameCursor, 1);
    profile->setGameCursor(0);
    EXPECT_EQ(app->getWindowInfo()->gameCursor, 0);

    hooks.createPlatformConfig();
    EXPECT_NE(PlatformConfig::instancePointer(), nullptr);
    delete PlatformConfig::instancePointer();

    app->release();
    EXPECT_EQ(GameProperties::instancePointer(), nullptr);
    EXPECT_EQ(FacebookDataSaver::instancePointer(), nullptr);
    gApplication = nullptr;
    delete app;
}

TEST(GameHooks, WindowDestroySavesSocialDataOnlyWhenTheSaverExists) {
    const TK::platform::ProgramHooks hooks = makeProgramHooks();
    // Closing before the saver exists skips the save instead of ending the program.
    ASSERT_EQ(FacebookDataSaver::instancePointer(), nullptr);
    hooks.onWindowDestroy();

    const fs::path folder = fs::path(testing::TempDir()) / "social_save/";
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
    std::vector<unsigned char> expected = {2, 0, 0, 0};
    const uint64_t values[] = {1, 2, 0x1122334455667788ull, 3};
    for (uint64_t v : values)
        for (int i = 0; i < 8; ++i)
            expected.push_back(static_cast<unsigned char>(v >> (8 * i)));
    EXPECT_EQ(bytes, expected);
    EXPECT_FALSE(fs::exists(folder / "facebook_data.dat.tmp"));
    fs::remove_all(folder);
}
