#include "FailingListing.h"

#include <dirent.h>
#include <dlfcn.h>

#include <atomic>
#include <cerrno>

namespace failinglisting {
namespace {

std::atomic<bool> sArmed{false};
std::atomic<bool> sReported{false};

}  // namespace

void failNextListingEnd() {
    sReported = false;
    sArmed = true;
}

bool takeFailure() {
    sArmed = false;
    return sReported.exchange(false);
}

}  // namespace failinglisting

// The program's own readdir comes before the C library's for every caller (the standard library's
// directory iterator included).
extern "C" struct dirent* readdir(DIR* dir) {
    using Readdir = struct dirent* (*)(DIR*);
    static const Readdir next = reinterpret_cast<Readdir>(dlsym(RTLD_NEXT, "readdir"));
    const int before = errno;
    errno = 0;
    struct dirent* entry = next(dir);
    if (!entry && errno == 0 && failinglisting::sArmed.exchange(false)) {
        failinglisting::sReported = true;
        errno = EIO;
        return nullptr;
    }
    if (errno == 0)
        errno = before;
    return entry;
}
