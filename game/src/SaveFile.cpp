#include "SaveFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>

#include "LogSystem.h"
#include "PlatformConfig.h"
#include "UserDataPath.h"

namespace {

std::string gFolderOverride;
// The refused save files that stay where they are until the next write of their name moves them
// aside, in the step that puts the new file in place. The value says why, for the line the move
// logs; empty when the warning was given when the file was read.
std::map<std::string, std::string> gAsideWhenReplaced;
// The folders whose saves are held, with why: a file there could not be read for a failure of the
// moment, and the next start must find every file of the folder as it was.
std::map<std::string, std::string> gHeldFolders;
// The held folders whose refused write has been told.
std::set<std::string> gHeldTold;
// The folders that could not be opened, told once each.
std::set<std::string> gUnopenedFoldersTold;

void logError(const char* what, const std::string& path) {
    char line[1024];
    std::snprintf(line, sizeof line, "ERROR: %s %s", what, path.c_str());
    TK::logLine(line);
}

bool writeAll(int fd, const uint8_t* data, size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (written == 0)
            return false;
        data += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

bool readAll(int fd, uint8_t* data, size_t size) {
    while (size > 0) {
        const ssize_t got = ::read(fd, data, size);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (got == 0)
            return false;
        data += got;
        size -= static_cast<size_t>(got);
    }
    return true;
}

void putU32(uint8_t* out, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out[i] = static_cast<uint8_t>(v >> (8 * i));
}

uint32_t getU32(const uint8_t* in) {
    return uint32_t(in[0]) | uint32_t(in[1]) << 8 | uint32_t(in[2]) << 16 | uint32_t(in[3]) << 24;
}

void syncFolder(const std::string& folder) {
    const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd >= 0) {
        ::fsync(folderFd);
        ::close(folderFd);
    }
}

// Opens a save file for reading: the descriptor, or -1 with errno set (ENOENT: nothing stands at
// the name, or a link to nothing). A pipe at the name opens without waiting for a writer.
int openForReading(const std::string& path) { return ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK); }

// Whether what stands at the path (a link followed) is something other than a regular file: a
// folder, a socket, a pipe, a device. False when nothing stands there or it cannot be told.
bool standsAsOtherThanAFile(const std::string& path) {
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode);
}

// The file's length, or -1 when it cannot be opened as a regular file.
long long fileLength(int fd) {
    struct stat info;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
        return -1;
    return static_cast<long long>(info.st_size);
}

// The name a refused file is kept under: "<path>.damaged", then "<path>.damaged.1", ".2", ...
std::string asideName(const std::string& path, int number) {
    std::string aside = path + kDamagedSaveSuffix;
    if (number > 0)
        aside += "." + std::to_string(number);
    return aside;
}

// The most names tried for one file's kept copy; past them the save that would move it fails.
constexpr int kMaxAsideNames = 1000;

// Renames from to to unless something stands at to (then EEXIST): 0, or the error.
int renameWithoutReplacing(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
    // A file system that cannot rename without replacing: the name is looked at first.
    struct stat info;
    if (::lstat(to.c_str(), &info) == 0)
        return EEXIST;
    if (errno != ENOENT)
        return errno;
    return std::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

// Moves from to the first of path's aside names that nothing stands at, never replacing what
// stands at one (a copy an earlier refusal kept, a folder, a link to nothing): 0, or the error.
// aside: the name it went to, or the last one tried.
int renameAside(const std::string& from, const std::string& path, std::string& aside) {
    for (int number = 0; number < kMaxAsideNames; ++number) {
        aside = asideName(path, number);
        const int error = renameWithoutReplacing(from, aside);
        if (error != EEXIST)
            return error;
    }
    return EEXIST;
}

// Gives path a second name, the first of its aside names that nothing stands at, leaving it where
// it is: 0, or the error (EPERM: a folder, which has no second name). aside: the name it got.
int linkAside(const std::string& path, std::string& aside) {
    for (int number = 0; number < kMaxAsideNames; ++number) {
        aside = asideName(path, number);
        // Without AT_SYMLINK_FOLLOW a link gets the second name, not what it points to.
        if (::linkat(AT_FDCWD, path.c_str(), AT_FDCWD, aside.c_str(), 0) == 0)
            return 0;
        if (errno != EEXIST)
            return errno;
    }
    return EEXIST;
}

// The aside name of path at which what stands at path stands already, under a second name (a run
// killed right after it gave the file that name): that name, or empty.
std::string keptNameOf(const std::string& path) {
    struct stat info;
    // A file that has one name only, or a folder, has none among the kept names.
    if (::lstat(path.c_str(), &info) != 0 || info.st_nlink < 2 || S_ISDIR(info.st_mode))
        return {};
    for (int number = 0; number < kMaxAsideNames; ++number) {
        const std::string aside = asideName(path, number);
        struct stat kept;
        if (::lstat(aside.c_str(), &kept) == 0 && kept.st_dev == info.st_dev && kept.st_ino == info.st_ino)
            return aside;
    }
    return {};
}

// Whether the regular file at the name (a link not followed) holds exactly the bytes.
bool holdsExactly(const std::string& name, const std::vector<uint8_t>& bytes) {
    const int fd = ::open(name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    std::vector<uint8_t> held(bytes.size());
    struct stat info;
    bool same = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
                info.st_size == static_cast<off_t>(bytes.size()) && readAll(fd, held.data(), held.size()) &&
                held == bytes;
    ::close(fd);
    return same;
}

// The aside name of path at which a regular file holds exactly the bytes of the new file: the one
// a run killed between the two steps of an exchange (below) left there, or a copy that holds
// nothing the new file does not. Empty when there is none.
std::string asideNameHolding(const std::string& path, const std::vector<uint8_t>& bytes) {
    for (int number = 0; number < kMaxAsideNames; ++number) {
        const std::string aside = asideName(path, number);
        struct stat info;
        if (::lstat(aside.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
            info.st_size == static_cast<off_t>(bytes.size()) && holdsExactly(aside, bytes))
            return aside;
    }
    return {};
}

// Puts the whole temporary file, which holds bytes, in place of path, moving what stands at path
// to its first free aside name in the same step: 0, or the error, with what stood at path left
// there. At every instant path holds the old file or the whole new one. What stands at path is
// kept once: a run killed in the middle of this step leaves a second name to it, or the whole new
// file at an aside name, and the next save takes that name instead of a further one.
int replaceKeepingAside(const std::string& temporary, const std::string& path, const std::vector<uint8_t>& bytes,
                        std::string& aside) {
    aside = keptNameOf(path);
    if (!aside.empty())
        return std::rename(temporary.c_str(), path.c_str()) == 0 ? 0 : errno;
    int error = linkAside(path, aside);
    if (error == ENOENT) {
        aside.clear();
        return std::rename(temporary.c_str(), path.c_str()) == 0 ? 0 : errno;
    }
    if (error == 0) {
        // The old file keeps its second name as the new one takes the first in one rename.
        if (std::rename(temporary.c_str(), path.c_str()) == 0)
            return 0;
        error = errno;
        ::unlink(aside.c_str());
        return error;
    }
    if (error == EEXIST)
        return error;
    // No second name can be made (a folder, a file system without hard links, too many links):
    // the new file takes the kept name first, then the two names are exchanged in one step. A
    // run killed between the two leaves the old file at its name and a whole new one beside it,
    // which the next save's exchange takes in place of a new file.
    aside = asideNameHolding(path, bytes);
    if (!aside.empty()) {
        if (::renameat2(AT_FDCWD, aside.c_str(), AT_FDCWD, path.c_str(), RENAME_EXCHANGE) != 0)
            return errno;
        ::unlink(temporary.c_str());
        return 0;
    }
    error = renameAside(temporary, path, aside);
    if (error != 0)
        return error;
    if (::renameat2(AT_FDCWD, aside.c_str(), AT_FDCWD, path.c_str(), RENAME_EXCHANGE) == 0)
        return 0;
    error = errno;
    // Back to the temporary name, which the caller removes; the old file never left its name.
    std::rename(aside.c_str(), temporary.c_str());
    return error;
}

// The most names tried for a save's temporary file; past them the save fails.
constexpr int kMaxTemporaryNames = 100;
// The temporary names at which a folder was found, told once each.
std::set<std::string> gTemporaryFolderTold;

// Makes the save's temporary file for path, a new file of the save's own: "<path>.tmp", or when a
// folder stands there, "<path>.tmp.1", ".2" and on. What else stands at the name (a file an earlier
// save left when the program was killed, a link, a pipe, a socket) is the game's own leftover or
// was put there: the name is removed (a link itself, never what it points to) and the file made
// anew. The file is made exclusively, so nothing that stands at the name is ever followed, written
// into or waited on. The descriptor, or -1 after an "ERROR:" line; temporary: its name.
int createTemporaryFile(const std::string& path, std::string& temporary) {
    constexpr int kFlags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
    int error = EEXIST;
    for (int number = 0; number < kMaxTemporaryNames && error == EEXIST; ++number) {
        temporary = path + ".tmp";
        if (number > 0)
            temporary += "." + std::to_string(number);
        int fd = ::open(temporary.c_str(), kFlags, 0600);
        if (fd >= 0)
            return fd;
        error = errno;
        if (error != EEXIST)
            break;
        struct stat info;
        if (::lstat(temporary.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
            if (gTemporaryFolderTold.insert(temporary).second) {
                const std::string line = "WARNING: A folder stands at the save's temporary name " + temporary +
                                         "; the save is written through the next free name";
                TK::logLine(line.c_str());
            }
            continue;
        }
        if (::unlink(temporary.c_str()) != 0 && errno != ENOENT)
            continue;
        fd = ::open(temporary.c_str(), kFlags, 0600);
        if (fd >= 0)
            return fd;
        error = errno;
    }
    char why[256];
    std::snprintf(why, sizeof why, "Failed to create save file (%s)",
                  error == EEXIST ? "no temporary name is free" : std::strerror(error));
    logError(why, temporary);
    return -1;
}

// Whether a failure to open a file that stands is the file's own (no right to read it, a loop of
// links), rather than one of the moment (too many open files, no memory, an interrupted call, an
// input/output error) that the next start may not meet.
bool isFileFault(int error) { return error == EACCES || error == EPERM || error == ELOOP; }

// A file that stands but could not be read now: it stays where it is, and no save of its folder is
// written while the program runs.
void holdFolder(const std::string& folder, const char* name, const std::string& why) {
    gHeldFolders.emplace(folder, std::string(name) + " could not be read (" + why + ") in " + folder);
    char line[2048];
    std::snprintf(line, sizeof line,
                  "WARNING: The save file %s%s %s; it is read as missing and left where it is, and no save file "
                  "of its folder is written while the game runs",
                  folder.c_str(), name, why.c_str());
    TK::logLine(line);
}

// The folder itself cannot be opened (a loop of links, not a folder, no right to look into it):
// every file of it reads as missing, and none is written while the program runs. Told once.
void holdUnopenedFolder(const std::string& folder, int error) {
    gHeldFolders.emplace(folder, "the save folder " + folder + " cannot be opened (" + std::strerror(error) + ")");
    if (!gUnopenedFoldersTold.insert(folder).second)
        return;
    char line[2048];
    std::snprintf(line, sizeof line,
                  "WARNING: The save folder %s cannot be opened (%s); every save file is read as missing, and no "
                  "save file is written while the game runs",
                  folder.c_str(), std::strerror(error));
    TK::logLine(line);
}

}  // namespace

uint32_t saveFileByteSum(const void* bytes, size_t count) {
    const uint8_t* p = static_cast<const uint8_t*>(bytes);
    uint32_t sum = 0;
    for (size_t i = 0; i < count; ++i)
        sum += p[i];
    return sum;
}

uint32_t saveVersionWord() {
    int code = 0;
    if (PlatformConfig* config = PlatformConfig::instancePointer())
        code = config->getPlatformCode();
    return (static_cast<uint32_t>(code) << 16) | 0x41u;
}

std::string saveFolder() {
    if (!gFolderOverride.empty())
        return gFolderOverride;
    return TK::getUserDataPath("Zolvey/Mirathos");
}

void setSaveFolder(const std::string& folder) { gFolderOverride = folder; }

int writeSaveFile(const char* name, const void* data, size_t size) {
    return writeSaveFileTo(saveFolder(), name, data, size, saveVersionWord());
}

int writeSaveFileTo(const std::string& folder, const char* name, const void* data, size_t size, uint32_t versionWord) {
    const std::string path = folder + name;
    if (folder.empty() || size > static_cast<size_t>(kMaxSaveDataSize)) {
        logError("Failed to write save file", path);
        return 1;
    }
    const auto held = gHeldFolders.find(folder);
    if (held != gHeldFolders.end()) {
        if (gHeldTold.insert(folder).second) {
            const std::string line = "ERROR: Progress not saved while the game runs: " + held->second +
                                     ", and the save files are left as they are";
            TK::logLine(line.c_str());
        }
        return 1;
    }
    std::string temporary;
    const int fd = createTemporaryFile(path, temporary);
    if (fd < 0)
        return 1;
    std::vector<uint8_t> bytes(8 + size);
    putU32(bytes.data(), saveFileByteSum(data, size));
    putU32(bytes.data() + 4, versionWord);
    if (size > 0)
        std::memcpy(bytes.data() + 8, data, size);
    bool ok = writeAll(fd, bytes.data(), bytes.size());
    // The new bytes must be on the disk before they replace the old file: otherwise a crash soon
    // after the rename can leave a short file in place of both.
    ok = ok && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    const auto keptAside = gAsideWhenReplaced.find(path);
    if (ok && keptAside != gAsideWhenReplaced.end()) {
        std::string aside;
        const int error = replaceKeepingAside(temporary, path, bytes, aside);
        if (error != 0) {
            std::remove(temporary.c_str());
            char why[256];
            std::snprintf(why, sizeof why, "Failed to write save file (what stands at its name could not be moved "
                          "aside: %s)", std::strerror(error));
            logError(why, path);
            return 1;
        }
        syncFolder(folder);
        char line[2048];
        if (aside.empty())
            std::snprintf(line, sizeof line, "The save file %s was gone before the save could move it aside",
                          path.c_str());
        else if (keptAside->second.empty())
            std::snprintf(line, sizeof line, "The save file %s is moved to %s as the save replaces it", path.c_str(),
                          aside.c_str());
        else
            std::snprintf(line, sizeof line, "WARNING: The save file %s %s; it is moved to %s", path.c_str(),
                          keptAside->second.c_str(), aside.c_str());
        gAsideWhenReplaced.erase(keptAside);
        TK::logLine(line);
        return 0;
    }
    if (!ok || std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        logError("Failed to write save file", path);
        return 1;
    }
    syncFolder(folder);
    return 0;
}

void moveSaveFileAsideWhenReplaced(const std::string& folder, const char* name, const std::string& what, bool warnNow) {
    const std::string path = folder + name;
    gAsideWhenReplaced[path] = warnNow ? std::string() : what;
    if (!warnNow)
        return;
    char line[2048];
    std::snprintf(line, sizeof line,
                  "WARNING: The save file %s %s; it stays where it is until the next save, which moves it aside",
                  path.c_str(), what.c_str());
    TK::logLine(line);
}

void refuseSaveFile(const std::string& folder, const char* name, const char* reason) {
    moveSaveFileAsideWhenReplaced(folder, name, std::string("is refused (") + reason + ") and read as missing", true);
}

void refuseSaveFile(const char* name, const char* reason) { refuseSaveFile(saveFolder(), name, reason); }

SaveFileRead openSaveFile(const std::string& folder, const char* name, SaveFileContent& content) {
    content = SaveFileContent();
    if (folder.empty())
        return SaveFileRead::kMissing;
    const std::string path = folder + name;
    const auto refuse = [&](const std::string& reason) {
        refuseSaveFile(folder, name, reason.c_str());
        return SaveFileRead::kRefused;
    };
    const int fd = openForReading(path);
    if (fd < 0) {
        // Only a file that is not there is missing. One that stands but cannot be opened is the
        // player's all the same: for a fault of its own (no right to read it, a loop of links, not
        // a regular file: a socket opens with ENXIO) it is refused, for one of the moment it stays
        // where it is.
        const int error = errno;
        if (error == ENOENT)
            return SaveFileRead::kMissing;
        // The name itself, a link not followed, can be looked at unless the way to it fails: then
        // nothing can be told to stand there, and it is the folder that cannot be opened.
        struct stat named;
        if (::lstat(path.c_str(), &named) != 0 && errno != ENOENT) {
            holdUnopenedFolder(folder, errno);
            return SaveFileRead::kHeld;
        }
        if (standsAsOtherThanAFile(path))
            return refuse("not a regular file");
        if (isFileFault(error))
            return refuse(std::string("cannot be opened: ") + std::strerror(error));
        holdFolder(folder, name, std::string("cannot be opened now: ") + std::strerror(error));
        return SaveFileRead::kHeld;
    }
    struct stat info;
    bool regular = false;
    std::string passing;
    if (::fstat(fd, &info) != 0) {
        passing = std::string("cannot be looked at now: ") + std::strerror(errno);
    } else if (S_ISREG(info.st_mode)) {
        regular = true;
        content.length = static_cast<long long>(info.st_size);
        if (info.st_size <= 8 + static_cast<long long>(kMaxSaveDataSize)) {
            content.bytes.resize(static_cast<size_t>(info.st_size));
            errno = 0;
            if (!readAll(fd, content.bytes.data(), content.bytes.size()))
                passing = std::string("cannot be read now: ") +
                          (errno != 0 ? std::strerror(errno) : "it ended before its length");
        }
    }
    ::close(fd);
    if (!regular && passing.empty())
        return refuse("not a regular file");
    if (!passing.empty()) {
        content = SaveFileContent();
        holdFolder(folder, name, passing);
        return SaveFileRead::kHeld;
    }
    return SaveFileRead::kRead;
}

const char* saveFileFault(const SaveFileContent& content, uint32_t versionWord, std::vector<uint8_t>& data) {
    data.clear();
    if (content.length <= 8)
        return "size: shorter than its header and one data byte";
    if (content.length - 8 > kMaxSaveDataSize || content.bytes.size() != static_cast<size_t>(content.length))
        return "size: longer than the largest save";
    const uint8_t* header = content.bytes.data();
    if (getU32(header + 4) != versionWord)
        return "version: written by another version or platform";
    if (getU32(header) != saveFileByteSum(header + 8, content.bytes.size() - 8))
        return "checksum: the bytes do not match";
    data.assign(content.bytes.begin() + 8, content.bytes.end());
    return nullptr;
}

std::string saveFolderHeld(const std::string& folder) {
    const auto held = gHeldFolders.find(folder);
    return held == gHeldFolders.end() ? std::string() : held->second;
}

SaveFileRead readSaveFileChecked(const std::string& folder, const char* name, uint32_t versionWord,
                                 std::vector<uint8_t>& data) {
    data.clear();
    SaveFileContent content;
    const SaveFileRead found = openSaveFile(folder, name, content);
    if (found != SaveFileRead::kRead)
        return found;
    if (const char* fault = saveFileFault(content, versionWord, data)) {
        refuseSaveFile(folder, name, fault);
        return SaveFileRead::kRefused;
    }
    return SaveFileRead::kRead;
}

bool readSaveFileDataFrom(const std::string& folder, const char* name, uint32_t versionWord, std::vector<uint8_t>& data) {
    return readSaveFileChecked(folder, name, versionWord, data) == SaveFileRead::kRead;
}

bool readSaveFileData(const char* name, std::vector<uint8_t>& data) {
    return readSaveFileDataFrom(saveFolder(), name, saveVersionWord(), data);
}

int readSaveFile(const char* name, void* buffer, int maxSize) {
    if (maxSize <= 0 || !buffer)
        return -1;
    std::vector<uint8_t> data;
    if (!readSaveFileData(name, data))
        return -1;
    const size_t n = std::min(data.size(), static_cast<size_t>(maxSize));
    std::memcpy(buffer, data.data(), n);
    return static_cast<int>(n);
}

int saveFileDataSize(const char* name) {
    const std::string folder = saveFolder();
    if (folder.empty())
        return -1;
    const int fd = openForReading(folder + name);
    if (fd < 0)
        return -1;
    const long long length = fileLength(fd);
    ::close(fd);
    if (length < 8 || length - 8 > 0x7fffffffLL)
        return -1;
    return static_cast<int>(length - 8);
}

bool saveFileStands(const char* name) {
    const std::string folder = saveFolder();
    struct stat info;
    return !folder.empty() && (::lstat((folder + name).c_str(), &info) == 0 || errno != ENOENT);
}
