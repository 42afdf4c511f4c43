#include "FileReading.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace TK {

namespace {

std::filesystem::file_type typeOf(mode_t mode) {
    using std::filesystem::file_type;
    if (S_ISREG(mode))
        return file_type::regular;
    if (S_ISDIR(mode))
        return file_type::directory;
    if (S_ISFIFO(mode))
        return file_type::fifo;
    if (S_ISSOCK(mode))
        return file_type::socket;
    if (S_ISBLK(mode))
        return file_type::block;
    if (S_ISCHR(mode))
        return file_type::character;
    return file_type::unknown;
}

// -1 with errno set for what `mode` says stands at a name that is no file.
int refuse(mode_t mode, std::filesystem::file_type* found) {
    if (found)
        *found = typeOf(mode);
    errno = S_ISDIR(mode) ? EISDIR : EINVAL;
    return -1;
}

template <class Bytes>
bool readWhole(const std::string& path, Bytes& bytes, std::filesystem::file_type* found) {
    bytes.clear();
    const int fd = openFileToRead(path, found);
    if (fd < 0)
        return false;
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got > 0) {
            bytes.insert(bytes.end(), buffer, buffer + got);
        } else if (got == 0) {
            break;
        } else if (errno != EINTR) {
            const int why = errno;
            ::close(fd);
            bytes.clear();
            errno = why;
            return false;
        }
    }
    ::close(fd);
    return true;
}

}  // namespace

int openFileToRead(const std::string& path, std::filesystem::file_type* found) {
    if (found)
        *found = std::filesystem::file_type::none;
    // Nothing is opened that was not looked at first: a name that cannot be looked at (not there, a
    // folder on the way that may not be searched, links that go round) could not be opened either.
    struct stat status;
    if (path.empty() || ::stat(path.c_str(), &status) != 0) {
        const int why = path.empty() ? ENOENT : errno;
        if (found && why == ENOENT)
            *found = std::filesystem::file_type::not_found;
        errno = why;
        return -1;
    }
    if (!S_ISREG(status.st_mode))
        return refuse(status.st_mode, found);
    // Not waiting: a pipe put at the name since the look opens at once, and is refused below.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return -1;
    if (::fstat(fd, &status) != 0) {
        const int why = errno;
        ::close(fd);
        errno = why;
        return -1;
    }
    if (!S_ISREG(status.st_mode)) {
        ::close(fd);
        return refuse(status.st_mode, found);
    }
    if (found)
        *found = std::filesystem::file_type::regular;
    // A file's reads never wait; without the flag they are plain reads.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return fd;
}

bool readWholeFile(const std::string& path, std::string& bytes, std::filesystem::file_type* found) {
    return readWhole(path, bytes, found);
}

bool readWholeFile(const std::string& path, std::vector<uint8_t>& bytes, std::filesystem::file_type* found) {
    return readWhole(path, bytes, found);
}

bool readWholeFile(const std::string& path, std::vector<char>& bytes, std::filesystem::file_type* found) {
    return readWhole(path, bytes, found);
}

}  // namespace TK
