/*
 * Asks for confirmation through a timed hold. Each update turns the pointer's state into one press
 * step: the beginning stores the clock and shows the timer, a held step compares the clock with
 * that start, and an end hides the timer again. Reaching the full time sets result 0 and hides the
 * window.
 */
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
    // Refusal is the preset, so any way of closing other than a completed hold reads as 1.
    setResult(1);
    mPress.drop();
    DialogWindow::show(replace);
    if (mTimerText)
        mTimerText->setEnabled(false);
}

void ResetQuestionWindow::showTimer(int64_t seconds) {
    if (auto* text = dynamic_cast<AE::TextSceneNode*>(mTimerText))
        text->setText(std::to_string(seconds));
}

void ResetQuestionWindow::startHold() {
    mHoldStart = dialogclock::now();
    if (mTimerText) {
        mTimerText->setEnabled(true);
        // The text is a bare number, not a key to translate.
        if (auto* text = dynamic_cast<AE::TextSceneNode*>(mTimerText))
            text->setLocalized(false);
    }
    showTimer(kHoldSeconds);
}

void ResetQuestionWindow::endHold() {
    if (mTimerText)
        mTimerText->setEnabled(false);
}

void ResetQuestionWindow::update(float dt) {
    DialogWindow::update(dt);
    if (!TK::findMouseDevice())
        return;
    const auto onAccept = [this](const TK::Point& at) { return mAcceptNode && mAcceptNode->hitTest(at.x, at.y, true); };
    switch (mPress.update(onAccept, isTopmost())) {
    case TK::PressStep::Began:
        startHold();
        return;
    case TK::PressStep::Held:
        break;
    case TK::PressStep::Released:
    case TK::PressStep::Ended:
        endHold();
        return;
    case TK::PressStep::None:
        return;
    }
    const int64_t elapsed = dialogclock::now() - mHoldStart;
    // One second in, the timer shows 2; if a slow frame brings elapsed to 5, it shows 0 rather
    // than -2.
    showTimer(std::max<int64_t>(0, kHoldSeconds - elapsed));
    if (elapsed >= kHoldSeconds) {
        // Dropping the press ends the hold before the window hides, so isHolding() is already
        // false by then.
        mPress.drop();
        setResult(0);
        hide();
    }
}
