#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "Color.h"
#include "LuaSandbox.h"
#include "Point.h"
#include "Rect.h"
#include "Vector2.h"

struct lua_State;

namespace TK {

// A number truncated toward zero and clamped to the int range; NaN gives 0.
int truncLuaNumber(double value);
// Both coordinates truncated as by truncLuaNumber.
Point truncatedPoint(const Vector2<float>& v);

// Reads one Lua data script. Keys are looked up in the globals at depth 0 and in the innermost
// open table (the top of the Lua stack) at depth 1 and more. Every getter pushes the value of
// its key; at depth 1 and more it pops it again, at depth 0 the value stays on the stack (use a
// LuaStackGuard when reading many globals). The number readers take a finite number or a string
// Lua converts to one ("30" reads as 30, "2.9" as 2 by getInt); anything else, NaN and the
// infinities included ("nan", "inf", "1e999"), gives false (and 0).
// Booleans in data are numbers: getBool reads a Lua true as false.
class LuaScript2 {
public:
    class iterator {
    public:
        iterator(LuaScript2* script, int flag) : mScript(script), mFlag(flag) {}
        // Pops the current value and moves to the next key/value pair.
        iterator& operator++();
        bool operator!=(const iterator& other) const { return mFlag != other.mFlag; }
        bool operator==(const iterator& other) const { return mFlag == other.mFlag; }

    private:
        LuaScript2* mScript;
        int mFlag;
    };

    LuaScript2();
    ~LuaScript2();
    LuaScript2(const LuaScript2&) = delete;
    LuaScript2& operator=(const LuaScript2&) = delete;

    // Reads the script of the resource name within the package through the file system and runs
    // it; true when it was read and ran without error. A precompiled chunk is accepted only from
    // the package archive.
    bool load(const std::string& fileName, const std::string& package);
    // Why the last load could not open its file, where a source of files failed (see
    // FileSystem::open); empty otherwise.
    const std::string& loadFault() const { return mLoadFault; }
    // Runs a script held in memory (text, or a precompiled chunk starting with byte 27).
    bool loadBuffer(const char* data, size_t size, const std::string& chunkName);

    bool openTable(const char* key);
    // Opens the table on the top of the stack (the current value of an iteration); fatal at depth 0.
    bool openCurrentTable();
    // Closes the innermost open table; fatal when none is open.
    void closeTable();
    // Pushes the value of the key (a global at depth 0, else a field of the open table).
    void pushField(const char* key);

    bool getString(const char* key, std::string* out);
    bool getFloat(const char* key, float* out);
    bool getInt(const char* key, int* out);
    bool getByte(const char* key, uint8_t* out);
    bool getBool(const char* key, bool* out);
    bool getRect(const char* key, Rect* out);
    bool getColor(const char* key, Color* out);
    // A table whose elements 1 and 2 are numbers; otherwise (0, 0) and false.
    bool getVector2(const char* key, Vector2<float>* out);
    bool getPoint(const char* key, Point* out);

    // Readers of the value on the top of the stack; they do not pop.
    bool getTopString(std::string* out);
    bool getTopFloat(float* out);
    bool getTopInt(int* out);
    // Readers of element index of the table on the top of the stack; a failed read leaves the
    // output unchanged.
    bool getTableFloat(int index, float* out);
    bool getTableString(int index, std::string* out);
    bool getTableByte(int index, uint8_t* out);

    // Iteration over the table on the top of the stack: key at -2, value at -1 while current.
    iterator begin();
    iterator end() { return iterator(this, 0); }

    int getDepth() const { return mDepth; }
    lua_State* getLuaState() { return mState; }

private:
    template <class T>
    bool readField(const char* key, T* out, bool (LuaScript2::*readTop)(T*));
    bool getRectChained(const char* key, Rect* out, int chainLeft);
    bool readRectValue(Rect* out, int chainLeft);
    void popIfNested();

    lua_State* mState;
    int mDepth = 0;
    std::string mLoadFault;
};

// A number key truncated to an integer; 0 and false when it is not a number or out is null.
bool readIntFromLua(LuaScript2& script, const char* key, int* out);

// Remembers the Lua stack top and restores it when destroyed.
class LuaStackGuard {
public:
    explicit LuaStackGuard(LuaScript2& script);
    explicit LuaStackGuard(lua_State* L);
    ~LuaStackGuard();
    LuaStackGuard(const LuaStackGuard&) = delete;
    LuaStackGuard& operator=(const LuaStackGuard&) = delete;

private:
    lua_State* mState;
    int mTop;
};

}  // namespace TK
