#include "facebook/FacebookDataSaver.h"

#include "SaveFile.h"
#include "SaveStream.h"

namespace {

const char* const kFileName = "facebook_data.dat";

}  // namespace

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
    return writeSaveFileTo(folder, kFileName, payload.data(), payload.size(), saveVersionWord()) == 0;
}

bool FacebookDataSaver::load() {
    mEntries.clear();
    const std::string folder = mFolder.empty() ? saveFolder() : mFolder;
    // One read decides: a refused file (its header) and one held for a failure of the moment are
    // told by the reader; a file whose data does not parse is refused here. Either stays where it
    // is until the next write of the name, which keeps it beside.
    std::vector<uint8_t> data;
    const SaveFileRead found = readSaveFileChecked(folder, kFileName, saveVersionWord(), data);
    if (found == SaveFileRead::kMissing)
        return true;
    if (found != SaveFileRead::kRead)
        return false;
    SaveReader in(data);
    const uint32_t count = in.readCount(16);
    std::vector<Entry> entries;
    for (uint32_t i = 0; i < count && !in.failed(); ++i) {
        const uint64_t first = in.readU64();
        const uint64_t second = in.readU64();
        entries.emplace_back(first, second);
    }
    if (in.failed() || in.remaining() != 0) {
        refuseSaveFile(folder, kFileName, "its data does not parse as social data");
        return false;
    }
    mEntries = std::move(entries);
    return true;
}
