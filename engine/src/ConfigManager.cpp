/*
 * Reads the configuration script into a list of platform records and picks the current one by
 * name. load works from the outer table inwards: config, then platforms, then parsePlatform for
 * each entry, and closes each table before it reads on in the parent. Missing required values end
 * the program through configFault, while optional ones get defaults. The current platform's name
 * sits in a file-level string shared by all instances, so it can be read without one.
 */
#include "ConfigManager.h"

#include "Assert.h"
#include "ContentDirectory.h"
#include "ContentPath.h"
#include "LogSystem.h"
#include "LuaScript2.h"

namespace TK {

namespace {

std::string gCurrentPlatformName;

// Many callers pass an empty description, so the line number each hands over is what tells their
// reports apart.
[[noreturn]] void configFault(const char* description, int line) {
    reportAssert("TK", description, "config_manager", line);
}

// Said before the fatal report of a configuration that cannot be loaded: the content folder is
// looked for in the folder the game starts from, and a start from any other folder finds none. Where
// a source of files there failed (its archive could not be opened: too many open files, no right to
// read it), why is told instead.
void logContentFolder(const std::string& why) {
    logf("ERROR: Cannot load the configuration from the content folder %s: %s", shownPath(gContentDirectory).c_str(),
         why.empty() ? "start the game from the folder that holds media/" : why.c_str());
}

// Truncated toward zero; values beyond the 32-bit range saturate.
int32_t truncToInt32(float value) {
    // Only a NaN differs from itself; it has to be caught here because casting it to an integer is
    // undefined.
    if (!(value == value))
        return 0;
    // As a float this constant is exactly 2147483648, the first value too large for the cast
    // below. Values inside the range just lose their fraction: 1023.9 gives 1023 and -2.7 gives
    // -2.
    if (value >= 2147483647.0f)
        return INT32_MAX;
    if (value <= -2147483648.0f)
        return INT32_MIN;
    return static_cast<int32_t>(value);
}

}  // namespace

ConfigManager::ConfigManager() {
    mVertexFormat = kDefaultVertexFormat;
    load();
}

ConfigManager::ConfigManager(const Platform& platform, const std::string& language) {
    mPlatforms.push_back(platform);
    // Points at the copy inside the vector, not at the argument, so it holds only as long as
    // mPlatforms does not grow.
    mCurrentPlatform = &mPlatforms.front();
    mCurrentLanguage = language;
    gCurrentPlatformName = platform.name;
}

ConfigManager::~ConfigManager() = default;

const std::string& ConfigManager::getCurrentPlatformName() { return gCurrentPlatformName; }

void ConfigManager::load() {
    LuaScript2 script;
    if (!script.load("config", "default")) {
        logContentFolder(script.loadFault());
        reportLoadFault("Failed to load config file", script.loadFault(), "config_manager", __LINE__);
    }
    if (!script.openTable("config"))
        configFault("Failed to open table", __LINE__);
    if (!script.openTable("platforms"))
        configFault("", __LINE__);
    for (auto it = script.begin(); it != script.end(); ++it) {
        if (!script.openCurrentTable())
            configFault("", __LINE__);
        parsePlatform(script);
        script.closeTable();
    }
    // currentPlatform and currentLanguage are keys of config, so the platforms table is closed
    // before they are read.
    script.closeTable();

    if (!script.getString("currentPlatform", &gCurrentPlatformName))
        configFault("", __LINE__);
    // Runs after the last record is added, since push_back may move the records and leave an
    // earlier mCurrentPlatform dangling.
    selectPlatform(gCurrentPlatformName);
    logf("Current platform: %s", gCurrentPlatformName.c_str());

    if (!script.getString("currentLanguage", &mCurrentLanguage))
        mCurrentLanguage = "en";
    logf("Current language: %s", mCurrentLanguage.c_str());
    script.closeTable();
}

void ConfigManager::parsePlatform(LuaScript2& script) {
    Platform platform;
    if (!script.getString("name", &platform.name))
        configFault("", __LINE__);

    if (!script.openTable("directories"))
        configFault("", __LINE__);
    // An entry that yields no string is skipped, whereas a missing directories table is fatal.
    for (auto it = script.begin(); it != script.end(); ++it) {
        std::string directory;
        if (script.getTopString(&directory))
            platform.directories.push_back(directory);
    }
    script.closeTable();

    float width = 0, height = 0;
    if (!script.openTable("resolution"))
        configFault("", __LINE__);
    // Lua arrays count from 1, so entry 1 is the width and entry 2 the height.
    if (!script.getTableFloat(1, &width) || !script.getTableFloat(2, &height))
        configFault("", __LINE__);
    script.closeTable();
    platform.resolution = Point(truncToInt32(width), truncToInt32(height));

    if (!script.getInt("fullscreenFitType", &platform.fullscreenFitType))
        platform.fullscreenFitType = 0;
    if (!script.getFloat("fullscreenMinimalAspect", &platform.fullscreenMinimalAspect))
        platform.fullscreenMinimalAspect = 1.33f;
    platform.workspaceZoom = 1.0f;
    // The zoom is looked up only for fit type 2; with other types a value in the file is ignored
    // and 1.0 stays.
    if (platform.fullscreenFitType == 2 && !script.getFloat("workspaceZoom", &platform.workspaceZoom))
        platform.workspaceZoom = 1.0f;

    mPlatforms.push_back(platform);
}

void ConfigManager::selectPlatform(const std::string& name) {
    // With duplicate names the first record wins, here and in getCurrentPlatformDirectories.
    for (const Platform& platform : mPlatforms) {
        if (platform.name == name) {
            mCurrentPlatform = &platform;
            return;
        }
    }
    configFault("Failed to find platform with specified name", __LINE__);
}

const std::vector<std::string>* ConfigManager::getCurrentPlatformDirectories() const {
    if (!mCurrentPlatform)
        return nullptr;
    for (const Platform& platform : mPlatforms) {
        if (platform.name == mCurrentPlatform->name)
            return &platform.directories;
    }
    return nullptr;
}

std::string currentLanguage() {
    ConfigManager* config = ConfigManager::instancePointer();
    return config ? config->getCurrentLanguage() : std::string("default");
}

}  // namespace TK
