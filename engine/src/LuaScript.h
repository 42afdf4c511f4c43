#pragma once
#include <string>

#include "LuaObject.h"
#include "Point.h"
#include "Vector2.h"

struct lua_State;

namespace TK {

// A Lua state with a text script of package "default", walked explicitly through LuaObject
// handles, next and pop (no open-table depth, unlike LuaScript2).
class LuaScript {
public:
    // A new state with the data libraries (see openDataLibraries); owns it.
    LuaScript();
    // Wraps an existing state without owning it.
    explicit LuaScript(lua_State* L);
    ~LuaScript();
    LuaScript(const LuaScript&) = delete;
    LuaScript& operator=(const LuaScript&) = delete;

    // Reads and runs a text script of package "default"; precompiled chunks are refused.
    bool load(const std::string& fileName);
    // Runs a text script held in memory.
    bool loadBuffer(const char* data, size_t size, const std::string& chunkName);

    LuaObject at(int index) { return LuaObject(mState, index); }
    // Pushes the global and returns the handle of the new top.
    LuaObject getGlobal(const char* name);
    int getTop();
    // lua_next on the table at index, after the caller pushed a key or nil; 0 when that slot is
    // not a table (the key is then popped).
    int next(int index);
    void pop();
    void pushNil();

    // Field key of the table on the top of the stack (of the globals when the top is not a
    // table): elements 1 and 2 as x and y; otherwise (0, 0) and false. The stack is restored.
    bool getVector2(const char* key, Vector2<float>* out);
    // As getVector2, both values truncated toward zero.
    bool getPoint(const char* key, Point* out);

    lua_State* getState() { return mState; }

private:
    lua_State* mState;
    bool mOwnsState;
};

}  // namespace TK
