#include "dialogs/SaveFailedWindow.h"

#include "GameProperties.h"

SaveFailedWindow::SaveFailedWindow() : DialogWindow("save_failed_window_ui", "SaveFailedWindow", "gui") {
    connectButton<DialogWindow>("btnClose", &DialogWindow::closeClicked);
}

void SaveFailedWindow::check() {
    GameProperties* properties = GameProperties::instancePointer();
    if (!properties || !properties->hasLastSaveFailed()) {
        mTold = false;
        return;
    }
    if (mTold)
        return;
    mTold = true;
    show(false);
}
