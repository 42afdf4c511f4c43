#pragma once
// The menu opened during a level: the sound and music volume bars (changed live), help, accept
// (keeps the volumes and saves), close (puts the volumes back) and the map button, which asks
// whether to leave the level. Result 1: continue the level; 0: the player leaves it.
#include "dialogs/DialogWindow.h"
#include "dialogs/VolumeBars.h"

class ConfirmWindow;
class HelpWindow;

class IngameMenuWindow : public DialogWindow, public ScrollBarListener, public DialogWindowListener {
public:
    IngameMenuWindow();
    // Marks the question and the help page for deletion.
    ~IngameMenuWindow() override;

    // Reports event 1, sets result 1, keeps the volumes and shows the menu with replace.
    void open();
    void update(float dt) override;
    void scrolled(ScrollBar* bar, float value) override;
    // The exit question: accepted (0) closes the menu with result 0.
    void hidden(DialogWindow* window) override;

    void acceptClicked();
    void closeClicked();
    void mapClicked();
    void helpClicked();

    VolumeBars& getBars() { return mBars; }
    ConfirmWindow* getConfirmWindow() const { return mConfirm; }
    HelpWindow* getHelpWindow() const { return mHelp; }

private:
    VolumeBars mBars;
    ConfirmWindow* mConfirm = nullptr;
    HelpWindow* mHelp = nullptr;
};
