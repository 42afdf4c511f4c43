/*
 * Reads Lua values through absolute stack slots, checking the index before each access. Indexing
 * pushes one value in every case, nil included, so callers can chain lookups and must restore the
 * top themselves. The number readers do this with a guard around a run of lookups.
 */
#include "LuaObject.h"

extern "C" {
#include <lua.h>
}

#include "LuaScript2.h"

namespace TK {

// Zero and negative (relative or pseudo) indexes are refused; a slot popped since the handle was
// made is too, until another value is pushed there.
bool LuaObject::isValidIndex() const { return mIndex > 0 && mIndex <= lua_gettop(mState); }

bool LuaObject::isString() const { return isValidIndex() && lua_isstring(mState, mIndex); }

bool LuaObject::isNumber() const { return isValidIndex() && lua_isnumber(mState, mIndex); }

bool LuaObject::isTable() const {
    LuaStackGuard guard(mState);
    return isValidIndex() && lua_type(mState, mIndex) == LUA_TTABLE;
}

bool LuaObject::isNil() const { return isValidIndex() && lua_isnil(mState, mIndex); }

float LuaObject::toNumber() const {
    return isValidIndex() ? static_cast<float>(lua_tonumber(mState, mIndex)) : 0.0f;
}

std::string LuaObject::toString() const {
    if (!isString())
        return std::string();
    size_t size = 0;
    // Converts a number in the slot to a string in place, which would confuse lua_next if the slot
    // were a traversal key.
    const char* text = lua_tolstring(mState, mIndex, &size);
    return std::string(text, size);
}

LuaObject LuaObject::operator[](const char* key) const {
    checkLuaStack(mState, 2);
    if (isValidIndex() && lua_istable(mState, mIndex)) {
        lua_pushstring(mState, key);
        // Raw access runs no __index metamethod, so no script code can run or raise an error here.
        lua_rawget(mState, mIndex);
    } else {
        lua_pushnil(mState);
    }
    return LuaObject(mState, lua_gettop(mState));
}

LuaObject LuaObject::operator[](int index) const {
    checkLuaStack(mState, 1);
    if (isValidIndex() && lua_istable(mState, mIndex))
        lua_rawgeti(mState, mIndex, index);
    else
        lua_pushnil(mState);
    return LuaObject(mState, lua_gettop(mState));
}

namespace {

bool readNumbers(const LuaObject& object, float** outputs, int count) {
    LuaStackGuard guard(object.getState());
    float values[5];
    for (int i = 0; i < count; ++i) {
        LuaObject element = object[i + 1];
        if (!element.isNumber())
            return false;
        values[i] = element.toNumber();
    }
    // Written only after all elements passed: for {3, "x"} the loop above fails at the second, and
    // the 3 is dropped.
    for (int i = 0; i < count; ++i)
        *outputs[i] = values[i];
    return true;
}

}  // namespace

bool LuaObject::getNumberPair(float* first, float* second) const {
    if (!first || !second)
        return false;
    float* outputs[2] = {first, second};
    return readNumbers(*this, outputs, 2);
}

bool LuaObject::getNumbers5(float* a, float* b, float* c, float* d, float* e) const {
    if (!a || !b || !c || !d || !e)
        return false;
    float* outputs[5] = {a, b, c, d, e};
    return readNumbers(*this, outputs, 5);
}

}  // namespace TK
