// Full screen in a real X window with no window manager, as in a kiosk session or on a bare X
// server: the window covers the display from its origin, wherever its windowed place was, and
// goes to its windowed place again when full screen ends. What counts is where the X server has
// the window, not what SDL believes; and the game reads the pointer's place afresh in the window
// after each change of mode. Runs in the run under Xvfb (run_in_xvfb.sh); with any other video
// driver it is skipped.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ConfigManager.h"
#include "InputManager.h"
#include "MainWindow.h"
#include "platform/Events.h"
#include "platform/WindowHost.h"
#include "platform/WindowSystem.h"

// Xlib's macros (None, Bool, Status) last, after every header that could use those names.
#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>

namespace TK {
// Points in the failure messages.
void PrintTo(const Point& p, std::ostream* out) { *out << "(" << p.x << ", " << p.y << ")"; }
}  // namespace TK

namespace {

using TK::Point;

struct Placement {
    int x = -1;
    int y = -1;
    int width = 0;
    int height = 0;
};

// The window's place and size on the X server (relative to the root window), once the requests
// made so far have been handled.
Placement placed(SDL_Window* window) {
    Placement p;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) {
        ADD_FAILURE() << "no X11 window: " << SDL_GetError();
        return p;
    }
    Display* display = info.info.x11.display;
    for (int i = 0; i < 10; ++i) {
        XSync(display, False);
        SDL_PumpEvents();
        SDL_Delay(10);
    }
    XWindowAttributes attributes;
    ::Window child = 0;
    if (!XGetWindowAttributes(display, info.info.x11.window, &attributes) ||
        !XTranslateCoordinates(display, info.info.x11.window, DefaultRootWindow(display), 0, 0, &p.x, &p.y,
                               &child)) {
        ADD_FAILURE() << "the window's place cannot be read";
        return p;
    }
    p.width = attributes.width;
    p.height = attributes.height;
    return p;
}

// The X server's answers about the window and the pointer.
struct X11Window {
    explicit X11Window(SDL_Window* window) {
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        if (SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11) {
            display = info.info.x11.display;
            xwindow = info.info.x11.window;
        }
    }
    // Where the pointer is: relative to the root window, or to the window's drawing area.
    Point pointer(bool relativeToWindow) const {
        ::Window root = 0, child = 0;
        int rootX = 0, rootY = 0, x = 0, y = 0;
        unsigned int mask = 0;
        XQueryPointer(display, xwindow, &root, &child, &rootX, &rootY, &x, &y, &mask);
        return relativeToWindow ? Point(x, y) : Point(rootX, rootY);
    }

    Display* display = nullptr;
    ::Window xwindow = 0;
};

class FullScreenWindow : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        videoStarted = true;
        const char* driver = SDL_GetCurrentVideoDriver();
        if (!driver || std::string(driver) != "x11")
            GTEST_SKIP() << "needs a real X window (the run under Xvfb); the video driver is "
                         << (driver ? driver : "none");
        ASSERT_EQ(SDL_GetDisplayBounds(0, &bounds), 0) << SDL_GetError();
        std::string error;
        window = TK::platform::toSdlWindow(TK::platform::createMainWindow("full screen test", 640, 480, &error));
        ASSERT_NE(window, nullptr) << error;
        host.reset(TK::platform::createWindowHost(TK::platform::toNativeWindow(window)));
    }
    void TearDown() override {
        host.reset();
        if (window)
            SDL_DestroyWindow(window);
        if (videoStarted)
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    bool videoStarted = false;
    SDL_Rect bounds{};
    SDL_Window* window = nullptr;
    std::unique_ptr<TK::platform::WindowHost> host;
};

TEST_F(FullScreenWindow, CoversTheDisplayFromItsOriginAndGoesBackToItsWindowedPlace) {
    const Point size(640, 480);
    // Windowed, partly off the display's bottom right corner.
    host->applyWindowed(Point(bounds.x + bounds.w - 200, bounds.y + bounds.h - 150), size, size);
    Placement p = placed(window);
    ASSERT_EQ(p.x, bounds.x + bounds.w - 200);
    ASSERT_EQ(p.y, bounds.y + bounds.h - 150);

    host->applyFullscreen(Point(bounds.w, bounds.h));
    p = placed(window);
    EXPECT_EQ(p.x, bounds.x) << "full screen starts at the display's left edge";
    EXPECT_EQ(p.y, bounds.y) << "full screen starts at the display's top edge";
    EXPECT_EQ(p.width, bounds.w);
    EXPECT_EQ(p.height, bounds.h);

    // Asked again while full screen (a device reset does that): it stays.
    host->applyFullscreen(Point(bounds.w, bounds.h));
    p = placed(window);
    EXPECT_EQ(p.x, bounds.x);
    EXPECT_EQ(p.y, bounds.y);

    host->applyWindowed(Point(bounds.x + 100, bounds.y + 80), size, size);
    p = placed(window);
    EXPECT_EQ(p.x, bounds.x + 100);
    EXPECT_EQ(p.y, bounds.y + 80);
    EXPECT_EQ(p.width, 640);
    EXPECT_EQ(p.height, 480);
}

// A change of mode (or of the window's size) moves and sizes the window under a pointer that stays
// where it is, and no motion tells the game: the program reads the pointer's place afresh in the
// new window's coordinates, without moving it, so that the cursor it draws, the hover and the next
// click agree with it.
TEST_F(FullScreenWindow, ThePointerIsReadAfreshInTheNewWindowAfterAChangeOfModeOrSize) {
    // The shell's window procedure over this window, at a design smaller than the display, so that
    // the windowed place lies inside the display; the input manager is fed by the event pump.
    TK::ConfigManager::Platform pc;
    pc.name = "pc";
    pc.resolution = Point(800, 600);
    TK::ConfigManager config(pc);
    TK::InputManager input;
    input.init();
    TK::shell::setWindowHost(host.get());
    const X11Window x11(window);
    ASSERT_NE(x11.display, nullptr);
    auto pump = [&] {
        placed(window);
        TK::platform::Event event;
        while (TK::platform::pollEvent(&event))
            TK::shell::dispatchEvent(event);
        input.update();
    };
    auto gamePointer = [&] { return input.getMouseDevice()->getClientPosition(); };

    gFullscreen = 0;
    TK::shell::resetWindow(false, true);
    pump();
    // The user puts the pointer on the window (the system moves it there).
    int left = 0, top = 0;
    SDL_GetWindowPosition(window, &left, &top);
    SDL_WarpMouseGlobal(left + 300, top + 200);
    pump();
    ASSERT_EQ(gamePointer(), Point(300, 200));
    const Point onTheScreen = x11.pointer(false);

    Point before = x11.pointer(true);
    for (const uint8_t fullscreen : {1, 0}) {
        SCOPED_TRACE(fullscreen ? "full screen on" : "full screen off");
        gFullscreen = fullscreen;
        TK::shell::resetWindow(false, true);
        pump();
        const Point inWindow = x11.pointer(true);
        EXPECT_NE(inWindow, before) << "the window moved under the pointer";
        EXPECT_EQ(gamePointer(), inWindow);
        EXPECT_EQ(x11.pointer(false), onTheScreen) << "the pointer itself was not moved";
        before = inWindow;
    }
    // The desktop moves the window and changes its size (as a window manager's maximising does):
    // the change of size tells the game.
    XMoveResizeWindow(x11.display, x11.xwindow, 100, 40, 1000, 620);
    pump();
    EXPECT_NE(x11.pointer(true), before) << "the window moved under the pointer";
    EXPECT_EQ(gamePointer(), x11.pointer(true));
    EXPECT_EQ(x11.pointer(false), onTheScreen);
    TK::shell::setWindowHost(nullptr);
    gFullscreen = 0;
}

}  // namespace
