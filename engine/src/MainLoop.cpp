/*
 * Drives the program one pass at a time until mainWindowProc has handled a destroy message. Window
 * mode, termination and raise requests are checked before events, and events before the frame, so
 * gApplication updates and renders only on a pass that found no event waiting.
 */
#include "MainLoop.h"

#include "Application.h"
#include "MainWindow.h"
#include "Termination.h"
#include "platform/Events.h"
#include "platform/MonotonicClock.h"
#include "platform/SingleInstance.h"
#include "platform/WindowHost.h"
#include "platform/WindowSystem.h"
#include "platform/X11DisplayLoss.h"

namespace TK::shell {

namespace {

void raiseWindow() {
    platform::WindowHost* host = getWindowHost();
    if (!host)
        return;
    if (host->isMinimized())
        host->restore();
    host->raise();
}

}  // namespace

int runMainLoop(FullscreenOption fullscreenOption, platform::SingleInstance* instance) {
    platform::Event event;
    constexpr int64_t kFrameNanoseconds = 16000000;  // at most one frame every 16 ms
    int64_t frameStart = platform::monotonicNanoseconds();
    frameLoopBegins();
    while (!isQuitPosted()) {
        // Outside Xlib: the request the X server refused since the window stood ends the game.
        platform::reportDeferredXError();
        const uint8_t wanted = fullscreenOption && fullscreenOption() ? 1 : 0;
        if (wanted != gFullscreen) {
            // Stored before resetWindow, which reads gFullscreen to choose the mode it applies.
            gFullscreen = wanted;
            resetWindow(true, true);
        }
        if (terminationRequested()) {
            // Takes the same path as a closed window, so the destroy callback runs; the loop
            // condition then sees the quit flag.
            mainWindowProc(WindowMessage::Destroy, 0, 0);
            continue;
        }
        if (instance && instance->takeRaiseRequests() > 0)
            raiseWindow();

        if (platform::pollEvent(&event)) {
            dispatchEvent(event);
            continue;
        }
        const int64_t elapsed = platform::monotonicNanoseconds() - frameStart;
        // Rounds up to whole milliseconds: with 5.2 ms elapsed, 10.8 remain and 11 are slept. A
        // negative elapsed time skips the sleep.
        if (elapsed >= 0 && elapsed < kFrameNanoseconds)
            platform::sleepMilliseconds(static_cast<uint32_t>((kFrameNanoseconds - elapsed + 999999) / 1000000));
        frameStart = platform::monotonicNanoseconds();
        if (gApplication) {
            gApplication->update();
            gApplication->render();
        }
    }
    frameLoopEnds();
    if (gApplication)
        gApplication->setRunning(false);
    return 0;
}

}  // namespace TK::shell
