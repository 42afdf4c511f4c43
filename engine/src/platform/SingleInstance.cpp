#include "platform/SingleInstance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "platform/PlatformLog.h"

namespace TK::platform {

namespace {

bool makeAddress(const std::string& path, sockaddr_un* address) {
    std::memset(address, 0, sizeof *address);
    address->sun_family = AF_UNIX;
    if (path.size() >= sizeof address->sun_path)
        return false;
    std::memcpy(address->sun_path, path.c_str(), path.size() + 1);
    return true;
}

}  // namespace

SingleInstance::SingleInstance(std::string directory) : mDirectory(std::move(directory)) {}

SingleInstance::~SingleInstance() {
    if (mListenFd >= 0) {
        ::close(mListenFd);
        ::unlink((mDirectory + "/instance.sock").c_str());
    }
    if (mLockFd >= 0)
        ::close(mLockFd);
}

std::string SingleInstance::defaultDirectory() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && runtime[0] == '/')
        return std::string(runtime) + "/Olvenite";
    return "/tmp/Olvenite-" + std::to_string(::getuid());
}

bool SingleInstance::prepareDirectory() {
    if (::mkdir(mDirectory.c_str(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat info {};
    if (::lstat(mDirectory.c_str(), &info) != 0)
        return false;
    // Our own folder only: a real directory, owned by this user, closed to everyone else.
    return S_ISDIR(info.st_mode) && info.st_uid == ::getuid() && (info.st_mode & 077) == 0;
}

bool SingleInstance::activateExistingInstance() {
    if (!prepareDirectory()) {
        logLine("WARNING: single-instance folder " + mDirectory + " is not a private folder of this user");
        return false;
    }
    const std::string lockPath = mDirectory + "/instance.lock";
    mLockFd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (mLockFd < 0) {
        logLine("WARNING: cannot open " + lockPath);
        return false;
    }
    if (::flock(mLockFd, LOCK_EX | LOCK_NB) != 0) {
        const int lockError = errno;
        ::close(mLockFd);
        mLockFd = -1;
        if (lockError != EWOULDBLOCK)
            return false;
        askToRaise();
        return true;
    }

    // First instance: listen for raise requests.
    const std::string socketPath = mDirectory + "/instance.sock";
    sockaddr_un address;
    if (!makeAddress(socketPath, &address))
        return false;
    ::unlink(socketPath.c_str());
    mListenFd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (mListenFd < 0)
        return false;
    if (::bind(mListenFd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(mListenFd, 8) != 0) {
        ::close(mListenFd);
        mListenFd = -1;
    }
    return false;
}

bool SingleInstance::askToRaise() {
    sockaddr_un address;
    if (!makeAddress(mDirectory + "/instance.sock", &address))
        return false;
    // The first instance may be between taking its lock and listening: try for about a second.
    for (int attempt = 0; attempt < 20; ++attempt) {
        int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0)
            return false;
        if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
            const char request = 'R';
            const bool sent = ::write(fd, &request, 1) == 1;
            ::close(fd);
            return sent;
        }
        ::close(fd);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

int SingleInstance::takeRaiseRequests() {
    if (mListenFd < 0)
        return 0;
    int count = 0;
    for (;;) {
        int fd = ::accept4(mListenFd, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0)
            break;
        ucred peer{};
        socklen_t length = sizeof peer;
        if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &length) == 0 && peer.uid == ::getuid())
            ++count;
        ::close(fd);
    }
    return count;
}

}  // namespace TK::platform
