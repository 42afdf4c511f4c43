#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <minizip/unzip.h>

#include "FileReader.h"
#include "Mutex.h"

namespace TK {

// Reader of the optional zip archive "data.zip" in the content directory. The archive is opened
// at the first request (and tried again at every later one while it is missing); its directory is
// cached once; a pool of archive handles lets several members be read at the same time.
class ZipReader : public FileReader {
public:
    ZipReader();
    // Reads the archive at the given path in place of the content directory's "data.zip".
    explicit ZipReader(const std::string& archivePath);
    ~ZipReader() override;

    File* open(const std::string& path) override;
    // Where the archive is there but could not be opened, or is damaged, *whyNot says so, naming it.
    File* tryOpen(const std::string& path, std::string* whyNot) override;

    // A handle from the pool (a new one when the pool is empty); null while the archive is not open.
    unzFile takeHandle();
    // Gives a handle back to the pool.
    void giveHandle(unzFile handle);
    // The member's cached directory position; false when the archive has no such member.
    bool findMember(const std::string& name, unz64_file_pos* position) const;

    bool isOpened() const { return mOpened; }
    size_t getPoolSize();
    size_t getMemberCount() const { return mDirectory.size(); }
    // Length in bytes of the archive file, taken when it was opened.
    uint64_t getArchiveSize() const { return mArchiveSize; }

private:
    // On a failure other than a missing archive, *whyNot (when given) says why.
    bool openArchive(std::string* whyNot);
    void cacheFileLocationInfo(unzFile handle);

    std::string mArchivePath;
    bool mOpened = false;
    uint64_t mArchiveSize = 0;
    std::map<std::string, unz64_file_pos> mDirectory;
    std::vector<unzFile> mPool;
    Mutex mPoolMutex;
};

// One zip member being read; owns one pool handle while open. No seek.
class ZippedFile : public File {
public:
    ZippedFile(ZipReader* reader, unzFile handle);
    ~ZippedFile() override;

    // Decompresses up to count bytes. A negative minizip code (also for a member whose bytes do
    // not match its checksum) closes the file.
    int read(void* buffer, int count) override;
    int close() override;
    uint32_t size() override { return mSize; }
    uint32_t tell() override { return mPosition; }
    // Finds the member (one leading "/" removed; at most 255 bytes) and opens it for reading.
    bool open(const std::string& path) override;

private:
    ZipReader* mReader;
    unzFile mHandle;
    std::string mName;
    uint32_t mSize = 0;
    uint32_t mPosition = 0;
    uint32_t mExpectedCrc = 0;
    uint32_t mCrc = 0;
    bool mOpen = false;
};

}  // namespace TK
