/*
 * Reads typed fields of the script's current table and checks each before its value is used.
 * formOf() finds the Lua type; an absent key fails silently, while one of the wrong kind is logged
 * through expect(), and both make the getter return false. openTable() and forEachEntry() move the
 * script into nested tables, where the same getters then apply.
 */
#include "ui/UIDescriptionReader.h"

extern "C" {
#include <lua.h>
}

#include "LogSystem.h"
#include "LuaScript2.h"

namespace TK {

UIDescriptionReader::Form UIDescriptionReader::formOf(const char* key) const {
    lua_State* L = mScript.getLuaState();
    mScript.pushField(key);
    // Looks at the stored type without converting, so the string "5" is a String and getInt()
    // turns it down. The pop below leaves the stack as it was before pushField().
    const int type = lua_type(L, -1);
    lua_pop(L, 1);
    switch (type) {
    case LUA_TNIL:
    case LUA_TNONE: return Form::Absent;
    case LUA_TSTRING: return Form::String;
    case LUA_TNUMBER: return Form::Number;
    case LUA_TTABLE: return Form::Table;
    default: return Form::Other;
    }
}

void UIDescriptionReader::warn(const char* key, const char* expected) const {
    logf("WARNING: UI key '%s' of widget '%s' is not %s; its default is used", key, mWidget.c_str(), expected);
}

// Passes ok through so that it fits into a condition. Callers test for Absent first, and the short
// circuit keeps missing keys from being logged.
bool UIDescriptionReader::expect(const char* key, bool ok, const char* expected) const {
    if (!ok)
        warn(key, expected);
    return ok;
}

bool UIDescriptionReader::has(const char* key) const { return formOf(key) != Form::Absent; }

bool UIDescriptionReader::getString(const char* key, std::string* out) const {
    const Form form = formOf(key);
    // Numbers pass as well, since Lua can turn them into strings.
    if (form == Form::Absent || !expect(key, form == Form::String || form == Form::Number, "a string"))
        return false;
    return mScript.getString(key, out);
}

bool UIDescriptionReader::getFloat(const char* key, float* out) const {
    const Form form = formOf(key);
    if (form == Form::Absent || !expect(key, form == Form::Number, "a number"))
        return false;
    return mScript.getFloat(key, out);
}

bool UIDescriptionReader::getInt(const char* key, int32_t* out) const {
    const Form form = formOf(key);
    if (form == Form::Absent || !expect(key, form == Form::Number, "a number"))
        return false;
    int value = 0;
    if (!mScript.getInt(key, &value))
        return false;
    *out = value;
    return true;
}

bool UIDescriptionReader::getBool(const char* key, bool* out) const {
    const Form form = formOf(key);
    // A Lua true or false is of Form::Other, so it is reported and refused; flags have to be
    // written as 1 or 0.
    if (form == Form::Absent || !expect(key, form == Form::Number, "a number (1 or 0)"))
        return false;
    return mScript.getBool(key, out);
}

bool UIDescriptionReader::getVector(const char* key, Vector2<float>* out) const {
    if (formOf(key) == Form::Absent)
        return false;
    Vector2<float> value;
    // The script judges the shape while filling a local, so a malformed value leaves the caller's
    // untouched; getRect() and getColor() work alike.
    if (!expect(key, mScript.getVector2(key, &value), "a table of two numbers"))
        return false;
    *out = value;
    return true;
}

bool UIDescriptionReader::getRect(const char* key, Rect* out) const {
    if (formOf(key) == Form::Absent)
        return false;
    Rect value;
    if (!expect(key, mScript.getRect(key, &value), "a rectangle"))
        return false;
    *out = value;
    return true;
}

bool UIDescriptionReader::getColor(const char* key, Color* out) const {
    if (formOf(key) == Form::Absent)
        return false;
    Color value;
    if (!expect(key, mScript.getColor(key, &value), "a colour of four numbers"))
        return false;
    *out = value;
    return true;
}

// After a true result the caller has to close the table, as forEachEntry() does.
bool UIDescriptionReader::openTable(const char* key) const {
    const Form form = formOf(key);
    if (form == Form::Absent || !expect(key, form == Form::Table, "a table"))
        return false;
    return mScript.openTable(key);
}

// visit runs with the entry opened, so this reader's getters see the entry's fields inside it. It
// must leave the Lua stack as it found it, because the next lua_rawgeti() expects the list on top.
bool UIDescriptionReader::forEachEntry(const char* key, const std::function<void()>& visit) const {
    if (!openTable(key))
        return false;
    lua_State* L = mScript.getLuaState();
    const int count = static_cast<int>(lua_objlen(L, -1));
    for (int i = 1; i <= count; ++i) {
        checkLuaStack(L, 2);
        lua_rawgeti(L, -1, i);
        // Entries that cannot be opened as tables are passed over without a warning; the pop below
        // removes the entry in either case.
        if (mScript.openCurrentTable()) {
            visit();
            mScript.closeTable();
        }
        lua_pop(L, 1);
    }
    mScript.closeTable();
    // True tells that the table was there, even if it was empty and visit did not run.
    return true;
}

}  // namespace TK
