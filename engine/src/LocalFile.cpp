/*
 * Reads a regular file through a POSIX descriptor, with mFd at -1 meaning closed. Opening closes
 * the previous file first, then sets descriptor and size together once the checks have passed.
 * Reads and seeks share the descriptor's position, which is kept nowhere else.
 */
#include "LocalFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace TK {

LocalFile::~LocalFile() { close(); }

bool LocalFile::open(const std::string& path) {
    close();
    mError = 0;
    if (path.empty() || path.find('\0') != std::string::npos)
        return false;
    int fd;
    // Opened without blocking: a pipe or a device must be refused below, not waited on.
    do {
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        mError = errno;
        return false;
    }
    struct stat info;
    // The size must fit the 32-bit mSize. These refusals leave mError at 0, unlike a failed
    // ::open.
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size < 0 ||
        static_cast<uint64_t>(info.st_size) > UINT32_MAX) {
        ::close(fd);
        return false;
    }
    int flags = fcntl(fd, F_GETFL);
    // Only the opening had to avoid waiting, so the flag is cleared again.
    if (flags != -1)
        fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    mFd = fd;
    mSize = static_cast<uint32_t>(info.st_size);
    return true;
}

int LocalFile::read(void* buffer, int count) {
    if (mFd < 0 || count < 0)
        return -1;
    char* out = static_cast<char*>(buffer);
    int total = 0;
    while (total < count) {
        ssize_t got = ::read(mFd, out + total, static_cast<size_t>(count - total));
        if (got < 0) {
            if (errno == EINTR)
                continue;
            mError = errno;
            // Bytes already read win over the error: a failure after 300 of 1000 bytes returns
            // 300, with the reason in mError.
            return total > 0 ? total : -1;
        }
        if (got == 0)
            break;
        total += static_cast<int>(got);
    }
    return total;
}

int LocalFile::close() {
    if (mFd >= 0) {
        ::close(mFd);
        mFd = -1;
    }
    mSize = 0;
    return 0;
}

uint32_t LocalFile::tell() {
    if (mFd < 0)
        return 0;
    off_t position = lseek(mFd, 0, SEEK_CUR);
    return position < 0 ? 0 : static_cast<uint32_t>(position);
}

int LocalFile::seek(uint32_t position) {
    if (mFd >= 0)
        lseek(mFd, static_cast<off_t>(position), SEEK_SET);
    return 0;
}

}  // namespace TK
