/*
 * Serves files out of one package archive. Construction reads the 12-byte header and the whole
 * entry table, and mTable is set only when every check has passed; otherwise mFault may hold the
 * reason. tryOpen looks a path up in the table and returns a TKPFile, which keeps just an offset,
 * a size and its own position. The files share the reader's single LocalFile, so each read seeks
 * and reads under the archive mutex.
 */
#include "TKPReader.h"

#include <cerrno>
#include <cstring>

#include "Assert.h"
#include "ContentDirectory.h"
#include "ContentPath.h"
#include "LogSystem.h"
#include "WTimer.h"

namespace TK {

namespace {

constexpr uint64_t kHeaderSize = 12;

// Assembles the value byte by byte, so the host's byte order and the buffer's alignment do not
// matter: 01 02 00 00 gives 0x201, or 513.
uint32_t readLittleEndian32(const unsigned char* bytes) {
    return static_cast<uint32_t>(bytes[0]) | (static_cast<uint32_t>(bytes[1]) << 8) |
           (static_cast<uint32_t>(bytes[2]) << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
}

// Why the archive at the path, just given up, is not in use: the system's reason where its open or
// a read failed, else that what it holds was refused. Empty where there is no archive (the files
// then come from the other sources) or it was refused for its kind or size.
std::string archiveFault(const LocalFile& archive, const std::string& path) {
    const int error = archive.error();
    const std::string named = "the archive " + shownPath(path);
    if (archive.isOpen())
        return error != 0 ? named + " could not be read: " + std::strerror(error) : named + " is damaged";
    if (error == 0 || error == ENOENT)
        return {};
    return named + " could not be opened: " + std::strerror(error);
}

}  // namespace

// ---- TKPHashTable ----

TKPHashTable::TKPHashTable(uint32_t capacity) : mEntries(capacity), mCapacity(capacity) {
    for (TableEntry& entry : mEntries) {
        std::memset(entry.name, 0, sizeof entry.name);
        entry.offset = 0;
        entry.size = 0;
    }
}

uint32_t TKPHashTable::hashValue(const char* name, size_t length) {
    uint32_t h = 0;
    // The name "ab" gives 97 * 31 + 98 = 3105. The signed char cast fixes the result for bytes
    // from 0x80 up, because plain char is signed on some platforms and unsigned on others: 0xE9
    // adds 0xFFFFFFE9 everywhere.
    for (size_t i = 0; i < length && name[i] != 0; ++i)
        h = h * 31u + static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(name[i])));
    return h;
}

uint32_t TKPHashTable::hash(const char* name, size_t length) const {
    return mCapacity == 0 ? 0 : hashValue(name, length) % mCapacity;
}

const TableEntry* TKPHashTable::find(const std::string& path) const {
    // A path of 128 bytes or more cannot fit a name field with its terminator. One with a zero
    // byte inside would match on the part before it, since strncmp stops there.
    if (mCapacity == 0 || path.size() >= sizeof(TableEntry::name) || path.find('\0') != std::string::npos)
        return nullptr;
    uint32_t slot = hash(path.c_str(), path.size());
    // With capacity 5 and home slot 3 the order is 3, 4, 0, 1, 2, 3. An empty slot does not end
    // the search, so a miss costs the full round. The counter has 64 bits because a 32-bit one
    // could never exceed a capacity of 0xFFFFFFFF.
    for (uint64_t probe = 0; probe <= mCapacity; ++probe) {
        const TableEntry& entry = mEntries[slot];
        // Names are checked to end within their field when the table is loaded.
        if (std::strncmp(entry.name, path.c_str(), sizeof entry.name) == 0)
            return &entry;
        slot = (slot + 1) % mCapacity;
    }
    return nullptr;
}

// ---- TKPReader ----

TKPReader::TKPReader() : TKPReader(gContentDirectory + "/data.tkp") {}

TKPReader::TKPReader(const std::string& archivePath) {
    mArchiveMutex.init(1);
    logf("sizeof(TableEntry) = %i", static_cast<int>(sizeof(TableEntry)));
    openArchive(archivePath);
}

TKPReader::~TKPReader() {
    {
        ScopedLock lock(&mArchiveMutex);
        mArchive.close();
    }
    // The block above has released the lock, so this thread no longer holds the mutex when it is
    // destroyed.
    mArchiveMutex.destroy();
    mTable.reset();
}

void TKPReader::openArchive(const std::string& archivePath) {
    if (!mArchive.open(archivePath)) {
        logf("ERROR: Failed to open TKP archive.");
        mFault = archiveFault(mArchive, archivePath);
        return;
    }
    unsigned char header[kHeaderSize];
    if (mArchive.read(header, static_cast<int>(kHeaderSize)) != static_cast<int>(kHeaderSize)) {
        logf("ERROR: Failed to open TKP archive.");
        // Taken before the close, because archiveFault uses isOpen() to tell a failed open from a
        // failed read or refused content.
        mFault = archiveFault(mArchive, archivePath);
        mArchive.close();
        return;
    }
    mHeader0 = readLittleEndian32(header);
    mHeader1 = readLittleEndian32(header + 4);
    mEntryCount = readLittleEndian32(header + 8);
    if (!initHashTable()) {
        logf("ERROR: Failed to open TKP archive.");
        mFault = archiveFault(mArchive, archivePath);
        mTable.reset();
        mArchive.close();
    }
}

bool TKPReader::initHashTable() {
    logf("TKP Archive total files: %i", static_cast<int>(mEntryCount));
    WTimer timer;
    mArchive.seek(static_cast<uint32_t>(kHeaderSize));
    mTable.reset();
    TK_ASSERT(mEntryCount != 0, "TKP must contain at least one file");

    // Every count, offset and size is checked against the archive's length before use.
    const uint64_t archiveLength = mArchive.size();
    // Widened before multiplying: 40,000,000 entries need 5,440,000,000 bytes, which would wrap in
    // 32 bits. The INT32_MAX limit below keeps the size within the int count that read takes.
    const uint64_t tableBytes = static_cast<uint64_t>(mEntryCount) * sizeof(TableEntry);
    if (kHeaderSize + tableBytes > archiveLength || tableBytes > INT32_MAX) {
        logf("ERROR: TKP archive table of %u entries does not fit the archive (%llu bytes).", mEntryCount,
             static_cast<unsigned long long>(archiveLength));
        return false;
    }
    std::vector<unsigned char> raw(static_cast<size_t>(tableBytes));
    if (mArchive.read(raw.data(), static_cast<int>(tableBytes)) != static_cast<int>(tableBytes)) {
        logf("ERROR: TKP archive table could not be read.");
        return false;
    }
    auto table = std::make_unique<TKPHashTable>(mEntryCount);
    for (uint32_t i = 0; i < mEntryCount; ++i) {
        const unsigned char* source = raw.data() + static_cast<size_t>(i) * sizeof(TableEntry);
        TableEntry& entry = table->entries()[i];
        std::memcpy(entry.name, source, sizeof entry.name);
        // The two numbers follow the 128-byte name and are decoded, not copied, so they come out
        // right on any host.
        entry.offset = readLittleEndian32(source + 128);
        entry.size = readLittleEndian32(source + 132);
        if (std::memchr(entry.name, 0, sizeof entry.name) == nullptr) {
            logf("ERROR: TKP archive entry %u has a name without terminator.", i);
            return false;
        }
        // The sum is made in 64 bits: offset 0xFFFFFFF0 with size 0x20 would wrap to 0x10 and
        // pass. An entry may end exactly at the archive's end.
        if (static_cast<uint64_t>(entry.offset) + entry.size > archiveLength) {
            logf("ERROR: TKP archive entry %u lies past the end of the archive.", i);
            return false;
        }
    }
    // Stored only once every entry has passed; the early returns leave mTable null, which tryOpen
    // takes as "archive not in use".
    mTable = std::move(table);
    logf("hash table loaded in %.2f", timer.getElapsedSeconds());
    logf("initHashTable done");
    return true;
}

File* TKPReader::open(const std::string& path) { return tryOpen(path, nullptr); }

File* TKPReader::tryOpen(const std::string& path, std::string* whyNot) {
    if (!mTable) {
        if (whyNot && !mFault.empty())
            *whyNot = mFault;
        return nullptr;
    }
    const TableEntry* entry = mTable->find(path);
    // A path missing from a loaded table is no fault of the archive, so whyNot stays untouched.
    if (!entry)
        return nullptr;
    // The reader keeps no record of the file, so releasing it is left to the receiver.
    auto* file = new TKPFile(&mArchive, &mArchiveMutex, entry->offset, entry->size);
    file->open(path);
    return file;
}

// ---- TKPFile ----

TKPFile::TKPFile(LocalFile* archive, Mutex* archiveMutex, uint32_t offset, uint32_t size)
    : mArchive(archive), mArchiveMutex(archiveMutex), mOffset(offset), mSize(size) {}

TKPFile::~TKPFile() { close(); }

bool TKPFile::open(const std::string& path) {
    (void)path;
    mOpen = true;
    return true;
}

int TKPFile::close() {
    mOpen = false;
    return 0;
}

int TKPFile::seek(uint32_t position) {
    mPosition = position > mSize ? mSize : position;
    return 0;
}

int TKPFile::read(void* buffer, int count) {
    // The lock spans both seek and read; another file moving the shared stream in between would
    // make this one read the wrong bytes.
    ScopedLock lock(mArchiveMutex);
    int64_t remaining = static_cast<int64_t>(mSize) - static_cast<int64_t>(mPosition);
    // Stops at the end of this entry, so a read cannot run into the next one: size 100, position
    // 90 and count 64 ask for 10 bytes.
    int64_t wanted = count < remaining ? count : remaining;
    if (wanted <= 0)
        return 0;
    mArchive->seek(mOffset + mPosition);
    int got = mArchive->read(buffer, static_cast<int>(wanted));
    // A failed read leaves the position where it was, and a short one advances it by the bytes
    // received.
    if (got < 0)
        close();
    else
        mPosition += static_cast<uint32_t>(got);
    return got;
}

}  // namespace TK
