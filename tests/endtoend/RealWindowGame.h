#pragma once
// The whole game in a real X window under Xvfb (run_in_xvfb.sh; with any other video driver the
// test is skipped), driven as the program's own window: its events go through the window procedure
// as the main loop hands them over. The desktop (Desktop.h) is another client of the same X server.
#include <SDL2/SDL.h>

#include <memory>
#include <string>

#include "Desktop.h"
#include "MainWindow.h"
#include "map/MapTestSupport.h"
#include "platform/Events.h"
#include "platform/WindowHost.h"

namespace endtoend {

class RealWindowGame : public maptest::MapApplication {
public:
    void SetUp() override {
        MapApplication::SetUp();
        const char* driver = SDL_GetCurrentVideoDriver();
        if (!driver || std::string(driver) != "x11")
            GTEST_SKIP() << "needs a real X window (the run under Xvfb); the video driver is "
                         << (driver ? driver : "none");
        ASSERT_TRUE(desktop.connected()) << "the desktop's own connection to the X server";
    }
    void TearDown() override {
        TK::shell::setWindowHost(nullptr);
        host.reset();
        gFullscreen = 0;
        MapApplication::TearDown();
    }

    // The game at its main menu in its window, which the shell's window procedure drives as the
    // program's own window (windowed, at the size it computes for the display).
    void startInWindow() {
        ASSERT_NO_FATAL_FAILURE(toMainMenu());
        SDL_ShowWindow(window);
        host.reset(TK::platform::createWindowHost(TK::platform::toNativeWindow(window)));
        TK::shell::setWindowHost(host.get());
        gFullscreen = 0;
        TK::shell::resetWindow(true, true);
        pump();
    }
    // What the X server did for the desktop is seen by the game: its events go through the
    // window procedure, and (unless told not to) a frame reads them.
    void pump(bool frame = true) {
        desktop.sync();
        for (int i = 0; i < 10; ++i) {
            SDL_PumpEvents();
            SDL_Delay(10);
        }
        TK::platform::Event event;
        while (TK::platform::pollEvent(&event))
            TK::shell::dispatchEvent(event);
        if (frame)
            step();
    }
    // Where the X server has the pointer, in the window's drawing area.
    TK::Point pointer() const { return desktop.pointerIn(window); }
    // The pointer device moves to this point of the game's window.
    void moveTo(const TK::Point& inWindow) {
        const TK::Point origin = desktop.screenOrigin(window);
        desktop.movePointer(TK::Point(origin.x + inWindow.x, origin.y + inWindow.y));
        pump();
    }
    // A click of the pointer device where it is, a frame for the press and one for the release.
    void click() {
        desktop.pressButton(1);
        pump();
        desktop.releaseButton(1);
        pump();
    }

    Desktop desktop;
    std::unique_ptr<TK::platform::WindowHost> host;
};

// The same, for tests that press the pointer device itself (the X test extension): skipped where
// the build has no such device.
class PointerDeviceGame : public RealWindowGame {
public:
    void SetUp() override {
        RealWindowGame::SetUp();
        if (!IsSkipped() && !HasFatalFailure() && !desktop.hasPointerDevice())
            GTEST_SKIP() << "needs the X test extension's pointer device (libXtst)";
    }
};

}  // namespace endtoend
