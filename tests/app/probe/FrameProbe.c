/* Preloaded into the real program by the end-to-end test: counts what the program asks of SDL
 * without changing it. An SDL_PollEvent call that finds no event is an idle pass of the frame
 * loop, that is one frame. The counts "frames raises windows" are rewritten into the file named
 * by FRAME_PROBE_OUT after every counted call.
 * It also hides the kernel's lists of a thread's child processes (/proc/<pid>/task/<tid>/children),
 * as a kernel built without CONFIG_PROC_CHILDREN does: the program must not depend on them.
 * With FRAME_PROBE_FAIL_OPEN="<file name>:<errno>" (several joined by ',') every open of a file
 * of that name (in any folder) fails with that error number, as a failing disk or a full
 * descriptor table makes it; "<file name>:<errno>:<n>" fails only the n-th open of that name.
 * With FRAME_PROBE_FAIL_LINK="<file name>:<errno>" a hard link made to a file of that name fails,
 * as on a file system without hard links. With FRAME_PROBE_KILL_AFTER_RENAME="<file name>" the
 * program is killed (SIGKILL) right after a rename that gives a file that name, and with
 * FRAME_PROBE_KILL_AFTER_LINK="<file name>" right after a hard link that gives a file that name. With
 * FRAME_PROBE_HOLD_OPEN="<file name>" (several joined by ',') an open of a file of that name never
 * returns, as on a file system that stopped answering: the thread that makes it waits until the
 * program ends (a signal handler runs, and the wait goes on). With
 * FRAME_PROBE_SLOW_OPEN="<file name>:<milliseconds>" an open of that name takes that long, and with
 * FRAME_PROBE_SLOW_FSYNC="<file name>:<milliseconds>" an fsync of a file of that name does. With
 * FRAME_PROBE_CLOSE_AT="<n>" the n-th idle pass of the frame loop finds the event that SDL makes of
 * the window's close (SDL_QUIT) instead of none, and with FRAME_PROBE_HOLD_AT="<n>" the n-th idle pass
 * never returns, as a frame loop that hangs: its thread waits, not stopped, until the program ends.
 * With
 * FRAME_PROBE_FAIL_THREADS="<errno>" every thread the program's own code starts (its start routine
 * lies in the program, not in a library) fails to start with that error number, as when too little
 * memory is left for a thread's stack. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <link.h>
#include <pthread.h>
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdarg.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

#include "support/PreloadedOpen.h"

typedef struct SDL_Window SDL_Window;
typedef union SDL_Event SDL_Event;

static long sFrames, sRaises, sWindows;

static void writeCounts(void) {
    const char* path = getenv("FRAME_PROBE_OUT");
    if (!path)
        return;
    int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    char text[96];
    int n = snprintf(text, sizeof text, "%ld %ld %ld\n", sFrames, sRaises, sWindows);
    if (n > 0)
        (void)!write(fd, text, (size_t)n);
    close(fd);
}

/* SDL_QUIT, the first field of every SDL_Event (an SDL_QuitEvent holds it and a time stamp). */
enum { kSdlQuit = 0x100 };

int SDL_PollEvent(SDL_Event* event) {
    static int (*real)(SDL_Event*);
    if (!real)
        real = (int (*)(SDL_Event*))dlsym(RTLD_NEXT, "SDL_PollEvent");
    int result = real(event);
    if (result == 0) {
        ++sFrames;
        writeCounts();
        const char* closeAt = getenv("FRAME_PROBE_CLOSE_AT");
        if (event && closeAt && atol(closeAt) == sFrames) {
            const unsigned quit[2] = {kSdlQuit, 0};
            memcpy(event, quit, sizeof quit);
            return 1;
        }
        const char* holdAt = getenv("FRAME_PROBE_HOLD_AT");
        if (holdAt && atol(holdAt) == sFrames)
            for (;;)
                pause();
    }
    return result;
}

void SDL_RaiseWindow(SDL_Window* window) {
    static void (*real)(SDL_Window*);
    if (!real)
        real = (void (*)(SDL_Window*))dlsym(RTLD_NEXT, "SDL_RaiseWindow");
    ++sRaises;
    writeCounts();
    real(window);
}

SDL_Window* SDL_CreateWindow(const char* title, int x, int y, int w, int h, unsigned flags) {
    static SDL_Window* (*real)(const char*, int, int, int, int, unsigned);
    if (!real)
        real = (SDL_Window * (*)(const char*, int, int, int, int, unsigned)) dlsym(RTLD_NEXT, "SDL_CreateWindow");
    ++sWindows;
    writeCounts();
    return real(title, x, y, w, h, flags);
}

static int isChildrenList(const char* path) {
    const size_t length = path ? strlen(path) : 0;
    return length > 15 && strncmp(path, "/proc/", 6) == 0 && strcmp(path + length - 9, "/children") == 0;
}

static const char* baseName(const char* path) {
    const char* slash = strrchr(path, '/');
    return slash ? slash + 1 : path;
}

/* The entry of the list in the variable whose name is the path's base name: its text after the
 * name's ':' (or "" for an entry of a name alone), and its place in the list; NULL for none.
 * Entries are joined by ','. */
static const char* entryFor(const char* variable, const char* path, int* place) {
    const char* list = getenv(variable);
    if (!list || !path)
        return NULL;
    const char* name = baseName(path);
    const size_t nameLength = strlen(name);
    for (int index = 0; *list; ++index) {
        const char* end = strchr(list, ',');
        const size_t entryLength = end ? (size_t)(end - list) : strlen(list);
        const char* colon = memchr(list, ':', entryLength);
        const size_t length = colon ? (size_t)(colon - list) : entryLength;
        if (length == nameLength && strncmp(name, list, length) == 0) {
            if (place)
                *place = index;
            return colon ? colon + 1 : list + entryLength;
        }
        if (!end)
            break;
        list = end + 1;
    }
    return NULL;
}

/* The error number FRAME_PROBE_FAIL_OPEN gives this open of the path, or 0. */
static int failureAsked(const char* path) {
    static long sOpens[64];
    int place = 0;
    const char* entry = entryFor("FRAME_PROBE_FAIL_OPEN", path, &place);
    if (!entry)
        return 0;
    const int error = atoi(entry);
    const char* which = strchr(entry, ':');
    const char* comma = strchr(entry, ',');
    if (!which || (comma && which > comma))
        return error;
    if (place >= 64)
        return 0;
    return ++sOpens[place] == atol(which + 1) ? error : 0;
}

static void holdIfAsked(const char* path) {
    if (!entryFor("FRAME_PROBE_HOLD_OPEN", path, NULL))
        return;
    for (;;)
        pause();
}

/* A call on a name in the variable's list ("<file name>:<milliseconds>") takes that long, as on a
 * slow disk; a signal handled meanwhile does not shorten it. */
static void slowIfAsked(const char* variable, const char* path) {
    const char* entry = entryFor(variable, path, NULL);
    if (!entry)
        return;
    const long milliseconds = atol(entry);
    struct timespec left = {milliseconds / 1000, (milliseconds % 1000) * 1000000L};
    while (nanosleep(&left, &left) != 0 && errno == EINTR) {
    }
}

/* Every open below comes here; on x86-64 the 64-bit forms are the same calls. */
static int openUnlessHidden(int folder, const char* path, int flags, mode_t mode) {
    static int (*real)(int, const char*, int, ...);
    if (!real)
        real = (int (*)(int, const char*, int, ...))dlsym(RTLD_NEXT, "openat");
    if (isChildrenList(path)) {
        errno = ENOENT;
        return -1;
    }
    holdIfAsked(path);
    slowIfAsked("FRAME_PROBE_SLOW_OPEN", path);
    const int failure = failureAsked(path);
    if (failure != 0) {
        errno = failure;
        return -1;
    }
    return real(folder, path, flags, mode);
}

int open(const char* path, int flags, ...) {
    MODE_AFTER(flags);
    return openUnlessHidden(AT_FDCWD, path, flags, mode);
}
int open64(const char* path, int flags, ...) {
    MODE_AFTER(flags);
    return openUnlessHidden(AT_FDCWD, path, flags, mode);
}
int openat(int folder, const char* path, int flags, ...) {
    MODE_AFTER(flags);
    return openUnlessHidden(folder, path, flags, mode);
}
int openat64(int folder, const char* path, int flags, ...) {
    MODE_AFTER(flags);
    return openUnlessHidden(folder, path, flags, mode);
}

/* Streams opened by name (the content's zip reader) fail as the opens above do. */
FILE* fopen(const char* path, const char* mode) {
    static FILE* (*real)(const char*, const char*);
    if (!real)
        real = (FILE * (*)(const char*, const char*)) dlsym(RTLD_NEXT, "fopen");
    holdIfAsked(path);
    const int failure = failureAsked(path);
    if (failure != 0) {
        errno = failure;
        return NULL;
    }
    return real(path, mode);
}
FILE* fopen64(const char* path, const char* mode) {
    static FILE* (*real)(const char*, const char*);
    if (!real)
        real = (FILE * (*)(const char*, const char*)) dlsym(RTLD_NEXT, "fopen64");
    holdIfAsked(path);
    const int failure = failureAsked(path);
    if (failure != 0) {
        errno = failure;
        return NULL;
    }
    return real(path, mode);
}

/* Hard links to a file named in FRAME_PROBE_FAIL_LINK fail with its error number; one that gives a
 * file the name in FRAME_PROBE_KILL_AFTER_LINK ends the program at once. */
int linkat(int fromFolder, const char* from, int toFolder, const char* to, int flags) {
    static int (*real)(int, const char*, int, const char*, int);
    if (!real)
        real = (int (*)(int, const char*, int, const char*, int))dlsym(RTLD_NEXT, "linkat");
    const char* entry = entryFor("FRAME_PROBE_FAIL_LINK", from, NULL);
    if (entry) {
        errno = atoi(entry);
        return -1;
    }
    const int result = real(fromFolder, from, toFolder, to, flags);
    if (result == 0 && entryFor("FRAME_PROBE_KILL_AFTER_LINK", to, NULL))
        raise(SIGKILL);
    return result;
}

/* A rename that gives a file the name in FRAME_PROBE_KILL_AFTER_RENAME ends the program at once. */
static int killedAfter(int result, const char* to) {
    if (result == 0 && entryFor("FRAME_PROBE_KILL_AFTER_RENAME", to, NULL))
        raise(SIGKILL);
    return result;
}

int rename(const char* from, const char* to) {
    static int (*real)(const char*, const char*);
    if (!real)
        real = (int (*)(const char*, const char*))dlsym(RTLD_NEXT, "rename");
    return killedAfter(real(from, to), to);
}

int renameat(int fromFolder, const char* from, int toFolder, const char* to) {
    static int (*real)(int, const char*, int, const char*);
    if (!real)
        real = (int (*)(int, const char*, int, const char*))dlsym(RTLD_NEXT, "renameat");
    return killedAfter(real(fromFolder, from, toFolder, to), to);
}

int renameat2(int fromFolder, const char* from, int toFolder, const char* to, unsigned flags) {
    static int (*real)(int, const char*, int, const char*, unsigned);
    if (!real)
        real = (int (*)(int, const char*, int, const char*, unsigned))dlsym(RTLD_NEXT, "renameat2");
    return killedAfter(real(fromFolder, from, toFolder, to, flags), to);
}

/* An fsync of a file named in FRAME_PROBE_SLOW_FSYNC takes that long (the name the descriptor has
 * now, as the kernel tells it). */
int fsync(int fd) {
    static int (*real)(int);
    if (!real)
        real = (int (*)(int))dlsym(RTLD_NEXT, "fsync");
    if (getenv("FRAME_PROBE_SLOW_FSYNC")) {
        char link[64], path[4096];
        snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
        const ssize_t length = readlink(link, path, sizeof path - 1);
        if (length > 0) {
            path[length] = 0;
            slowIfAsked("FRAME_PROBE_SLOW_FSYNC", path);
        }
    }
    return real(fd);
}

/* Threads of the program's own code fail to start with the error in FRAME_PROBE_FAIL_THREADS. */
static int recordProgramBase(struct dl_phdr_info* info, size_t size, void* base) {
    (void)size;
    *(uintptr_t*)base = (uintptr_t)info->dlpi_addr;
    return 1; /* the first object listed is the program */
}

int pthread_create(pthread_t* thread, const pthread_attr_t* attributes, void* (*routine)(void*), void* argument) {
    static int (*real)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);
    if (!real)
        real = (int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*))dlsym(RTLD_NEXT, "pthread_create");
    const char* failure = getenv("FRAME_PROBE_FAIL_THREADS");
    if (failure && *failure) {
        uintptr_t programBase = 0;
        dl_iterate_phdr(recordProgramBase, &programBase);
        Dl_info where;
        if (dladdr((void*)routine, &where) && (uintptr_t)where.dli_fbase == programBase)
            return atoi(failure);
    }
    return real(thread, attributes, routine, argument);
}
