#pragma once
#include <string>

struct lua_State;

namespace TK {

// Handle to one absolute slot of a Lua state's stack. Indexing pushes the element and returns a
// handle to the new top; the caller pops (or restores the top with a LuaStackGuard) when done.
class LuaObject {
public:
    LuaObject(lua_State* L, int index) : mState(L), mIndex(index) {}

    // A string or a number.
    bool isString() const;
    // A number or a numeric string.
    bool isNumber() const;
    bool isTable() const;
    // The slot holds nil; an index above the top is not nil.
    bool isNil() const;

    float toNumber() const;
    // Text of the slot (a number is converted); "" when it is neither string nor number.
    std::string toString() const;

    // Pushes the field (nil when absent, or when this slot is not a table).
    LuaObject operator[](const char* key) const;
    LuaObject operator[](const std::string& key) const { return (*this)[key.c_str()]; }
    LuaObject operator[](int index) const;

    // Elements 1 and 2 when both are numbers (outputs untouched otherwise); the stack is restored.
    bool getNumberPair(float* first, float* second) const;
    // Elements 1 to 5 when all are numbers (outputs untouched otherwise); the stack is restored.
    bool getNumbers5(float* a, float* b, float* c, float* d, float* e) const;

    lua_State* getState() const { return mState; }
    int getIndex() const { return mIndex; }

private:
    bool isValidIndex() const;

    lua_State* mState;
    int mIndex;
};

}  // namespace TK
