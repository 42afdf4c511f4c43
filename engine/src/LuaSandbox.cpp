#include "LuaSandbox.h"

#include <atomic>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>

extern "C" {
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>
}

#include "Assert.h"
#include "ContentPath.h"
#include "File.h"
#include "LocalReader.h"
#include "LogSystem.h"
#include "ResourceReader.h"

namespace TK {

namespace {

// The fixed search path of require, relative to the content directory. It is shown to scripts
// as package.path, but the searcher never reads that field back.
const char kScriptPath[] = "./data/scripts/?.dat;./data/scripts/?.lua;./data/scripts/?/init.lua;";

// Instructions between two looks at the budget.
constexpr int kHookStep = 1000;

std::mutex gLimitsMutex;
DataScriptLimits gLimits;

// Bookkeeping of one state, the user data of its allocator.
struct Sandbox {
    DataScriptLimits limits;
    size_t bytes = 0;
    long instructionsLeft = 0;
    // True while script code runs under protectedLuaCall: only then is the memory cap applied.
    bool capped = false;
};

void* sandboxAlloc(void* ud, void* block, size_t oldSize, size_t newSize) {
    auto* sandbox = static_cast<Sandbox*>(ud);
    if (newSize == 0) {
        std::free(block);
        sandbox->bytes -= oldSize;
        return nullptr;
    }
    if (newSize > oldSize && sandbox->capped && sandbox->bytes - oldSize + newSize > sandbox->limits.memoryBytes)
        return nullptr;
    void* grown = std::realloc(block, newSize);
    if (!grown)
        return nullptr;
    sandbox->bytes = sandbox->bytes - oldSize + newSize;
    return grown;
}

// The sandbox of a state made by newDataLuaState; null for any other state.
Sandbox* sandboxOf(lua_State* L) {
    void* ud = nullptr;
    return lua_getallocf(L, &ud) == sandboxAlloc ? static_cast<Sandbox*>(ud) : nullptr;
}

void budgetHook(lua_State* L, lua_Debug*) {
    Sandbox* sandbox = sandboxOf(L);
    if (!sandbox)
        return;
    sandbox->instructionsLeft -= kHookStep;
    if (sandbox->instructionsLeft > 0)
        return;
    // From now on every instruction fails, so a script that catches the error with pcall cannot
    // go on looping around it.
    lua_sethook(L, budgetHook, LUA_MASKCOUNT, 1);
    luaL_error(L, "script ran too long (more than %d instructions)", static_cast<int>(sandbox->limits.instructions));
}

[[noreturn]] int onLuaPanic(lua_State* L) {
    const char* message = lua_tostring(L, -1);
    std::string text = std::string("Lua panic: ") + (message ? message : "unknown error");
    reportAssert("TK", text.c_str(), "lua_script_2", 0);
}

// ---- loading text ----

// The results of loadstring and load: the loaded function, or nil and a message. Precompiled
// chunks are refused.
int pushTextChunk(lua_State* L, const char* text, size_t size, const char* chunkName) {
    if (isPrecompiledLuaChunk(text, size)) {
        lua_pushnil(L);
        lua_pushliteral(L, "precompiled chunks are not accepted");
        return 2;
    }
    if (luaL_loadbuffer(L, text, size, chunkName) != 0) {
        lua_pushnil(L);
        lua_insert(L, -2);
        return 2;
    }
    return 1;
}

// loadstring (s [, chunkname]) that refuses precompiled chunks.
int textLoadString(lua_State* L) {
    size_t size = 0;
    const char* text = luaL_checklstring(L, 1, &size);
    const char* chunkName = luaL_optstring(L, 2, text);
    return pushTextChunk(L, text, size, chunkName);
}

// load (func [, chunkname]): collects the pieces the function returns, then loads them as text.
int textLoad(lua_State* L) {
    luaL_checktype(L, 1, LUA_TFUNCTION);
    const char* chunkName = luaL_optstring(L, 2, "=(load)");
    luaL_Buffer buffer;
    luaL_buffinit(L, &buffer);
    for (;;) {
        lua_pushvalue(L, 1);
        lua_call(L, 0, 1);
        if (lua_isnil(L, -1)) {
            lua_pop(L, 1);
            break;
        }
        if (!lua_isstring(L, -1))
            return luaL_error(L, "reader function must return a string");
        size_t pieceSize = 0;
        lua_tolstring(L, -1, &pieceSize);
        if (pieceSize == 0) {
            lua_pop(L, 1);
            break;
        }
        luaL_addvalue(&buffer);
    }
    luaL_pushresult(&buffer);
    size_t size = 0;
    const char* text = lua_tolstring(L, -1, &size);
    return pushTextChunk(L, text, size, chunkName);
}

// xpcall (f, handler): the handler is called after f has failed and its frames are gone, as an
// ordinary call. Lua runs a real error handler with hooks off when the error came from a hook,
// which would put an endless handler out of reach of the instruction budget. An error in the
// handler makes xpcall return false and the handler's message.
int safeXpcall(lua_State* L) {
    luaL_checkany(L, 2);
    lua_settop(L, 2);
    lua_insert(L, 1);  // handler, f
    if (lua_pcall(L, 0, LUA_MULTRET, 0) == 0) {
        lua_pushboolean(L, 1);
        lua_replace(L, 1);
        return lua_gettop(L);
    }
    lua_pcall(L, 1, 1, 0);  // handler (message), or the handler's own error
    lua_pushboolean(L, 0);
    lua_insert(L, -2);
    return 2;
}

// ---- require ----

// A module name may not be empty, hold a NUL byte, start with "/" or contain "..".
bool isAcceptableModuleName(const std::string& name) {
    return !name.empty() && name.find('\0') == std::string::npos && name[0] != '/' &&
           name.find("..") == std::string::npos;
}

// Reads the loose file at the content path; false when it is missing, too large or unreadable.
bool readContentFile(const std::string& path, std::string& out) {
    LocalReader reader;
    std::unique_ptr<File> file(reader.open(path));
    if (!file)
        return false;
    uint32_t size = file->size();
    if (size > kMaxDataFileSize)
        return false;
    out.resize(size);
    return readExactly(file.get(), out.data(), size);
}

// Lua raises its errors with longjmp, which skips C++ destructors: the functions below do their
// string work in a scope of their own and raise only after that scope has closed.

// Finds and loads the module named by argument 1. Leaves the loaded chunk, or a string telling
// what was tried, on the stack and returns true; on an error leaves the message and returns false.
bool loadFromScriptPath(lua_State* L, const char* raw, size_t length) {
    const std::string name(raw, length);
    if (!isAcceptableModuleName(name)) {
        lua_pushliteral(L, "\n\tmodule name refused (absolute, with '..' or a NUL byte)");
        return true;
    }
    std::string relative = name;
    for (char& c : relative) {
        if (c == '.')
            c = '/';
    }
    std::string tried;
    const std::string templates = kScriptPath;
    size_t start = 0;
    while (start < templates.size()) {
        size_t end = templates.find(';', start);
        if (end == std::string::npos)
            end = templates.size();
        std::string path = templates.substr(start, end - start);
        start = end + 1;
        if (path.empty())
            continue;
        path.replace(path.find('?'), 1, relative);
        if (path.compare(0, 2, "./") == 0)
            path.erase(0, 1);  // "/data/scripts/...", relative to the content directory
        if (!isSafeContentPath(path))
            continue;
        std::string text;
        if (!readContentFile(path, text)) {
            tried += "\n\tno file '" + path + "'";
            continue;
        }
        if (isPrecompiledLuaChunk(text.data(), text.size())) {
            const std::string message = "error loading module '" + name + "' from file '" + path +
                                        "': precompiled chunks are not accepted";
            lua_pushlstring(L, message.data(), message.size());
            return false;
        }
        const std::string chunkName = "@" + path;
        if (luaL_loadbuffer(L, text.data(), text.size(), chunkName.c_str()) != 0) {
            const std::string message = "error loading module '" + name + "' from file '" + path + "':\n\t" +
                                        (lua_tostring(L, -1) ? lua_tostring(L, -1) : "?");
            lua_pop(L, 1);
            lua_pushlstring(L, message.data(), message.size());
            return false;
        }
        return true;
    }
    lua_pushlstring(L, tried.data(), tried.size());
    return true;
}

// The one searcher of require: the fixed script path below the content directory, text only.
// Returns the loaded chunk, or a string that tells what was tried.
int searchScriptPath(lua_State* L) {
    size_t length = 0;
    const char* raw = luaL_checklstring(L, 1, &length);
    if (!loadFromScriptPath(L, raw, length))
        return lua_error(L);
    return 1;
}

// Pushes the refusal message for a module name that may not be loaded; false when it is fine.
bool pushRefusedModuleName(lua_State* L, const char* raw, size_t length) {
    const std::string name(raw, length);
    if (isAcceptableModuleName(name))
        return false;
    std::string message = "module '";
    for (char c : name)
        message += (c == '\0') ? '?' : c;
    message += "' refused: absolute, with '..' or a NUL byte";
    lua_pushlstring(L, message.data(), message.size());
    return true;
}

// require (name): the name is checked whole (the library's own require cuts it at a NUL byte)
// before the library function (upvalue 1) searches for it.
int guardedRequire(lua_State* L) {
    size_t length = 0;
    const char* raw = luaL_checklstring(L, 1, &length);
    if (pushRefusedModuleName(L, raw, length))
        return lua_error(L);
    lua_settop(L, 1);
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    lua_call(L, 1, 1);
    return 1;
}

// ---- string library guards ----

// Calls the wrapped library function (upvalue 1) with the same arguments.
int callWrapped(lua_State* L) {
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    lua_call(L, lua_gettop(L) - 1, LUA_MULTRET);
    return lua_gettop(L);
}

size_t patternLimit(lua_State* L) {
    Sandbox* sandbox = sandboxOf(L);
    return sandbox ? sandbox->limits.patternLength : DataScriptLimits().patternLength;
}

// find, match, gmatch and gsub: the pattern (argument 2) is refused when longer than the limit,
// because the matcher recurses once per pattern item and a long pattern overflows the C stack.
// Upvalue 2 is true for find, whose fourth argument asks for a plain search without a pattern.
int guardedPatternCall(lua_State* L) {
    bool plain = lua_toboolean(L, lua_upvalueindex(2)) && lua_toboolean(L, 4);
    if (!plain && lua_type(L, 2) == LUA_TSTRING) {
        size_t length = lua_objlen(L, 2);
        size_t limit = patternLimit(L);
        if (length > limit)
            return luaL_error(L, "pattern too long (%d bytes, at most %d)", static_cast<int>(length),
                              static_cast<int>(limit));
    }
    return callWrapped(L);
}

// string.rep: an empty string or a count below 1 gives "" at once (the library would loop over
// the count even then), and a result beyond the memory cap fails before any work.
int guardedRep(lua_State* L) {
    size_t length = 0;
    luaL_checklstring(L, 1, &length);
    lua_Number count = luaL_checknumber(L, 2);
    if (length == 0 || !(count >= 1)) {
        lua_pushliteral(L, "");
        return 1;
    }
    Sandbox* sandbox = sandboxOf(L);
    double limit = static_cast<double>(sandbox ? sandbox->limits.memoryBytes : DataScriptLimits().memoryBytes);
    if (static_cast<double>(length) * count > limit)
        return luaL_error(L, "not enough memory");
    return callWrapped(L);
}

void wrapStringFunction(lua_State* L, const char* name, lua_CFunction guard, bool plainFlag) {
    lua_getfield(L, -1, name);
    lua_pushboolean(L, plainFlag);
    lua_pushcclosure(L, guard, 2);
    lua_setfield(L, -2, name);
}

}  // namespace

DataScriptLimits dataScriptLimits() {
    std::lock_guard<std::mutex> lock(gLimitsMutex);
    return gLimits;
}

void setDataScriptLimits(const DataScriptLimits& limits) {
    std::lock_guard<std::mutex> lock(gLimitsMutex);
    gLimits = limits;
}

void setLuaPanicHandler(lua_State* L) { lua_atpanic(L, onLuaPanic); }

void checkLuaStack(lua_State* L, int n) {
    if (!lua_checkstack(L, n))
        reportAssert("TK", "Lua stack overflow", "lua_script_2", 0);
}

lua_State* newDataLuaState() {
    auto sandbox = std::make_unique<Sandbox>();
    sandbox->limits = dataScriptLimits();
    lua_State* L = lua_newstate(sandboxAlloc, sandbox.get());
    TK_ASSERT(L, "Failed to create a Lua state");
    sandbox.release();
    setLuaPanicHandler(L);
    openDataLibraries(L);
    lua_sethook(L, budgetHook, LUA_MASKCOUNT, kHookStep);
    return L;
}

void closeDataLuaState(lua_State* L) {
    if (!L)
        return;
    Sandbox* sandbox = sandboxOf(L);
    lua_close(L);
    delete sandbox;
}

int protectedLuaCall(lua_State* L, int argumentCount, int resultCount) {
    Sandbox* sandbox = sandboxOf(L);
    if (!sandbox)
        return lua_pcall(L, argumentCount, resultCount, 0);
    bool wasCapped = sandbox->capped;
    long instructionsLeft = sandbox->instructionsLeft;
    // A call nested in another protected run (a script the engine loads while reading one)
    // shares the outer run's budget; a new run gets a fresh one.
    if (!wasCapped)
        sandbox->instructionsLeft = sandbox->limits.instructions;
    sandbox->capped = true;
    lua_sethook(L, budgetHook, LUA_MASKCOUNT, kHookStep);
    int status = lua_pcall(L, argumentCount, resultCount, 0);
    sandbox->capped = wasCapped;
    if (!wasCapped) {
        sandbox->instructionsLeft = instructionsLeft;
        lua_sethook(L, budgetHook, LUA_MASKCOUNT, kHookStep);
    }
    return status;
}

bool isPrecompiledLuaChunk(const char* data, size_t size) { return size > 0 && data[0] == LUA_SIGNATURE[0]; }

bool runLuaChunk(lua_State* L, const char* data, size_t size, const char* chunkName) {
    checkLuaStack(L, 1);
    Sandbox* sandbox = sandboxOf(L);
    if (sandbox)
        sandbox->capped = true;  // the compiler's allocations count as the script's
    int status = luaL_loadbuffer(L, data, size, chunkName);
    if (sandbox)
        sandbox->capped = false;
    if (status == 0)
        status = protectedLuaCall(L, 0, LUA_MULTRET);
    if (status != 0) {
        const char* message = lua_tostring(L, -1);
        logf("ERROR: Script '%s' failed: %s", chunkName, message ? message : "(no message)");
        lua_pop(L, 1);
        return false;
    }
    return true;
}

size_t luaStateBytes(lua_State* L) {
    Sandbox* sandbox = sandboxOf(L);
    return sandbox ? sandbox->bytes : static_cast<size_t>(lua_gc(L, LUA_GCCOUNT, 0)) * 1024u;
}

void openDataLibraries(lua_State* L) {
    static const luaL_Reg kLibraries[] = {
        {"", luaopen_base},          {LUA_TABLIBNAME, luaopen_table},    {LUA_STRLIBNAME, luaopen_string},
        {LUA_MATHLIBNAME, luaopen_math}, {LUA_OSLIBNAME, luaopen_os}, {LUA_LOADLIBNAME, luaopen_package},
    };
    for (const luaL_Reg& library : kLibraries) {
        lua_pushcfunction(L, library.func);
        lua_pushstring(L, library.name);
        lua_call(L, 1, 0);
    }
    checkLuaStack(L, 8);

    // Base: no file access; load and loadstring take text only; no userdata with finalizers
    // (a finalizer runs with hooks off, out of reach of the instruction budget).
    for (const char* name : {"dofile", "loadfile", "newproxy"}) {
        lua_pushnil(L);
        lua_setglobal(L, name);
    }
    lua_pushcfunction(L, textLoadString);
    lua_setglobal(L, "loadstring");
    lua_pushcfunction(L, textLoad);
    lua_setglobal(L, "load");
    lua_pushcfunction(L, safeXpcall);
    lua_setglobal(L, "xpcall");
    lua_getglobal(L, "require");
    lua_pushcclosure(L, guardedRequire, 1);
    lua_setglobal(L, "require");

    // No coroutines: the base library opens them as a global and as a loaded module.
    lua_pushnil(L);
    lua_setglobal(L, LUA_COLIBNAME);
    lua_getglobal(L, LUA_LOADLIBNAME);
    lua_getfield(L, -1, "loaded");
    lua_pushnil(L);
    lua_setfield(L, -2, LUA_COLIBNAME);
    lua_pop(L, 2);  // loaded, package

    // string: bounded patterns and repetitions (the string metatable indexes this same table).
    lua_getglobal(L, LUA_STRLIBNAME);
    wrapStringFunction(L, "find", guardedPatternCall, true);
    for (const char* name : {"match", "gmatch", "gsub"})
        wrapStringFunction(L, name, guardedPatternCall, false);
    wrapStringFunction(L, "rep", guardedRep, false);
    lua_pop(L, 1);

    // os: time, clock and date only.
    lua_getglobal(L, LUA_OSLIBNAME);
    lua_newtable(L);
    for (const char* name : {"time", "clock", "date"}) {
        lua_getfield(L, -2, name);
        lua_setfield(L, -2, name);
    }
    lua_pushvalue(L, -1);
    lua_setglobal(L, LUA_OSLIBNAME);
    lua_getglobal(L, LUA_LOADLIBNAME);
    lua_getfield(L, -1, "loaded");
    lua_pushvalue(L, -3);
    lua_setfield(L, -2, LUA_OSLIBNAME);
    lua_pop(L, 4);  // loaded, package, new os, old os

    // package: loaded, the one searcher over the fixed path, the path for show, nothing else.
    // require finds its searchers in this same table.
    lua_getglobal(L, LUA_LOADLIBNAME);
    lua_newtable(L);
    lua_pushcfunction(L, searchScriptPath);
    lua_rawseti(L, -2, 1);
    lua_setfield(L, -2, "loaders");
    lua_pushstring(L, kScriptPath);
    lua_setfield(L, -2, "path");
    lua_pushliteral(L, "");
    lua_setfield(L, -2, "cpath");
    for (const char* name : {"loadlib", "seeall", "preload"}) {
        lua_pushnil(L);
        lua_setfield(L, -2, name);
    }
    lua_pop(L, 1);
}

}  // namespace TK
