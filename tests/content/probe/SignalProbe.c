/* Preloaded into a content tool by the content suite: sends the tool a signal at the one instant
 * at which a temporary name of its own stands and the tool has not yet taken hold of it, right
 * after the call that made it returns. SIGNAL_PROBE_CALL names the call: "mkstemp", "mkdtemp" or
 * "open" (an open that makes a new file, O_CREAT | O_EXCL); SIGNAL_PROBE_FOLDER the folder the name
 * is made in (as the tool names it), and SIGNAL_PROBE_SIGNAL the signal's number. The first such
 * call that succeeds raises the signal on the calling thread; later ones pass untouched. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <stdarg.h>
#include <stdlib.h>
#include <string.h>
#include <sys/types.h>

#include "support/PreloadedOpen.h"

static int sRaised;

/* After `call` made `path`: the signal, when this is the call and the folder asked for. */
static void raiseIfAsked(const char* call, const char* path) {
    const char* asked = getenv("SIGNAL_PROBE_CALL");
    const char* folder = getenv("SIGNAL_PROBE_FOLDER");
    const char* signal = getenv("SIGNAL_PROBE_SIGNAL");
    if (sRaised || !asked || !folder || !signal || strcmp(asked, call) != 0)
        return;
    const size_t length = strlen(folder);
    if (strncmp(path, folder, length) != 0 || path[length] != '/')
        return;
    sRaised = 1;
    raise(atoi(signal));
}

int mkstemp(char* pattern) {
    static int (*real)(char*);
    if (!real)
        real = (int (*)(char*))dlsym(RTLD_NEXT, "mkstemp");
    const int fd = real(pattern);
    if (fd >= 0)
        raiseIfAsked("mkstemp", pattern);
    return fd;
}

char* mkdtemp(char* pattern) {
    static char* (*real)(char*);
    if (!real)
        real = (char* (*)(char*))dlsym(RTLD_NEXT, "mkdtemp");
    char* made = real(pattern);
    if (made)
        raiseIfAsked("mkdtemp", made);
    return made;
}

/* On x86-64 the 64-bit form is the same call. */
static int openAndRaise(const char* name, const char* path, int flags, mode_t mode) {
    int (*real)(const char*, int, ...) = (int (*)(const char*, int, ...))dlsym(RTLD_NEXT, name);
    const int fd = real(path, flags, mode);
    if (fd >= 0 && (flags & (O_CREAT | O_EXCL)) == (O_CREAT | O_EXCL))
        raiseIfAsked("open", path);
    return fd;
}

int open(const char* path, int flags, ...) {
    MODE_AFTER(flags);
    return openAndRaise("open", path, flags, mode);
}
int open64(const char* path, int flags, ...) {
    MODE_AFTER(flags);
    return openAndRaise("open64", path, flags, mode);
}
