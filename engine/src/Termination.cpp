#include "Termination.h"

#include <unistd.h>

#include <atomic>
#include <csignal>

namespace TK::shell {

namespace {

enum Phase : int { kStarting, kRunning, kClosing, kEnded };

// Lock-free atomics only: the handlers read and write them, on whichever thread takes the signal.
std::atomic<int> sPhase{kStarting};
// Set by the signal that asks for the close.
std::atomic<int> sTerminate{0};
// The depth of the saves being written (main thread), and whether the outermost has put a file in
// place.
std::atomic<int> sSaving{0};
std::atomic<int> sPlaced{0};
// Whether the limit is armed, and whether it has given the save being written its grace.
std::atomic<int> sLimitArmed{0};
std::atomic<int> sGraceGiven{0};
// A signal that ends the program once nothing makes it wait (0: none).
std::atomic<int> sWaiting{0};
// The limit ran out while a save was being written: the program ends at the save's end.
std::atomic<int> sLimitDue{0};

static_assert(std::atomic<int>::is_always_lock_free);

// Only calls that are safe in a signal handler. The signal's own action (the process ends, killed
// by it) runs once the handler returns, or at once when it is raised outside one.
void endBySignal(int number) {
    signal(number, SIG_DFL);
    raise(number);
}

bool saving() { return sSaving.load() > 0; }

// A signal waits for the save being written, and once the close has been asked for, for the exit
// save's end.
bool signalMustWait() {
    const int phase = sPhase.load();
    return saving() || phase == kClosing || (phase == kRunning && sTerminate.load());
}

// Ends the program by what waited, if anything did and nothing makes it wait any more. Whoever
// takes a waiting signal first acts on it, so one that comes just as the wait ends is neither
// lost nor acted on twice.
void endIfDue() {
    if (!saving() && sLimitDue.exchange(0))
        endBySignal(SIGTERM);
    if (!signalMustWait())
        if (const int number = sWaiting.exchange(0))
            endBySignal(number);
}

void onLimit(int) {
    if (!sLimitArmed.load())
        return;  // the limit of a close that has since ended
    if (saving()) {
        if (!sPlaced.load() && !sGraceGiven.exchange(1)) {
            alarm(kSaveGraceSeconds);
            return;
        }
        if (sPlaced.load()) {
            sLimitDue.store(1);
            // The save may have ended between the look above and the store.
            endIfDue();
            return;
        }
    }
    endBySignal(SIGTERM);
}

void armLimit() {
    if (sLimitArmed.exchange(1))
        return;
    struct sigaction action {};
    action.sa_handler = onLimit;
    sigemptyset(&action.sa_mask);
    sigaction(SIGALRM, &action, nullptr);
    alarm(kCloseSeconds);
}

void onTerminationSignal(int number) {
    const int phase = sPhase.load();
    if (phase == kRunning || phase == kClosing)
        armLimit();
    if (phase == kRunning && !sTerminate.exchange(1))
        return;  // the close is asked for
    if (!signalMustWait()) {
        endBySignal(number);
        return;
    }
    sWaiting.store(number);
    // The wait may have ended between the look above and the store.
    endIfDue();
}

}  // namespace

void installTerminationHandlers() {
    struct sigaction action {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

bool terminationRequested() { return sTerminate.load() != 0; }

void frameLoopBegins() { sPhase.store(kRunning); }

void frameLoopEnds() {
    // The close the loop's limit measured has ended; the exit save is not measured by it.
    sLimitArmed.store(0);
    alarm(0);
    sGraceGiven.store(0);
    sPhase.store(kClosing);
}

void exitSaveEnded() {
    int closing = kClosing;
    if (sPhase.compare_exchange_strong(closing, kEnded))
        endIfDue();
}

SaveInProgress::SaveInProgress() {
    if (sSaving.fetch_add(1) == 0) {
        sPlaced.store(0);
        sGraceGiven.store(0);
    }
}

SaveInProgress::~SaveInProgress() {
    if (sSaving.fetch_sub(1) != 1)
        return;
    sPlaced.store(0);
    endIfDue();
}

void SaveInProgress::filePlaced() { sPlaced.store(1); }

}  // namespace TK::shell
