#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "Singleton.h"

// Keeps the social data in the save file "facebook_data.dat" of the per-user folder: the entry
// count as a 32-bit value, then two 64-bit values per entry, behind the save-file header. Nothing in
// the game gives the entries a meaning; the file is read as the game starts and written when the
// player logs out and when the main window closes.
class FacebookDataSaver : public TK::Singleton<FacebookDataSaver> {
public:
    using Entry = std::pair<uint64_t, uint64_t>;

    FacebookDataSaver();
    ~FacebookDataSaver() override;

    // Writes the file (through a temporary file renamed over the old one); false when it could not
    // be written, the previous file then stays.
    bool save();
    // Reads the file back into the entries (the game does as it starts). A missing file gives an
    // empty list; a damaged one (bad checksum or version, a count the data does not hold, bytes
    // left over) an empty list and false, and is refused as SaveFile.h says: the next save keeps
    // it beside. One that cannot be read for a failure of the moment holds every save of the folder.
    bool load();
    // The folder the file goes to; by default the game's per-user folder.
    void setFolder(const std::string& folder) { mFolder = folder; }

    std::vector<Entry>& getEntries() { return mEntries; }

private:
    std::string mFolder;
    std::vector<Entry> mEntries;
};
