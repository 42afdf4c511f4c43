#include "facebook/FacebookDataSaver.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

#include "LogSystem.h"
#include "UserDataPath.h"

FacebookDataSaver::FacebookDataSaver() = default;
FacebookDataSaver::~FacebookDataSaver() = default;

namespace {

bool writeAll(FILE* file, const void* data, size_t size) { return std::fwrite(data, 1, size, file) == size; }

// Makes the folder's entries (the renamed file) durable as well.
void syncFolder(const std::string& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

void FacebookDataSaver::save() {
    const std::string folder = mFolder.empty() ? TK::getUserDataPath("Zolvey/Mirathos") : mFolder;
    if (folder.empty())
        return;
    const std::string path = folder + "facebook_data.dat";
    const std::string temporary = path + ".tmp";
    FILE* file = std::fopen(temporary.c_str(), "wb");
    if (!file) {
        if (TK::LogSystem::instancePointer())
            TK::logf("ERROR: Failed to write %s", path.c_str());
        return;
    }
    const uint32_t count = static_cast<uint32_t>(mEntries.size());
    bool ok = writeAll(file, &count, sizeof count);
    for (const Entry& entry : mEntries) {
        ok = ok && writeAll(file, &entry.first, sizeof entry.first);
        ok = ok && writeAll(file, &entry.second, sizeof entry.second);
    }
    // The new content must be on the disk before it replaces the old file: otherwise a crash or a
    // power cut soon after the rename can leave an empty or partial file in place of both.
    ok = ok && std::fflush(file) == 0 && ::fsync(fileno(file)) == 0;
    ok = (std::fclose(file) == 0) && ok;
    if (!ok || std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        if (TK::LogSystem::instancePointer())
            TK::logf("ERROR: Failed to write %s", path.c_str());
        return;
    }
    syncFolder(folder);
}
