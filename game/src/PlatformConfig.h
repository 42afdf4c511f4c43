#pragma once
// The platform configuration, read from the Lua script "platform_config_lua" of package "default":
// the platform code that stamps every save file and the game modes to create, each with its
// parameters. A missing script, a "modes" that is not a table or an entry without "params" gives
// no modes or no parameters; a "platformCode" that is not a number gives 0.
#include <map>
#include <string>
#include <vector>

#include "Singleton.h"

namespace TK {
class LuaScript2;
}

class PlatformConfig : public TK::Singleton<PlatformConfig> {
public:
    struct ModeEntry {
        std::string className;
        std::map<std::string, std::string> params;
    };

    // Reads "platform_config_lua" through the file system.
    PlatformConfig();
    // Reads an already loaded script (tools and tests).
    explicit PlatformConfig(TK::LuaScript2& script);
    ~PlatformConfig() override;

    int getPlatformCode() const { return mPlatformCode; }
    // In file order; two entries of one class both stay.
    const std::vector<ModeEntry>& getModes() const { return mModes; }

private:
    void read(TK::LuaScript2& script);

    int mPlatformCode = 0;
    std::vector<ModeEntry> mModes;
};

// The game's version as the main menu shows it.
const char* getVersionString();
