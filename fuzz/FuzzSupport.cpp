/*
 * Prepares the process for fuzz runs and offers them small helpers. Failed engine asserts become
 * FatalAssert exceptions, and setUp creates the engine services, the script limits and a temporary
 * content directory. The writeContent functions put input there, so setUp must come first; the
 * name helpers list what a script or an XML node holds.
 */
#include "FuzzSupport.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

extern "C" {
#include <lua.h>
}

#include "ContentDirectory.h"
#include "LuaScript2.h"
#include "XmlDataReader.h"
#include "EngineAllocators.h"
#include "LogSystem.h"
#include "LuaSandbox.h"

// The fuzz programs are linked with --wrap for TK::reportAssert, so every call of it from the
// engine lands here instead of ending the process.
extern "C" [[noreturn]] void __wrap__ZN2TK12reportAssertEPKcS1_S1_i(const char* name, const char* description,
                                                                      const char* file, int line) {
    std::string text = std::string(name ? name : "") + ": " + (description ? description : "") + " (" +
                       (file ? file : "") + ":" + std::to_string(line) + ")";
    // A Lua panic must not be caught like other asserts, so it is printed and ends the process.
    if (text.find("Lua panic") != std::string::npos) {
        std::fprintf(stderr, "%s\n", text.c_str());
        std::abort();
    }
    throw fuzz::FatalAssert{text};
}

namespace fuzz {

namespace {
std::string gDirectory;
}  // namespace

void setUp() {
    // A filled directory name marks the setup as done, so later calls change nothing.
    if (!gDirectory.empty())
        return;
    setenv("TK_LOG", "off", 1);
    new TK::LogSystem();
    auto* allocators = new TK::EngineAllocators();
    allocators->init();
    char pattern[] = "/tmp/pelloran_fuzz_XXXXXX";
    if (!mkdtemp(pattern)) {
        std::perror("mkdtemp");
        std::abort();
    }
    gDirectory = std::string(pattern) + "/";
    gContentDirectory = gDirectory;
    // Small bounds keep every run short; the bounds themselves are what is under test.
    TK::DataScriptLimits limits;
    limits.instructions = 200'000;
    limits.memoryBytes = 16u * 1024u * 1024u;
    TK::setDataScriptLimits(limits);
    // Registered after gDirectory was constructed, so it runs before that string is destroyed. The
    // error code keeps a failed removal from throwing during exit.
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(gDirectory, ignored);
    });
}

const std::string& contentDirectory() { return gDirectory; }

std::vector<std::string> globalTableNames(TK::LuaScript2& script) {
    std::vector<std::string> names;
    lua_State* L = script.getLuaState();
    TK::LuaStackGuard guard(L);
    lua_checkstack(L, 4);
    lua_pushnil(L);
    while (names.size() < 32 && lua_next(L, LUA_GLOBALSINDEX) != 0) {
        // The key type is checked first because lua_tolstring would convert a number key in place
        // and confuse lua_next.
        if (lua_type(L, -2) == LUA_TSTRING && lua_istable(L, -1)) {
            size_t length = 0;
            const char* name = lua_tolstring(L, -2, &length);
            names.emplace_back(name, length);
        }
        lua_pop(L, 1);
    }
    return names;
}

std::vector<std::string> childNames(TK::XmlDataReader& reader) {
    std::vector<std::string> names;
    for (pugi::xml_node child : reader.getCurrentNode().children()) {
        if (names.size() >= 32)
            break;
        // Text and comment nodes are passed over and do not count towards the 32 names; repeated
        // names are kept.
        if (child.type() == pugi::node_element)
            names.emplace_back(child.name());
    }
    return names;
}

void writeContent(const std::string& path, const uint8_t* data, size_t size) {
    // One leading slash is dropped because the directory already ends in one: "/a/b.xml" and
    // "a/b.xml" name the same file.
    std::filesystem::path target = gDirectory + (path.empty() || path[0] != '/' ? path : path.substr(1));
    std::error_code ignored;
    std::filesystem::create_directories(target.parent_path(), ignored);
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    // An existing file is replaced. Failures to create or write raise no exception and are not
    // reported to the caller.
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

void writeContent(const std::string& path, const std::string& data) {
    writeContent(path, reinterpret_cast<const uint8_t*>(data.data()), data.size());
}

}  // namespace fuzz
