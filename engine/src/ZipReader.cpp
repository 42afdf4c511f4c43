#include "ZipReader.h"

#include <chrono>
#include <memory>

#include <zlib.h>

#include "ContentDirectory.h"
#include "ContentPath.h"
#include "LogSystem.h"

namespace TK {

namespace {
constexpr size_t kMaxMemberName = 255;
}  // namespace

// ---- ZipReader ----

ZipReader::ZipReader() { mPoolMutex.init(1); }

ZipReader::ZipReader(const std::string& archivePath) : mArchivePath(archivePath) { mPoolMutex.init(1); }

ZipReader::~ZipReader() {
    {
        ScopedLock lock(&mPoolMutex);
        for (unzFile handle : mPool)
            unzClose(handle);
        mPool.clear();
    }
    mPoolMutex.destroy();
}

bool ZipReader::openArchive() {
    ScopedLock lock(&mPoolMutex);
    if (mOpened)
        return true;
    unzFile handle = unzOpen64(mArchivePath.c_str());
    if (!handle)
        return false;
    mOpened = true;
    cacheFileLocationInfo(handle);
    mPool.push_back(handle);
    return true;
}

void ZipReader::cacheFileLocationInfo(unzFile handle) {
    auto started = std::chrono::steady_clock::now();
    int result = unzGoToFirstFile(handle);
    while (result == UNZ_OK) {
        unz_file_info64 info;
        char name[kMaxMemberName + 1];
        if (unzGetCurrentFileInfo64(handle, &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK)
            break;
        // A longer name cannot be requested (requests are limited to the same length), so it is
        // left out rather than cached under a cut-off name.
        if (info.size_filename <= kMaxMemberName) {
            const std::string member(name, info.size_filename);
            // Members are named relative to the content directory: an absolute name or one that
            // climbs out with ".." is refused.
            if (member.empty() || member[0] == '/' || !isSafeContentPath(member)) {
                logUnsafeContentPath(member);
            } else {
                unz64_file_pos position;
                if (unzGetFilePos64(handle, &position) != UNZ_OK)
                    break;
                mDirectory.emplace(member, position);
            }
        }
        result = unzGoToNextFile(handle);
    }
    double msec = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    logf("ZipReader::cacheFileLocationInfo: done in %.2f msec", msec);
}

unzFile ZipReader::takeHandle() {
    ScopedLock lock(&mPoolMutex);
    if (!mOpened)
        return nullptr;
    if (mPool.empty())
        return unzOpen64(mArchivePath.c_str());
    unzFile handle = mPool.back();
    mPool.pop_back();
    return handle;
}

void ZipReader::giveHandle(unzFile handle) {
    if (!handle)
        return;
    ScopedLock lock(&mPoolMutex);
    mPool.push_back(handle);
}

size_t ZipReader::getPoolSize() {
    ScopedLock lock(&mPoolMutex);
    return mPool.size();
}

bool ZipReader::findMember(const std::string& name, unz64_file_pos* position) const {
    auto found = mDirectory.find(name);
    if (found == mDirectory.end())
        return false;
    *position = found->second;
    return true;
}

File* ZipReader::open(const std::string& path) {
    if (mArchivePath.empty())
        mArchivePath = gContentDirectory + "data.zip";
    if (!mOpened && !openArchive())
        return nullptr;
    unzFile handle = takeHandle();
    if (!handle)
        return nullptr;
    auto file = std::make_unique<ZippedFile>(this, handle);
    if (!file->open(path))
        return nullptr;
    return file.release();
}

// ---- ZippedFile ----

ZippedFile::ZippedFile(ZipReader* reader, unzFile handle) : mReader(reader), mHandle(handle) {}

ZippedFile::~ZippedFile() {
    close();
    if (mHandle) {  // never opened: the handle still goes back
        mReader->giveHandle(mHandle);
        mHandle = nullptr;
    }
}

bool ZippedFile::open(const std::string& path) {
    auto fail = [this] {
        if (mHandle) {
            mReader->giveHandle(mHandle);
            mHandle = nullptr;
        }
        return false;
    };
    if (!mHandle)
        return false;
    mName = (!path.empty() && path[0] == '/') ? path.substr(1) : path;
    // Member names are stored as the file lists write them (UTF-8): no conversion.
    if (mName.size() > kMaxMemberName || mName.find('\0') != std::string::npos)
        return fail();
    unz64_file_pos position;
    if (!mReader->findMember(mName, &position))
        return fail();
    if (unzGoToFilePos64(mHandle, &position) != UNZ_OK)
        return fail();
    unz_file_info64 info;
    char name[kMaxMemberName + 1];
    if (unzGetCurrentFileInfo64(mHandle, &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK)
        return fail();
    if (info.uncompressed_size > UINT32_MAX)
        return fail();
    mSize = static_cast<uint32_t>(info.uncompressed_size);
    mExpectedCrc = static_cast<uint32_t>(info.crc);
    if (unzOpenCurrentFile3(mHandle, nullptr, nullptr, 0, nullptr) != UNZ_OK)
        return fail();
    mCrc = static_cast<uint32_t>(crc32(0L, Z_NULL, 0));
    mPosition = 0;
    mOpen = true;
    return true;
}

int ZippedFile::read(void* buffer, int count) {
    if (!mOpen)
        return UNZ_PARAMERROR;
    if (count <= 0)
        return 0;
    int got = unzReadCurrentFile(mHandle, buffer, static_cast<unsigned>(count));
    if (got < 0) {
        close();
        return got;
    }
    mCrc = static_cast<uint32_t>(crc32(mCrc, static_cast<const Bytef*>(buffer), static_cast<uInt>(got)));
    mPosition += static_cast<uint32_t>(got);
    // The member's checksum is checked once all its bytes have come, so that damaged stored
    // bytes are reported instead of being handed on.
    if (mPosition >= mSize && got > 0 && mCrc != mExpectedCrc) {
        logf("ERROR: Zip member '%s' is damaged (checksum mismatch).", mName.c_str());
        close();
        return UNZ_CRCERROR;
    }
    return got;
}

int ZippedFile::close() {
    if (mOpen) {
        unzCloseCurrentFile(mHandle);
        mOpen = false;
        mReader->giveHandle(mHandle);
        mHandle = nullptr;
    }
    return 0;
}

}  // namespace TK
