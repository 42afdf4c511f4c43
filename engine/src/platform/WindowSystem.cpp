#include "platform/WindowSystem.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/MonotonicClock.h"
#include "platform/SdlWindowHost.h"
#include "platform/X11DisplayLoss.h"

namespace TK::platform {

namespace {

// The display the environment names, when SDL was left to choose its video driver and took one
// that shows nothing there because it could not reach that display (with no file left to open,
// for one): the game would run where nobody sees it. Empty otherwise.
std::string unreachedDisplay() {
    const char* chosen = std::getenv("SDL_VIDEODRIVER");
    if (chosen && *chosen)
        return "";
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && (std::strcmp(driver, "x11") == 0 || std::strcmp(driver, "wayland") == 0))
        return "";
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* display = std::getenv(variable);
        if (display && *display)
            return display;
    }
    return "";
}

}  // namespace

bool startWindowSystem(std::string* error) {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        if (error)
            *error = SDL_GetError();
        return false;
    }
    const std::string display = unreachedDisplay();
    if (!display.empty()) {
        // Whether a file could be opened now tells the likeliest reason.
        const int probe = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        const int probeError = errno;
        if (probe >= 0)
            ::close(probe);
        if (error) {
            *error = "the display " + display + " could not be opened";
            if (probe < 0)
                *error += std::string(": ") + std::strerror(probeError);
        }
        SDL_Quit();
        return false;
    }
    std::atexit(SDL_Quit);
    endProgramOnDisplayLoss();
    return true;
}

void sleepMilliseconds(uint32_t milliseconds) { sleepNanoseconds(int64_t(milliseconds) * 1000000); }

bool startEventQueue() {
    if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0)
        return false;
    // The window system's own messages: they tell where a mouse button's press or release was made
    // (see pollEvent).
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    return true;
}

void stopEventQueue() { SDL_QuitSubSystem(SDL_INIT_EVENTS); }

NativeWindow* createMainWindow(const char* title, int width, int height, std::string* error) {
    SDL_DisplayMode desktop{};
    int x = SDL_WINDOWPOS_CENTERED;
    int y = SDL_WINDOWPOS_CENTERED;
    if (SDL_GetDesktopDisplayMode(0, &desktop) == 0) {
        x = (desktop.w - width) / 2;
        y = (desktop.h - height) / 2;
    }

    // The render device makes an OpenGL 3.3 core context on this window.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);

    SDL_Window* window = SDL_CreateWindow(title, x, y, width, height,
                                          SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN);
    if (!window && error)
        *error = SDL_GetError();
    return toNativeWindow(window);
}

WindowHost* createWindowHost(NativeWindow* window) { return new SdlWindowHost(toSdlWindow(window)); }

}  // namespace TK::platform
