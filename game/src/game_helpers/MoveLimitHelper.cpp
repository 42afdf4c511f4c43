/*
 * Turns announced amounts into moves and counts them down. An amount first waits as pending while
 * its preview flies; update notices the arrival, releases the field and adds the amount to the
 * moves left. A move made goes through onMove, which lowers the count, leaves the rolling of the
 * counter text to update and tells the listeners.
 */
#include <algorithm>
#include <cmath>
#include <string>

#include "TesterHooks.h"
#include "animationeditor/TextSceneNode.h"
#include "game_helpers/LimitHelper.h"

MoveLimitHelper::MoveLimitHelper(const std::string& uiKey, const std::string& tableName, int32_t allowance,
                                 float counterDuration)
    : LimitHelper(uiKey, tableName), mPendingMoves(std::max(allowance, 0)) {
    mCounterDuration = counterDuration;
    if (AE::ISceneNode* scene = getScene())
        if (auto* title = dynamic_cast<AE::TextSceneNode*>(scene->findNode("#title"))) {
            title->setLocalized(true);
            title->setText("WINDOW_STROKES");
        }
    setUpPreview("s_steps_levels_times_steps_psd", "LIMIT_TITLE_MOVES");
}

void MoveLimitHelper::start() {
    mMovesLeft = 0;
    addMoves(mPendingMoves);
    playSceneMarker("init", false);
}

void MoveLimitHelper::addMoves(int32_t count) {
    // Moves announced before the previous announcement arrived are added to it, not lost.
    const int32_t pending = isAnnouncing() ? mPendingMoves : 0;
    mPreviousMoves = mMovesLeft;
    // With 5 moves still flying, 3 more give one announcement of 8. The sum is formed in 64 bits
    // and capped, so it cannot overflow; a negative count adds nothing.
    mPendingMoves = static_cast<int32_t>(std::min<int64_t>(int64_t(pending) + std::max(count, 0), INT32_MAX / 2));
    beginAnnouncement(std::to_string(mPendingMoves));
}

void MoveLimitHelper::update(float dt) {
    updatePreviewScene(dt);
    if (updateFlight(dt)) {
        finishAnnouncement();
        setMoves(mMovesLeft + mPendingMoves, true);
        mPendingMoves = 0;
        notifyStarted();
    }
    if (testerHooks().moveLimitKeys)
        testerHooks().moveLimitKeys(*this);
    if (dialogBecameBusy())
        playSceneMarker("normal", false);
    if (mCounterTimer > 0.0f) {
        mCounterTimer = std::max(mCounterTimer - dt, 0.0f);
        const float r = mCounterDuration > 0.0f ? mCounterTimer / mCounterDuration : 0.0f;
        // The number shown runs to the present count as r falls from 1 to 0: draining 10 moves
        // shows 4 at r = 0.5, since trunc(-4.5) is -4, and exactly 0 at the end.
        const int32_t shown = mMovesLeft - static_cast<int32_t>(std::trunc((mMovesLeft - mPreviousMoves) * r + 0.5f));
        setCounterText(std::to_string(shown));
    }
}

void MoveLimitHelper::setMoves(int32_t value, bool immediate) {
    mPreviousMoves = mMovesLeft;
    mMovesLeft = std::max(value, 0);
    if (mMovesLeft == 0)
        playSceneMarker("normal", true);
    if (immediate)
        setCounterText(std::to_string(mMovesLeft));
    else
        mCounterTimer = mCounterDuration;
}

void MoveLimitHelper::onMove() {
    setMoves(mMovesLeft - 1, false);
    // setMoves has just stored the old count in mPreviousMoves, so the listeners get the values
    // before and after.
    notifyValueChanged(mPreviousMoves, mMovesLeft);
    if (mMovesLeft == 0)
        notifyExhausted();
}

void MoveLimitHelper::drainToZero() {
    mPreviousMoves = mMovesLeft;
    mMovesLeft = 0;
    mCounterTimer = mCounterDuration;
}

void MoveLimitHelper::onBuyClicked() {
    if (mMovesLeft >= 1)
        notifyPurchaseOffered(false);
}

void MoveLimitHelper::purchaseEnded(bool bought) {
    if (bought)
        addMoves(kBoughtMoves);
}
