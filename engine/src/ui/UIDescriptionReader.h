#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "Color.h"
#include "Rect.h"
#include "Vector2.h"

namespace TK {

class LuaScript2;

// Reads the keys of the open table of a UI description, checking each value's Lua type. Every
// getter returns true when the key holds a usable value and leaves the output alone otherwise;
// a key that is present with a value of the wrong form is logged as a "WARNING:" naming the key
// and the widget, and reads as absent, so the caller applies the key's default. Booleans are
// numbers (non-zero is true).
class UIDescriptionReader {
public:
    UIDescriptionReader(LuaScript2& script, const std::string& widgetName) : mScript(script), mWidget(widgetName) {}

    bool has(const char* key) const;
    // A string or a number.
    bool getString(const char* key, std::string* out) const;
    bool getFloat(const char* key, float* out) const;
    // A number truncated toward zero.
    bool getInt(const char* key, int32_t* out) const;
    bool getBool(const char* key, bool* out) const;
    bool getVector(const char* key, Vector2<float>* out) const;
    bool getRect(const char* key, Rect* out) const;
    bool getColor(const char* key, Color* out) const;
    // Opens the table of the key (LuaScript2::openTable); a non-table value is warned about.
    bool openTable(const char* key) const;

    // Visits the entries of the list under the key in list order, each table entry open while
    // visit runs; entries that are not tables are skipped. False when the key holds no table.
    bool forEachEntry(const char* key, const std::function<void()>& visit) const;

    LuaScript2& script() const { return mScript; }
    const std::string& widgetName() const { return mWidget; }

private:
    enum class Form { Absent, String, Number, Table, Other };
    Form formOf(const char* key) const;
    void warn(const char* key, const char* expected) const;
    bool expect(const char* key, bool ok, const char* expected) const;

    LuaScript2& mScript;
    std::string mWidget;
};

}  // namespace TK
