#include "Termination.h"

#include <unistd.h>

#include <atomic>
#include <csignal>

namespace TK::shell {

namespace {

enum Phase : int { kStarting, kRunning, kClosing, kEnded };

// Lock-free atomics only: the handlers read and write them, on whichever thread takes the signal.
std::atomic<int> sPhase{kStarting};
std::atomic<int> sInstalled{0};
// Set by the signal that asks for the close.
std::atomic<int> sTerminate{0};
// Set once the close has been asked for, however it was.
std::atomic<int> sCloseAsked{0};
std::atomic<int> sBoundArmed{0};
// A signal that ends the program once the exit save has ended (0: none).
std::atomic<int> sWaiting{0};

static_assert(std::atomic<int>::is_always_lock_free);

// Only calls that are safe in a signal handler. The signal's own action (the process ends, killed
// by it) runs once the handler returns, or at once when it is raised outside one.
void endBySignal(int number) {
    signal(number, SIG_DFL);
    raise(number);
}

void onBound(int) { endBySignal(SIGTERM); }

// Once, from whichever thread asks first; nothing lifts it.
void armBound() {
    if (sInstalled.load() && !sBoundArmed.exchange(1))
        alarm(kCloseBoundSeconds);
}

// Ends the program by a signal that waited, once the exit save has ended. Whoever takes a waiting
// signal first acts on it, so one that comes just as the wait ends is neither lost nor acted on
// twice.
void endIfDue() {
    if (sPhase.load() == kEnded)
        if (const int number = sWaiting.exchange(0))
            endBySignal(number);
}

void onTerminationSignal(int number) {
    const int phase = sPhase.load();
    if (phase == kStarting || phase == kEnded) {
        endBySignal(number);
        return;
    }
    armBound();
    if (!sCloseAsked.exchange(1)) {
        sTerminate.store(1);
        return;  // the close is asked for
    }
    sWaiting.store(number);
    // The exit save may have ended between the look at the phase and the store.
    endIfDue();
}

// Whether the process was started with the signal ignored.
bool ignoredFromTheStart(int number) {
    struct sigaction current {};
    return sigaction(number, nullptr, &current) == 0 && !(current.sa_flags & SA_SIGINFO) &&
           current.sa_handler == SIG_IGN;
}

}  // namespace

void installTerminationHandlers() {
    struct sigaction action {};
    sigemptyset(&action.sa_mask);
    action.sa_handler = onBound;
    sigaction(SIGALRM, &action, nullptr);
    action.sa_handler = onTerminationSignal;
    for (const int number : {SIGINT, SIGTERM, SIGHUP}) {
        // Started to outlive its terminal (nohup): a hang-up is none of its business.
        if (number == SIGHUP && ignoredFromTheStart(number))
            continue;
        sigaction(number, &action, nullptr);
    }
    sInstalled.store(1);
}

bool terminationRequested() { return sTerminate.load() != 0; }

void closeAsked() {
    sCloseAsked.store(1);
    armBound();
}

void frameLoopBegins() { sPhase.store(kRunning); }

void frameLoopEnds() { sPhase.store(kClosing); }

void exitSaveEnded() {
    int closing = kClosing;
    if (sPhase.compare_exchange_strong(closing, kEnded))
        endIfDue();
}

}  // namespace TK::shell
