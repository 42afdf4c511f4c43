/*
 * Driven by events, the lesson goes from WAITING to FINISHED, either directly or through SHOWING.
 * The level window event supplies the scene node to point at, show() builds a TutorialWindow over
 * it, and onWindowClosed() ends the lesson when that window reports back. mTarget and mWindow are
 * filled together in show() and dropped together in reset() and onWindowClosed(). The profile's
 * flag decides between showing and ending at once.
 */
#include "tutorial/PassiveBonusTutorialLesson.h"

#include "GameProperties.h"
#include "LuaScript2.h"
#include "PlayerProfile.h"
#include "ScenePointer.h"
#include "animationeditor/SceneNode.h"
#include "dialogs/PlayLevelWindow.h"
#include "tutorial/GameEvent.h"
#include "tutorial/LessonSupport.h"

PassiveBonusTutorialLesson::PassiveBonusTutorialLesson(TutorialLessonListener* listener, TK::LuaScript2& data)
    : TutorialLesson(listener) {
    // The result is used as the bonus number for both the profile and the dialog, so the order of
    // the words matters: "moves" has to stay 1.
    mBonus = lessons::readWord(data, "bonus", {"color", "moves", "boom"}, "PassiveBonusLesson");
    mArrowH = lessons::readArrow(data, "hor");
    mArrowV = lessons::readArrow(data, "ver");
    mText = lessons::readText(data, "text");
    mMaskFile = lessons::readText(data, "maskFile");
    mMaskTable = lessons::readText(data, "maskTable");
}

PassiveBonusTutorialLesson::~PassiveBonusTutorialLesson() = default;

bool PassiveBonusTutorialLesson::isUnlocked() const {
    PlayerProfile* profile = currentProfile();
    // The sign is tested before the cast, since -1 would become bonus number 4294967295.
    return mBonus >= 0 && profile && profile->isPassiveBonusUnlocked(uint32_t(mBonus));
}

TK::Vector2<float> PassiveBonusTutorialLesson::targetPoint() const {
    TK::Rect drawn;
    if (!shownInWorld(mTarget, drawn))
        return TK::Vector2<float>(0.0f, 0.0f);
    // A picture drawn from (100, 40) to (180, 100) gives the middle (140, 70) here and the size
    // (80, 60) in targetSize().
    return TK::Vector2<float>((drawn.left + drawn.right) * 0.5f, (drawn.top + drawn.bottom) * 0.5f);
}

TK::Vector2<float> PassiveBonusTutorialLesson::targetSize() const {
    TK::Rect drawn;
    if (!shownInWorld(mTarget, drawn))
        return TK::Vector2<float>(0.0f, 0.0f);
    return TK::Vector2<float>(drawn.right - drawn.left, drawn.bottom - drawn.top);
}

void PassiveBonusTutorialLesson::onEvent(GameEvent* event) {
    // Reporting FINISHED again would make the listener step on a second time.
    if (getState() == FINISHED)
        return;
    if (mBonus < 0) {
        // Data naming no bonus: nothing to point at.
        if (getState() == WAITING)
            setState(FINISHED);
        return;
    }
    PlayerProfile* profile = currentProfile();
    switch (event->getKind()) {
    case GameEvent::kPlayLevelWindow:
        if (getState() == WAITING && isUnlocked()) {
            // isUnlocked() has already ruled out a null profile.
            if (profile->getPassiveBonusUnlockedFlag()) {
                auto* dialog = static_cast<PlayLevelWindowGameEvent*>(event)->getWindow();
                AE::ISceneNode* slot = dialog ? dialog->findPassiveBonusNode(mBonus) : nullptr;
                AE::ISceneNode* regular = slot ? slot->findNode("regular") : nullptr;
                // If the dialog lacks the slot or its picture, the lesson keeps waiting and the
                // next window event tries again.
                if (regular)
                    show(regular);
            } else {
                setState(FINISHED);
            }
        }
        break;
    case GameEvent::kOrientationChanged:
        if (mWindow && getState() == SHOWING)
            mWindow->setTarget(targetPoint());
        break;
    case GameEvent::kLevelFinished:
        if (getState() == WAITING && isUnlocked()) {
            setState(FINISHED);
            profile->setPassiveBonusUnlockedFlag(0);
        }
        break;
    default:
        break;
    }
}

void PassiveBonusTutorialLesson::update(float /*dt*/) {
    if (mBonus < 0 && getState() == WAITING)
        setState(FINISHED);
}

void PassiveBonusTutorialLesson::reset() {
    // Destroying the window does not call onWindowClosed(), so a restart leaves the profile's flag
    // as it was.
    mWindow.reset();
    mTarget = nullptr;
}

void PassiveBonusTutorialLesson::onWindowClosed() {
    if (PlayerProfile* profile = currentProfile())
        profile->setPassiveBonusUnlockedFlag(0);
    // The listener may start another lesson from within setState(), so the member is emptied
    // first. The window is deleted last; that is allowed because TutorialWindow::onMarker touches
    // nothing after this call.
    std::unique_ptr<TutorialWindow> closing = std::move(mWindow);
    mTarget = nullptr;
    setState(FINISHED);
    closing.reset();
}

void PassiveBonusTutorialLesson::show(AE::ISceneNode* regular) {
    mTarget = regular;
    setState(SHOWING);
    mWindow = std::make_unique<TutorialWindow>(true, true, this);
    mWindow->setArrowMarkers(mArrowH, mArrowV);
    mWindow->setText(mText);
    Blackout* blackout = nullptr;
    if (mMaskFile.empty()) {
        blackout = lessons::makeMaskBlackout(mMaskFile, mMaskTable, {}, {}, {}, "PassiveBonusLesson");
    } else {
        auto* mask = new MaskBlackout(mMaskFile, mMaskTable);
        // Half the mask's size, negated, puts its middle on the target: a 200 by 100 mask is
        // shifted by (-100, -50).
        const TK::Vector2<float> centred = mask->getMaskSize() * -0.5f;
        mask->setOffsets(centred, centred);
        blackout = mask;
    }
    mWindow->setBlackout(blackout);
    mWindow->setAura(false);
    // show() places the arrow from this size and from the markers set above, so both have to come
    // before it.
    mWindow->setTargetSize(targetSize());
    mWindow->show(targetPoint());
}
