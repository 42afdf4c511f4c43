#include "platform/SingleInstance.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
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

// The state letter of /proc/<pid>/stat (R, S, D, T, Z, ...), or 0 when it cannot be read. The
// process's name stands in parentheses before it and may hold any byte.
char processState(pid_t pid) {
    const int fd = ::open(("/proc/" + std::to_string(pid) + "/stat").c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return 0;
    char text[512];
    const ssize_t length = ::read(fd, text, sizeof text - 1);
    ::close(fd);
    if (length <= 0)
        return 0;
    text[length] = '\0';
    const char* end = std::strrchr(text, ')');
    return end && end[1] == ' ' ? end[2] : 0;
}

}  // namespace

SingleInstance::SingleInstance(std::string directory) : mDirectory(std::move(directory)) {}

SingleInstance::~SingleInstance() {
    if (mListenFd >= 0) {
        ::close(mListenFd);
        ::unlink((mDirectory + "/instance.sock").c_str());
    }
    if (mStartingFd >= 0)
        ::close(mStartingFd);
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
        bool taken = false;
        if (lockError == EWOULDBLOCK && !askToRaise()) {
            // What holds the lock may be on its way out (a process forked by a game that has just
            // ended goes with it): the lock is tried again for a moment before the start gives up.
            for (int attempt = 0; attempt < 20 && !taken; ++attempt) {
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                taken = ::flock(mLockFd, LOCK_EX | LOCK_NB) == 0;
            }
        }
        if (!taken) {
            ::close(mLockFd);
            mLockFd = -1;
            return lockError == EWOULDBLOCK;
        }
        mUnanswered.clear();
    }

    // First instance: it is starting until it first takes requests, and says so before it listens
    // (a later start that reaches it waits for it then).
    mStartingFd = ::open(startingPath().c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (mStartingFd >= 0 && ::flock(mStartingFd, LOCK_EX | LOCK_NB) != 0) {
        ::close(mStartingFd);
        mStartingFd = -1;
    }

    // Listen for raise requests.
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
    mUnanswered.clear();
    sockaddr_un address;
    if (!makeAddress(mDirectory + "/instance.sock", &address)) {
        mUnanswered = "its socket's name is too long";
        return false;
    }
    // The first instance may be between taking its lock and listening: try for about a second.
    // Never waits in connect: a socket whose queue is full is as one that does not answer.
    int fd = -1;
    int connectError = 0;
    for (int attempt = 0; attempt < 20 && fd < 0; ++attempt) {
        if (attempt > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        if (fd < 0) {
            mUnanswered = std::string("no socket can be made: ") + std::strerror(errno);
            return false;
        }
        if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
            connectError = errno;
            ::close(fd);
            fd = -1;
        }
    }
    if (fd < 0) {
        mUnanswered = "nothing takes requests at " + mDirectory + "/instance.sock (" + std::strerror(connectError) + ")";
        return false;
    }
    // The process that listens: the first instance, or one gone whose socket a process of its own
    // still holds.
    ucred listener{};
    socklen_t length = sizeof listener;
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &listener, &length) != 0)
        listener.pid = 0;
    const char request = 'R';
    if (::send(fd, &request, 1, MSG_NOSIGNAL) != 1) {
        mUnanswered = std::string("the request cannot be sent: ") + std::strerror(errno);
        ::close(fd);
        return false;
    }
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(kAnswerSeconds);
    for (;;) {
        pollfd answer{fd, POLLIN, 0};
        const int ready = ::poll(&answer, 1, 100);
        char reply = 0;
        if (ready == 1 && ::recv(fd, &reply, 1, 0) == 1 && reply == 'A')
            break;
        if (ready == 1) {
            mUnanswered = "its socket was closed without an answer";
            break;
        }
        if (listener.pid > 0 && ::kill(listener.pid, 0) != 0 && errno == ESRCH) {
            mUnanswered = "the process that took its requests (" + std::to_string(listener.pid) +
                          ") is gone, and another process still holds its lock and its socket";
            break;
        }
        if (std::chrono::steady_clock::now() >= end && !holderStarting(listener.pid)) {
            mUnanswered = "no answer came within " + std::to_string(kAnswerSeconds) + " s";
            const char state = listener.pid > 0 ? processState(listener.pid) : 0;
            if (state == 'T' || state == 't')
                mUnanswered += " (its process " + std::to_string(listener.pid) + " is stopped)";
            break;
        }
    }
    ::close(fd);
    return mUnanswered.empty();
}

bool SingleInstance::holderStarting(pid_t listener) const {
    const char state = listener > 0 ? processState(listener) : 0;
    if (state == 0 || state == 'T' || state == 't' || state == 'Z' || state == 'X')
        return false;
    const int fd = ::open(startingPath().c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return false;
    const bool held = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return held;
}

int SingleInstance::takeRaiseRequests() {
    if (mListenFd < 0)
        return 0;
    int count = 0;
    for (;;) {
        int fd = ::accept4(mListenFd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0)
            break;
        ucred peer{};
        socklen_t length = sizeof peer;
        if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &length) == 0 && peer.uid == ::getuid()) {
            // The later start waits for this answer before it ends.
            const char answer = 'A';
            (void)::send(fd, &answer, 1, MSG_NOSIGNAL);
            ++count;
        }
        ::close(fd);
    }
    // The requests that came while it started are answered: it has started.
    if (mStartingFd >= 0) {
        ::close(mStartingFd);
        mStartingFd = -1;
    }
    return count;
}

}  // namespace TK::platform
