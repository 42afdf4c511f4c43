#pragma once
// The game's dialog windows: every window, the visible ones and one pending window.
//
// Stand-in: no dialog window exists yet, so the manager keeps none and is never busy unless a
// test says so; the application updates it each frame and asks it to lay the windows out again
// when the screen turns. Without an instance nothing is busy.
#include "Singleton.h"

class DialogWindowManager : public TK::Singleton<DialogWindowManager> {
public:
    ~DialogWindowManager() override = default;
    // Once a frame, before the game states.
    virtual void updateDialogs(float /*dt*/) {}
    // Lays every window out for the current screen.
    virtual void refreshAll() {}
    // True while a window is visible or pending.
    virtual bool isBusy() const { return mBusy; }
    void setBusyForTests(bool busy) { mBusy = busy; }

    // False when no manager exists.
    static bool busyNow() {
        DialogWindowManager* manager = instancePointer();
        return manager != nullptr && manager->isBusy();
    }

private:
    bool mBusy = false;
};
