/*
 * Compiles a resource's text in a Lua state of its own and turns the compiler's complaint into
 * words for the caller.
 */
#include "LuaResourceKind.h"

#include <lauxlib.h>
#include <lua.h>

#include "ResourceReader.h"

namespace tools {

std::string notALuaScript(const std::string& name, const char* kind) {
    std::string text;
    if (!TK::readResource(name, "default", text))
        return "";
    lua_State* lua = luaL_newstate();
    if (!lua)
        return "";
    const std::string chunk = "=" + name;
    std::string problem;
    if (luaL_loadbuffer(lua, text.data(), text.size(), chunk.c_str()) != 0) {
        // "<name>:<line>: <what>" as the compiler says it, the line put in words.
        const char* said = lua_tostring(lua, -1);
        std::string message = said ? said : "";
        if (message.compare(0, name.size() + 1, name + ":") == 0)
            message = "line " + message.substr(name.size() + 1);
        problem = std::string("is not ") + kind + ": it does not compile as Lua (" + message + ")";
    }
    lua_close(lua);
    return problem;
}

}  // namespace tools
