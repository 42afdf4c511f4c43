#pragma once
// The menu of the level map: the sound and music volume bars (changed live), help, authors,
// accept (keeps the volumes and saves), close (puts the volumes back) and the main-menu button.
// Result 1: stay on the map; 0: go to the main menu.
#include "dialogs/DialogWindow.h"
#include "dialogs/VolumeBars.h"

class AuthorsWindow;
class HelpWindow;

class MapMenuWindow : public DialogWindow, public ScrollBarListener {
public:
    MapMenuWindow();
    // Marks the help page and the authors window for deletion.
    ~MapMenuWindow() override;

    // Reports event 1, keeps the volumes and shows the menu with replace.
    void open();
    void update(float dt) override;
    void scrolled(ScrollBar* bar, float value) override;

    void acceptClicked();
    void closeClicked();
    void mainMenuClicked();
    void helpClicked();
    void authorsClicked();

    VolumeBars& getBars() { return mBars; }
    HelpWindow* getHelpWindow() const { return mHelp; }
    AuthorsWindow* getAuthorsWindow() const { return mAuthors; }

private:
    VolumeBars mBars;
    HelpWindow* mHelp = nullptr;
    AuthorsWindow* mAuthors = nullptr;
};
