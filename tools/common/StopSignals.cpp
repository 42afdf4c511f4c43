#include "StopSignals.h"

#include <atomic>
#include <csignal>
#include <initializer_list>

namespace toolsupport {

namespace {

// The first signal that asked the run to stop, or 0. A lock-free atomic: the handler sets it, on
// whichever thread takes the signal.
std::atomic<int> gStopSignal{0};

static_assert(std::atomic<int>::is_always_lock_free);

void noteStop(int signal) {
    int nothing = 0;
    gStopSignal.compare_exchange_strong(nothing, signal);
}

}  // namespace

void catchStopSignals() {
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction current {};
        if (::sigaction(signal, nullptr, &current) != 0 ||
            (!(current.sa_flags & SA_SIGINFO) && current.sa_handler == SIG_IGN))
            continue;
        struct sigaction noting {};
        noting.sa_handler = noteStop;
        sigemptyset(&noting.sa_mask);
        // A write or a wait under way goes on: the loop stops after it.
        noting.sa_flags = SA_RESTART;
        ::sigaction(signal, &noting, nullptr);
    }
}

int stopSignal() { return gStopSignal.load(); }

int stoppedExitCode() { return 128 + gStopSignal.load(); }

}  // namespace toolsupport
