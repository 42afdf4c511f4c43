#include "MainLoop.h"

#include <unistd.h>

#include <csignal>

#include "Application.h"
#include "MainWindow.h"
#include "platform/Events.h"
#include "platform/MonotonicClock.h"
#include "platform/SingleInstance.h"
#include "platform/WindowHost.h"
#include "platform/WindowSystem.h"

namespace TK::shell {

namespace {

volatile std::sig_atomic_t sTerminate = 0;
// Set while the frame loop runs: only then is there a pass that turns a signal into the close.
volatile std::sig_atomic_t sLoopRunning = 0;
// How long the close that a signal asks for may take before the signal ends the program itself
// (the close waits on something that does not answer: a file, a device, a thread).
constexpr unsigned kCloseSeconds = 5;

// Only calls that are safe in a signal handler. The signal's own action (the process ends, killed
// by it) runs once the handler returns.
void endBySignal(int number) {
    signal(number, SIG_DFL);
    raise(number);
}

void onCloseOverdue(int) { endBySignal(SIGTERM); }

void onTerminationSignal(int number) {
    if (!sLoopRunning) {
        // Starting or ending: nothing would look at the request.
        endBySignal(number);
        return;
    }
    sTerminate = 1;
    signal(SIGALRM, onCloseOverdue);
    alarm(kCloseSeconds);
}

void raiseWindow() {
    platform::WindowHost* host = getWindowHost();
    if (!host)
        return;
    if (host->isMinimized())
        host->restore();
    host->raise();
}

}  // namespace

void installTerminationHandlers() {
    struct sigaction action {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

bool terminationRequested() { return sTerminate != 0; }

int runMainLoop(FullscreenOption fullscreenOption, platform::SingleInstance* instance) {
    platform::Event event;
    constexpr int64_t kFrameNanoseconds = 16000000;  // at most one frame every 16 ms
    int64_t frameStart = platform::monotonicNanoseconds();
    sLoopRunning = 1;
    while (!isQuitPosted()) {
        const uint8_t wanted = fullscreenOption && fullscreenOption() ? 1 : 0;
        if (wanted != gFullscreen) {
            gFullscreen = wanted;
            resetWindow(true, true);
        }
        if (terminationRequested()) {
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
        if (elapsed >= 0 && elapsed < kFrameNanoseconds)
            platform::sleepMilliseconds(static_cast<uint32_t>((kFrameNanoseconds - elapsed + 999999) / 1000000));
        frameStart = platform::monotonicNanoseconds();
        if (gApplication) {
            gApplication->update();
            gApplication->render();
        }
    }
    sLoopRunning = 0;
    if (gApplication)
        gApplication->setRunning(false);
    return 0;
}

}  // namespace TK::shell
