#include "platform/MessageBox.h"

#include <SDL.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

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

// While a box waits in showMessageBox(caption, text, exitCode): the code, the process that shows
// it, and the file that lists the child processes of the thread that shows it. SDL shows the box
// in a child process of that thread and waits for it, taking an interrupted wait up again.
int sEndCode = 0;
pid_t sBoxOwner = 0;
char sChildrenPath[64];

// Only calls that are safe in a signal handler. The box's child goes first (a box left alone on the
// screen would outlive the program until clicked), then the process ends without exit handlers.
void endWhileBoxWaits(int) {
    if (getpid() == sBoxOwner) {
        const int fd = open(sChildrenPath, O_RDONLY | O_CLOEXEC);
        if (fd >= 0) {
            char list[256];
            const ssize_t length = read(fd, list, sizeof list - 1);
            close(fd);
            pid_t child = 0;
            for (ssize_t i = 0; i < length; ++i) {
                if (list[i] >= '0' && list[i] <= '9') {
                    child = child * 10 + (list[i] - '0');
                } else {
                    if (child > 0)
                        kill(child, SIGKILL);
                    child = 0;
                }
            }
            if (child > 0)
                kill(child, SIGKILL);
        }
    }
    _exit(sEndCode);
}

MessageBoxAnswer showBox(const char* caption, const char* text) {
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
    if (SDL_ShowMessageBox(&data, &pressed) != 0)
        return MessageBoxAnswer::Cancel;
    return pressed == 1 ? MessageBoxAnswer::Ok : MessageBoxAnswer::Cancel;
}

// Writes the caption and the text to standard error; false when no box can be shown.
bool announce(const char* caption, const char* text) {
    std::fprintf(stderr, "%s\n%s\n", caption ? caption : "", text ? text : "");
    std::fflush(stderr);
    return hasDisplay();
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

MessageBoxAnswer showMessageBox(const char* caption, const char* text) {
    if (!announce(caption, text))
        return headlessAnswer();
    return showBox(caption, text);
}

MessageBoxAnswer showMessageBox(const char* caption, const char* text, int exitCode) {
    if (!announce(caption, text))
        return headlessAnswer();
    std::fflush(stdout);
    sEndCode = exitCode;
    sBoxOwner = getpid();
    std::snprintf(sChildrenPath, sizeof sChildrenPath, "/proc/%d/task/%d/children", static_cast<int>(sBoxOwner),
                  static_cast<int>(gettid()));
    struct sigaction end {};
    end.sa_handler = endWhileBoxWaits;
    sigemptyset(&end.sa_mask);
    struct sigaction previousInterrupt {};
    struct sigaction previousTerminate {};
    sigaction(SIGINT, &end, &previousInterrupt);
    sigaction(SIGTERM, &end, &previousTerminate);
    const MessageBoxAnswer answer = showBox(caption, text);
    sigaction(SIGINT, &previousInterrupt, nullptr);
    sigaction(SIGTERM, &previousTerminate, nullptr);
    return answer;
}

}  // namespace TK
