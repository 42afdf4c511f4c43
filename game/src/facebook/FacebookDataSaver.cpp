#include "facebook/FacebookDataSaver.h"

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
