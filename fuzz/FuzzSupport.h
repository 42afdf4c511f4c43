#pragma once
// Shared set-up of the fuzz targets: one process-wide engine environment over a temporary
// content directory, and fatal assertions turned into an exception the target catches.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace TK {
class LuaScript2;
class XmlDataReader;
}

namespace fuzz {

// A fatal assertion raised while reading an input. Ending with the fatal message is how the
// engine answers some bad data by design, so a target treats it as a finished run; a Lua panic
// is never by design and aborts instead, as any crash.
struct FatalAssert {
    std::string text;
};

// Log system (quiet), engine allocators, a temporary content directory, small data-script limits.
// Idempotent.
void setUp();

// The temporary content directory, ending in "/".
const std::string& contentDirectory();

// Writes the bytes to a file below the content directory ("/a/b.lua").
void writeContent(const std::string& path, const uint8_t* data, size_t size);
void writeContent(const std::string& path, const std::string& data);

// Names of the globals of the script that hold tables (at most 32), read with raw access.
std::vector<std::string> globalTableNames(TK::LuaScript2& script);

// Names of the element children of the reader's current node (at most 32).
std::vector<std::string> childNames(TK::XmlDataReader& reader);

// Runs the function; a fatal assertion ends it quietly.
template <class Function>
void run(Function&& function) {
    try {
        function();
    } catch (const FatalAssert&) {
    }
}

}  // namespace fuzz
