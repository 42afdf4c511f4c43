#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "FileReader.h"
#include "LocalFile.h"
#include "Mutex.h"

namespace TK {

// One slot of the package archive's entry table, exactly as stored (136 bytes, little-endian).
struct TableEntry {
    char name[128];
    uint32_t offset;
    uint32_t size;
};
static_assert(sizeof(TableEntry) == 136, "TableEntry must be 136 bytes");

// The archive's entry table: N slots, open addressing, linear probing.
class TKPHashTable {
public:
    explicit TKPHashTable(uint32_t capacity);

    // h = h * 31 + (signed byte) over the name's bytes, as an unsigned 32-bit number.
    static uint32_t hashValue(const char* name, size_t length);
    // Home slot of a name: hashValue mod capacity.
    uint32_t hash(const char* name, size_t length) const;
    // The entry whose name equals the path, probing at most N + 1 slots from the home slot.
    const TableEntry* find(const std::string& path) const;

    uint32_t getCapacity() const { return mCapacity; }
    TableEntry* entries() { return mEntries.data(); }
    const TableEntry* entries() const { return mEntries.data(); }

private:
    std::vector<TableEntry> mEntries;
    uint32_t mCapacity;
};

// Reader of the package archive "/data.tkp": the table is read once; files are read through one
// shared stream under the archive lock.
class TKPReader : public FileReader {
public:
    // Opens the content directory followed by "/data.tkp".
    TKPReader();
    // Opens the archive at the given path (the packing tool lists archives this way).
    explicit TKPReader(const std::string& archivePath);
    ~TKPReader() override;

    File* open(const std::string& path) override;
    // Where the archive is there but not in use (it could not be opened or read, or is damaged),
    // *whyNot says so, naming it.
    File* tryOpen(const std::string& path, std::string* whyNot) override;

    // The table, or null when the archive could not be opened or was refused.
    const TKPHashTable* getTable() const { return mTable.get(); }
    uint32_t getHeaderWord(int index) const { return index == 0 ? mHeader0 : mHeader1; }
    uint32_t getEntryCount() const { return mEntryCount; }

private:
    void openArchive(const std::string& archivePath);
    bool initHashTable();

    std::unique_ptr<TKPHashTable> mTable;
    uint32_t mHeader0 = 0;
    uint32_t mHeader1 = 0;
    uint32_t mEntryCount = 0;
    std::string mFault;  // why the archive is not in use, when it is there
    LocalFile mArchive;
    Mutex mArchiveMutex;
};

// One file inside the package archive. Must not outlive its reader.
class TKPFile : public File {
public:
    TKPFile(LocalFile* archive, Mutex* archiveMutex, uint32_t offset, uint32_t size);
    ~TKPFile() override;

    int read(void* buffer, int count) override;
    int close() override;
    uint32_t size() override { return mSize; }
    uint32_t tell() override { return mPosition; }
    bool open(const std::string& path) override;
    // Moves the position, clamped into 0 .. size (the end is a valid position); returns 0.
    int seek(uint32_t position);

private:
    LocalFile* mArchive;
    Mutex* mArchiveMutex;
    uint32_t mOffset;
    uint32_t mSize;
    uint32_t mPosition = 0;
    bool mOpen = false;
};

}  // namespace TK
