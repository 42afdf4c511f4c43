/*
 * Both wrappers read the optional mode, ask openFailsNow whether to return -1, and otherwise
 * forward to the next definition of the same function. OpenFault objects hold no state themselves:
 * they fill and clear one global record, guarded by a mutex. A second object therefore replaces
 * the first one's fault, and destroying either ends it.
 */
#include "OpenFault.h"

#include <dlfcn.h>
#include <fcntl.h>

#include <cerrno>
#include <cstdarg>
#include <cstring>
#include <mutex>

namespace {

struct OpenFaultState {
    bool active = false;
    std::string name;
    int error = 0;
    int left = 0;
    int failed = 0;
};

// Opens come from every thread of the program (the loading jobs among them).
std::mutex gOpenFaultMutex;
OpenFaultState gOpenFault;

// Whether this open of the path is one to fail (then errno is set).
bool openFailsNow(const char* path) {
    std::lock_guard<std::mutex> lock(gOpenFaultMutex);
    if (!gOpenFault.active || gOpenFault.left <= 0 || !path)
        return false;
    const char* slash = std::strrchr(path, '/');
    if (gOpenFault.name != (slash ? slash + 1 : path))
        return false;
    // With times 2, left goes 2, 1, 0 and the third matching open passes.
    --gOpenFault.left;
    ++gOpenFault.failed;
    errno = gOpenFault.error;
    return true;
}

// The mode argument, given only when the flags make a file.
mode_t openModeOf(int flags, va_list args) {
    // O_TMPFILE includes the O_DIRECTORY bit, so its full mask is compared; reading an argument
    // the caller did not pass is undefined.
    return (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE ? static_cast<mode_t>(va_arg(args, int)) : 0;
}

}  // namespace

extern "C" int open(const char* path, int flags, ...) {
    // RTLD_NEXT skips this definition, which would otherwise call itself without end.
    static auto* real = reinterpret_cast<int (*)(const char*, int, ...)>(::dlsym(RTLD_NEXT, "open"));
    va_list args;
    va_start(args, flags);
    const mode_t mode = openModeOf(flags, args);
    va_end(args);
    if (openFailsNow(path))
        return -1;
    return real(path, flags, mode);
}

extern "C" int openat(int folder, const char* path, int flags, ...) {
    static auto* real = reinterpret_cast<int (*)(int, const char*, int, ...)>(::dlsym(RTLD_NEXT, "openat"));
    va_list args;
    va_start(args, flags);
    const mode_t mode = openModeOf(flags, args);
    va_end(args);
    if (openFailsNow(path))
        return -1;
    return real(folder, path, flags, mode);
}

namespace maptest {

OpenFault::OpenFault(std::string name, int error, int times) {
    std::lock_guard<std::mutex> lock(gOpenFaultMutex);
    gOpenFault = OpenFaultState{true, std::move(name), error, times, 0};
}

OpenFault::~OpenFault() {
    std::lock_guard<std::mutex> lock(gOpenFaultMutex);
    gOpenFault = OpenFaultState();
}

int OpenFault::failed() const {
    std::lock_guard<std::mutex> lock(gOpenFaultMutex);
    return gOpenFault.failed;
}

}  // namespace maptest
