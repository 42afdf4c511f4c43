#include "modes/LevelInfo.h"

extern "C" {
#include <lua.h>
}

#include <cmath>

#include "LogSystem.h"
#include "LuaScript.h"
#include "LuaScript2.h"

void LevelInfo::loadStars(const std::string& suffix) {
    for (int i = 0; i < 3; ++i)
        stars[static_cast<size_t>(i)] = kDefaultStars[i];
    TK::LuaScript script;
    if (!script.load(scriptKey(suffix)))
        return;
    lua_State* L = script.getState();
    TK::LuaStackGuard guard(L);
    lua_getglobal(L, "GameField");
    if (!lua_istable(L, -1))
        return;
    lua_getfield(L, -1, "stars");
    if (!lua_istable(L, -1))
        return;
    const int table = lua_gettop(L);
    // Room for exactly three: further entries are not read.
    for (int i = 0; i < 3; ++i) {
        lua_rawgeti(L, table, i + 1);
        if (lua_type(L, -1) == LUA_TNUMBER) {
            const double value = lua_tonumber(L, -1);
            if (std::isfinite(value) && value >= 0.0 && value <= 2.0e9)
                stars[static_cast<size_t>(i)] = static_cast<int32_t>(value);
            else
                TK::logf("ERROR: Level '%s': star threshold %d is out of range", file.c_str(), i + 1);
        }
        lua_pop(L, 1);
    }
}

int32_t LevelInfo::getStarsForScore(int32_t score) const {
    if (score == -1)
        score = bestScore;
    int32_t count = 0;
    while (count < 3 && score >= stars[static_cast<size_t>(count)])
        ++count;
    return count;
}
