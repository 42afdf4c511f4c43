#include "facebook/FacebookDataSaver.h"

#include <cstdio>

#include "LogSystem.h"
#include "UserDataPath.h"

FacebookDataSaver::FacebookDataSaver() = default;
FacebookDataSaver::~FacebookDataSaver() = default;

namespace {

bool writeAll(FILE* file, const void* data, size_t size) { return std::fwrite(data, 1, size, file) == size; }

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
    ok = (std::fclose(file) == 0) && ok;
    if (!ok || std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        if (TK::LogSystem::instancePointer())
            TK::logf("ERROR: Failed to write %s", path.c_str());
    }
}
