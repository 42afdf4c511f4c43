/*
 * Runs a time limit that counts down in seconds. New time takes two steps: addSeconds announces it
 * as mPendingSeconds, and when the announcement's flight ends update moves it into mSecondsLeft.
 * The countdown itself starts with startClock and advances only in frames that pass all the early
 * returns of update, so dialogs, lessons, locked input and running tasks cost the player no time.
 */
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "GameField.h"
#include "TaskManager.h"
#include "animationeditor/TextSceneNode.h"
#include "game_helpers/LimitHelper.h"
#include "game_level/GameLevel.h"
#include "tutorial/LessonRouter.h"

TimerHelper::TimerHelper(const std::string& uiKey, const std::string& tableName, float seconds, float counterDuration)
    : LimitHelper(uiKey, tableName), mPendingSeconds(std::max(seconds, 0.0f)) {
    mCounterDuration = counterDuration;
    if (AE::ISceneNode* scene = getScene())
        if (auto* title = dynamic_cast<AE::TextSceneNode*>(scene->findNode("#title"))) {
            title->setLocalized(true);
            title->setText("WINDOW_TIME");
        }
    setUpPreview("s_time_levels_times_steps_psd", "LIMIT_TITLE_TIME");
}

std::string TimerHelper::formatTime(int32_t seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d", seconds / 60, seconds % 60);
    return text;
}

// Both values are cut to whole seconds, so 0.9 s left counts as none, matching the 00:00 on the
// counter. Announced time that has not landed yet keeps the limit alive.
bool TimerHelper::isExhausted() const {
    return static_cast<int32_t>(mSecondsLeft) == 0 && static_cast<int32_t>(mPendingSeconds) == 0;
}

void TimerHelper::start() {
    mSecondsLeft = 0.0f;
    addSeconds(mPendingSeconds);
    playSceneMarker("init", false);
}

// With 10 s still in flight, 15 new ones are announced as 25. Without a running announcement the
// old pending value is ignored; start relies on this, as it passes that same value as the
// argument.
void TimerHelper::addSeconds(float seconds) {
    // Seconds announced before the previous announcement arrived are added to it, not lost.
    const float pending = isAnnouncing() ? mPendingSeconds : 0.0f;
    mPreviousSeconds = mSecondsLeft;
    mPendingSeconds = std::min(pending + std::max(seconds, 0.0f), kMaxLimit);
    beginAnnouncement(formatTime(static_cast<int32_t>(mPendingSeconds)));
}

void TimerHelper::update(float dt) {
    updatePreviewScene(dt);
    if (dialogOpen())
        return;
    if (updateFlight(dt)) {
        finishAnnouncement();
        setSeconds(mSecondsLeft + mPendingSeconds);
        mPendingSeconds = 0.0f;
        notifyStarted();
    }
    GameField* field = getField();
    if (field && !field->isAppearanceFinished())
        return;
    if (!mClockRunning)
        return;
    if (LessonRouter* tutorial = LessonRouter::current())
        if (tutorial->isLessonActive())
            return;
    // While a drain runs, the counter falls from mPreviousSeconds to 00:00 for show; mSecondsLeft
    // is already 0.
    if (mCounterTimer > 0.0f) {
        mCounterTimer = std::max(mCounterTimer - dt, 0.0f);
        const float r = mCounterDuration > 0.0f ? mCounterTimer / mCounterDuration : 0.0f;
        setCounterText(formatTime(static_cast<int32_t>(mPreviousSeconds * r)));
        return;
    }
    GameLevel* level = getLevel();
    if (level && level->isInputLocked())
        return;
    if (field && field->getTaskManager() && field->getTaskManager()->hasTasks())
        return;
    const float old = mSecondsLeft;
    mSecondsLeft = std::max(old - dt, 0.0f);
    // Compares the values before and after the step, so the marker plays once per crossing and can
    // play again after time was added.
    if (old > kWarningSeconds && mSecondsLeft <= kWarningSeconds)
        playSceneMarker("warning", false);
    setCounterText(formatTime(static_cast<int32_t>(mSecondsLeft)));
    // A step from 10.02 to 9.99 reports 10 and 9; steps within one second report nothing.
    if (static_cast<int32_t>(mSecondsLeft) != static_cast<int32_t>(old))
        notifyValueChanged(static_cast<int32_t>(old), static_cast<int32_t>(mSecondsLeft));
    if (old > 0.0f && isExhausted())
        notifyExhausted();
}

void TimerHelper::setSeconds(float value) {
    mSecondsLeft = std::max(value, 0.0f);
    setCounterText(formatTime(static_cast<int32_t>(mSecondsLeft)));
}

void TimerHelper::drainToZero() {
    mPreviousSeconds = mSecondsLeft;
    mSecondsLeft = 0.0f;
    mCounterTimer = mCounterDuration;
}

void TimerHelper::startClock() {
    mClockRunning = true;
    notifyClockStarted();
}

void TimerHelper::onBuyClicked() {
    if (mSecondsLeft > 0.0f)
        notifyPurchaseOffered(true);
}

void TimerHelper::purchaseEnded(bool bought) {
    if (bought)
        addSeconds(kBoughtSeconds);
}
