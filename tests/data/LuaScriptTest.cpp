/*
 * Runs small Lua sources through TK::LuaScript and checks what comes back through TK::LuaObject
 * handles. A handle refers to a slot on the script's Lua stack, so reading a global or indexing a
 * handle pushes a value, and the tests count the stack height to show who has to pop it. The
 * scripts come from memory or, in the fixture at the end, from content files listed by name. Most
 * cases share one level table whose entries are deliberately uneven, so that short lists and wrong
 * types are met as well as good ones.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

extern "C" {
#include <lua.h>
}

#include "DataTestSupport.h"
#include "LuaScript.h"
#include "support/LogCapture.h"

namespace {

// The third cell holds one number and the second spawn only four, which gives the pair and
// five-number readers something to refuse. Assigning nil in a Lua table constructor stores no key
// at all.
const char kLevel[] = R"(
level = {
    name = "first",
    size = 9,
    cells = { { 1, 2 }, { 3, 4 }, { 5 } },
    spawns = { { 1, 2, 3, 4, 5 }, { 1, 2, 3, 4 } },
    origin = { 2.75, -3.5 },
    flag = nil,
}
)";

TEST(LuaObject, IndexingTypeTestsAndConversions) {
    TK::LuaScript script;
    ASSERT_TRUE(script.loadBuffer(kLevel, std::strlen(kLevel), "level"));
    TK::LuaObject level = script.getGlobal("level");
    // Loading leaves nothing on the stack, so the first global pushed lands in slot 1.
    EXPECT_EQ(level.getIndex(), 1);
    EXPECT_TRUE(level.isTable());
    EXPECT_FALSE(level.isNil());

    TK::LuaObject name = level["name"];
    // Indexing pushed the field above its table: level stays in slot 1 and name takes slot 2.
    EXPECT_EQ(script.getTop(), 2);
    EXPECT_TRUE(name.isString());
    EXPECT_FALSE(name.isNumber());
    EXPECT_EQ(name.toString(), "first");

    TK::LuaObject size = level["size"];
    EXPECT_TRUE(size.isNumber());
    EXPECT_TRUE(size.isString());  // a number is also a string
    EXPECT_EQ(size.toNumber(), 9.0f);
    EXPECT_EQ(size.toString(), "9");

    // A missing key: a handle whose isNil is true, one value higher.
    int before = script.getTop();
    TK::LuaObject missing = level["absent"];
    EXPECT_EQ(script.getTop(), before + 1);
    EXPECT_TRUE(missing.isNil());
    // An index above the top is not nil.
    EXPECT_FALSE(script.at(script.getTop() + 1).isNil());
    EXPECT_FALSE(script.at(script.getTop() + 1).isTable());
    // Indexing something that is not a table gives nil instead of failing.
    TK::LuaObject fromString = name["x"];
    EXPECT_TRUE(fromString.isNil());
    // The integer form of operator[] follows the same rule as the string form, so indexing a
    // string by number also gives nil.
    TK::LuaObject fromString2 = name[1];
    EXPECT_TRUE(fromString2.isNil());
}

TEST(LuaObject, NumberPairsAndFiveNumbersRestoreTheStack) {
    TK::LuaScript script;
    ASSERT_TRUE(script.loadBuffer(kLevel, std::strlen(kLevel), "level"));
    TK::LuaObject level = script.getGlobal("level");
    TK::LuaObject cells = level["cells"];
    int top = script.getTop();

    float a = -1, b = -1;
    EXPECT_TRUE(cells[1].getNumberPair(&a, &b));
    EXPECT_EQ(script.getTop(), top + 1);  // the element itself, pushed by operator[]
    script.pop();
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(b, 2.0f);
    a = b = -1;
    // The handle is kept in a variable so that its slot stays known until the pop below. The
    // failed read must leave both outputs at -1 and must not disturb the stack.
    TK::LuaObject third = cells[3];
    EXPECT_FALSE(third.getNumberPair(&a, &b));  // one number only
    EXPECT_EQ(a, -1.0f);
    EXPECT_EQ(b, -1.0f);
    EXPECT_EQ(script.getTop(), top + 1);
    script.pop();

    TK::LuaObject spawns = level["spawns"];
    float v[5] = {0, 0, 0, 0, 0};
    EXPECT_TRUE(spawns[1].getNumbers5(&v[0], &v[1], &v[2], &v[3], &v[4]));
    script.pop();
    EXPECT_EQ(std::vector<float>(v, v + 5), (std::vector<float>{1, 2, 3, 4, 5}));
    float w[5] = {9, 9, 9, 9, 9};
    // With four of the five numbers present nothing is written: the 9s survive, so a caller never
    // sees a half-filled result.
    EXPECT_FALSE(spawns[2].getNumbers5(&w[0], &w[1], &w[2], &w[3], &w[4]));
    EXPECT_EQ(std::vector<float>(w, w + 5), (std::vector<float>{9, 9, 9, 9, 9}));
}

TEST(LuaScript, WalksTablesWithNextAndPop) {
    TK::LuaScript script;
    ASSERT_TRUE(script.loadBuffer(kLevel, std::strlen(kLevel), "level"));
    TK::LuaObject cells = script.getGlobal("level")["cells"];
    // The index is absolute, so it stays valid while keys and values are pushed above it. Here
    // level is in slot 1 and cells in slot 2.
    int tableIndex = cells.getIndex();
    std::vector<float> firsts;
    // A nil key asks Lua's traversal for the first entry. Each step then replaces the key with the
    // next key and its value.
    script.pushNil();
    while (script.next(tableIndex)) {
        TK::LuaObject value = script.at(script.getTop());
        // This pushes a third item above the key and the value, which is why the body pops twice.
        // Popping once more would remove the key and break the traversal.
        TK::LuaObject first = value[1];
        firsts.push_back(first.toNumber());
        script.pop();  // first
        script.pop();  // value; the key stays for next
    }
    EXPECT_EQ(firsts, (std::vector<float>{1, 3, 5}));
    // The last call to next consumes the key and pushes nothing, so the stack is back at the
    // table.
    EXPECT_EQ(script.getTop(), tableIndex);

    // next on a slot that is not a table ends at once.
    TK::LuaObject name = script.getGlobal("level")["name"];
    script.pushNil();
    EXPECT_EQ(script.next(name.getIndex()), 0);
}

TEST(LuaScript, VectorsOfTheTableOnTopOrOfTheGlobals) {
    TK::LuaScript script;
    ASSERT_TRUE(script.loadBuffer(kLevel, std::strlen(kLevel), "level"));
    // Both chunks run in the same Lua state, so this global origin exists beside the one inside
    // level.
    const char globals[] = "origin = { 7, 8 }";
    ASSERT_TRUE(script.loadBuffer(globals, std::strlen(globals), "globals"));
    TK::Vector2<float> v;
    EXPECT_TRUE(script.getVector2("origin", &v));
    EXPECT_EQ(v, TK::Vector2<float>(7, 8));
    // With a table on top, the lookup goes to its fields instead of the globals: origin now means
    // { 2.75, -3.5 } and no longer { 7, 8 }.
    script.getGlobal("level");
    int top = script.getTop();
    EXPECT_TRUE(script.getVector2("origin", &v));
    EXPECT_EQ(v, TK::Vector2<float>(2.75f, -3.5f));
    TK::Point p;
    EXPECT_TRUE(script.getPoint("origin", &p));
    // The conversion to whole numbers drops the fraction towards zero: 2.75 gives 2 and -3.5 gives
    // -3, not -4.
    EXPECT_EQ(p, TK::Point(2, -3));
    // The field exists but is a string. The call fails and also zeroes the output, unlike
    // getNumberPair, which leaves its outputs alone.
    EXPECT_FALSE(script.getVector2("name", &v));
    EXPECT_EQ(v, TK::Vector2<float>(0, 0));
    EXPECT_EQ(script.getTop(), top);
}

TEST(LuaScript, TextOnlyAndSandboxed) {
    testsupport::LogScope log;
    TK::LuaScript script;
    // The explicit length keeps the zero byte that ends the prefix; without it the string would
    // stop one byte earlier.
    std::string binary = std::string("\x1bLua\x51\x00", 6) + "anything";
    EXPECT_FALSE(script.loadBuffer(binary.data(), binary.size(), "binary"));
    EXPECT_TRUE(log.lines->has("ERROR:", "'binary'"));
    const char command[] = "os.execute('true')";
    EXPECT_FALSE(script.loadBuffer(command, std::strlen(command), "command"));
    EXPECT_TRUE(log.lines->has("ERROR:", "'command'"));
    // Neither a refused chunk nor one that fails while running leaves an error value on the stack.
    EXPECT_EQ(script.getTop(), 0);
    // The os table is still there with time in it, so the failure above comes from execute and not
    // from a missing library.
    const char fine[] = "x = os.time()";
    EXPECT_TRUE(script.loadBuffer(fine, std::strlen(fine), "fine"));
}

class LuaScriptFiles : public datatest::ContentTest {};

TEST_F(LuaScriptFiles, LoadsTextScriptsOfPackageDefault) {
    addFile("/levels/one.lua", kLevel, "level_one_lua");
    addFile("/levels/one_en.lua", "level = { size = 3 }", "level_two_lua", "en");
    TK::LuaScript script;
    ASSERT_TRUE(script.load("level_one_lua"));
    // A size of 9 shows that the text of kLevel was loaded, since the other file sets 3.
    EXPECT_EQ(script.getGlobal("level")["size"].toNumber(), 9.0f);
    TK::LuaScript other;
    EXPECT_FALSE(other.load("level_two_lua"));  // listed only in another package
    EXPECT_FALSE(other.load("missing_lua"));
}

}  // namespace
