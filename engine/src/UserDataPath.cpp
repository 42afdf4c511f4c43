#include "UserDataPath.h"

#include <cstdlib>
#include <cstring>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include "Assert.h"
#include "LogSystem.h"

namespace TK {

namespace {

constexpr size_t kMaxFolderLength = 4096;

// The user's data folder without a trailing "/", or empty when none is known.
std::string findDataFolder() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/')
        return xdg;
    std::string home;
    if (const char* env = std::getenv("HOME"); env && env[0] == '/') {
        home = env;
    } else if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir && entry->pw_dir[0] == '/') {
        home = entry->pw_dir;
    }
    if (home.empty())
        return {};
    while (home.size() > 1 && home.back() == '/')
        home.pop_back();
    return (home == "/" ? "" : home) + "/.local/share";
}

std::string normaliseSubPath(const char* subPath) {
    std::string result = subPath ? subPath : "QuendralEntertainment/Sorvani";
    for (char& c : result)
        if (c == '\\')
            c = '/';
    if (result.empty() || result.front() != '/')
        result.insert(result.begin(), '/');
    if (result.back() != '/')
        result.push_back('/');
    return result;
}

// Creates every level of path (each prefix ending before a "/") from index start on, mode 0700.
void createLevels(const std::string& path, size_t start) {
    for (size_t i = path.find('/', start); i != std::string::npos; i = path.find('/', i + 1)) {
        if (i == 0)
            continue;
        // Failures (an existing level, a level we may not write) are passed over: a later open
        // of a file in the folder reports what went wrong.
        mkdir(path.substr(0, i).c_str(), 0700);
    }
}

}  // namespace

int getUserDataPath(char* output, size_t outputSize, const char* leaf, const char* subPath) {
    if (output && outputSize > 0)
        output[0] = 0;
    std::string folder = findDataFolder();
    if (folder.empty()) {
        logf("ERROR: No per-user data folder is known (HOME is not set).");
        return 1;
    }
    TK_ASSERT(folder.size() < kMaxFolderLength, "");
    std::string path = folder + normaliseSubPath(subPath) + (leaf ? leaf : "") + "/";
    if (!output || path.size() + 1 > outputSize) {
        logf("ERROR: The per-user data path does not fit its buffer (%zu bytes).", path.size() + 1);
        return 1;
    }
    // The data folder itself may be missing on a fresh system: its levels below the home
    // folder are made too, as the other programs of the desktop do.
    createLevels(path, 1);
    std::memcpy(output, path.c_str(), path.size() + 1);
    return 0;
}

std::string getUserDataPath(const char* subPath) {
    char buffer[kMaxFolderLength + 1024];
    if (getUserDataPath(buffer, sizeof buffer, "", subPath) != 0)
        return {};
    // The empty leaf's separator doubles the sub-path's own: one is enough to join a file name to.
    std::string folder = buffer;
    folder.pop_back();
    return folder;
}

}  // namespace TK
