#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "Singleton.h"

// Keeps the social data in the save file "facebook_data.dat" of the per-user folder: the entry
// count as a 32-bit value, then two 64-bit values per entry, behind the save-file header.
class FacebookDataSaver : public TK::Singleton<FacebookDataSaver> {
public:
    using Entry = std::pair<uint64_t, uint64_t>;

    FacebookDataSaver();
    ~FacebookDataSaver() override;

    // Writes the file (through a temporary file renamed over the old one); false when it could not
    // be written, the previous file then stays.
    bool save();
    // The folder the file goes to; by default the game's per-user folder.
    void setFolder(const std::string& folder) { mFolder = folder; }

    std::vector<Entry>& getEntries() { return mEntries; }

private:
    std::string mFolder;
    std::vector<Entry> mEntries;
};
