// Full screen in a real X window with no window manager, as in a kiosk session or on a bare X
// server: the window covers the display from its origin, wherever its windowed place was, and
// goes to its windowed place again when full screen ends. What counts is where the X server has
// the window, not what SDL believes. Runs in the run under Xvfb (run_in_xvfb.sh); with any other
// video driver it is skipped.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/WindowHost.h"
#include "platform/WindowSystem.h"

// Xlib's macros (None, Bool, Status) last, after every header that could use those names.
#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>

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

}  // namespace
