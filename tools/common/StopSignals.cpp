#include "StopSignals.h"

#include <atomic>
#include <csignal>
#include <initializer_list>

namespace toolsupport {

namespace {

// What stopped the run first: 0 for nothing yet, a signal's number, or kClosed. A lock-free atomic:
// the handler sets it, on whichever thread takes the signal.
constexpr int kClosed = -1;
std::atomic<int> gStop{0};

static_assert(std::atomic<int>::is_always_lock_free);

bool noteStop(int cause) {
    int nothing = 0;
    return gStop.compare_exchange_strong(nothing, cause);
}

void onStopSignal(int signal) { noteStop(signal); }

}  // namespace

void catchStopSignals() {
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction current {};
        if (::sigaction(signal, nullptr, &current) != 0 ||
            (!(current.sa_flags & SA_SIGINFO) && current.sa_handler == SIG_IGN))
            continue;
        struct sigaction noting {};
        noting.sa_handler = onStopSignal;
        sigemptyset(&noting.sa_mask);
        // A write or a wait under way goes on: the loop stops after it.
        noting.sa_flags = SA_RESTART;
        ::sigaction(signal, &noting, nullptr);
    }
}

int stopSignal() {
    const int stop = gStop.load();
    return stop > 0 ? stop : 0;
}

bool noteWindowClosed() { return noteStop(kClosed); }

bool windowClosed() { return gStop.load() == kClosed; }

int stoppedExitCode() {
    const int stop = gStop.load();
    return stop == kClosed ? kWindowClosedExitCode : 128 + stop;
}

}  // namespace toolsupport
