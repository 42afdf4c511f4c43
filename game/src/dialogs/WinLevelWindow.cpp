/*
 * Steps a result dialog through phases. showResult() stores the numbers and enters phase 0, in
 * which update() does nothing; the end of the show plays the stars' marker, whose arrival in
 * onMarker() starts phase 1; update() then counts up and ends in phase 2. hide() also leads from
 * phase 0 to phase 1, so the count is finished without the stars.
 */
#include "dialogs/WinLevelWindow.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "SceneLayout.h"
#include "animationeditor/SceneNode.h"
#include "animationeditor/markers/Marker.h"
#include "dialogs/LevelDialogSupport.h"
#include "modes/LevelInfo.h"

namespace {

const char kEffectCountPrefix[] = "#effectCount:";

}  // namespace

WinLevelWindow::WinLevelWindow() : DialogWindow("win_level_window_ui", "WinLevelWindow", "gui") {
    connectButton<DialogWindow>("btnClose", &DialogWindow::declineClicked);
    connectButton<DialogWindow>("btnNext", &DialogWindow::acceptClicked);
    mLeftPanel = listenToSceneMarker("leftPanel");
    mBottomPanel = listenToSceneMarker("bottomPanel");
    AE::ISceneNode* scene = getScene();
    if (!scene)
        return;
    for (int i = 0; i < scene->getMarkerCount(); ++i) {
        const std::string& name = scene->getMarkerAt(i)->getName();
        if (name.rfind(kEffectCountPrefix, 0) != 0)
            continue;
        int count = 0;
        // The array's size includes its terminating zero, hence the minus 1: "#effectCount:5"
        // leaves "5". A negative number becomes 0, which turns the effect off in update().
        parseInt(std::string_view(name).substr(sizeof kEffectCountPrefix - 1), count);
        mEffectCount = std::max(count, 0);
        break;
    }
    for (int stars = 0; stars <= 3; ++stars) {
        const std::string name = "stars" + std::to_string(stars);
        if (scene->findMarker(name))
            listenToSceneMarker(name);
    }
}

void WinLevelWindow::showNumber(const char* node, int32_t value) {
    leveldialog::setText(getScene(), node, std::to_string(value));
}

void WinLevelWindow::showResult(LevelInfo* level, int32_t score, int32_t reward) {
    if (!level)
        return;
    mPhase = 0;
    mScore = score;
    showNumber("#score", 0);
    showNumber("#money", 0);
    mLevel = level;
    leveldialog::setTitle(getScene(), "#levelNum", *level);
    leveldialog::showSocialState(*this);
    mFriends.fill(level);
    show(true);
    mCountTime = kCountTime;
    mEffectIndex = 0;
    mReward = reward;
    mRewardShown = 0;
    mStars = level->getStarsForScore(score);
}

void WinLevelWindow::showEnded() {
    setState(SHOWN);
    if (AE::ISceneNode* scene = getScene())
        scene->playMarker("stars" + std::to_string(mStars), true);
}

void WinLevelWindow::onMarker(AE::Marker* marker) {
    if (!marker)
        return;
    // This marker does not go on to the base class, and outside SHOWING it has no effect.
    if (marker->getName() == "show") {
        if (getState() == SHOWING)
            showEnded();
        return;
    }
    // The phase test keeps a further stars marker from starting the count over.
    if (marker->getName().rfind("stars", 0) == 0 && mPhase == 0) {
        mPhase = 1;
        mCountTime = kCountTime;
    }
    DialogWindow::onMarker(marker);
}

void WinLevelWindow::hide() {
    if (getState() != SHOWN)
        return;
    DialogWindow::hide();
    // Phase 1 lets update() run while the window is HIDING, where it sets the time left to 0 and
    // shows the full numbers in one step.
    if (mPhase == 0)
        mPhase = 1;
}

void WinLevelWindow::update(float dt) {
    if (mCountTime <= 0.0f || getState() == HIDDEN || mPhase != 1)
        return;
    mCountTime = getState() == HIDING ? 0.0f : std::max(0.0f, mCountTime - dt);
    const float f = 1.0f - mCountTime / kCountTime;
    showNumber("#score", static_cast<int32_t>(static_cast<float>(mScore) * f));
    const int32_t step = static_cast<int32_t>(static_cast<float>(mReward) * f) - mRewardShown;
    // The money moves in steps of at least 10, except for the last one, which takes whatever is
    // left. With a reward of 25 and updates of 0.5 s the targets are 6, 12, 18 and 25: 6 is held
    // back, 12 is shown, 18 is only 6 more and waits, and 25 ends the count.
    if (step > 0 && (step >= 10 || mCountTime == 0.0f)) {
        mRewardShown += step;
        showNumber("#money", mRewardShown);
        if (mEffectCount > 0) {
            if (AE::ISceneNode* scene = getScene())
                scene->playMarkerIfExists("silverEffect[" + std::to_string(mEffectIndex) + "]", true);
            mEffectIndex = (mEffectIndex + 1) % mEffectCount;
        }
    }
    if (mCountTime == 0.0f) {
        mPhase = 2;
        mCountTime = kCountTime;
    }
}
