/*
 * Shows one message over the level and ends when its window is closed. The constructor settles
 * what the message points at: a layout slot, a board cell, a screen point or nothing. A level's
 * begin or start() calls show(), or finishes the lesson at once if the level was won before. While
 * the message is up, the level's interface is off; closing or resetting the window turns it on
 * again.
 */
#include "tutorial/InfoTutorialLesson.h"

#include "LuaScript2.h"
#include "game_level/GameLevel.h"
#include "tutorial/GameEvent.h"
#include "tutorial/LessonSupport.h"

InfoTutorialLesson::InfoTutorialLesson(TutorialLessonListener* listener, TK::LuaScript2& data) : TutorialLesson(listener) {
    mLevel = lessons::readText(data, "level");
    mIsCell = lessons::readFlag(data, "isCell");
    // A cell takes precedence: with "isCell" set, a slot in the data is not read and mSlot stays
    // empty.
    if (!mIsCell)
        mSlot = lessons::readText(data, "slot");
    if (mSlot.empty()) {
        // One "target" serves both orientations; otherwise index 0 takes "targetH" for landscape
        // and index 1 takes "targetV" for portrait.
        if (lessons::hasPair(data, "target")) {
            mTargets[0] = mTargets[1] = lessons::readPair(data, "target");
        } else {
            mTargets[0] = lessons::readPair(data, "targetH");
            mTargets[1] = lessons::readPair(data, "targetV");
        }
    }
    mText = lessons::readText(data, "text");
    mArrowH = lessons::readArrow(data, "hor");
    mArrowV = lessons::readArrow(data, "ver");
    // Without a slot, a landscape target of (0, 0) stands for no target, and the mask settings are
    // left unread because show() then darkens the screen evenly.
    if (mTargets[0] != TK::Vector2<float>(0.0f, 0.0f) || !mSlot.empty()) {
        mMaskFile = lessons::readText(data, "maskFile");
        mMaskTable = lessons::readText(data, "maskTable");
        mPadding = lessons::readPair(data, "padding");
        if (lessons::hasPair(data, "maskOffset")) {
            mMaskOffsets[0] = mMaskOffsets[1] = lessons::readPair(data, "maskOffset");
        } else {
            mMaskOffsets[0] = lessons::readPair(data, "horMaskOffset");
            mMaskOffsets[1] = lessons::readPair(data, "verMaskOffset");
        }
    }
}

InfoTutorialLesson::~InfoTutorialLesson() = default;

TK::Vector2<float> InfoTutorialLesson::targetPoint() const {
    if (!mSlot.empty()) {
        GameLevel* level = lessons::anyLevel();
        return level ? level->getLayoutPoint(mSlot).position : TK::Vector2<float>(0.0f, 0.0f);
    }
    const TK::Vector2<float>& target = mTargets[lessons::isPortrait() ? 1 : 0];
    // The pair holds cell numbers here: (2, 5) becomes the screen point of (2.5, 5.5) on the
    // board.
    if (mIsCell)
        return lessons::cellCentre(TK::Point(int(target.x), int(target.y)));
    return target;
}

void InfoTutorialLesson::onEvent(GameEvent* event) {
    if (getState() == FINISHED)
        return;
    switch (event->getKind()) {
    case GameEvent::kBeginLevel:
        // A second begin while the window shows (a replay) keeps the window that is up.
        if (getState() == WAITING && lessons::levelMatches(mLevel, static_cast<BeginLevelGameEvent*>(event)->getLevelKey())) {
            if (lessons::isCurrentLevelFinished()) {
                setState(FINISHED);
                lessons::setLevelInterfaceEnabled(true);
            } else {
                show();
            }
        }
        break;
    case GameEvent::kOrientationChanged:
        if (mWindow)
            mWindow->setTarget(targetPoint());
        break;
    case GameEvent::kLevelFinished:
        if (getState() == WAITING && lessons::levelMatches(mLevel, static_cast<LevelFinishedEvent*>(event)->getLevelKey()))
            setState(FINISHED);
        break;
    default:
        break;
    }
}

// Makes the same choice as a level's begin, for a lesson whose turn comes when the level is
// already running and its begin has passed.
void InfoTutorialLesson::start() {
    if (getState() != WAITING || !lessons::playedLevel() || !lessons::levelMatchesCurrent(mLevel))
        return;
    if (lessons::isCurrentLevelFinished())
        setState(FINISHED);
    else
        show();
}

bool InfoTutorialLesson::isClickAllowed(const TK::Point& /*cell*/) { return getState() != SHOWING; }

void InfoTutorialLesson::reset() {
    if (mWindow) {
        mWindow.reset();
        lessons::setLevelInterfaceEnabled(true);
    }
}

void InfoTutorialLesson::onWindowClosed() {
    // The window is kept until the next lesson has started: the closing one is the caller.
    std::unique_ptr<TutorialWindow> closing = std::move(mWindow);
    setState(FINISHED);
    closing.reset();
    lessons::setLevelInterfaceEnabled(true);
}

void InfoTutorialLesson::show() {
    const TK::Vector2<float> target = targetPoint();
    Blackout* blackout = nullptr;
    // The same test as in the constructor, so the mask is built only when its settings were read.
    if (mTargets[0] == TK::Vector2<float>(0.0f, 0.0f) && mSlot.empty())
        blackout = new SolidBlackout();
    else
        blackout = lessons::makeMaskBlackout(mMaskFile, mMaskTable, mMaskOffsets[0], mMaskOffsets[1], mPadding, "InfoLesson");
    // The first flag follows the computed point, so a slot asked for without a level, which gives
    // (0, 0), counts as no target.
    mWindow = std::make_unique<TutorialWindow>(target != TK::Vector2<float>(0.0f, 0.0f), true, this);
    mWindow->setArrowMarkers(mArrowH, mArrowV);
    mWindow->setText(mText);
    mWindow->setBlackout(blackout);
    // A cell is pointed at from beside it; a point of the screen or a slot lies on what it marks.
    if (mIsCell && mSlot.empty()) {
        const TK::Vector2<float>& cell = mTargets[lessons::isPortrait() ? 1 : 0];
        mWindow->setTargetSize(lessons::cellSize(TK::Point(int(cell.x), int(cell.y))));
    }
    mWindow->show(target);
    setState(SHOWING);
    lessons::setLevelInterfaceEnabled(false);
}
