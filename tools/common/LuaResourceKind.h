#pragma once
// Whether a resource of the content is a Lua script at all, asked before a viewer hands it to the
// engine's script reader, which would say what is wrong in a line of its own that does not name
// the tool (an XML document given as a script: "unexpected symbol near '<'").
#include <string>

namespace tools {

// The words that follow the resource's name when `name` is there but does not compile as Lua:
// "is not <kind>: it does not compile as Lua (line 1: unexpected symbol near '<')". "" when it
// compiles, and when there is no such resource (the caller names that as it always did). The
// script is compiled only, never run.
std::string notALuaScript(const std::string& name, const char* kind);

}  // namespace tools
