// Lua data scripts: loaded under the sandbox's bounds, then walked the way the engine's data
// readers walk them (typed getters on every level, iteration, nested tables), through both the
// table-cursor reader and the stack-handle reader.
#include <string>

#include "FuzzSupport.h"
#include "LuaScript.h"
#include "LuaScript2.h"

namespace {

const char* const kKeys[] = {"name", "x", "y", "pos", "size", "rect", "color", "value", "1", "frames"};

void readKeys(TK::LuaScript2& script) {
    TK::LuaStackGuard guard(script);
    for (const char* key : kKeys) {
        std::string text;
        float number = 0;
        int integer = 0;
        bool flag = false;
        uint8_t byte = 0;
        TK::Rect rect;
        TK::Color color;
        TK::Vector2<float> vector;
        TK::Point point;
        script.getString(key, &text);
        script.getFloat(key, &number);
        script.getInt(key, &integer);
        script.getByte(key, &byte);
        script.getBool(key, &flag);
        script.getRect(key, &rect);
        script.getColor(key, &color);
        script.getVector2(key, &vector);
        script.getPoint(key, &point);
        TK::readIntFromLua(script, key, &integer);
    }
}

// Reads the open table, then every table inside it, down to a few levels.
void walkOpenTable(TK::LuaScript2& script, int depth) {
    readKeys(script);
    for (int i = 1; i <= 4; ++i) {
        float number = 0;
        std::string text;
        uint8_t byte = 0;
        script.getTableFloat(i, &number);
        script.getTableString(i, &text);
        script.getTableByte(i, &byte);
    }
    if (depth >= 3)
        return;
    // An iteration runs to its end: leaving it early would leave its key and value on the stack.
    for (auto it = script.begin(); it != script.end(); ++it) {
        std::string text;
        float number = 0;
        int integer = 0;
        script.getTopString(&text);
        script.getTopFloat(&number);
        script.getTopInt(&integer);
        if (script.openCurrentTable()) {
            walkOpenTable(script, depth + 1);
            script.closeTable();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::setUp();
    const char* text = reinterpret_cast<const char*>(data);
    fuzz::run([&] {
        TK::LuaScript2 script;
        if (!script.loadBuffer(text, size, "fuzz_lua"))
            return;
        readKeys(script);
        for (const std::string& name : fuzz::globalTableNames(script)) {
            if (script.openTable(name.c_str())) {
                walkOpenTable(script, 1);
                script.closeTable();
            }
        }
    });
    fuzz::run([&] {
        TK::LuaScript script;
        if (!script.loadBuffer(text, size, "fuzz_lua"))
            return;
        for (const char* key : kKeys) {
            int top = script.getTop();
            TK::LuaObject value = script.getGlobal(key);
            value.toString();
            value.isNumber();
            float a, b, c, d, e;
            value.getNumberPair(&a, &b);
            value.getNumbers5(&a, &b, &c, &d, &e);
            value["name"].toString();
            value[1].toNumber();
            TK::Vector2<float> vector;
            script.getVector2(key, &vector);
            script.pushNil();
            for (int n = 0; n < 64 && script.next(value.getIndex()); ++n)
                script.pop();
            while (script.getTop() > top)
                script.pop();
        }
    });
    return 0;
}
