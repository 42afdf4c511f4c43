#include "ZipReader.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>

#include <zlib.h>

#include "ContentDirectory.h"
#include "ContentPath.h"
#include "LogSystem.h"
#include "WTimer.h"

namespace TK {

namespace {
constexpr size_t kMaxMemberName = 255;
// Deflate expands its input at most about 1032 times.
constexpr uint64_t kMaxDeflateRatio = 1032;
constexpr uint64_t kDeflateSlack = 1024;

// True when the sizes a member declares can be true of an archive of that length: its compressed
// bytes fit in the archive, and its uncompressed size is what they can expand to.
bool plausibleMemberSizes(const unz_file_info64& info, uint64_t archiveSize) {
    if (info.compressed_size > archiveSize)
        return false;
    switch (info.compression_method) {
        case 0:
            return info.uncompressed_size == info.compressed_size;
        case Z_DEFLATED:
            return info.uncompressed_size <= info.compressed_size * kMaxDeflateRatio + kDeflateSlack;
        default:
            return false;  // no other method is read
    }
}

// The error number of the last open of an archive file that failed on this thread (0: none since
// it was cleared): minizip's own file functions do not keep it.
thread_local int tOpenError = 0;

voidpf ZCALLBACK openKeepingError(voidpf opaque, const void* name, int mode) {
    zlib_filefunc64_def standard;
    fill_fopen64_filefunc(&standard);
    voidpf stream = standard.zopen64_file(opaque, name, mode);
    if (!stream)
        tOpenError = errno;
    return stream;
}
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

bool ZipReader::openArchive(std::string* whyNot) {
    ScopedLock lock(&mPoolMutex);
    if (mOpened)
        return true;
    zlib_filefunc64_def functions;
    fill_fopen64_filefunc(&functions);
    functions.zopen64_file = openKeepingError;
    tOpenError = 0;
    unzFile handle = unzOpen2_64(mArchivePath.c_str(), &functions);
    if (!handle) {
        // The archive is optional: one that is not there is no failure.
        if (whyNot && tOpenError != ENOENT) {
            const std::string archive = "the archive " + shownPath(mArchivePath);
            *whyNot = tOpenError != 0 ? archive + " could not be opened: " + std::strerror(tOpenError)
                                      : archive + " is damaged";
        }
        return false;
    }
    std::error_code error;
    uintmax_t size = std::filesystem::file_size(mArchivePath, error);
    mArchiveSize = error ? 0 : static_cast<uint64_t>(size);
    mOpened = true;
    cacheFileLocationInfo(handle);
    mPool.push_back(handle);
    return true;
}

void ZipReader::cacheFileLocationInfo(unzFile handle) {
    WTimer timer;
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
    logf("ZipReader::cacheFileLocationInfo: done in %.2f msec", timer.getElapsedSeconds() * 1000.0);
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

File* ZipReader::open(const std::string& path) { return tryOpen(path, nullptr); }

File* ZipReader::tryOpen(const std::string& path, std::string* whyNot) {
    if (mArchivePath.empty())
        mArchivePath = gContentDirectory + "data.zip";
    if (!mOpened && !openArchive(whyNot))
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
    // The declared size decides what the caller allocates: it must be one the member's data can
    // hold before anyone trusts it.
    if (info.uncompressed_size > UINT32_MAX || !plausibleMemberSizes(info, mReader->getArchiveSize())) {
        logf("ERROR: Zip member '%s' declares sizes its data cannot hold (%llu bytes from %llu).", mName.c_str(),
             static_cast<unsigned long long>(info.uncompressed_size),
             static_cast<unsigned long long>(info.compressed_size));
        return fail();
    }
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
