// The game modes made from the platform configuration and registered with the profiles.
#include <gtest/gtest.h>

#include <cstring>

#include "GameStatesSupport.h"
#include "LuaScript2.h"
#include "PlatformConfig.h"
#include "modes/MainMode.h"
#include "modes/ModeFactory.h"

using namespace gamestates;

namespace {

// Each round loads a Lua text, builds a PlatformConfig from it and lets the factory fill a new
// GameProperties. In the first case the unknown class yields nothing and the second MainMode entry
// is dropped, so the suffix is "_hard" and not "_easy".
TEST_F(GameStatesTest, TheRegistryMakesEachKnownModeClassOnceWithItsFirstParameters) {
    struct Case {
        const char* name;
        const char* lua;
        const char* suffix;  // null: no main mode
    };
    const Case cases[] = {
        {"two entries of one class and an unknown class",
         R"(modes = { { class = "Unknown" },
                      { class = "MainMode", params = { { key = "suffix", val = "_hard" } } },
                      { class = "MainMode", params = { { key = "suffix", val = "_easy" } } } })",
         "_hard"},
        {"no params", R"(modes = { { class = "MainMode" } })", ""},
        {"no modes", "platformCode = 0", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TK::LuaScript2 script;
        ASSERT_TRUE(script.loadBuffer(c.lua, std::strlen(c.lua), "platform_config"));
        // This local hides the fixture's ConfigManager of the same name. The factory call below
        // takes no argument, so the PlatformConfig has to be alive when it runs.
        auto config = std::make_unique<PlatformConfig>(script);
        properties = std::make_unique<GameProperties>(nullptr, ModeFactory::createConfiguredModes());
        auto* mode = dynamic_cast<MainMode*>(properties->getComponent("MainMode"));
        EXPECT_EQ(properties->getComponent("Unknown"), nullptr);
        if (!c.suffix) {
            EXPECT_EQ(mode, nullptr);
            continue;
        }
        ASSERT_NE(mode, nullptr);
        EXPECT_EQ(mode->getSuffix(), c.suffix);
        // The fake state is in the manager before the mode states come, so finding it afterwards
        // shows that addModeStates() keeps what was there.
        managerWith({"Logo"});
        addModeStates(*properties);
        EXPECT_NE(states->findState("Logo"), nullptr);
        // The states go before the next round replaces the GameProperties they were added from.
        states.reset();
    }
    properties = std::make_unique<GameProperties>(nullptr, ModeFactory::createConfiguredModes());
    EXPECT_EQ(properties->getComponent("MainMode"), nullptr) << "without a platform configuration";
}

}  // namespace
