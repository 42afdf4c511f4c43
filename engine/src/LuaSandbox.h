#pragma once
#include <cstddef>
#include <cstdint>

struct lua_State;

namespace TK {

// Bounds of every data-script state. Everything in the content directory can be replaced by a
// player's loose file, so a data script is outside input: it may loop, recurse or allocate
// without end, and it may leave metamethods behind for the engine's later reads.
struct DataScriptLimits {
    // Lua instructions one protected run (a load, or a metamethod the engine's read triggers)
    // may execute before it is stopped with "script ran too long".
    long instructions = 50'000'000;
    // Bytes the state may hold while script code runs; more is Lua's "not enough memory".
    size_t memoryBytes = 64u * 1024u * 1024u;
    // Longest pattern the string library matches (the matcher recurses once per pattern item).
    size_t patternLength = 1024;
};

// The limits of states made from now on.
DataScriptLimits dataScriptLimits();
void setDataScriptLimits(const DataScriptLimits& limits);

// A new state with the panic handler, the limits and the data libraries; fatal when none can be
// made. Close it with closeDataLuaState.
lua_State* newDataLuaState();
// Closes a state made by newDataLuaState and frees its bookkeeping.
void closeDataLuaState(lua_State* L);

// Opens the Lua libraries that data scripts may use: base without dofile, loadfile, newproxy and
// coroutine (load and loadstring accept text only; xpcall calls its handler
// after the failed call, as an ordinary call), table, string (patterns of bounded length), math, os
// with only time, clock and date, and package with one searcher over the fixed script path
// "./data/scripts/" of the content directory. Nothing a data file can call runs a command, opens
// a file outside the content directory, loads precompiled or native code or installs a finalizer.
void openDataLibraries(lua_State* L);

// An unprotected Lua error in the state becomes a fatal assertion with Lua's message.
void setLuaPanicHandler(lua_State* L);

// Grows the stack by n slots or stops with a fatal assertion.
void checkLuaStack(lua_State* L, int n);

// lua_pcall with the state's limits armed: a fresh instruction budget and the memory cap. Outside
// these calls the engine's own small allocations are not capped, so its reads cannot fail.
int protectedLuaCall(lua_State* L, int argumentCount, int resultCount);

// True when the bytes start as a precompiled chunk (byte 27) rather than text.
bool isPrecompiledLuaChunk(const char* data, size_t size);

// Loads and runs a chunk under the limits; on a load or run error logs "ERROR: Script '<name>'
// failed: <message>", pops the message and returns false.
bool runLuaChunk(lua_State* L, const char* data, size_t size, const char* chunkName);

// Bytes the state holds now (as its allocator counts them).
size_t luaStateBytes(lua_State* L);

}  // namespace TK
