/*
 * Chooses once a frame whether to tell the player about saving. Held saves are tested first and
 * always return, so the ordinary failure text cannot appear while they last.
 */
#include "dialogs/SaveFailedWindow.h"

#include "GameProperties.h"
#include "animationeditor/TextSceneNode.h"

SaveFailedWindow::SaveFailedWindow() : DialogWindow("save_failed_window_ui", "SaveFailedWindow", "gui") {
    connectButton<DialogWindow>("btnClose", &DialogWindow::closeClicked);
}

void SaveFailedWindow::check(bool atMainMenu) {
    GameProperties* properties = GameProperties::instancePointer();
    if (properties && properties->areSavesHeld()) {
        if (atMainMenu && !mHeldTold) {
            mHeldTold = true;
            showText(kHeldText);
        }
        return;
    }
    if (!properties || !properties->hasLastSaveFailed()) {
        // A working save rearms the message: fail, fail, success, fail shows it twice. mHeldTold
        // is never cleared.
        mTold = false;
        return;
    }
    if (mTold)
        return;
    mTold = true;
    showText(kFailedText);
}

void SaveFailedWindow::showText(const char* key) {
    AE::ISceneNode* scene = getScene();
    if (auto* text = dynamic_cast<AE::TextSceneNode*>(scene ? scene->findNode("text") : nullptr)) {
        text->setLocalized(true);
        text->setText(key);
    }
    show(false);
}
