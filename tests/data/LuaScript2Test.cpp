/*
 * Exercises the Lua script reader: loading source and bytecode, reading typed values by key or
 * index, opening and iterating tables, following rectangle references, and the limits put on data
 * scripts. Most tests run a short Lua text through loadBuffer and compare the returned flag, the
 * stored value and the height of the Lua stack. The height matters because a getter at depth 0
 * leaves its value on the stack, while one inside an open table restores it. Tests therefore drop
 * such leftovers with a LuaStackGuard or lua_settop. The last tests load by resource name and
 * package through the content fixture.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <limits>
#include <fstream>
#include <string>
#include <vector>

extern "C" {
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>
}

#include "DataTestSupport.h"
#include "TkpWriter.h"
#include "LuaScript2.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace {

// The nested table repeats key names of the global level with other values, so a read from the
// wrong level gives a wrong result instead of passing by chance.
const char kValues[] = R"(
text = "hello"
number = 2.9
negative = -2.9
yes = true
one = 1
half = 0.5
big = 300
color = { 255, 128, 0, 300 }
color3 = { 1, 2, 3 }
rect = { 1, 2, 3, 4 }
vector = { 5.5, -6.5 }
short = { 1 }
nested = { text = "inner", number = -7.25, one = 1, yes = true, color = { 1, 2, 3, 4 }, rect = { 10, 20, 30, 40 },
           deeper = { value = 42 } }
)";

int top(TK::LuaScript2& script) { return lua_gettop(script.getLuaState()); }

// The caller owns the returned script and has to delete it, which the tests do by wrapping it in a
// unique_ptr. A failed load marks the test as failed but still returns the object.
TK::LuaScript2* loaded(const char* text) {
    auto* script = new TK::LuaScript2();
    EXPECT_TRUE(script->loadBuffer(text, std::strlen(text), "test"));
    return script;
}

// Every getter at depth 0 (the value stays on the stack) and inside an open table (it does not).
TEST(LuaScript2, GettersAtDepthZeroAndInsideTables) {
    // One script serves all three passes, so each pass has to end at depth 0 with an empty stack.
    std::unique_ptr<TK::LuaScript2> script(loaded(kValues));
    for (int depth : {0, 1, 2}) {
        SCOPED_TRACE("depth " + std::to_string(depth));
        // At depth 1 and 2 the keys are read from "nested" with the same names.
        if (depth >= 1) {
            ASSERT_TRUE(script->openTable("nested"));
        }
        if (depth == 2) {
            // Read the "nested" fields through a copy of the same table opened once more.
            ASSERT_TRUE(script->openCurrentTable());
        }
        // Slots that one getter call leaves on the stack: one at depth 0, none inside a table.
        const int leftBehind = depth == 0 ? 1 : 0;
        // Taken after the tables are opened, so their own slots do not count in the differences
        // below.
        int before = top(*script);

        std::string text = "unchanged";
        EXPECT_TRUE(script->getString("text", &text));
        EXPECT_EQ(text, depth == 0 ? "hello" : "inner");
        EXPECT_EQ(top(*script), before + leftBehind);

        float f = 99;
        EXPECT_TRUE(script->getFloat("number", &f));
        EXPECT_FLOAT_EQ(f, depth == 0 ? 2.9f : -7.25f);
        int i = 99;
        EXPECT_TRUE(script->getInt("number", &i));
        // Conversion cuts towards zero: -7.25 gives -7, where rounding down would give -8.
        EXPECT_EQ(i, depth == 0 ? 2 : -7);
        bool b = false;
        EXPECT_TRUE(script->getBool("one", &b));
        EXPECT_TRUE(b);
        b = true;
        EXPECT_FALSE(script->getBool("yes", &b));  // a Lua true is not a number
        EXPECT_FALSE(b);
        TK::Color color;
        EXPECT_TRUE(script->getColor("color", &color));
        // Six getter calls so far, the failed getBool included, each leaving one slot at depth 0.
        // The four components of the colour add none.
        EXPECT_EQ(top(*script), before + 6 * leftBehind);

        TK::Rect rect;
        EXPECT_TRUE(script->getRect("rect", &rect));
        EXPECT_EQ(rect, depth == 0 ? TK::Rect(1, 2, 3, 4) : TK::Rect(10, 20, 30, 40));

        // Missing keys: zero values, false.
        text = "x";
        // The outputs start out non-zero, so the checks below show that a failed read by key
        // stores zero and does not just leave the variable alone.
        f = 5;
        i = 5;
        b = true;
        color = TK::Color::fromARGB(0xFFFFFFFF);
        rect = TK::Rect(1, 1, 1, 1);
        TK::Vector2<float> v(3, 3);
        EXPECT_FALSE(script->getString("missing", &text));
        EXPECT_FALSE(script->getFloat("missing", &f));
        EXPECT_FALSE(script->getInt("missing", &i));
        EXPECT_FALSE(script->getBool("missing", &b));
        EXPECT_FALSE(script->getColor("missing", &color));
        EXPECT_FALSE(script->getRect("missing", &rect));
        EXPECT_FALSE(script->getVector2("missing", &v));
        EXPECT_EQ(text, "");
        EXPECT_EQ(f, 0.0f);
        EXPECT_EQ(i, 0);
        EXPECT_FALSE(b);
        EXPECT_EQ(color.argb, 0u);
        EXPECT_EQ(rect, TK::Rect());
        EXPECT_EQ(v, TK::Vector2<float>(0, 0));
        // The six earlier calls, one getRect and seven reads of missing keys make 14. At depth 0 a
        // missing key takes up a slot too.
        EXPECT_EQ(top(*script), before + 14 * leftBehind);

        // A null output gives false and pushes nothing.
        EXPECT_FALSE(script->getString("text", nullptr));
        EXPECT_FALSE(script->getRect("rect", nullptr));
        EXPECT_EQ(top(*script), before + 14 * leftBehind);

        // Closing a table at depth 0 is fatal, so the depth is asked before each close. The values
        // left by depth 0 reads belong to no table and are dropped separately.
        while (script->getDepth() > 0)
            script->closeTable();
        lua_settop(script->getLuaState(), 0);
    }
}

TEST(LuaScript2, NumberConventions) {
    std::unique_ptr<TK::LuaScript2> script(loaded(kValues));
    // Puts the stack back to its present height when the test ends, which clears the values the
    // depth 0 getters leave.
    TK::LuaStackGuard guard(*script);
    struct Case {
        const char* key;
        int expected;
    };
    for (const Case& c : {Case{"number", 2}, Case{"negative", -2}, Case{"big", 300}}) {
        int value = 0;
        EXPECT_TRUE(script->getInt(c.key, &value)) << c.key;
        EXPECT_EQ(value, c.expected) << c.key;
    }
    float f = 0;
    std::string text;
    EXPECT_TRUE(script->getString("number", &text));  // a number reads as its text
    EXPECT_EQ(text, "2.9");
    EXPECT_FALSE(script->getFloat("text", &f));
    EXPECT_EQ(f, 0.0f);
    uint8_t byte = 0;
    EXPECT_TRUE(script->getByte("big", &byte));
    // A byte keeps the low 8 bits of the integer: 300 - 256 = 44.
    EXPECT_EQ(byte, 44);
    bool b = true;
    EXPECT_TRUE(script->getBool("half", &b));  // 0.5 truncates to 0
    EXPECT_FALSE(b);
    int viaHelper = 0;
    EXPECT_TRUE(TK::readIntFromLua(*script, "negative", &viaHelper));
    EXPECT_EQ(viaHelper, -2);
    EXPECT_FALSE(TK::readIntFromLua(*script, "negative", nullptr));
}

// A number or a string Lua converts to a number (lua_isnumber) is a number to every number reader:
// at depth 0, inside an open table, on the top of the stack and as an element of a list. Anything
// else, a Lua true included, gives false with 0 (element readers leave their output alone).
// Values beyond the int range clamp, those beyond the float range narrow to an infinity. NaN and
// the infinities, written as text or reached as a Lua number, are no number to any reader.
TEST(LuaScript2, NumericStringsAreNumbers) {
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* lua;  // the value as written in the script
        bool number;
        int i;         // getInt, getTopInt, readIntFromLua; getBool stores i != 0
        float f;       // getFloat, getTopFloat, getTableFloat
        uint8_t byte;  // getByte, getTableByte: the low 8 bits of the int
    };
    // The byte column follows from the int column: -2 gives 254, INT_MAX gives 255 and INT_MIN
    // gives 0. 1e300 fits a Lua number and so still counts as one, clamped for int and infinite as
    // a float, while 1e999 is already infinite in Lua and is refused.
    const Case cases[] = {
        {"'2.9'", true, 2, 2.9f, 2},
        {"2.9", true, 2, 2.9f, 2},
        {"-2.9", true, -2, -2.9f, 254},
        {"'-2.9'", true, -2, -2.9f, 254},
        {"'30'", true, 30, 30.0f, 30},
        {"'  30  '", true, 30, 30.0f, 30},
        {"'0x1E'", true, 30, 30.0f, 30},
        {"'0.5'", true, 0, 0.5f, 0},
        {"'300'", true, 300, 300.0f, 44},
        {"'1e300'", true, INT_MAX, inf, 255},
        {"'-1e300'", true, INT_MIN, -inf, 0},
        {"1e300", true, INT_MAX, inf, 255},
        {"'inf'", false, 0, 0.0f, 0},
        {"'-inf'", false, 0, 0.0f, 0},
        {"' Infinity '", false, 0, 0.0f, 0},
        {"'1e999'", false, 0, 0.0f, 0},
        {"'-1e999'", false, 0, 0.0f, 0},
        {"1e999", false, 0, 0.0f, 0},
        {"-1/0", false, 0, 0.0f, 0},
        {"'nan'", false, 0, 0.0f, 0},
        {"'NAN'", false, 0, 0.0f, 0},
        {"0/0", false, 0, 0.0f, 0},
        {"'abc'", false, 0, 0.0f, 0},
        {"'30abc'", false, 0, 0.0f, 0},
        {"''", false, 0, 0.0f, 0},
        {"true", false, 0, 0.0f, 0},
        {"false", false, 0, 0.0f, 0},
        {"{ 30 }", false, 0, 0.0f, 0},
        {"nil", false, 0, 0.0f, 0},
    };
    // Case n is the global vn, the field vn of "nested" and element n of "list".
    std::string text = "nested = {}\nlist = {}\n";
    // For n = 0 this writes v0 = '2.9', nested.v0 = v0 and list[1] = v0, so one Lua value is
    // reached by all three routes. Assigning nil creates no entry, which makes the nil case a read
    // of an absent key.
    for (size_t n = 0; n < std::size(cases); ++n) {
        const std::string key = "v" + std::to_string(n);
        text += key + " = " + cases[n].lua + "\nnested." + key + " = " + key + "\nlist[" + std::to_string(n + 1) +
                "] = " + key + "\n";
    }
    TK::LuaScript2 script;
    ASSERT_TRUE(script.loadBuffer(text.data(), text.size(), "numbers"));
    for (size_t n = 0; n < std::size(cases); ++n) {
        const Case& c = cases[n];
        SCOPED_TRACE(c.lua);
        const std::string key = "v" + std::to_string(n);
        for (int depth : {0, 1}) {
            SCOPED_TRACE("depth " + std::to_string(depth));
            // A fresh guard for each depth, so that values left by the first pass are gone before
            // the second.
            TK::LuaStackGuard guard(script);
            if (depth == 1) {
                ASSERT_TRUE(script.openTable("nested"));
            }
            // No case expects 7, so a reader that leaves its output untouched is caught.
            int i = 7;
            EXPECT_EQ(script.getInt(key.c_str(), &i), c.number);
            EXPECT_EQ(i, c.i);
            float f = 7;
            EXPECT_EQ(script.getFloat(key.c_str(), &f), c.number);
            EXPECT_EQ(f, c.f);
            uint8_t byte = 7;
            EXPECT_EQ(script.getByte(key.c_str(), &byte), c.number);
            EXPECT_EQ(byte, c.byte);
            // Starts as the opposite of the expected value, so the check passes only if getBool
            // really writes.
            bool b = !(c.i != 0);
            EXPECT_EQ(script.getBool(key.c_str(), &b), c.number);
            EXPECT_EQ(b, c.i != 0);
            int viaHelper = 7;
            EXPECT_EQ(TK::readIntFromLua(script, key.c_str(), &viaHelper), c.number);
            EXPECT_EQ(viaHelper, c.i);
            // The getTop readers take no key and look at the value on top of the stack. Both read
            // this one pushed value, so the first must not pop it.
            script.pushField(key.c_str());
            int topInt = 7;
            float topFloat = 7;
            EXPECT_EQ(script.getTopInt(&topInt), c.number);
            EXPECT_EQ(script.getTopFloat(&topFloat), c.number);
            EXPECT_EQ(topInt, c.i);
            EXPECT_EQ(topFloat, c.f);
            if (depth == 1)
                script.closeTable();
        }
        TK::LuaStackGuard guard(script);
        ASSERT_TRUE(script.openTable("list"));
        // Lua lists count from 1, so case 0 is element 1.
        const int index = static_cast<int>(n + 1);
        float f = 7;
        EXPECT_EQ(script.getTableFloat(index, &f), c.number);
        // Unlike the readers by key, an element reader keeps the old value on failure, hence 7 and
        // not 0.
        EXPECT_EQ(f, c.number ? c.f : 7.0f);
        uint8_t byte = 7;
        EXPECT_EQ(script.getTableByte(index, &byte), c.number);
        EXPECT_EQ(byte, c.number ? c.byte : 7);
        script.closeTable();
    }
}

// Colours, vectors, points and rectangles are made of the element readers' numbers, numeric
// strings included; one element that is no number (or not finite) fails the whole value.
TEST(LuaScript2, CompositeValuesTakeNumericStrings) {
    const char text[] = R"(
color = { "255", 128, " 0 ", "0x80" }
badColor = { 255, "abc", 0, 255 }
nanColor = { 255, "nan", 0, 255 }
vector = { "5.5", -6.5 }
point = { "5.9", "-6.9" }
badVector = { "5", true }
infVector = { "inf", 1 }
infPoint = { 1, -1/0 }
rect = { 1, "2", 3, "4.5" }
badRect = { 1, "two", 3, 4 }
hugeRect = { 1, 2, 1e999, 4 }
)";
    std::unique_ptr<TK::LuaScript2> script(loaded(text));
    TK::LuaStackGuard guard(*script);
    TK::Color color;
    EXPECT_TRUE(script->getColor("color", &color));
    EXPECT_EQ(color, TK::Color(255, 128, 0, 128));
    // A non-zero start value makes it visible that a failed read clears the whole colour,
    // including the components that were valid.
    color = TK::Color::fromARGB(0x12345678);
    EXPECT_FALSE(script->getColor("badColor", &color));
    EXPECT_EQ(color.argb, 0u);
    color = TK::Color::fromARGB(0x12345678);
    EXPECT_FALSE(script->getColor("nanColor", &color));
    EXPECT_EQ(color.argb, 0u);
    TK::Vector2<float> v;
    EXPECT_TRUE(script->getVector2("vector", &v));
    EXPECT_EQ(v, TK::Vector2<float>(5.5f, -6.5f));
    TK::Point p;
    EXPECT_TRUE(script->getPoint("point", &p));
    // Both components are cut towards zero: "5.9" gives 5 and "-6.9" gives -6.
    EXPECT_EQ(p, TK::Point(5, -6));
    v = TK::Vector2<float>(1, 1);
    // The first element is a valid 5, yet the result is (0, 0): no partly read vector is handed
    // out.
    EXPECT_FALSE(script->getVector2("badVector", &v));
    EXPECT_EQ(v, TK::Vector2<float>(0, 0));
    v = TK::Vector2<float>(1, 1);
    EXPECT_FALSE(script->getVector2("infVector", &v));
    EXPECT_EQ(v, TK::Vector2<float>(0, 0));
    p = TK::Point(1, 1);
    EXPECT_FALSE(script->getPoint("infPoint", &p));
    EXPECT_EQ(p, TK::Point(0, 0));
    TK::Rect rect;
    EXPECT_TRUE(script->getRect("rect", &rect));
    EXPECT_EQ(rect, TK::Rect(1, 2, 3, 4.5f));
    rect = TK::Rect(9, 9, 9, 9);
    EXPECT_FALSE(script->getRect("badRect", &rect));
    EXPECT_EQ(rect, TK::Rect());
    rect = TK::Rect(9, 9, 9, 9);
    EXPECT_FALSE(script->getRect("hugeRect", &rect));
    EXPECT_EQ(rect, TK::Rect());
}

TEST(LuaScript2, ColorsRectsAndVectors) {
    std::unique_ptr<TK::LuaScript2> script(loaded(kValues));
    TK::LuaStackGuard guard(*script);
    TK::Color color;
    EXPECT_TRUE(script->getColor("color", &color));
    EXPECT_EQ(color, TK::Color(255, 128, 0, 44));  // alpha keeps the low 8 bits of 300
    color = TK::Color::fromARGB(0x12345678);
    // A colour needs four components, and an alpha left out is not filled in.
    EXPECT_FALSE(script->getColor("color3", &color));
    EXPECT_EQ(color.argb, 0u);
    EXPECT_FALSE(script->getColor("text", &color));

    TK::Rect rect(9, 9, 9, 9);
    // A table of three strings would be a reference to a rectangle in another script, as
    // RectReferencesChainToOtherScripts shows. Three numbers are neither that nor the four sides.
    EXPECT_FALSE(script->getRect("color3", &rect));  // three numbers, not three strings
    EXPECT_EQ(rect, TK::Rect());

    TK::Vector2<float> v;
    EXPECT_TRUE(script->getVector2("vector", &v));
    EXPECT_EQ(v, TK::Vector2<float>(5.5f, -6.5f));
    TK::Point p;
    EXPECT_TRUE(script->getPoint("vector", &p));
    EXPECT_EQ(p, TK::Point(5, -6));
    // The vector still holds (5.5, -6.5) from above, so the zeros checked next come from this
    // failed read.
    EXPECT_FALSE(script->getVector2("short", &v));
    EXPECT_EQ(v, TK::Vector2<float>(0, 0));
}

// A failed openTable does not raise the depth, so it must not be paired with a closeTable. What it
// leaves on the stack depends on the depth, as with the getters.
TEST(LuaScript2, OpenTableRules) {
    std::unique_ptr<TK::LuaScript2> script(loaded(kValues));
    // Depth 0: a non-table global stays on the stack.
    EXPECT_FALSE(script->openTable("text"));
    EXPECT_EQ(top(*script), 1);
    EXPECT_EQ(script->getDepth(), 0);
    ASSERT_TRUE(script->openTable("nested"));
    EXPECT_EQ(script->getDepth(), 1);
    int before = top(*script);
    // Depth 1: a non-table field is popped again.
    EXPECT_FALSE(script->openTable("text"));
    EXPECT_FALSE(script->openTable("missing"));
    EXPECT_EQ(top(*script), before);
    // The two failed opens have left "nested" as the current table, so its inner table can still
    // be reached by key.
    ASSERT_TRUE(script->openTable("deeper"));
    int value = 0;
    EXPECT_TRUE(script->getInt("value", &value));
    EXPECT_EQ(value, 42);
    script->closeTable();
    script->closeTable();
    EXPECT_EQ(script->getDepth(), 0);
    // Closing the tables removed their slots. The one left is the "hello" string from the failed
    // open at depth 0.
    EXPECT_EQ(top(*script), 1);
}

TEST(LuaScript2, IterationVisitsArrayInOrderAndRestoresTheTable) {
    const char text[] = R"(
list = { { name = "a", size = 1 }, { name = "b", size = 2 }, "plain", { name = "c", size = 3 } }
)";
    std::unique_ptr<TK::LuaScript2> script(loaded(text));
    ASSERT_TRUE(script->openTable("list"));
    int tableTop = top(*script);
    std::vector<std::string> seen;
    // Each step keeps a key and its value above the table, and the iterator needs them to move on.
    // A table opened in the body has to be closed again before the next step.
    for (auto it = script->begin(); it != script->end(); ++it) {
        EXPECT_EQ(top(*script), tableTop + 2);  // key and value
        if (script->openCurrentTable()) {
            std::string name;
            int size = 0;
            EXPECT_TRUE(script->getString("name", &name));
            EXPECT_TRUE(script->getInt("size", &size));
            seen.push_back(name + std::to_string(size));
            script->closeTable();
        } else {
            // The string element cannot be opened as a table, but its value is still on top of the
            // stack and is read from there.
            std::string value;
            EXPECT_TRUE(script->getTopString(&value));
            seen.push_back(value);
        }
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"a1", "b2", "plain", "c3"}));
    // The end of the loop has removed the last key and value, leaving the list itself on top,
    // still open for closeTable.
    EXPECT_EQ(top(*script), tableTop);
    EXPECT_TRUE(lua_istable(script->getLuaState(), -1));
    script->closeTable();

    // Element readers: a failed read leaves the output unchanged.
    ASSERT_TRUE(script->openTable("list"));
    std::string element = "kept";
    EXPECT_TRUE(script->getTableString(3, &element));
    EXPECT_EQ(element, "plain");
    float f = 7;
    EXPECT_FALSE(script->getTableFloat(3, &f));
    EXPECT_EQ(f, 7.0f);
    // Index 9 lies past the four elements, and the text read before stays in place.
    EXPECT_FALSE(script->getTableString(9, &element));
    EXPECT_EQ(element, "plain");
    EXPECT_EQ(top(*script), tableTop);
}

// Every read leaves a slot at depth 0, so 500 reads go far beyond the 20 free slots Lua guarantees
// to C code. The getters have to grow the stack themselves.
TEST(LuaScript2, ManyGlobalsAtDepthZeroGrowTheStack) {
    std::string text;
    for (int i = 0; i < 500; ++i)
        text += "g" + std::to_string(i) + " = " + std::to_string(i) + "\n";
    TK::LuaScript2 script;
    ASSERT_TRUE(script.loadBuffer(text.data(), text.size(), "many"));
    {
        // The inner scope ends the guard before the last check, which then sees the height
        // restored from 500 to 0.
        TK::LuaStackGuard guard(script);
        for (int i = 0; i < 500; ++i) {
            int value = -1;
            ASSERT_TRUE(script.getInt(("g" + std::to_string(i)).c_str(), &value));
            ASSERT_EQ(value, i);
        }
        EXPECT_EQ(top(script), 500);
    }
    EXPECT_EQ(top(script), 0);
}

// Getters honour __index, so child yields the 5 of its base table. An error raised inside __index
// has to be caught by the reader, since outside a protected call Lua would end the program.
TEST(LuaScript2, MetatablesThatFailReadAsMissing) {
    const char text[] = R"(
base = { inherited = 5 }
child = setmetatable({}, { __index = base })
broken = setmetatable({}, { __index = function() error("no") end })
)";
    std::unique_ptr<TK::LuaScript2> script(loaded(text));
    ASSERT_TRUE(script->openTable("child"));
    int value = 0;
    EXPECT_TRUE(script->getInt("inherited", &value));
    EXPECT_EQ(value, 5);
    script->closeTable();
    ASSERT_TRUE(script->openTable("broken"));
    EXPECT_FALSE(script->getInt("anything", &value));
    EXPECT_EQ(value, 0);
}

// Compiles with a plain Lua state of the same build.
std::string compile(const char* text) {
    lua_State* L = luaL_newstate();
    EXPECT_EQ(luaL_loadstring(L, text), 0);
    std::string chunk;
    lua_dump(
        L,
        [](lua_State*, const void* p, size_t size, void* out) {
            // Lua may hand over the bytecode in several pieces, so each is appended, and returning
            // 0 tells it to go on. The lambda captures nothing, as a C callback requires, and gets
            // the string through the out pointer.
            static_cast<std::string*>(out)->append(static_cast<const char*>(p), size);
            return 0;
        },
        &chunk);
    lua_close(L);
    return chunk;
}

TEST(LuaScript2, PrecompiledChunksLoadFromMemory) {
    testsupport::LogScope log;
    std::string chunk = compile("answer = 41 + 1");
    // Lua bytecode starts with the escape character. This makes sure that the test feeds a
    // compiled chunk and not source text.
    ASSERT_EQ(chunk[0], '\x1b');
    TK::LuaScript2 script;
    ASSERT_TRUE(script.loadBuffer(chunk.data(), chunk.size(), "compiled"));
    int answer = 0;
    EXPECT_TRUE(script.getInt("answer", &answer));
    EXPECT_EQ(answer, 42);
    // A damaged chunk is an error, not a crash.
    std::string damaged = chunk.substr(0, chunk.size() / 2);
    // A fresh script, so nothing from the successful load above can influence the result.
    TK::LuaScript2 other;
    EXPECT_FALSE(other.loadBuffer(damaged.data(), damaged.size(), "damaged"));
}

// Data scripts cannot run commands, open files or load native code; such a call is a script
// error and the caller goes on. Every file the scripts reach for lies in a folder of the test's
// own, which is also the working directory meanwhile: were the sandbox ever to let one through,
// nothing outside that folder would be touched.
TEST(LuaScript2, DataScriptsRunInTheDataSandbox) {
    testsupport::LogScope log;
    testsupport::TempDir dir("pelloran_sandbox");
    // These conditions use ASSERT because the scripts below must not run unless the temporary
    // folder exists and is the working directory.
    ASSERT_TRUE(dir.ok());
    testsupport::ScopedWorkingDirectory inside(dir.path());
    ASSERT_TRUE(inside.ok());
    const std::string victim = dir.file("victim.txt");
    const std::string secret = dir.file("secret.lua");
    // The test does not create this file, so finding it at the end means that one of the touch
    // commands was executed.
    const std::string escape = dir.file("escape");
    testsupport::writeFile(victim, std::string("kept"));
    testsupport::writeFile(secret, std::string("leaked = 1"));
    // Each text runs in its own script and has to fail as a whole. The load functions report a
    // refusal by returning nil instead of raising an error, so assert is wrapped around them to
    // turn that nil into a script error.
    const std::string refused[] = {
        "os.execute('touch " + escape + "')",
        "io.open('" + secret + "')",
        "dofile('" + secret + "')",
        "loadfile('" + secret + "')",
        "os.remove('" + victim + "')",
        "os.getenv('HOME')",
        "require('os').execute('touch " + escape + "')",
        "package.loadlib('libc.so.6', 'system')",
        "debug.getinfo(1)",
        "assert(package.loaded.os.execute)",
        "assert(loadstring(string.dump(function() end)))",
        "assert(load(function() return nil end))",  // empty chunk is fine; next line checks binary
        "local done = false; assert(load(function() if done then return nil end done = true return string.dump(function() end) end))",
        "require('socket.core')",
        "error('plain runtime error')",
        "this is not lua",
    };
    for (size_t i = 0; i < std::size(refused); ++i) {
        std::string text = refused[i];
        TK::LuaScript2 script;
        bool ok = script.loadBuffer(text.data(), text.size(), "sandbox");
        // Index 11 is the load call whose reader ends at once, which compiles as an empty chunk.
        // The number is tied to the order of the array, so an entry inserted before it shifts it.
        if (i == 11) {
            EXPECT_TRUE(ok) << text;
            continue;
        }
        EXPECT_FALSE(ok) << text;
        EXPECT_EQ(lua_gettop(script.getLuaState()), 0) << "error message left on the stack: " << text;
        EXPECT_TRUE(log.lines->has("ERROR: Script 'sandbox' failed", "")) << text;
        // Without this, the message of one script would satisfy the log check of the next.
        log.lines->clear();
    }
    EXPECT_FALSE(std::filesystem::exists(escape)) << "a command ran";
    EXPECT_FALSE(std::filesystem::exists("escape")) << "a command ran in the working directory";
    std::string kept;
    // A removed file cannot be opened and leaves the string empty, so the comparison catches
    // removal as well as changed text.
    std::getline(std::ifstream(victim), kept);
    EXPECT_EQ(kept, "kept") << "a file was removed or changed";

    // The harmless part of the library has to keep working. Here m is 2 + 4 = 6, and loadstring
    // still accepts source text although it refuses bytecode above.
    const char allowed[] = R"(
t = os.time(); c = os.clock(); d = os.date("%Y")
s = string.format("%d-%s", 3, string.rep("a", 2))
m = math.floor(2.5) + math.max(1, 4)
list = {}; table.insert(list, 7)
f = loadstring("return 5")()
path = package.path
cpath = package.cpath
loaders = #package.loaders
)";
    TK::LuaScript2 script;
    ASSERT_TRUE(script.loadBuffer(allowed, std::strlen(allowed), "allowed"));
    TK::LuaStackGuard guard(script);
    std::string s, path, cpath;
    int m = 0, f = 0, loaders = 0;
    EXPECT_TRUE(script.getString("s", &s));
    EXPECT_EQ(s, "3-aa");
    EXPECT_TRUE(script.getInt("m", &m));
    EXPECT_EQ(m, 6);
    EXPECT_TRUE(script.getInt("f", &f));
    EXPECT_EQ(f, 5);
    EXPECT_TRUE(script.getString("path", &path));
    EXPECT_EQ(path, "./data/scripts/?.dat;./data/scripts/?.lua;./data/scripts/?/init.lua;");
    EXPECT_TRUE(script.getString("cpath", &cpath));
    EXPECT_EQ(cpath, "");
    // A stock Lua 5.1 has four package loaders, of which one is left here.
    EXPECT_TRUE(script.getInt("loaders", &loaders));
    EXPECT_EQ(loaders, 1);
}

// Each script is created inside the block and so lives in the child process that exits. The
// expected texts are regular expressions, hence the escaped brackets. They say that closeTable was
// called too many times, and that the current table cannot be read from the global space.
TEST(LuaScript2DeathTest, UnbalancedCloseAndCurrentTableAtDepthZeroAreFatal) {
    EXPECT_EXIT(
        {
            TK::LuaScript2 script;
            script.closeTable();
        },
        ::testing::ExitedWithCode(255), "LuaScript::closeTable\\(\\) вызван излишнее кол-во раз");
    EXPECT_EXIT(
        {
            TK::LuaScript2 script;
            script.openCurrentTable();
        },
        ::testing::ExitedWithCode(255), "Невозможно читать текущую таблицу из глобального пространства.");
}

// Gives the tests that load by resource name the shared content directory, file system and
// allocators.
class LuaScript2Files : public datatest::ContentTest {};

TEST_F(LuaScript2Files, LoadsThroughTheFileSystem) {
    addFile("/scripts/good.lua", "value = 12", "good_lua");
    addFile("/scripts/syntax.lua", "value = = 1", "syntax_lua");
    addFile("/scripts/runtime.lua", "value = nil + 1", "runtime_lua");
    // Registers the same resource name in a second package with a different path, so the value
    // read tells which package was used.
    addFile("/scripts/en.lua", "value = 13", "good_lua", "en");
    TK::LuaScript2 script;
    EXPECT_TRUE(script.load("good_lua", "default"));
    int value = 0;
    EXPECT_TRUE(script.getInt("value", &value));
    EXPECT_EQ(value, 12);
    TK::LuaScript2 english;
    EXPECT_TRUE(english.load("good_lua", "en"));
    EXPECT_TRUE(english.getInt("value", &value));
    EXPECT_EQ(value, 13);
    // The three fail at different stages, namely compiling, running and finding the file, and load
    // reports each of them as false.
    for (const char* name : {"syntax_lua", "runtime_lua", "missing_lua"}) {
        TK::LuaScript2 failing;
        EXPECT_FALSE(failing.load(name, "default")) << name;
    }
}

// A rectangle may be given as { resource, key, package }, which getRect follows into another
// script, repeatedly if needed. The key twoSteps leads to "forward" in the default rects_lua, and
// from there to "button" in the "en" one, giving 10, 20, 110, 60. A reference to itself has to end
// in failure instead of going round for good.
TEST_F(LuaScript2Files, RectReferencesChainToOtherScripts) {
    addFile("/ui/layout.lua", R"(
direct = { 1, 2, 3, 4 }
viaOther = { "rects_lua", "button", "en" }
twoSteps = { "rects_lua", "forward", "default" }
selfLoop = { "layout_lua", "selfLoop", "default" }
broken = { "missing_lua", "button", "default" }
badScript = { "syntax_lua", "button", "default" }
)",
            "layout_lua");
    addFile("/ui/rects_en.lua", "button = { 10, 20, 110, 60 }", "rects_lua", "en");
    // This package has a "button" of its own with other numbers, so ignoring the package part of a
    // reference would show.
    addFile("/ui/rects.lua", "button = { 0, 0, 1, 1 }\nforward = { \"rects_lua\", \"button\", \"en\" }", "rects_lua");
    addFile("/ui/syntax.lua", "button = {", "syntax_lua");
    TK::LuaScript2 script;
    ASSERT_TRUE(script.load("layout_lua", "default"));
    TK::LuaStackGuard guard(script);
    TK::Rect rect;
    EXPECT_TRUE(script.getRect("viaOther", &rect));
    EXPECT_EQ(rect, TK::Rect(10, 20, 110, 60));
    rect = TK::Rect();
    EXPECT_TRUE(script.getRect("twoSteps", &rect));
    EXPECT_EQ(rect, TK::Rect(10, 20, 110, 60));
    for (const char* key : {"selfLoop", "broken", "badScript"}) {
        // The non-zero start value shows that a broken reference clears the output, just as a
        // malformed rectangle does.
        rect = TK::Rect(5, 5, 5, 5);
        EXPECT_FALSE(script.getRect(key, &rect)) << key;
        EXPECT_EQ(rect, TK::Rect()) << key;
    }
}

}  // namespace

namespace {

// The bytecode is the same in both places, so the differing results depend on where it was stored.
// Loading it directly from memory with loadBuffer is allowed, as PrecompiledChunksLoadFromMemory
// shows.
TEST_F(LuaScript2Files, PrecompiledScriptsOnlyFromThePackageArchive) {
    std::string chunk = compile("answer = 42");
    TK::TkpWriter writer;
    ASSERT_TRUE(writer.addData("/scripts/packed.luac", std::vector<char>(chunk.begin(), chunk.end())));
    ASSERT_TRUE(writer.write((mRoot / "media/data.tkp").string()));
    // The fixture created its file system before the archive existed, so it is replaced here. Both
    // locations are registered afterwards, on the instance that the loads will use.
    mFileSystem = std::make_unique<TK::FileSystem>();  // opens the new archive
    // No loose file is written for this path, so the script can come from nowhere but the archive.
    fs().setFileLocation("packed_lua", "/scripts/packed.luac", "default");
    addFile("/scripts/loose.luac", chunk, "loose_lua");

    TK::LuaScript2 packed;
    ASSERT_TRUE(packed.load("packed_lua", "default"));
    int answer = 0;
    EXPECT_TRUE(packed.getInt("answer", &answer));
    EXPECT_EQ(answer, 42);
    TK::LuaScript2 loose;
    EXPECT_FALSE(loose.load("loose_lua", "default"));
}

}  // namespace
