#include "LuaScript2.h"

#include <cmath>
#include <cfloat>
#include <climits>
#include <limits>
#include <string>

extern "C" {
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>
}

#include "Assert.h"
#include "LogSystem.h"
#include "ResourceReader.h"

namespace TK {

namespace {

int protectedGetTable(lua_State* L) {
    lua_gettable(L, 1);
    return 1;
}

int absoluteIndex(lua_State* L, int index) {
    return (index < 0 && index > LUA_REGISTRYINDEX) ? lua_gettop(L) + 1 + index : index;
}

// Pushes table[key] for the table at tableIndex, or nil when that slot is not a table. A table
// with a metatable is indexed in protected mode, so a failing __index reads as nil.
void pushFieldOf(lua_State* L, int tableIndex, const char* key) {
    checkLuaStack(L, 3);
    tableIndex = absoluteIndex(L, tableIndex);
    if (!lua_istable(L, tableIndex)) {
        lua_pushnil(L);
        return;
    }
    if (!lua_getmetatable(L, tableIndex)) {
        lua_pushstring(L, key);
        lua_rawget(L, tableIndex);
        return;
    }
    lua_pop(L, 1);
    lua_pushcfunction(L, protectedGetTable);
    lua_pushvalue(L, tableIndex);
    lua_pushstring(L, key);
    if (protectedLuaCall(L, 2, 1) != 0) {
        lua_pop(L, 1);
        lua_pushnil(L);
    }
}

// Pushes element index of the table on the top (nil when the top is not a table).
void pushElement(lua_State* L, int index) {
    checkLuaStack(L, 1);
    if (lua_istable(L, -1))
        lua_rawgeti(L, -1, index);
    else
        lua_pushnil(L);
}

// A finite number, or a string Lua converts to one (" 30 ", "2.9", "0x1E"): data files may write
// their numbers either way. NaN and the infinities ("nan", "inf", "1e999", 0/0, math.huge) are
// no value a caller can use: they read as not a number, so the caller keeps its default.
bool isNumber(lua_State* L, int index) {
    return lua_isnumber(L, index) != 0 && std::isfinite(lua_tonumber(L, index));
}

// The number as a float. Beyond the largest float it is the infinity of its sign, as IEEE rounding
// gives, written out so that the narrowing stays defined.
float toFloat(lua_Number value) {
    if (value > static_cast<lua_Number>(FLT_MAX))
        return std::numeric_limits<float>::infinity();
    if (value < -static_cast<lua_Number>(FLT_MAX))
        return -std::numeric_limits<float>::infinity();
    return static_cast<float>(value);
}

// The number on the top of the stack; 0 and false when the stack is empty or the top is not a
// number.
bool readTopNumber(lua_State* L, lua_Number* value) {
    if (lua_gettop(L) == 0 || !isNumber(L, -1)) {
        *value = 0;
        return false;
    }
    *value = lua_tonumber(L, -1);
    return true;
}

// Element index of the table on the top when it is a number; value is left alone otherwise.
bool readElementNumber(lua_State* L, int index, lua_Number* value) {
    pushElement(L, index);
    bool ok = isNumber(L, -1);
    if (ok)
        *value = lua_tonumber(L, -1);
    lua_pop(L, 1);
    return ok;
}

constexpr int kRectChainLimit = 8;

}  // namespace

int truncLuaNumber(double value) {
    if (std::isnan(value))
        return 0;
    if (value >= static_cast<double>(INT_MAX))
        return INT_MAX;
    if (value <= static_cast<double>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(value);
}

Point truncatedPoint(const Vector2<float>& v) { return Point(truncLuaNumber(v.x), truncLuaNumber(v.y)); }

LuaScript2::LuaScript2() : mState(newDataLuaState()) {}

LuaScript2::~LuaScript2() { closeDataLuaState(mState); }

bool LuaScript2::load(const std::string& fileName, const std::string& package) {
    std::string text;
    bool fromPackageArchive = false;
    if (!readResource(fileName, package, text, &fromPackageArchive, &mLoadFault))
        return false;
    // Lua does not verify precompiled code: only the package archive, packed by our own tools,
    // may supply it.
    if (isPrecompiledLuaChunk(text.data(), text.size()) && !fromPackageArchive) {
        logf("ERROR: Precompiled script '%s' refused: it does not come from the package archive", fileName.c_str());
        return false;
    }
    return loadBuffer(text.data(), text.size(), fileName);
}

bool LuaScript2::loadBuffer(const char* data, size_t size, const std::string& chunkName) {
    return runLuaChunk(mState, data, size, chunkName.c_str());
}

void LuaScript2::pushField(const char* key) {
    pushFieldOf(mState, mDepth == 0 ? LUA_GLOBALSINDEX : -1, key);
}

void LuaScript2::popIfNested() {
    if (mDepth > 0)
        lua_pop(mState, 1);
}

bool LuaScript2::openTable(const char* key) {
    pushField(key);
    if (!lua_istable(mState, -1)) {
        popIfNested();
        return false;
    }
    ++mDepth;
    return true;
}

bool LuaScript2::openCurrentTable() {
    if (mDepth == 0)
        reportAssert("TK", "Невозможно читать текущую таблицу из глобального пространства.", "lua_script_2", 144);
    if (!lua_istable(mState, -1))
        return false;
    checkLuaStack(mState, 1);
    lua_pushvalue(mState, -1);
    ++mDepth;
    return true;
}

void LuaScript2::closeTable() {
    --mDepth;
    if (mDepth >= 0) {
        lua_pop(mState, 1);
        return;
    }
    reportAssert("TK", "LuaScript::closeTable() вызван излишнее кол-во раз", "lua_script_2", 163);
}

template <class T>
bool LuaScript2::readField(const char* key, T* out, bool (LuaScript2::*readTop)(T*)) {
    if (!out)
        return false;
    pushField(key);
    bool ok = (this->*readTop)(out);
    popIfNested();
    return ok;
}

bool LuaScript2::getString(const char* key, std::string* out) { return readField(key, out, &LuaScript2::getTopString); }

bool LuaScript2::getFloat(const char* key, float* out) { return readField(key, out, &LuaScript2::getTopFloat); }

bool LuaScript2::getInt(const char* key, int* out) { return readField(key, out, &LuaScript2::getTopInt); }

bool LuaScript2::getByte(const char* key, uint8_t* out) {
    if (!out)
        return false;
    int value = 0;
    bool ok = getInt(key, &value);
    *out = static_cast<uint8_t>(value);
    return ok;
}

bool LuaScript2::getBool(const char* key, bool* out) {
    if (!out)
        return false;
    int value = 0;
    bool ok = getInt(key, &value);
    *out = value != 0;
    return ok;
}

bool LuaScript2::getColor(const char* key, Color* out) {
    if (!out)
        return false;
    pushField(key);
    uint8_t bytes[4] = {0, 0, 0, 0};
    bool ok = lua_istable(mState, -1);
    for (int i = 0; ok && i < 4; ++i)
        ok = getTableByte(i + 1, &bytes[i]);
    *out = ok ? Color(bytes[0], bytes[1], bytes[2], bytes[3]) : Color();
    popIfNested();
    return ok;
}

bool LuaScript2::getRect(const char* key, Rect* out) {
    if (!out)
        return false;
    return getRectChained(key, out, kRectChainLimit);
}

bool LuaScript2::getRectChained(const char* key, Rect* out, int chainLeft) {
    pushField(key);
    bool ok = readRectValue(out, chainLeft);
    popIfNested();
    return ok;
}

bool LuaScript2::readRectValue(Rect* out, int chainLeft) {
    if (lua_istable(mState, -1)) {
        float v[4] = {0, 0, 0, 0};
        bool all = true;
        for (int i = 0; i < 4; ++i)
            all = getTableFloat(i + 1, &v[i]) && all;
        if (all) {
            *out = Rect(v[0], v[1], v[2], v[3]);
            return true;
        }
        std::string reference[3];
        bool strings = true;
        for (int i = 0; i < 3 && strings; ++i) {
            pushElement(mState, i + 1);
            strings = lua_type(mState, -1) == LUA_TSTRING;
            if (strings)
                reference[i] = lua_tostring(mState, -1);
            lua_pop(mState, 1);
        }
        // Elements 1, 2, 3: another script, a key in it, and the script's package.
        if (strings && chainLeft > 0) {
            LuaScript2 other;
            if (other.load(reference[0], reference[2]))
                return other.getRectChained(reference[1].c_str(), out, chainLeft - 1);
        }
    }
    *out = Rect();
    return false;
}

bool LuaScript2::getVector2(const char* key, Vector2<float>* out) {
    if (!out)
        return false;
    pushField(key);
    float v[2] = {0, 0};
    bool ok = lua_istable(mState, -1) && getTableFloat(1, &v[0]) && getTableFloat(2, &v[1]);
    *out = ok ? Vector2<float>(v[0], v[1]) : Vector2<float>(0, 0);
    popIfNested();
    return ok;
}

bool LuaScript2::getPoint(const char* key, Point* out) {
    if (!out)
        return false;
    Vector2<float> v;
    bool ok = getVector2(key, &v);
    *out = truncatedPoint(v);
    return ok;
}

bool LuaScript2::getTopString(std::string* out) {
    if (!out)
        return false;
    if (lua_gettop(mState) == 0 || !lua_isstring(mState, -1)) {
        out->clear();
        return false;
    }
    size_t size = 0;
    const char* text = lua_tolstring(mState, -1, &size);
    out->assign(text, size);
    return true;
}

bool LuaScript2::getTopFloat(float* out) {
    if (!out)
        return false;
    lua_Number value = 0;
    bool ok = readTopNumber(mState, &value);
    *out = toFloat(value);
    return ok;
}

bool LuaScript2::getTopInt(int* out) {
    if (!out)
        return false;
    lua_Number value = 0;
    bool ok = readTopNumber(mState, &value);
    *out = truncLuaNumber(value);
    return ok;
}

bool LuaScript2::getTableFloat(int index, float* out) {
    if (!out)
        return false;
    lua_Number value = 0;
    if (!readElementNumber(mState, index, &value))
        return false;
    *out = toFloat(value);
    return true;
}

bool LuaScript2::getTableString(int index, std::string* out) {
    if (!out)
        return false;
    pushElement(mState, index);
    bool ok = lua_isstring(mState, -1) != 0;
    if (ok) {
        size_t size = 0;
        const char* text = lua_tolstring(mState, -1, &size);
        out->assign(text, size);
    }
    lua_pop(mState, 1);
    return ok;
}

bool LuaScript2::getTableByte(int index, uint8_t* out) {
    if (!out)
        return false;
    lua_Number value = 0;
    if (!readElementNumber(mState, index, &value))
        return false;
    *out = static_cast<uint8_t>(truncLuaNumber(value));
    return true;
}

LuaScript2::iterator LuaScript2::begin() {
    if (lua_gettop(mState) == 0 || !lua_istable(mState, -1))
        return end();
    checkLuaStack(mState, 2);
    lua_pushnil(mState);
    return iterator(this, lua_next(mState, -2));
}

LuaScript2::iterator& LuaScript2::iterator::operator++() {
    if (!mFlag)
        return *this;
    lua_State* L = mScript->mState;
    lua_pop(L, 1);
    mFlag = lua_next(L, -2);
    return *this;
}

bool readIntFromLua(LuaScript2& script, const char* key, int* out) { return out && script.getInt(key, out); }

LuaStackGuard::LuaStackGuard(LuaScript2& script) : LuaStackGuard(script.getLuaState()) {}

LuaStackGuard::LuaStackGuard(lua_State* L) : mState(L), mTop(lua_gettop(L)) {}

LuaStackGuard::~LuaStackGuard() { lua_settop(mState, mTop); }

}  // namespace TK
