/*
 * Runs text scripts in a Lua state and reads the results through handles built from stack indexes.
 * Loading a file ends in loadBuffer, so both routes share one check and run under the sandbox
 * limits. Callers balance their own pushes and pops, except around the vector and point readers,
 * which restore the stack.
 */
#include "LuaScript.h"

extern "C" {
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>
}

#include "LogSystem.h"
#include "LuaScript2.h"
#include "ResourceReader.h"

namespace TK {

LuaScript::LuaScript() : mState(newDataLuaState()), mOwnsState(true) {}

LuaScript::LuaScript(lua_State* L) : mState(L), mOwnsState(false) {}

LuaScript::~LuaScript() {
    if (mOwnsState)
        closeDataLuaState(mState);
}

bool LuaScript::load(const std::string& fileName) {
    std::string text;
    if (!readResource(fileName, "default", text))
        return false;
    return loadBuffer(text.data(), text.size(), fileName);
}

bool LuaScript::loadBuffer(const char* data, size_t size, const std::string& chunkName) {
    // Applies to files from load too, even those out of the package archive, which
    // LuaScript2::load would accept.
    if (isPrecompiledLuaChunk(data, size)) {
        logf("ERROR: Precompiled script '%s' refused: text scripts only", chunkName.c_str());
        return false;
    }
    return runLuaChunk(mState, data, size, chunkName.c_str());
}

LuaObject LuaScript::getGlobal(const char* name) {
    checkLuaStack(mState, 2);
    lua_pushstring(mState, name);
    // The raw read bypasses metamethods on the globals table, so no script code runs here; the
    // value replaces the pushed name, a net growth of one slot.
    lua_rawget(mState, LUA_GLOBALSINDEX);
    return LuaObject(mState, lua_gettop(mState));
}

int LuaScript::getTop() { return lua_gettop(mState); }

int LuaScript::next(int index) {
    if (!lua_istable(mState, index)) {
        lua_pop(mState, 1);
        return 0;
    }
    checkLuaStack(mState, 2);
    // Replaces the key with the next key and value, or just removes it and returns 0 at the end;
    // pop the value but keep the key to continue.
    return lua_next(mState, index);
}

void LuaScript::pop() {
    if (lua_gettop(mState) > 0)
        lua_pop(mState, 1);
}

void LuaScript::pushNil() {
    checkLuaStack(mState, 1);
    lua_pushnil(mState);
}

bool LuaScript::getVector2(const char* key, Vector2<float>* out) {
    if (!out)
        return false;
    LuaStackGuard guard(mState);
    LuaObject table = (lua_gettop(mState) > 0 && lua_istable(mState, -1)) ? at(lua_gettop(mState))[key]
                                                                           : getGlobal(key);
    float x = 0, y = 0;
    bool ok = table.getNumberPair(&x, &y);
    *out = ok ? Vector2<float>(x, y) : Vector2<float>(0, 0);
    return ok;
}

bool LuaScript::getPoint(const char* key, Point* out) {
    if (!out)
        return false;
    Vector2<float> v;
    // A pair (2.9, -2.9) becomes (2, -2); a failed read gives (0, 0).
    bool ok = getVector2(key, &v);
    *out = truncatedPoint(v);
    return ok;
}

}  // namespace TK
