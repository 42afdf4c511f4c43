#include "RemovedOnSignal.h"

#include <atomic>
#include <cerrno>
#include <cstring>

#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

namespace TK {

namespace {

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};
constexpr int kSlots = 16;
constexpr size_t kLongestPath = 4096;

enum SlotState : int { kFree = 0, kFilling = 1, kHeld = 2 };

// One name held: written while kFilling, read by the handler only while kHeld. Fixed storage, so
// that the handler reads no memory that may be freed under it.
struct Slot {
    std::atomic<int> state{kFree};
    bool folder = false;
    char path[kLongestPath];
};

Slot gSlots[kSlots];

sigset_t removingSignals() {
    sigset_t signals;
    sigemptyset(&signals);
    for (int signal : kSignals)
        sigaddset(&signals, signal);
    return signals;
}

// Removes the folder `name` (in the folder open at `parent`) with what it holds, `depth` levels
// below a held folder. Only calls that are safe in a signal handler; a name that cannot be removed
// stays.
void removeFolder(int parent, const char* name, int depth) {
    const int fd = ::openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd >= 0) {
        // Listed again from its start while a pass removed something: entries removed while
        // the folder is listed may move the others.
        for (int pass = 0, removed = 1; pass < 8 && removed > 0; ++pass) {
            removed = 0;
            ::lseek(fd, 0, SEEK_SET);
            alignas(dirent64) char buffer[4096];
            ssize_t got;
            while ((got = ::getdents64(fd, buffer, sizeof buffer)) > 0) {
                for (ssize_t at = 0; at < got;) {
                    const auto* entry = reinterpret_cast<const dirent64*>(buffer + at);
                    at += entry->d_reclen;
                    const char* entryName = entry->d_name;
                    if (!std::strcmp(entryName, ".") || !std::strcmp(entryName, ".."))
                        continue;
                    if (::unlinkat(fd, entryName, 0) == 0) {
                        ++removed;
                    } else if (errno == EISDIR && depth < RemovedOnSignal::kDeepestRemoved) {
                        removeFolder(fd, entryName, depth + 1);
                        ++removed;
                    }
                }
            }
        }
        ::close(fd);
    }
    ::unlinkat(parent, name, AT_REMOVEDIR);
}

void removeHeldAndEnd(int signal) {
    for (Slot& slot : gSlots) {
        if (slot.state.load(std::memory_order_acquire) != kHeld)
            continue;
        if (slot.folder)
            removeFolder(AT_FDCWD, slot.path, 0);
        else
            ::unlink(slot.path);
    }
    // The default action again, and the signal once more: blocked while this handler runs, it
    // ends the process as the handler returns, as it would have without the handler.
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    ::sigaction(signal, &fallback, nullptr);
    ::raise(signal);
}

bool installHandlers() {
    for (int signal : kSignals) {
        struct sigaction current {};
        if (::sigaction(signal, nullptr, &current) != 0 || (current.sa_flags & SA_SIGINFO) ||
            current.sa_handler != SIG_DFL)
            continue;
        struct sigaction removing {};
        removing.sa_handler = removeHeldAndEnd;
        removing.sa_mask = removingSignals();
        ::sigaction(signal, &removing, nullptr);
    }
    return true;
}

// The handlers, put in place once.
void installHandlersOnce() {
    static const bool installed = installHandlers();
    (void)installed;
}

}  // namespace

RemovedOnSignal::RemovedOnSignal(const std::string& path, bool folder) {
    installHandlersOnce();
    if (path.empty() || path.size() >= kLongestPath)
        return;
    for (int i = 0; i < kSlots; ++i) {
        int expected = kFree;
        if (!gSlots[i].state.compare_exchange_strong(expected, kFilling, std::memory_order_acq_rel))
            continue;
        std::memcpy(gSlots[i].path, path.c_str(), path.size() + 1);
        gSlots[i].folder = folder;
        gSlots[i].state.store(kHeld, std::memory_order_release);
        mSlot = i;
        return;
    }
}

RemovedOnSignal::~RemovedOnSignal() { release(); }

void RemovedOnSignal::release() {
    if (mSlot >= 0)
        gSlots[mSlot].state.store(kFree, std::memory_order_release);
    mSlot = -1;
}

RemovedOnSignal::Held::Held() {
    const sigset_t signals = removingSignals();
    mBlocked = ::pthread_sigmask(SIG_BLOCK, &signals, &mPrevious) == 0;
}

RemovedOnSignal::Held::~Held() {
    if (mBlocked)
        ::pthread_sigmask(SIG_SETMASK, &mPrevious, nullptr);
}

// mHeld blocks the signals first: the handlers go in place with no signal let through meanwhile.
RemovedOnSignal::Making::Making() { installHandlersOnce(); }

}  // namespace TK
