/*
 * Turns platform events into window messages and keeps the window's size, its mode and the
 * application's activity in step. dispatchEvent calls mainWindowProc directly, with no queue
 * between them; its cases update gActivityMask, activate or deactivate gApplication, or call
 * resetWindow. resetWindow takes its sizes from computeWindowSize, records them in WindowInfo,
 * applies them through sHost and then sends ActivateApp, so the procedure is entered again from
 * within itself. gApplication must exist before createMainWindow, and until that sets sHost the
 * steps that need a host are skipped.
 */
#include "MainWindow.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "Application.h"
#include "Assert.h"
#include "ConfigManager.h"
#include "InputManager.h"
#include "LogSystem.h"
#include "RenderSystem.h"
#include "Termination.h"
#include "WindowInfo.h"
#include "platform/Events.h"
#include "platform/WindowSystem.h"

uint8_t gFullscreen = 0;
// Starts with all bits set, so the first Activate or ActivateApp message can activate the
// application without waiting for a full round of focus messages.
uint32_t gActivityMask = TK::shell::kActivityAll;
TK::Point gMinTrackSize(640, 480);
TK::Point gMaxTrackSize(0, 0);
// Starts at zero, so the first check that sees a real desktop size counts as a change and resets
// the window.
TK::Point gLastDesktopSize(0, 0);

namespace TK::shell {

namespace {

WindowHost* sHost = nullptr;
DestroyCallback sDestroyCallback = nullptr;
bool sQuitPosted = false;

void log(const char* text) {
    if (LogSystem* logSystem = LogSystem::instancePointer())
        logSystem->log(text, 0);
}

template <class... Args>
void logFormat(const char* format, Args... args) {
    // Longer text is cut to 255 characters plus the terminator.
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, format, args...);
    log(buffer);
}

WindowInfo* windowInfo() { return gApplication ? gApplication->getWindowInfo() : nullptr; }
bool applicationActive() { return gApplication && gApplication->isActive(); }
bool applicationRunning() { return gApplication && gApplication->isRunning(); }

// A press held while the focus goes never sees its release: the buttons go up here with no
// release edge, and everything that held the press lets it go at its next update (PressHold);
// the next press starts afresh instead of going on with it.
void endHeldPress() {
    if (MouseDeviceBase* mouse = findMouseDevice())
        mouse->releaseButtons();
}

// After the window moved or changed its size under a pointer that did not move, no motion tells
// where the pointer now lies in the drawing area: the system is asked (the pointer is not moved),
// so that the drawn cursor, the hover and the next click agree with it.
void rereadPointer() {
    Point client;
    if (!sHost || !sHost->readPointer(&client))
        return;
    if (MouseDeviceBase* mouse = findMouseDevice())
        mouse->placePointer(client);
}

// Goes through mainWindowProc instead of calling the host, so the request passes the same
// SysCommand case as the others.
void minimizeWhenFullscreen() {
    if (gFullscreen)
        mainWindowProc(WindowMessage::SysCommand, kSysMinimize, 0);
}

// Fallback for messages that mainWindowProc does not finish itself. Only restore, minimize and
// showing the system cursor have an effect here; the result is 0 for every message.
intptr_t defaultWindowProc(WindowMessage message, uintptr_t wParam, intptr_t) {
    switch (message) {
    case WindowMessage::SysCommand:
        if (sHost && wParam == kSysRestore)
            sHost->restore();
        else if (sHost && wParam == kSysMinimize)
            sHost->minimize();
        break;
    case WindowMessage::SetCursor:
        if (sHost)
            sHost->showSystemCursor(true);
        break;
    default:
        break;
    }
    return 0;
}

}  // namespace

// Works in three steps: clip the design size to the work area, choose the final client size
// (override, fitted or plain design), then add the decorations and centre. Full screen skips all
// of this and takes the whole desktop at the origin.
WindowSize computeWindowSize(const WindowSizeInput& in) {
    WindowSize out;
    if (in.fullscreen) {
        out.client = in.metrics.desktop;
        out.window = in.metrics.desktop;
        out.position = Point(0, 0);
        return out;
    }
    const DisplayMetrics& m = in.metrics;
    const Point design = in.design;
    const float designAspect = static_cast<float>(design.x) / static_cast<float>(design.y);

    // Available drawing area; never below one pixel, so that the aspect below stays finite.
    const int availableWidth = std::max(1, m.workWidth - 2 * m.frame);
    const int availableHeight = std::max(1, m.workHeight - m.caption - 2 * m.frame);
    // Each axis is clipped by itself, so the result may have lost the design's proportions; the
    // branches below decide how far to bring them back.
    Point size(std::min(design.x, availableWidth), std::min(design.y, availableHeight));
    const float fittedAspect = static_cast<float>(size.x) / static_cast<float>(size.y);

    if (in.override) {
        // The override is read as width then height for a landscape design and swapped for a
        // portrait one: 1280 and 720 give a 720 x 1280 client. A square design counts as portrait.
        // The override is not clipped to the work area.
        const bool portrait = design.x <= design.y;
        size = portrait ? Point(in.override->y, in.override->x) : *in.override;
    } else if (availableWidth < design.x || availableHeight < design.y) {
        if (in.fitType == 1) {
            // Lets the aspect follow the available area, but only between minimalAspect and the
            // design's own. With a 1280 x 720 design, 800 x 700 available and a minimum of 1.33,
            // the fitted 1.14 is raised to 1.33 and the height shrinks to 601.
            const float a = std::min(std::max(in.minimalAspect, fittedAspect), designAspect);
            if (fittedAspect < a)
                size.y = static_cast<int>(static_cast<float>(size.x) / a);
            else
                size.x = static_cast<int>(static_cast<float>(size.y) * a);
        } else {
            // Keeps the design aspect by shrinking the axis that has room to spare: a 1280 x 720
            // design in 1000 x 700 becomes 1000 x 562, the fraction being cut off.
            if (designAspect >= fittedAspect)
                size.y = static_cast<int>(static_cast<float>(size.x) / designAspect);
            else
                size.x = static_cast<int>(static_cast<float>(size.y) * designAspect);
        }
    } else {
        size = design;
    }

    const int centreX = m.workWidth / 2 + m.workLeft;
    // Half the caption is taken off so that caption and client are centred together: with a work
    // height of 1000 from 0, a caption of 30 and a client height of 700, the top is at 485 - 350 =
    // 135, leaving 135 below as well.
    const int centreY = m.workHeight / 2 + m.workTop - m.caption / 2;
    out.client = size;
    out.position = Point(centreX - size.x / 2, centreY - size.y / 2);
    out.window = Point(size.x + 2 * m.frame, size.y + m.caption + 2 * m.frame);
    return out;
}

std::optional<Point> readResolutionOverride(const std::string& path) {
    // Opened without waiting and read only when it is a file: a pipe, a device or a folder at the
    // name would hold the start or give nothing usable.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    // The open descriptor is examined, not the path, so the object tested is the very one that is
    // read afterwards.
    struct stat info;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        logFormat("WARNING: %s is not a file; the window keeps its own size", path.c_str());
        return std::nullopt;
    }
    // From here the stream owns the descriptor and fclose closes both; only when fdopen fails must
    // the descriptor be closed by hand.
    FILE* file = ::fdopen(fd, "r");
    if (!file) {
        ::close(fd);
        return std::nullopt;
    }
    char first[64] = {0};
    char second[64] = {0};
    // A missing line becomes an empty string, which atoi turns into 0, and the check below then
    // drops the whole file. A first line that overfills the buffer would have its remainder read
    // as the second value.
    if (!std::fgets(first, sizeof first, file))
        first[0] = 0;
    if (!std::fgets(second, sizeof second, file))
        second[0] = 0;
    std::fclose(file);
    const int a = std::atoi(first);
    const int b = std::atoi(second);
    // A zero, negative or non-numeric value would give an unusable window: ignore the file.
    if (a < 1 || b < 1)
        return std::nullopt;
    return Point(a, b);
}

WindowHost* getWindowHost() { return sHost; }
void setWindowHost(WindowHost* host) { sHost = host; }
void setDestroyCallback(DestroyCallback callback) { sDestroyCallback = callback; }
bool isQuitPosted() { return sQuitPosted; }
// A flag left set would end the next runMainLoop before its first pass and make a later Destroy
// skip its callback.
void clearQuitPosted() { sQuitPosted = false; }

// Gathers the mode, the platform configuration and the host's metrics for the pure overload above,
// then hands out the parts the caller asked for.
void computeWindowSize(Point* client, Point* window, Point* position) {
    WindowSizeInput in;
    in.fullscreen = gFullscreen != 0;
    if (ConfigManager* config = ConfigManager::instancePointer()) {
        const ConfigManager::Platform& platform = config->getCurrentPlatform();
        in.design = platform.resolution;
        in.fitType = platform.fullscreenFitType;
        in.minimalAspect = platform.fullscreenMinimalAspect;
    }
    if (sHost)
        in.metrics = sHost->getMetrics();
    // Read again on each windowed computation and relative to the working directory, so a changed
    // file takes effect at the next reset.
    if (!in.fullscreen)
        in.override = readResolutionOverride("resolution.txt");
    const WindowSize size = computeWindowSize(in);
    if (client)
        *client = size.client;
    if (window)
        *window = size.window;
    if (position)
        *position = size.position;
    // The limit depends on which pointers were passed: a null client in full screen, or a null
    // window in windowed mode, sets it to zero. A caller that then sends GetMinMaxInfo has to pass
    // the matching one.
    if (in.fullscreen)
        gMaxTrackSize = client ? size.client : Point(0, 0);
    else
        gMaxTrackSize = window ? size.window : Point(0, 0);
}

void getDesktopResolution(int* width, int* height) {
    const Point desktop = sHost ? sHost->getMetrics().desktop : Point(0, 0);
    if (width)
        *width = desktop.x;
    if (height)
        *height = desktop.y;
}

void checkDesktopResolution() {
    Point desktop;
    getDesktopResolution(&desktop.x, &desktop.y);
    if (desktop != gLastDesktopSize) {
        log("resolution changed!!!! ");
        // Must be stored before the reset: resetWindow sends ActivateApp, which calls this
        // function again, and only the updated value ends that recursion.
        gLastDesktopSize = desktop;
        resetWindow(true, true);
    }
}

void setActivityFlag(uint32_t bit, bool on) {
    if (on)
        gActivityMask |= bit;
    else
        gActivityMask &= ~bit;
}

// A zero side, as sent for a minimized window, is ignored, so WindowInfo keeps the last usable
// client size.
void windowSizeChanged(int width, int height) {
    if (width == 0 || height == 0)
        return;
    logFormat("windowSizeChanged %i; %i", width, height);
    if (WindowInfo* info = windowInfo()) {
        info->clientWidth = width;
        info->clientHeight = height;
    }
    rereadPointer();
}

// Brings the window in line with gFullscreen. The order matters: restore, compute and record the
// size, pass on the track limits, apply the size to the host, and only then reset the renderer and
// reread the pointer, which both come after the new size is in place.
void resetWindow(bool resetDevice, bool recentre) {
    mainWindowProc(WindowMessage::SysCommand, kSysRestore, 0);
    WindowInfo* info = windowInfo();
    if (gFullscreen) {
        log("resetWindow, fullscreen");
        Point client;
        computeWindowSize(&client, nullptr, nullptr);
        if (info) {
            info->clientWidth = client.x;
            info->clientHeight = client.y;
        }
        logFormat("set window size %i %i ", client.x, client.y);
        // Sent after computeWindowSize because that call has just rewritten gMaxTrackSize, which
        // this message hands to the host.
        mainWindowProc(WindowMessage::GetMinMaxInfo, 0, 0);
        if (sHost)
            sHost->applyFullscreen(client);
    } else {
        log("resetWindow, window");
        Point client, window, position;
        computeWindowSize(&client, &window, &position);
        if (info) {
            info->clientWidth = client.x;
            info->clientHeight = client.y;
        }
        logFormat("Render target size: (%i, %i)", client.x, client.y);
        logFormat("set window size %i %i ", window.x, window.y);
        // Without recentring the window stays where the user put it; only its size is computed
        // anew.
        if (!recentre && sHost)
            position = sHost->getWindowPosition();
        mainWindowProc(WindowMessage::GetMinMaxInfo, 0, 0);
        if (sHost)
            sHost->applyWindowed(position, window, client);
    }
    if (resetDevice && applicationRunning()) {
        if (RenderSystem* render = RenderSystem::instancePointer())
            render->reset();
    }
    if (sHost)
        sHost->setScreenSaverAllowed(!gFullscreen);
    rereadPointer();
    // Sets the application bit and activates the application if the other two bits are already
    // set. It also checks the desktop size, which can start one nested reset.
    mainWindowProc(WindowMessage::ActivateApp, 1, 0);
}

intptr_t mainWindowProc(WindowMessage message, uintptr_t wParam, intptr_t lParam) {
    switch (message) {
    case WindowMessage::Destroy:
        // The flag makes the close happen once: a second close event or a termination request
        // after it does not run the callback again.
        if (!sQuitPosted) {
            // Whatever the close then waits on, the program ends within the close's bound.
            closeAsked();
            if (sDestroyCallback)
                sDestroyCallback();
            sQuitPosted = true;
        }
        return defaultWindowProc(message, wParam, lParam);

    case WindowMessage::Size:
        windowSizeChanged(static_cast<int>(lParam & 0xFFFF), static_cast<int>((lParam >> 16) & 0xFFFF));
        // A maximized window is brought back to its computed size at its current position, without
        // a renderer reset.
        if (wParam == kSizeMaximized && applicationRunning())
            resetWindow(false, false);
        return 0;

    case WindowMessage::Activate: {
        const bool on = (wParam & 0xFFFF) != 0;
        // The bit is changed first because the activation test below, and any reset started by the
        // desktop check, read the whole mask.
        setActivityFlag(kActivityWindow, on);
        if (on)
            checkDesktopResolution();
        if (!on && applicationActive()) {
            gApplication->deactivate();
            minimizeWhenFullscreen();
        }
        // The desktop check above may already have activated the application through a nested
        // ActivateApp, hence the isActive test.
        if (on && gApplication && !gApplication->isActive() && gActivityMask == kActivityAll)
            gApplication->activate();
        return 0;
    }

    case WindowMessage::Paint:
        if (gApplication)
            gApplication->paint();
        return defaultWindowProc(message, wParam, lParam);

    case WindowMessage::ActivateApp: {
        const bool on = (wParam & 0xFFFF) != 0;
        setActivityFlag(kActivityApplication, on);
        // Losing the application also clears the window bit, so coming back needs a fresh Activate
        // message before the mask is complete.
        if (!on)
            setActivityFlag(kActivityWindow, false);
        if (on)
            checkDesktopResolution();
        if (!on && applicationActive()) {
            log("wParam = FALSE");
            gApplication->deactivate();
            minimizeWhenFullscreen();
        }
        if (on && gApplication && !gApplication->isActive() && gActivityMask == kActivityAll)
            gApplication->activate();
        return 0;
    }

    case WindowMessage::SetCursor: {
        WindowInfo* info = windowInfo();
        // With a game cursor the system cursor is hidden over the drawing area and shown
        // elsewhere. Returning here matters, since the default handling would show it everywhere.
        if (applicationActive() && info && info->gameCursor) {
            if (sHost)
                sHost->showSystemCursor((lParam & 0xFFFF) != kHitClient);
            return 0;
        }
        return defaultWindowProc(message, wParam, lParam);
    }

    case WindowMessage::GetMinMaxInfo:
        if (sHost)
            sHost->setTrackSizes(gMinTrackSize, gMaxTrackSize);
        return 0;

    case WindowMessage::NcActivate:
        setActivityFlag(kActivityNonClient, (wParam & 0xFFFF) != 0);
        if (gActivityMask == kActivityAll && gApplication)
            gApplication->activate();
        return defaultWindowProc(message, wParam, lParam);

    case WindowMessage::SysCommand:
        if (wParam == kSysScreenSave && gFullscreen)
            return 0;
        return defaultWindowProc(message, wParam, lParam);

    case WindowMessage::PowerBroadcast:
        if (wParam == 0) {
            log("WM_POWERBROADCAST lParam");
            return (lParam & 1) ? kDenySuspend : 1;
        }
        return defaultWindowProc(message, wParam, lParam);
    }
    return 0;
}

void createMainWindow() {
    TK_ASSERT(gApplication, "The application must exist before its window");
    WindowInfo* info = gApplication->getWindowInfo();
    // WS_VISIBLE | WS_OVERLAPPEDWINDOW, kept for the record; SDL gives the same frame.
    info->windowStyle = 0x10CA0000u | 0x00050000u;

    Point design(1280, 720);
    if (ConfigManager* config = ConfigManager::instancePointer())
        design = config->getCurrentPlatform().resolution;
    info->clientWidth = design.x;
    info->clientHeight = design.y;

    std::string error;
    // The window opens at the design size; the reset at the end of this function gives it the size
    // and mode that really apply.
    platform::NativeWindow* window =
        platform::createMainWindow(gApplication->getTitle().c_str(), design.x, design.y, &error);
    if (!window) {
        std::string text = "Failed to create the main window: " + error;
        reportAssert("TK", text.c_str(), __FILE__, __LINE__);
    }
    info->window = window;
    // The host has to be in place before resetWindow, which skips its sizing calls while sHost is
    // null.
    setWindowHost(platform::createWindowHost(window));
    resetWindow(true, true);
}

// The input manager gets each event first, so its state is up to date before any window message
// activates, deactivates or resizes something.
void dispatchEvent(const platform::Event& event) {
    if (InputManager* input = InputManager::instancePointer())
        input->handleEvent(event);

    using platform::EventType;
    switch (event.type) {
    case EventType::Quit:
    case EventType::WindowClose:
        mainWindowProc(WindowMessage::Destroy, 0, 0);
        break;
    case EventType::MouseMotion:
    case EventType::PointerEntered:
        mainWindowProc(WindowMessage::SetCursor, 0, kHitClient);
        break;
    case EventType::WindowResized:
        // Packs both sides into one value, 16 bits each: 1280 x 720 becomes 1280 + 720 * 65536,
        // which the Size case splits again. A side above 65535 would lose its upper bits.
        mainWindowProc(WindowMessage::Size, kSizeRestored, (event.width & 0xFFFF) | ((event.height & 0xFFFF) << 16));
        break;
    case EventType::WindowMoved:
        rereadPointer();
        break;
    case EventType::WindowMinimized:
        mainWindowProc(WindowMessage::Size, kSizeMinimized, 0);
        break;
    case EventType::WindowMaximized:
        mainWindowProc(WindowMessage::Size, kSizeMaximized, (event.width & 0xFFFF) | ((event.height & 0xFFFF) << 16));
        break;
    case EventType::WindowExposed:
        mainWindowProc(WindowMessage::Paint, 0, 0);
        break;
    case EventType::FocusGained:
        // After a complete loss of focus the mask climbs 4, 12, 14 over these three messages, so
        // the application normally becomes active only at the last one.
        mainWindowProc(WindowMessage::ActivateApp, 1, 0);
        mainWindowProc(WindowMessage::NcActivate, 1, 0);
        mainWindowProc(WindowMessage::Activate, 1, 0);
        break;
    case EventType::FocusLost:
        // Done before the messages below, so the buttons are already up when the application is
        // deactivated.
        endHeldPress();
        mainWindowProc(WindowMessage::NcActivate, 0, 0);
        mainWindowProc(WindowMessage::Activate, 0, 0);
        mainWindowProc(WindowMessage::ActivateApp, 0, 0);
        break;
    case EventType::PointerLeft:
        // A hit area of 0 is not kHitClient, so the system cursor reappears once the pointer has
        // left.
        mainWindowProc(WindowMessage::SetCursor, 0, 0);
        break;
    default:
        break;
    }
}

}  // namespace TK::shell
