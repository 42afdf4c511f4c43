/*
 * Presents a lost level. The constructor wires the buttons and looks up the panel markers and
 * friend lists once; open() then fills in the score, title, social state and friends' rows before
 * asking to show the dialog.
 */
#include "dialogs/FailLevelWindow.h"

#include "animationeditor/SceneNode.h"
#include "dialogs/LevelDialogSupport.h"
#include "modes/LevelInfo.h"
#include "ui/UISceneList.h"

FailLevelWindow::FailLevelWindow() : DialogWindow("fail_level_window_ui", "FailLevelWindow", "gui") {
    connectButton<DialogWindow>("btnReplay", &DialogWindow::declineClicked);
    connectButton<DialogWindow>("btnClose", &DialogWindow::acceptClicked);
    leveldialog::setText(getScene(), "#score", "", false);
    mLeftPanel = listenToSceneMarker("leftPanel");
    mBottomPanel = listenToSceneMarker("bottomPanel");
    if (TK::UIWidget* widget = getWidget()) {
        // The pointer stays null when the child is missing or is not a scene list.
        mLeftFriends = dynamic_cast<TK::UISceneList*>(widget->findChild("leftListFriends"));
        mBottomFriends = dynamic_cast<TK::UISceneList*>(widget->findChild("bottomListFriends"));
    }
}

FailLevelWindow::~FailLevelWindow() = default;

void FailLevelWindow::open(int32_t score, LevelInfo* level) {
    if (!level)
        return;
    // Kept as a plain pointer that the window does not free, so the level has to outlive its use
    // here.
    mLevel = level;
    if (AE::ISceneNode* scene = getScene())
        scene->playMarker("stars0", true);
    leveldialog::setWideText(getScene(), "#score", leveldialog::fillTranslated("FAIL_SCORE", {score}));
    leveldialog::setTitle(getScene(), "#levelNum", *level);
    leveldialog::showSocialState(*this);
    mFriends.fill(level);
    show(true);
}
