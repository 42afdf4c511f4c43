#include "facebook/FacebookDataSaver.h"

#include <filesystem>

#include "LogSystem.h"
#include "SaveFile.h"
#include "SaveStream.h"

FacebookDataSaver::FacebookDataSaver() = default;
FacebookDataSaver::~FacebookDataSaver() = default;

bool FacebookDataSaver::save() {
    std::vector<uint8_t> payload;
    payload.reserve(4 + 16 * mEntries.size());
    SaveWriter out(payload);
    out.writeU32(static_cast<uint32_t>(mEntries.size()));
    for (const Entry& entry : mEntries) {
        out.writeU64(entry.first);
        out.writeU64(entry.second);
    }
    const std::string folder = mFolder.empty() ? saveFolder() : mFolder;
    return writeSaveFileTo(folder, "facebook_data.dat", payload.data(), payload.size(), saveVersionWord()) == 0;
}

bool FacebookDataSaver::load() {
    mEntries.clear();
    const std::string folder = mFolder.empty() ? saveFolder() : mFolder;
    std::error_code error;
    if (!std::filesystem::exists(folder + "facebook_data.dat", error))
        return true;
    std::vector<uint8_t> data;
    bool good = readSaveFileDataFrom(folder, "facebook_data.dat", saveVersionWord(), data);
    if (good) {
        SaveReader in(data);
        const uint32_t count = in.readCount(16);
        std::vector<Entry> entries;
        for (uint32_t i = 0; i < count && !in.failed(); ++i) {
            const uint64_t first = in.readU64();
            const uint64_t second = in.readU64();
            entries.emplace_back(first, second);
        }
        good = !in.failed() && in.remaining() == 0;
        if (good)
            mEntries = std::move(entries);
    }
    if (!good)
        TK::logf("ERROR: the social data file %sfacebook_data.dat is damaged; it is not used", folder.c_str());
    return good;
}
