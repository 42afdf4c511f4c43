#include "platform/MessageBox.h"

#include <SDL.h>
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "platform/CrashHandler.h"

namespace TK {

namespace {

bool isHeadlessDriver(const char* driver) {
    return driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0 ||
                      std::strcmp(driver, "evdev") == 0);
}

MessageBoxAnswer headlessAnswer() {
    const char* answer = std::getenv("TK_MESSAGEBOX_ANSWER");
    return (answer && std::strcmp(answer, "ok") == 0) ? MessageBoxAnswer::Ok : MessageBoxAnswer::Cancel;
}

// Off for the whole process once a program turns boxes off.
std::atomic<bool> gBoxesShown{true};

// How the process ends while a box waits in showMessageBox(caption, text, exitCode) or
// showMessageBoxEndingWithSignal: with the signal sEndSignal when it is not 0, else with the code
// sEndCode. SDL shows the box in a child process of the thread that shows it and waits for it,
// taking an interrupted wait up again.
int sEndCode = 0;
int sEndSignal = 0;
// Set in the thread that shows such a box while it does; a child forked then is a copy of that
// thread and sees it set, with the process that forked it.
thread_local bool tShowingBox = false;
thread_local pid_t tForkingProcess = 0;

void noteForkingProcess() {
    if (tShowingBox)
        tForkingProcess = getpid();
}

// In every child forked by the thread that shows the box (and by the box's own process): the child
// must not outlive the thread that waits for it (a box left alone on the screen would outlive the
// program until clicked, and hold what the program held: its single-instance lock), so the kernel
// kills it when that thread ends, on every Linux kernel. When that thread ended before this was
// set, the child goes at once.
void tieChildToTheBox() {
    if (!tShowingBox)
        return;
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != tForkingProcess)
        raise(SIGKILL);
}

// Only calls that are safe in a signal handler. The process ends without exit handlers; the box's
// child goes with the thread that waits for it.
void endWhileBoxWaits(int) {
    if (sEndSignal != 0)
        CrashHandler::endWithSignal(sEndSignal);
    _exit(sEndCode);
}

// The box's process (SDL shows it in a child process) needs a pipe to it and, in the child, the
// connection to the display and the display's authority file.
constexpr int kReservedFiles = 3;
std::atomic<int> gReservedFiles[kReservedFiles] = {-1, -1, -1};

// Only calls that are safe in a signal handler (the crash report shows a box).
void releaseReservedFiles() {
    for (std::atomic<int>& reserved : gReservedFiles) {
        const int fd = reserved.exchange(-1);
        if (fd >= 0)
            close(fd);
    }
}

MessageBoxAnswer showBox(const char* caption, const char* text) {
    releaseReservedFiles();
    const SDL_MessageBoxButtonData buttons[] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, "OK"},
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, "Cancel"},
    };
    SDL_MessageBoxData data{};
    data.flags = SDL_MESSAGEBOX_ERROR;
    data.window = nullptr;
    data.title = caption;
    data.message = text;
    data.numbuttons = 2;
    data.buttons = buttons;
    int pressed = 0;
    if (SDL_ShowMessageBox(&data, &pressed) != 0) {
        // Its text is on standard error already: say that it is all the player gets, and why.
        std::fprintf(stderr, "WARNING: the box \"%s\" could not be shown (%s): it is answered Cancel\n",
                     caption ? caption : "", SDL_GetError());
        std::fflush(stderr);
        return MessageBoxAnswer::Cancel;
    }
    return pressed == 1 ? MessageBoxAnswer::Ok : MessageBoxAnswer::Cancel;
}

// Writes the caption and the text to standard error; false when no box is to be shown.
bool announce(const char* caption, const char* text) {
    std::fprintf(stderr, "%s\n%s\n", caption ? caption : "", text ? text : "");
    std::fflush(stderr);
    return messageBoxesShown();
}

}  // namespace

bool hasDisplay() {
    if (SDL_WasInit(SDL_INIT_VIDEO))
        return !isHeadlessDriver(SDL_GetCurrentVideoDriver());
    if (isHeadlessDriver(std::getenv("SDL_VIDEODRIVER")))
        return false;
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}

void setMessageBoxesShown(bool shown) { gBoxesShown = shown; }

void reserveFilesForBoxes() {
    for (std::atomic<int>& reserved : gReservedFiles) {
        if (reserved.load() < 0)
            reserved = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    }
}

bool messageBoxesShown() { return gBoxesShown && hasDisplay(); }

MessageBoxAnswer showMessageBox(const char* caption, const char* text) {
    if (!announce(caption, text))
        return headlessAnswer();
    return showBox(caption, text);
}

namespace {

MessageBoxAnswer showTiedBox(const char* caption, const char* text, int exitCode, int endSignal) {
    if (!announce(caption, text))
        return headlessAnswer();
    std::fflush(stdout);
    static const bool tied = pthread_atfork(noteForkingProcess, nullptr, tieChildToTheBox) == 0;
    (void)tied;
    sEndCode = exitCode;
    sEndSignal = endSignal;
    struct sigaction end {};
    end.sa_handler = endWhileBoxWaits;
    sigemptyset(&end.sa_mask);
    // The signals that end the program (Termination.h); one it ignores (a hang-up under nohup)
    // stays ignored.
    constexpr int kEnding[] = {SIGINT, SIGTERM, SIGHUP};
    struct sigaction previous[std::size(kEnding)] {};
    for (size_t i = 0; i < std::size(kEnding); ++i) {
        sigaction(kEnding[i], nullptr, &previous[i]);
        if ((previous[i].sa_flags & SA_SIGINFO) || previous[i].sa_handler != SIG_IGN)
            sigaction(kEnding[i], &end, nullptr);
    }
    tShowingBox = true;
    const MessageBoxAnswer answer = showBox(caption, text);
    tShowingBox = false;
    for (size_t i = 0; i < std::size(kEnding); ++i)
        sigaction(kEnding[i], &previous[i], nullptr);
    return answer;
}

}  // namespace

MessageBoxAnswer showMessageBox(const char* caption, const char* text, int exitCode) {
    return showTiedBox(caption, text, exitCode, 0);
}

MessageBoxAnswer showMessageBoxEndingWithSignal(const char* caption, const char* text, int endSignal) {
    return showTiedBox(caption, text, 128 + endSignal, endSignal);
}

}  // namespace TK
