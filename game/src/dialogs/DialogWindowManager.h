#pragma once
// The game's dialog windows: every window, the visible ones (showing, shown or hiding, in the order
// they were shown) and one pending window that shows once nothing is visible any more.
//
// Windows marked for deletion are dropped from the lists at the next updateDialogs() and freed
// there; windows still registered when the manager goes are left to their owners, except the
// marked ones, which it frees.
#include <vector>

#include "Singleton.h"
#include "dialogs/DialogWindow.h"

class DialogWindowManager : public DialogWindowListener, public TK::Singleton<DialogWindowManager> {
public:
    DialogWindowManager() = default;
    ~DialogWindowManager() override;

    // Appends the window unless it is registered already (the window's constructor).
    void registerWindow(DialogWindow* window);
    // Takes the window out of every list (the window's destructor).
    void unregisterWindow(DialogWindow* window);
    bool isRegistered(const DialogWindow* window) const;
    // From DialogWindow::show only.
    void requestDialog(DialogWindow* window, bool replace);
    // A window is visible or pending.
    virtual bool isBusy() const;
    // The hidden window leaves the visible list; the pending one shows when none is left.
    void hidden(DialogWindow* window) override;
    void onWindowHidden(DialogWindow* window) { hidden(window); }
    // Ends every visible window at once, with no hide, and drops the pending one; no listener
    // hears of it. For a screen built anew: what stood over the old one goes with it, unanswered.
    void endAll();
    // Once a frame, before the game states: updates the visible windows, then drops and frees the
    // windows marked for deletion.
    virtual void updateDialogs(float dt);
    // Lays every window out again (the screen turned).
    virtual void refreshAll();
    bool isTopmost(const DialogWindow* window) const;
    // Takes a dying listener out of every window's listener list.
    void forgetListener(DialogWindowListener* listener);

    const std::vector<DialogWindow*>& getWindows() const { return mAll; }
    const std::vector<DialogWindow*>& getVisible() const { return mVisible; }
    DialogWindow* getPending() const { return mPending; }

    // A test seam: the manager reports busy although no window is visible.
    void setBusyForTests(bool busy) { mBusyForTests = busy; }

    // False when no manager exists.
    static bool busyNow() {
        DialogWindowManager* manager = instancePointer();
        return manager != nullptr && manager->isBusy();
    }

private:
    // Drops every marked window from the lists and frees it; freeing one may mark others (its own
    // sub-dialogs), which go in the same pass.
    void freeMarkedWindows();

    std::vector<DialogWindow*> mAll;
    std::vector<DialogWindow*> mVisible;
    DialogWindow* mPending = nullptr;
    bool mBusyForTests = false;
};
