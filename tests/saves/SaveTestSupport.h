#pragma once
// Helpers of the save tests: the save tool run as a program, a save folder of the test's own, and
// the game's singletons around a profile.
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "GameProperties.h"
#include "ProgressSaver.h"
#include "RemoteStorage.h"
#include "SaveFile.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace savetest {

inline std::string toolPath() { return std::string(PELLORAN_BINARY_DIR) + "/tools/save_tool"; }

// Runs the save tool with the arguments (each quoted); its standard output.
inline std::string runTool(const std::vector<std::string>& args, int* exitCode = nullptr) {
    std::string command = "'" + toolPath() + "'";
    for (const std::string& arg : args)
        command += " '" + arg + "'";
    command += " 2>&1";
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return output;
    char buffer[4096];
    size_t got;
    while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        output.append(buffer, got);
    const int status = pclose(pipe);
    if (exitCode)
        *exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return output;
}

// The key=value lines of a dump; repeated keys (markers, blocks) are joined with ';'.
inline std::map<std::string, std::string> dumpFields(const std::string& path) {
    std::map<std::string, std::string> fields;
    std::istringstream in(runTool({"dump", path}));
    std::string line;
    while (std::getline(in, line)) {
        const size_t eq = line.find('=');
        if (eq == std::string::npos)
            continue;
        std::string& value = fields[line.substr(0, eq)];
        value += (value.empty() ? "" : ";") + line.substr(eq + 1);
    }
    return fields;
}

// A memory-backed folder when there is one: saves sync every file, which a disk makes slow.
inline std::filesystem::path fastTempBase() {
    std::error_code error;
    if (std::filesystem::is_directory("/dev/shm", error) && access("/dev/shm", W_OK) == 0)
        return "/dev/shm";
    return std::filesystem::temp_directory_path();
}

// A save folder of the test's own, set as the game's save folder while it lives.
class SaveFolder {
public:
    SaveFolder() : mDir("pelloran_saves", fastTempBase()) { setSaveFolder(folder()); }
    ~SaveFolder() { setSaveFolder(std::string()); }
    std::string folder() const { return mDir.path().string() + "/"; }
    std::string file(const std::string& name) const { return mDir.file(name); }

private:
    testsupport::TempDir mDir;
};

// The bytes of a file (none when it cannot be read).
inline std::vector<uint8_t> bytesOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// What stands at a name, to compare before and after: a file's mode and bytes, a link's target,
// or the kind of anything else.
inline std::string standing(const std::string& path) {
    namespace fs = std::filesystem;
    const fs::file_status status = fs::symlink_status(path);
    if (fs::is_symlink(status))
        return "a link to " + fs::read_symlink(path).string();
    if (!fs::exists(status))
        return "nothing";
    if (!fs::is_regular_file(status))
        return "not a file, of type " + std::to_string(int(status.type()));
    // The owner may read the file again for a moment, should its mode forbid it.
    const fs::perms mode = status.permissions();
    fs::permissions(path, fs::perms::owner_read, fs::perm_options::add);
    const std::vector<uint8_t> bytes = bytesOf(path);
    fs::permissions(path, mode);
    return "a file of mode " + std::to_string(int(mode)) + ": " + std::string(bytes.begin(), bytes.end());
}

// A socket bound at the path, left there when its descriptor closes.
inline void bindSocketAt(const std::string& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(path.size(), sizeof address.sun_path) << path;
    std::strcpy(address.sun_path, path.c_str());
    EXPECT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0) << std::strerror(errno);
    ::close(fd);
}

// The names in the save folder.
inline std::set<std::string> folderNames(const SaveFolder& folder) {
    std::set<std::string> names;
    for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(folder.folder()))
        names.insert(entry.path().filename().string());
    return names;
}

// The lines of the log that are warnings.
inline std::vector<std::string> warningLines(testsupport::LogCapture& log) {
    std::vector<std::string> found;
    for (const std::string& line : log.lines())
        if (line.rfind("WARNING:", 0) == 0)
            found.push_back(line);
    return found;
}

// The singletons the profile saves through, as the game creates them (with the components given,
// read with the profile at the start).
class Profiles {
public:
    explicit Profiles(std::vector<std::unique_ptr<ProfileComponent>> components = {}) {
        mStorage = std::make_unique<RemoteStorage>();
        mSaver = std::make_unique<ProgressSaver>();
        mProperties = std::make_unique<GameProperties>(nullptr, std::move(components));
    }
    GameProperties* properties() { return mProperties.get(); }
    PlayerProfile* profile() { return mProperties->getProfile(); }

private:
    std::unique_ptr<RemoteStorage> mStorage;
    std::unique_ptr<ProgressSaver> mSaver;
    std::unique_ptr<GameProperties> mProperties;
};

}  // namespace savetest
