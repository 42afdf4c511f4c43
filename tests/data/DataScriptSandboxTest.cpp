// Hostile data scripts: every one of them is a file a modder could drop into the content
// directory. Each is refused or stopped with an error line naming it, and the program goes on.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

extern "C" {
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>
}

#include "DataTestSupport.h"
#include "LuaScript2.h"
#include "LuaSandbox.h"
#include "support/LogCapture.h"

namespace {

// Smaller limits for the length of a test, so that a stopped script costs milliseconds.
class LimitsScope {
public:
    explicit LimitsScope(const TK::DataScriptLimits& limits) : mSaved(TK::dataScriptLimits()) {
        TK::setDataScriptLimits(limits);
    }
    ~LimitsScope() { TK::setDataScriptLimits(mSaved); }

private:
    TK::DataScriptLimits mSaved;
};

TK::DataScriptLimits smallLimits() {
    TK::DataScriptLimits limits;
    limits.instructions = 2'000'000;
    limits.memoryBytes = 8u * 1024u * 1024u;
    return limits;
}

// Compiles with a plain Lua state of the same build.
std::string compile(const char* text) {
    lua_State* L = luaL_newstate();
    EXPECT_EQ(luaL_loadstring(L, text), 0);
    std::string chunk;
    lua_dump(
        L,
        [](lua_State*, const void* p, size_t size, void* out) {
            static_cast<std::string*>(out)->append(static_cast<const char*>(p), size);
            return 0;
        },
        &chunk);
    lua_close(L);
    return chunk;
}

class DataScriptSandbox : public datatest::ContentTest {
protected:
    void SetUp() override {
        ContentTest::SetUp();
        mLogScope = std::make_unique<testsupport::LogScope>();
        mLines = mLogScope->lines;
    }
    void TearDown() override {
        mLogScope.reset();
        ContentTest::TearDown();
    }

    // Loads the script text as a file of that name; its result.
    bool run(TK::LuaScript2& script, const std::string& text, const std::string& name) {
        return script.loadBuffer(text.data(), text.size(), name);
    }

    // The global as an int, or -1 when it is not a number.
    static int global(TK::LuaScript2& script, const char* name) {
        TK::LuaStackGuard guard(script);
        int value = -1;
        return script.getInt(name, &value) ? value : -1;
    }

    std::unique_ptr<testsupport::LogScope> mLogScope;
    testsupport::LogCapture* mLines = nullptr;
};

// require reaches the fixed script path below the content directory, and nothing else: the
// writable package.path, a "..", an absolute name or a NUL byte cannot lead it elsewhere.
TEST_F(DataScriptSandbox, RequireReachesOnlyTheScriptPathOfTheContentDirectory) {
    addFile("/data/scripts/helper.lua", "helperLoaded = (helperLoaded or 0) + 1\nreturn { answer = 42 }");
    addFile("/data/scripts/tools/grid.lua", "return { size = 7 }");
    addFile("/data/scripts/board/init.lua", "return { rows = 9 }");
    // A Lua file outside the content directory, in the temporary root beside media/.
    const std::string outside = (mRoot / "outside").string();
    testsupport::writeFile(mRoot / "outside.lua", std::string("escaped = 1"));
    testsupport::writeFile(mRoot / "outside.dat", std::string("escaped = 1"));

    TK::LuaScript2 good;
    ASSERT_TRUE(run(good, R"(
local helper = require("helper")
require("helper")  -- cached: runs once
answer = helper.answer
size = require("tools.grid").size
rows = require("board").rows
)",
                    "good_lua"));
    EXPECT_EQ(global(good, "answer"), 42);
    EXPECT_EQ(global(good, "helperLoaded"), 1);
    EXPECT_EQ(global(good, "size"), 7);
    EXPECT_EQ(global(good, "rows"), 9);

    const std::string escapes[] = {
        "package.path = '" + mRoot.string() + "/?.lua;/etc/?'\nrequire('outside')",
        "package.path = '/etc/?'\nrequire('passwd')",
        "require('../../outside')",
        "require('..')",
        "require('tools/../../../outside')",
        "require('" + outside + "')",
        "require('/etc/passwd')",
        "require('helper\\0')",
        "package.cpath = '/usr/lib/x86_64-linux-gnu/?.so'\nrequire('liblua5.1')",
        "package.loaders[2]('outside')",
        "package.loadlib('libc.so.6', 'system')",
        "package.seeall({})",
    };
    for (const std::string& text : escapes) {
        TK::LuaScript2 script;
        EXPECT_FALSE(run(script, text, "escape_lua")) << text;
        EXPECT_EQ(global(script, "escaped"), -1) << text;
        EXPECT_TRUE(mLines->has("ERROR: Script 'escape_lua' failed", "")) << text;
        mLines->clear();
    }
}

// Precompiled modules are refused whatever their bytes: Lua does not verify bytecode, and a
// damaged chunk would take the process down.
TEST_F(DataScriptSandbox, RequireLoadsTextOnly) {
    std::string chunk = compile("compiled = 1 return {}");
    addFile("/data/scripts/compiled.lua", chunk);
    std::string damaged = chunk;
    for (size_t i = 12; i < damaged.size(); i += 3)
        damaged[i] = static_cast<char>(0xFF);
    addFile("/data/scripts/damaged.dat", damaged);
    for (const char* text : {"require('compiled')", "require('damaged')"}) {
        TK::LuaScript2 script;
        EXPECT_FALSE(run(script, text, "module_lua")) << text;
        EXPECT_EQ(global(script, "compiled"), -1);
        EXPECT_TRUE(mLines->has("ERROR: Script 'module_lua' failed", "precompiled chunks are not accepted")) << text;
    }
}

// The matcher recurses once per pattern item: a long pattern is refused before it can overflow
// the C stack, through the library table and the string methods alike. A plain find is no pattern.
TEST_F(DataScriptSandbox, LongPatternsAreRefused) {
    const char* setup = "local s = string.rep('a', 400000)\nlocal p = string.rep('a?', 200000)\n";
    const char* calls[] = {
        "string.find(s, p)", "s:find(p)",      "string.match(s, p)",
        "s:gmatch(p)()",     "s:gsub(p, 'b')", "string.find(s, p, 1, false)",
    };
    for (const char* call : calls) {
        TK::LuaScript2 script;
        EXPECT_FALSE(run(script, std::string(setup) + call, "pattern_lua")) << call;
        EXPECT_TRUE(mLines->has("ERROR: Script 'pattern_lua' failed", "pattern too long")) << call;
        mLines->clear();
    }
    TK::LuaScript2 fine;
    ASSERT_TRUE(run(fine, std::string(setup) + R"(
plain = string.find(s, string.rep('a', 5000), 1, true)
short = #s:match('^(a+)')
)",
                    "pattern_lua"));
    EXPECT_EQ(global(fine, "plain"), 1);
    EXPECT_EQ(global(fine, "short"), 400000);
}

// Scripts that never end are stopped by the instruction budget, even when they catch the error.
TEST_F(DataScriptSandbox, EndlessScriptsAreStopped) {
    LimitsScope limits(smallLimits());
    const char* scripts[] = {
        "while true do end",
        "local function f() return f() end f()",
        "local function f(n) return f(n + 1) end f(1)",
        "while true do pcall(function() while true do end end) end",
        "while true do xpcall(function() while true do end end, function() while true do end end) end",
        "local t = setmetatable({}, {__index = function(t, k) return t[k + 1] end}) local x = t[1]",
        "table.sort({3, 2, 1, 5, 4}, function(a, b) while true do end end)",
        "local s = string.rep('x', 1000) while true do s:gsub('x', function() end) end",
    };
    for (const char* text : scripts) {
        TK::LuaScript2 script;
        EXPECT_FALSE(run(script, text, "endless_lua")) << text;
        EXPECT_TRUE(mLines->has("ERROR: Script 'endless_lua' failed", "")) << text;
        mLines->clear();
        // The state is still good for the engine's reads.
        EXPECT_EQ(global(script, "missing"), -1);
    }
}

// xpcall keeps its meaning: results on success, false and the handler's result on failure.
TEST_F(DataScriptSandbox, XpcallCallsItsHandlerOnFailure) {
    TK::LuaScript2 script;
    ASSERT_TRUE(run(script, R"(
local ok, a, b = xpcall(function() return 3, 4 end, function(e) return "unused" end)
okSum = (ok and 1 or 0) + a + b
local failed, message = xpcall(function() error("boom", 0) end, function(e) return "handled " .. e end)
handled = (not failed and message == "handled boom") and 1 or 0
local failed2, message2 = xpcall(function() error("boom", 0) end, function(e) error("again", 0) end)
handlerError = (not failed2 and message2 == "again") and 1 or 0
)",
                    "xpcall_lua"));
    EXPECT_EQ(global(script, "okSum"), 8);
    EXPECT_EQ(global(script, "handled"), 1);
    EXPECT_EQ(global(script, "handlerError"), 1);
}

// The default budget stops an endless loop too.
TEST_F(DataScriptSandbox, DefaultBudgetStopsAnEndlessLoop) {
    TK::LuaScript2 script;
    EXPECT_FALSE(run(script, "while true do end", "endless_lua"));
    EXPECT_TRUE(mLines->has("ERROR: Script 'endless_lua' failed", "script ran too long"));
}

// Metamethods left behind for the engine's reads cannot hang or end the program: the read runs
// in protected mode under the same budget and reads as missing.
TEST_F(DataScriptSandbox, HostileMetamethodsReadAsMissing) {
    LimitsScope limits(smallLimits());
    TK::LuaScript2 script;
    ASSERT_TRUE(run(script, R"(
value = 5
nested = setmetatable({ kept = 3 }, { __index = function() while true do end end })
raising = setmetatable({}, { __index = function() error("boom") end })
hungry = setmetatable({}, { __index = function() local t = {} for i = 1, 1e9 do t[i] = i end end })
setmetatable(_G, { __index = function() while true do end end })
)",
                    "meta_lua"));
    EXPECT_EQ(global(script, "value"), 5);
    EXPECT_EQ(global(script, "missing"), -1);  // through the globals' endless __index
    ASSERT_TRUE(script.openTable("nested"));
    int value = 0;
    EXPECT_TRUE(script.getInt("kept", &value));
    EXPECT_EQ(value, 3);
    EXPECT_FALSE(script.getInt("absent", &value));
    script.closeTable();
    for (const char* name : {"raising", "hungry"}) {
        ASSERT_TRUE(script.openTable(name)) << name;
        EXPECT_FALSE(script.getInt("absent", &value)) << name;
        script.closeTable();
    }
    EXPECT_LE(TK::luaStateBytes(script.getLuaState()), smallLimits().memoryBytes);
}

// Finalizers cannot be installed: a finalizer runs with hooks off, so an endless one would hang
// the engine when it closes the state, and a raising one would end it during a read. Scripts that
// try (and carry on when it fails) load, read and close normally.
TEST_F(DataScriptSandbox, FinalizersCannotHangOrEndTheEngine) {
    LimitsScope limits(smallLimits());
    const char* scripts[] = {
        "pcall(function() getmetatable(newproxy(true)).__gc = function() while true do end end end)",
        "pcall(function() for i = 1, 100 do getmetatable(newproxy(true)).__gc = function() error('boom') end end end)",
        "setmetatable({}, { __gc = function() while true do end end })",
    };
    for (const char* text : scripts) {
        {
            TK::LuaScript2 script;
            ASSERT_TRUE(run(script, std::string(text) + "\nvalue = 9", "finalizer_lua")) << text;
            // Many reads, each allocating, so that collection steps run between them.
            for (int i = 0; i < 2000; ++i) {
                TK::LuaStackGuard guard(script);
                std::string key = "key" + std::to_string(i);
                std::string out;
                script.getString(key.c_str(), &out);
            }
            lua_gc(script.getLuaState(), LUA_GCCOLLECT, 0);
            EXPECT_EQ(global(script, "value"), 9) << text;
        }  // closed here
    }
}

// A script that asks for more memory than the cap gets Lua's "not enough memory"; its state stays
// below the cap and usable.
TEST_F(DataScriptSandbox, MemoryIsCapped) {
    LimitsScope limits(smallLimits());
    const char* scripts[] = {
        "local s = 'x' while true do s = s .. s end",
        "local t = {} for i = 1, 1e9 do t[i] = i end",
        "local t = {} for i = 1, 1e9 do t['k' .. i] = true end",
        "local s = string.rep('x', 2^30)",
        "local s = string.rep('ab', 1e15)",
        "local s = ('x'):rep(1e6):rep(1e6)",
        "local t = {} for i = 1, 1e9 do t[i] = string.rep('y', 1000) .. i end",
    };
    for (const char* text : scripts) {
        TK::LuaScript2 script;
        EXPECT_FALSE(run(script, std::string("value = 4\n") + text, "memory_lua")) << text;
        EXPECT_TRUE(mLines->has("ERROR: Script 'memory_lua' failed", "not enough memory")) << text;
        mLines->clear();
        EXPECT_LE(TK::luaStateBytes(script.getLuaState()), smallLimits().memoryBytes) << text;
        EXPECT_EQ(global(script, "value"), 4) << text;
    }
    // An empty string repeated a huge number of times is empty at once, not a long loop.
    TK::LuaScript2 empty;
    ASSERT_TRUE(run(empty, "n = #string.rep('', 2^52)", "memory_lua"));
    EXPECT_EQ(global(empty, "n"), 0);
}

// Data scripts have no coroutines: neither the global nor the module through require.
TEST_F(DataScriptSandbox, CoroutinesAreNotOpened) {
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"co = coroutine.create(function() end)", "attempt to index global 'coroutine' (a nil value)"},
        {"co = require('coroutine').create(function() end)", "module 'coroutine' not found"},
        {"assert(package.loaded.coroutine == nil, 'coroutine preloaded') n = 1", nullptr},
    };
    for (const auto& c : cases) {
        TK::LuaScript2 script;
        const bool ok = run(script, c.text, "threads");
        EXPECT_EQ(ok, c.message == nullptr) << c.text;
        if (c.message) {
            EXPECT_TRUE(mLines->has("ERROR: Script 'threads' failed", c.message)) << c.text;
        }
        mLines->clear();
    }
}

// A script loaded from the content directory names its file in the error line.
TEST_F(DataScriptSandbox, ErrorLinesNameTheFile) {
    LimitsScope limits(smallLimits());
    addFile("/levels/endless.lua", "while true do end", "endless_level_lua");
    TK::LuaScript2 script;
    EXPECT_FALSE(script.load("endless_level_lua", "default"));
    EXPECT_TRUE(mLines->has("ERROR: Script 'endless_level_lua' failed", "script ran too long"));
}

}  // namespace
