#include "StopSignals.h"

#include <csignal>
#include <initializer_list>

namespace toolsupport {

namespace {

volatile std::sig_atomic_t gStopSignal = 0;

void noteStop(int signal) {
    if (gStopSignal == 0)
        gStopSignal = signal;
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

int stopSignal() { return gStopSignal; }

int stoppedExitCode() { return 128 + gStopSignal; }

}  // namespace toolsupport
