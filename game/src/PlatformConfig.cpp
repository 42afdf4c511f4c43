/*
 * Turns a Lua configuration script into a platform code and a list of game modes. Both
 * constructors go through read, which walks the "modes" table and, inside each entry, its "params"
 * table.
 */
#include "PlatformConfig.h"

#include "LuaScript2.h"

PlatformConfig::PlatformConfig() {
    TK::LuaScript2 script;
    if (script.load("platform_config_lua", "default"))
        read(script);
}

PlatformConfig::PlatformConfig(TK::LuaScript2& script) { read(script); }

PlatformConfig::~PlatformConfig() = default;

void PlatformConfig::read(TK::LuaScript2& script) {
    TK::LuaStackGuard guard(script);
    int code = 0;
    mPlatformCode = TK::readIntFromLua(script, "platformCode", &code) ? code : 0;

    // The platform code read above stays even when there are no modes.
    if (!script.openTable("modes"))
        return;
    for (auto entry = script.begin(); entry != script.end(); ++entry) {
        // An entry that cannot be opened as a table is skipped.
        if (!script.openCurrentTable())
            continue;
        ModeEntry mode;
        script.getString("class", &mode.className);
        if (script.openTable("params")) {
            for (auto param = script.begin(); param != script.end(); ++param) {
                if (!script.openCurrentTable())
                    continue;
                // Declared inside the loop, so no text carries over from the parameter before.
                std::string key;
                std::string value;
                script.getString("key", &key);
                script.getString("val", &value);
                script.closeTable();
                mode.params[key] = value;  // a repeated key keeps the last value
            }
            script.closeTable();
        }
        script.closeTable();
        mModes.push_back(std::move(mode));
    }
    script.closeTable();
}

const char* getVersionString() { return "v1.1"; }
