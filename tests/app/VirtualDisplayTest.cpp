// The test's own X server, asked about its windows while another client makes and ends windows
// as fast as it can: a window that goes between the listing and the look is passed over, and the
// test program goes on.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "VirtualDisplay.h"

// Last: Xlib's macros would break the headers after it.
#include <X11/Xlib.h>

TEST(VirtualDisplay, WindowsThatGoWhileTheyAreListedArePassedOver) {
    if (!apptest::VirtualDisplay::installed())
        GTEST_SKIP() << "Xvfb is not installed";
    apptest::VirtualDisplay display;
    ASSERT_TRUE(display.running());
    Display* client = XOpenDisplay(display.name().c_str());
    ASSERT_NE(client, nullptr);

    std::atomic<bool> stop{false};
    std::atomic<int> looks{0};
    std::thread looker([&] {
        while (!stop.load()) {
            EXPECT_FALSE(display.showsWindow("no such window"));
            EXPECT_FALSE(display.pressReturn("no such window"));
            ++looks;
        }
    });
    // Shown windows, made and ended in batches, until the looker has looked often enough to meet
    // windows that went (a second at most).
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    while (looks.load() < 40 && std::chrono::steady_clock::now() < end) {
        std::vector<::Window> windows;
        for (int i = 0; i < 100; ++i) {
            windows.push_back(XCreateSimpleWindow(client, DefaultRootWindow(client), i, i, 8, 8, 0, 0, 0));
            XMapWindow(client, windows.back());
        }
        XSync(client, False);
        for (::Window window : windows)
            XDestroyWindow(client, window);
        XSync(client, False);
    }
    stop = true;
    looker.join();
    EXPECT_GT(looks.load(), 0);
    XCloseDisplay(client);
}
