#include "FileReplacement.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <random>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace TK {

namespace {

// The most links followed from a name to its file, as the system itself follows.
constexpr int kMostLinks = 40;

// Six letters or digits that no other run is likely to pick at the same moment.
std::string randomSuffix() {
    static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    thread_local std::mt19937 generator{std::random_device{}() ^ static_cast<unsigned>(::getpid())};
    std::uniform_int_distribution<size_t> letter(0, sizeof kLetters - 2);
    std::string suffix(6, ' ');
    for (char& c : suffix)
        c = kLetters[letter(generator)];
    return suffix;
}

// The file that `path` leads to: itself, or the end of the links at it, whether that end is there
// or not yet (a link to nothing is written through to the file it names). Empty, with `error`
// set, when the links go round or on too long.
std::string resolvedTarget(const std::string& path, int& error) {
    std::string at = path;
    for (int links = 0;; ++links) {
        struct stat status;
        if (::lstat(at.c_str(), &status) != 0 || !S_ISLNK(status.st_mode))
            return at;
        if (links == kMostLinks) {
            error = ELOOP;
            return "";
        }
        char named[PATH_MAX];
        const ssize_t length = ::readlink(at.c_str(), named, sizeof named);
        if (length < 0 || static_cast<size_t>(length) >= sizeof named) {
            error = length < 0 ? errno : ENAMETOOLONG;
            return "";
        }
        const std::string next(named, static_cast<size_t>(length));
        // A relative link names a file beside the link.
        const size_t slash = at.find_last_of('/');
        at = (!next.empty() && next.front() == '/') || slash == std::string::npos ? next : at.substr(0, slash + 1) + next;
    }
}

}  // namespace

FileReplacement::FileReplacement(const std::string& path) {
    int why = 0;
    mTarget = resolvedTarget(path, why);
    if (why != 0 || mTarget.empty()) {
        fail(why ? why : ENOENT);
        return;
    }
    const size_t slash = mTarget.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "" : mTarget.substr(0, slash + 1);
    // The name short enough to take the suffix within the longest name a folder takes.
    const std::string name = mTarget.substr(slash == std::string::npos ? 0 : slash + 1).substr(0, 200);
    struct stat old;
    const bool replacing = ::stat(mTarget.c_str(), &old) == 0;
    // Only a file is replaced: a folder, a pipe, a socket or a device at the name stays.
    if (replacing && !S_ISREG(old.st_mode)) {
        fail(S_ISDIR(old.st_mode) ? EISDIR : EINVAL);
        return;
    }
    {
        // Made and held in one step: a signal that comes meanwhile waits for the hold, then
        // removes the file.
        const RemovedOnSignal::Making making;
        for (int attempt = 0; attempt < 100 && mFd < 0; ++attempt) {
            mTemporary = folder + "." + name + "." + randomSuffix();
            mFd = ::open(mTemporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (mFd < 0 && errno != EEXIST)
                break;
        }
        if (mFd >= 0)
            mRemovedOnSignal.emplace(mTemporary);
    }
    if (mFd < 0) {
        const int why = errno;
        mTemporary.clear();
        fail(why);
        return;
    }
    if (replacing && ::fchmod(mFd, old.st_mode & 07777) != 0)
        fail(errno);
}

FileReplacement::~FileReplacement() {
    if (!mCommitted)
        fail(mError ? mError : ECANCELED);
}

bool FileReplacement::fail(int error) {
    if (mError == 0)
        mError = error;
    if (mFd >= 0)
        ::close(mFd);
    mFd = -1;
    if (!mTemporary.empty())
        ::unlink(mTemporary.c_str());
    mRemovedOnSignal.reset();
    mTemporary.clear();
    return false;
}

bool FileReplacement::write(const void* data, size_t size) {
    if (mFd < 0)
        return false;
    const char* bytes = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t written = ::write(mFd, bytes, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return fail(written < 0 ? errno : EIO);
        bytes += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

bool FileReplacement::commit() {
    if (mFd < 0)
        return false;
    // A file whose blocks the disk could not take shows it here at the latest.
    if (::fsync(mFd) != 0)
        return fail(errno);
    const int fd = mFd;
    mFd = -1;
    if (::close(fd) != 0)
        return fail(errno);
    if (::rename(mTemporary.c_str(), mTarget.c_str()) != 0)
        return fail(errno);
    mRemovedOnSignal.reset();
    mCommitted = true;
    return true;
}

bool replaceFile(const std::string& path, const void* data, size_t size, int* error) {
    int why = 0;
    {
        FileReplacement file(path);
        if (!file.write(data, size) || !file.commit())
            why = file.error();
    }
    if (error)
        *error = why;
    if (why != 0)
        errno = why;
    return why == 0;
}

bool replaceFile(const std::string& path, const std::vector<uint8_t>& bytes, int* error) {
    return replaceFile(path, bytes.data(), bytes.size(), error);
}

bool replaceFile(const std::string& path, const std::string& text, int* error) {
    return replaceFile(path, text.data(), text.size(), error);
}

}  // namespace TK
