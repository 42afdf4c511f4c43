// Fills the file system's location table from "/filelist.lua" and the package lists it names.
extern "C" {
#include <lua.h>
}

#include "Assert.h"
#include "ConfigManager.h"
#include "FileSystem.h"
#include "LogSystem.h"
#include "LuaScript2.h"
#include "WTimer.h"

namespace TK {

void FileSystem::loadFilesLocation() {
    WTimer timer;
    // Held until the end so that other threads cannot look names up in a half-filled table. The
    // steps called below lock it again, which works because the lock is recursive.
    ScopedLock lock(&mMutex);
    // Drops old entries but restores the presets, among them the "filelist.lua" entry that the
    // directory step loads by name. Without a configuration the table stays at these presets.
    resetLocations();
    ConfigManager* config = ConfigManager::instancePointer();
    const std::vector<std::string>* directories = config ? config->getCurrentPlatformDirectories() : nullptr;
    if (!directories)
        return;
    // Directories are applied in order, and a later entry for the same package and name replaces
    // an earlier one.
    for (const std::string& directory : *directories)
        loadDirectoryFilelist(directory);
    logf("Filesystem:: load files location info in %.2f msec", timer.getElapsedSeconds() * 1000.0);
}

void FileSystem::loadDirectoryFilelist(const std::string& directory) {
    ScopedLock lock(&mMutex);
    LuaScript2 script;
    if (!script.load("filelist.lua", "default"))
        reportLoadFault("Failed to load filelist.lua", script.loadFault(), "filesystem", __LINE__);
    if (!script.openTable("directories") || !script.openTable(directory.c_str()))
        reportAssert("TK", "", "filesystem", __LINE__);
    lua_State* L = script.getLuaState();
    for (auto it = script.begin(); it != script.end(); ++it) {
        if (!lua_istable(L, -1))
            reportAssert("TK", "", "filesystem", __LINE__);
        // The iterator keeps the current entry on top of the stack; its first element is pushed
        // above it and must be popped before the loop advances.
        lua_rawgeti(L, -1, 1);
        if (lua_type(L, -1) != LUA_TSTRING)
            reportAssert("TK", "", "filesystem", __LINE__);
        // Copied before the pop, since Lua may free the string once it is off the stack.
        std::string path = lua_tostring(L, -1);
        lua_pop(L, 1);
        // Listing the path under itself lets the next call load it by that name from "default".
        setFileLocation(path, path, "default");
        loadPackageFilelist(path);
    }
}

void FileSystem::loadPackageFilelist(const std::string& path) {
    ScopedLock lock(&mMutex);
    LuaScript2 script;
    // A package list that cannot be loaded is skipped, whereas one that loads but lacks the
    // expected fields is reported.
    if (!script.load(path, "default"))
        return;
    std::string package;
    if (!script.getString("name", &package))
        reportAssert("TK", "", "filesystem", __LINE__);
    if (!script.openTable("filelist"))
        reportAssert("TK", "", "filesystem", __LINE__);
    for (auto it = script.begin(); it != script.end(); ++it) {
        if (!script.openCurrentTable())
            reportAssert("TK", "", "filesystem", __LINE__);
        std::string name, filename;
        if (!script.getString("name", &name) || !script.getString("filename", &filename))
            reportAssert("TK", "", "filesystem", __LINE__);
        setFileLocation(name, filename, package);
        script.closeTable();
    }
}

}  // namespace TK
