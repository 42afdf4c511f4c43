// The platform configuration read from Lua text and from the content, with every missing or
// mistyped part, and the boxed data values.
#include <gtest/gtest.h>
#include <lua.h>

#include <cstring>

#include "DataValue.h"
#include "GameStatesSupport.h"
#include "LuaScript2.h"
#include "PlatformConfig.h"
#include "SaveFile.h"

using namespace gamestates;

namespace {

using Params = std::map<std::string, std::string>;
// Expected form of one entry. Parameters are compared as a map, so their order in the Lua text
// does not matter. Within this namespace the name hides the game's own Mode class.
struct Mode {
    std::string className;
    Params params;
    bool operator==(const PlatformConfig::ModeEntry& entry) const {
        return className == entry.className && params == entry.params;
    }
};

// Every text here is valid Lua, so loading it must succeed; only the values can be missing or of
// the wrong type. Such parts take a default or drop out, while the good entries beside them are
// kept.
TEST_F(GameStatesTest, PlatformConfigReadsWhatItCanAndDefaultsTheRest) {
    struct Case {
        const char* name;
        const char* lua;
        int code;
        std::vector<Mode> modes;
    };
    // In the last case three entries become two. The bare string is skipped, "A" stays with empty
    // params because "x" is not a table, and class 4 stays with one parameter: the 7 is skipped
    // and the key without a val gets an empty text.
    const Case cases[] = {
        {"complete",
         R"(platformCode = 3.9
            modes = { { class = "MainMode", params = { { key = "suffix", val = "" }, { key = "a", val = "1" } } },
                      { class = "Other", params = {} } })",
         3,
         {{"MainMode", {{"suffix", ""}, {"a", "1"}}}, {"Other", {}}}},
        {"a repeated key keeps the last value; a repeated class stays twice",
         R"(modes = { { class = "MainMode", params = { { key = "k", val = "1" }, { key = "k", val = "2" } } },
                      { class = "MainMode" } })",
         0,
         {{"MainMode", {{"k", "2"}}}, {"MainMode", {}}}},
        {"nothing at all", "", 0, {}},
        {"platform code not a number, modes not a table", R"(platformCode = "seven"; modes = 5)", 0, {}},
        {"negative code", "platformCode = -2", -2, {}},
        {"entries and params of the wrong kind",
         R"(modes = { "MainMode", { class = "A", params = "x" }, { class = 4, params = { 7, { key = "k" } } } })",
         0,
         {{"A", {}}, {"4", {{"k", ""}}}}},  // a number reads as its text
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TK::LuaScript2 script;
        ASSERT_TRUE(script.loadBuffer(c.lua, std::strlen(c.lua), "platform_config"));
        PlatformConfig config(script);
        EXPECT_EQ(config.getPlatformCode(), c.code);
        // The sizes must match before the loop, which uses one index for both lists.
        ASSERT_EQ(config.getModes().size(), c.modes.size());
        for (size_t i = 0; i < c.modes.size(); ++i)
            EXPECT_TRUE(c.modes[i] == config.getModes()[i]) << i << ": " << config.getModes()[i].className;
        EXPECT_EQ(lua_gettop(script.getLuaState()), 0) << "the reader leaves the Lua stack as it found it";
    }
}

TEST_F(GameStatesTest, PlatformConfigFromTheContentStampsTheSaveFiles) {
    {
        // The inner block ends this object's life before the file is added and a second
        // configuration is built.
        PlatformConfig missing;  // no "platform_config_lua" in this content
        EXPECT_EQ(missing.getPlatformCode(), 0);
        EXPECT_TRUE(missing.getModes().empty());
        EXPECT_EQ(saveVersionWord(), 0x41u);
    }
    // The file has to be registered before the next constructor runs, as that is where the content
    // is read.
    addFile("/platform_config.lua", "platformCode = 2\nmodes = { { class = \"MainMode\", params = {} } }\n",
            "platform_config_lua");
    PlatformConfig config;
    EXPECT_EQ(config.getPlatformCode(), 2);
    ASSERT_EQ(config.getModes().size(), 1u);
    EXPECT_EQ(config.getModes()[0].className, "MainMode");
    // The platform code sits above the low 16 bits: 2 * 0x10000 + 0x41 = 0x20041. With code 0 the
    // word was 0x41 alone.
    EXPECT_EQ(saveVersionWord(), 0x20041u);
    EXPECT_STREQ(getVersionString(), "v1.1");
}

TEST(DataValues, IntegerContainerAndValueCopies) {
    struct Case {
        int value;
        float asFloat;
        bool asBool;
        const char* asString;
    };
    // The value -17 is there because a negative number must read as true: only zero is false.
    const Case cases[] = {{0, 0.0f, false, "0"}, {42, 42.0f, true, "42"}, {-17, -17.0f, true, "-17"}};
    for (const Case& c : cases) {
        TDataContainer<int> box(c.value);
        EXPECT_EQ(box.asInt(), c.value);
        EXPECT_EQ(box.asFloat(), c.asFloat);
        EXPECT_EQ(box.asBool(), c.asBool);
        EXPECT_EQ(box.asString(), c.asString);
        // The caller owns what clone() returns, hence the unique_ptr.
        std::unique_ptr<IDataContainer> clone(box.clone());
        EXPECT_EQ(clone->asString(), c.asString);
    }

    DataValue five(5);
    DataValue empty;
    DataValue copy(five);
    EXPECT_TRUE(copy.isDefined());
    EXPECT_NE(copy.getContainer(), five.getContainer()) << "a copy owns its own container";
    EXPECT_EQ(copy.getContainer()->asInt(), 5);
    // Assigning an undefined value empties the target: the copy held 5 and now has a null
    // container, so a reader must check isDefined() before using the pointer.
    copy = empty;
    EXPECT_FALSE(copy.isDefined());
    EXPECT_EQ(copy.getContainer(), nullptr);
    // Through the reference, source and target are one object. An assignment that dropped the old
    // container before cloning the source would lose the 5.
    DataValue& self = five;
    five = self;
    EXPECT_EQ(five.getContainer()->asInt(), 5) << "assigning a value to itself keeps it";
    // The list relies on the implicit conversion from int to DataValue, and copying the map copies
    // each value in it.
    std::map<std::string, DataValue> params = {{"id", 3}, {"stars", 2}};
    std::map<std::string, DataValue> copied = params;
    EXPECT_EQ(copied.at("stars").getContainer()->asInt(), 2);
}

}  // namespace
