#pragma once
// The main window: its size in windowed and full-screen mode, the window procedure that turns
// the windowing system's events into engine actions, and the activity mask.
#include <cstdint>
#include <optional>
#include <string>

#include "Point.h"
#include "platform/WindowHost.h"

namespace TK::platform {
struct Event;
}

// Window mode now applied (1 = full screen).
extern uint8_t gFullscreen;
// Activity bits: 2 window active, 4 application active, 8 non-client area active.
extern uint32_t gActivityMask;
extern TK::Point gMinTrackSize;
extern TK::Point gMaxTrackSize;
extern TK::Point gLastDesktopSize;

namespace TK::shell {

using platform::DisplayMetrics;
using platform::WindowHost;

inline constexpr uint32_t kActivityWindow = 2;
inline constexpr uint32_t kActivityApplication = 4;
inline constexpr uint32_t kActivityNonClient = 8;
inline constexpr uint32_t kActivityAll = kActivityWindow | kActivityApplication | kActivityNonClient;

// Everything the window size depends on.
struct WindowSizeInput {
    bool fullscreen = false;
    Point design;                 // the platform's design resolution
    int fitType = 0;              // fullscreenFitType of the platform
    float minimalAspect = 1.33f;  // fullscreenMinimalAspect of the platform
    DisplayMetrics metrics;
    // The two numbers of "resolution.txt", in file order, when the file was read and usable.
    std::optional<Point> override;
};

struct WindowSize {
    Point client;    // drawing area
    Point window;    // outer size with decorations
    Point position;  // outer top-left corner
};

// The size computation itself, free of any windowing system.
WindowSize computeWindowSize(const WindowSizeInput& input);

// Reads the two lines of a "resolution.txt" (each at most 63 characters, parsed as integers).
// Empty when the file does not open or either value is below 1 (such a file is ignored).
std::optional<Point> readResolutionOverride(const std::string& path);

// The host in use (set by createMainWindow, or by tests); null before the window exists.
WindowHost* getWindowHost();
void setWindowHost(WindowHost* host);

// Messages of the window procedure.
enum class WindowMessage {
    Destroy,
    Size,            // wParam: size kind; lParam: width | height << 16
    Activate,        // wParam: 0 inactive, else active
    Paint,
    ActivateApp,     // wParam: 0 inactive, 1 active
    SetCursor,       // lParam: hit area (kHitClient over the drawing area)
    GetMinMaxInfo,
    NcActivate,      // wParam: 0 inactive, else active
    SysCommand,      // wParam: SysCommand value
    PowerBroadcast,  // wParam: 0 suspend query; lParam bit 0: user interaction allowed
};

inline constexpr uintptr_t kSizeRestored = 0;
inline constexpr uintptr_t kSizeMinimized = 1;
inline constexpr uintptr_t kSizeMaximized = 2;
inline constexpr intptr_t kHitClient = 1;
inline constexpr intptr_t kDenySuspend = 0x424D5144;
enum SysCommand : uintptr_t { kSysRestore = 1, kSysMinimize = 2, kSysScreenSave = 3 };

intptr_t mainWindowProc(WindowMessage message, uintptr_t wParam, intptr_t lParam);

// Client, outer size and position for the current mode and configuration (any may be null);
// also rewrites gMaxTrackSize.
void computeWindowSize(Point* client, Point* window, Point* position);
void getDesktopResolution(int* width, int* height);
void checkDesktopResolution();
void setActivityFlag(uint32_t bit, bool on);
void windowSizeChanged(int width, int height);
void resetWindow(bool resetDevice, bool recentre);
// Creates the main window (OpenGL capable) for the application and applies the current mode.
void createMainWindow();

// Called on the window's destroy message before the loop is told to end (the game saves its
// social data there). May be empty.
using DestroyCallback = void (*)();
void setDestroyCallback(DestroyCallback callback);

// True once the destroy message asked the loop to end.
bool isQuitPosted();
void clearQuitPosted();

// Turns one event into the window procedure's messages (after handing it to the input manager).
void dispatchEvent(const platform::Event& event);

}  // namespace TK::shell
