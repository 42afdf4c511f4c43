#include "dialogs/ResetQuestionWindow.h"

#include <algorithm>
#include <string>

#include "InputManager.h"
#include "animationeditor/SceneNode.h"
#include "animationeditor/TextSceneNode.h"
#include "dialogs/CalendarClock.h"

ResetQuestionWindow::ResetQuestionWindow() : DialogWindow("reset_question_window_ui", "ResetQuestionWindow", "gui") {
    connectButton<DialogWindow>("btnReject", &DialogWindow::closeClicked);
    mAcceptNode = findSceneNode("btnAccept");
    mTimerText = findSceneNode("#timer");
}

void ResetQuestionWindow::show(bool replace) {
    setResult(1);
    mHolding = false;
    DialogWindow::show(replace);
    if (mTimerText)
        mTimerText->setEnabled(false);
}

void ResetQuestionWindow::showTimer(int64_t seconds) {
    if (auto* text = dynamic_cast<AE::TextSceneNode*>(mTimerText))
        text->setText(std::to_string(seconds));
}

void ResetQuestionWindow::update(float dt) {
    DialogWindow::update(dt);
    if (!TK::InputManager::instancePointer())
        return;
    if (TK::isMouseLeftPressed()) {
        const TK::Point mouse = TK::getMousePosition();
        if (mAcceptNode && mAcceptNode->hitTest(mouse.x, mouse.y, true)) {
            mHolding = true;
            mHoldStart = dialogclock::now();
            if (mTimerText) {
                mTimerText->setEnabled(true);
                if (auto* text = dynamic_cast<AE::TextSceneNode*>(mTimerText))
                    text->setLocalized(false);
            }
            showTimer(kHoldSeconds);
        }
        return;
    }
    if (!mHolding)
        return;
    if (TK::isMouseLeftReleased()) {
        if (mTimerText)
            mTimerText->setEnabled(false);
        mHolding = false;
        return;
    }
    const int64_t elapsed = dialogclock::now() - mHoldStart;
    showTimer(std::max<int64_t>(0, kHoldSeconds - elapsed));
    if (elapsed >= kHoldSeconds) {
        mHolding = false;
        setResult(0);
        hide();
    }
}
