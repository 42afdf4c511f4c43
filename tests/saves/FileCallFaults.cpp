/*
 * Takes the place of linkat, rename and renameat2 for the program it is linked into: each either
 * fails with a chosen errno or passes the call to the next definition that dlsym finds. Both ways
 * out run through afterCall, which looks at the watched path. The settings and the count live in
 * one global, which a FileCallFaults object clears and switches on when built and clears again
 * when destroyed, so one object is to be in use at a time.
 */
#include "FileCallFaults.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>

namespace {

struct Faults {
    bool active = false;
    int linkError = 0;
    int exchangeError = 0;
    std::string renameTarget;
    int renameError = 0;
    std::string watched;
    int absences = 0;
};

Faults gFaults;

template <typename Function>
Function* next(const char* name) {
    return reinterpret_cast<Function*>(::dlsym(RTLD_NEXT, name));
}

// The lookup may overwrite errno, so it is saved first and put back for the caller. lstat does not
// follow links, so a link to itself still counts as standing there.
int afterCall(int result) {
    const int error = errno;
    struct stat info;
    if (gFaults.active && !gFaults.watched.empty() && ::lstat(gFaults.watched.c_str(), &info) != 0)
        ++gFaults.absences;
    errno = error;
    return result;
}

int failWith(int error) {
    errno = error;
    return -1;
}

}  // namespace

extern "C" int linkat(int fromFolder, const char* from, int toFolder, const char* to, int flags) {
    static auto* real = next<int(int, const char*, int, const char*, int)>("linkat");
    if (gFaults.active && gFaults.linkError != 0)
        return afterCall(failWith(gFaults.linkError));
    return afterCall(real(fromFolder, from, toFolder, to, flags));
}

extern "C" int rename(const char* from, const char* to) {
    static auto* real = next<int(const char*, const char*)>("rename");
    // Compared as text: the path must be spelled as the caller of rename spells it.
    if (gFaults.active && gFaults.renameError != 0 && gFaults.renameTarget == to)
        return afterCall(failWith(gFaults.renameError));
    return afterCall(real(from, to));
}

extern "C" int renameat2(int fromFolder, const char* from, int toFolder, const char* to, unsigned flags) {
    static auto* real = next<int(int, const char*, int, const char*, unsigned)>("renameat2");
    // Calls without the exchange flag still go through.
    if (gFaults.active && gFaults.exchangeError != 0 && (flags & RENAME_EXCHANGE) != 0)
        return afterCall(failWith(gFaults.exchangeError));
    return afterCall(real(fromFolder, from, toFolder, to, flags));
}

namespace savetest {

FileCallFaults::FileCallFaults() {
    gFaults = Faults();
    gFaults.active = true;
}

FileCallFaults::~FileCallFaults() { gFaults = Faults(); }

void FileCallFaults::failLinks(int error) { gFaults.linkError = error; }

void FileCallFaults::failExchanges(int error) { gFaults.exchangeError = error; }

void FileCallFaults::failRenamesOnto(const std::string& path, int error) {
    gFaults.renameTarget = path;
    gFaults.renameError = error;
}

void FileCallFaults::watch(const std::string& path) {
    gFaults.watched = path;
    gFaults.absences = 0;
}

int FileCallFaults::momentsWithoutTheFile() const { return gFaults.absences; }

}  // namespace savetest
