#pragma once
// A temporary file or folder that a tool makes beside its output, removed when a signal ends the
// tool (SIGINT, SIGTERM, SIGHUP) before the tool's own clean-up could run: the handler removes
// every name held at that moment, with calls that are safe in a signal handler only, and then ends
// the process by the same signal, as it would have ended without the handler. The handler is put
// in place for a signal only where the signal's action is the default one: a signal the process
// ignores stays ignored, and a handler of the program's own (which ends it in its own way) stays.
//
// A folder is removed with what is in it, down to kDeepestRemoved levels below it.
#include <string>

#include <signal.h>

namespace TK {

class RemovedOnSignal {
public:
    // The levels below a held folder whose contents a signal removes.
    static constexpr int kDeepestRemoved = 2;

    // Holds `path` (a file, or a folder when `folder`) until destroyed or let go. A path that does
    // not fit, or one more than the most names held at once, is not held (the tool's clean-up
    // still removes it when it ends of itself).
    explicit RemovedOnSignal(const std::string& path, bool folder = false);
    // Lets the name go: a signal from then on leaves it.
    ~RemovedOnSignal();
    RemovedOnSignal(const RemovedOnSignal&) = delete;
    RemovedOnSignal& operator=(const RemovedOnSignal&) = delete;

    // Lets the name go before the end of this object: what stands there is the tool's to keep.
    void release();

    // The signals that remove the names held, blocked while it lives on the calling thread: a step
    // that must not be cut halfway (names moved into place one after the other, or a file made and
    // removed again) runs whole, and a signal that came meanwhile ends the process when it is gone.
    class Held {
    public:
        Held();
        ~Held();
        Held(const Held&) = delete;
        Held& operator=(const Held&) = delete;

    private:
        bool mBlocked = false;
        sigset_t mPrevious;  // the thread's signal mask before
    };

    // Lives while a temporary name is made and then held: the handlers are in place and the
    // signals blocked (Held) before the name is made, so that no signal finds it made and not yet
    // held. A signal that came meanwhile waits until this is gone, then removes the name and ends
    // the process.
    class Making {
    public:
        Making();

    private:
        Held mHeld;
    };

private:
    int mSlot = -1;
};

}  // namespace TK
