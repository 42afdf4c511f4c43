/*
 * Runs one lesson about a group of board cells, from WAITING through SHOWING to FINISHED. A
 * level's begin or start() sets mPending, and update() opens the window once the level takes
 * input. While the window is up, the level's interface is off and clicks are limited to mChips.
 * The first destroyed chip hides the window, and onWindowClosed() then finishes the lesson.
 */
#include "tutorial/DestroyChipTutorialLesson.h"

#include <algorithm>

#include "LogSystem.h"
#include "LuaScript2.h"
#include "game_level/GameLevel.h"
#include "tutorial/GameEvent.h"
#include "tutorial/LessonSupport.h"

DestroyChipTutorialLesson::DestroyChipTutorialLesson(TutorialLessonListener* listener, TK::LuaScript2& data)
    : TutorialLesson(listener) {
    mText = lessons::readText(data, "text");
    mLevel = lessons::readText(data, "level");
    mArrowH = lessons::readArrow(data, "hor");
    mArrowV = lessons::readArrow(data, "ver");
    mMaskFile = lessons::readText(data, "maskFile");
    mMaskTable = lessons::readText(data, "maskTable");
    mPadding = lessons::readPair(data, "padding");
    mOffset = lessons::readPair(data, "offset");
    // Each entry must be a table with both integers: {x = 3, y = 4} adds cell (3, 4), while an
    // entry without y adds nothing. The order matters, because the window points at the first
    // cell.
    if (data.openTable("chips")) {
        for (auto it = data.begin(); it != data.end(); ++it) {
            if (!data.openCurrentTable())
                continue;
            int x = 0;
            int y = 0;
            if (TK::readIntFromLua(data, "x", &x) && TK::readIntFromLua(data, "y", &y))
                mChips.emplace_back(x, y);
            data.closeTable();
        }
        data.closeTable();
    }
    if (mChips.empty())
        TK::logf("ERROR: the DestroyChipLesson of level '%s' names no chips; it ends without showing", mLevel.c_str());
}

DestroyChipTutorialLesson::~DestroyChipTutorialLesson() = default;

void DestroyChipTutorialLesson::setState(int32_t state) {
    // A return to WAITING forgets an earlier begin, so the lesson needs a new begin or start()
    // before it shows.
    if (state == WAITING)
        mPending = false;
    TutorialLesson::setState(state);
}

void DestroyChipTutorialLesson::onEvent(GameEvent* event) {
    if (getState() == FINISHED)
        return;
    switch (event->getKind()) {
    case GameEvent::kBeginLevel: {
        const auto* begin = static_cast<BeginLevelGameEvent*>(event);
        // An empty "level" never matches a level's begin.
        if (getState() == WAITING && !mLevel.empty() && begin->getLevelKey() == mLevel) {
            mPending = true;
            // The level may take input already; then the window opens within this event rather
            // than at the next update.
            update(0.0f);
        }
        break;
    }
    case GameEvent::kDestroyChip:
        if (getState() == SHOWING && mWindow && !mHiding) {
            // Set before hide() so that further chips destroyed while the window hides do not hide
            // it or switch the interface on again.
            mHiding = true;
            mWindow->hide();
            lessons::setLevelInterfaceEnabled(true);
        }
        break;
    case GameEvent::kOrientationChanged:
        if (mWindow)
            retarget();
        break;
    case GameEvent::kLevelFinished:
        if (getState() == WAITING &&
            lessons::levelMatches(mLevel, static_cast<LevelFinishedEvent*>(event)->getLevelKey()))
            setState(FINISHED);
        break;
    default:
        break;
    }
}

void DestroyChipTutorialLesson::start() {
    if (lessons::playedLevel() && lessons::levelMatchesCurrent(mLevel))
        mPending = true;
}

void DestroyChipTutorialLesson::reset() {
    if (mWindow) {
        mWindow.reset();
        lessons::setLevelInterfaceEnabled(true);
    }
}

void DestroyChipTutorialLesson::update(float /*dt*/) {
    if (!mPending || getState() != WAITING)
        return;
    GameLevel* level = lessons::playedLevel();
    // mPending stays set here, so the question is asked again at each update until the level takes
    // input.
    if (!level || level->isInputLocked())
        return;
    mPending = false;
    // The player may have gone on to another level before this one took input.
    if (!lessons::levelMatchesCurrent(mLevel))
        return;
    // An empty mChips must end here, since show() and corner() take the first cell without a
    // check.
    if (lessons::isCurrentLevelFinished() || mChips.empty()) {
        setState(FINISHED);
        return;
    }
    show();
}

bool DestroyChipTutorialLesson::isClickAllowed(const TK::Point& cell) {
    if (getState() != SHOWING)
        return true;
    // The pointed group takes a click only once the window that points at it is fully shown: a
    // click made before is dropped, as every other.
    if (!mWindow || mHiding || !mWindow->isFullyShown())
        return false;
    return std::find(mChips.begin(), mChips.end(), cell) != mChips.end();
}

void DestroyChipTutorialLesson::onWindowClosed() {
    mWindow.reset();
    setState(FINISHED);
}

// Takes x and y apart, so the result need not be one of the cells: (4, 2) and (3, 5) give (3, 2).
// mChips must not be empty.
TK::Point DestroyChipTutorialLesson::corner() const {
    TK::Point least = mChips.front();
    for (const TK::Point& cell : mChips) {
        least.x = std::min(least.x, cell.x);
        least.y = std::min(least.y, cell.y);
    }
    return least;
}

void DestroyChipTutorialLesson::show() {
    setState(SHOWING);
    lessons::setLevelInterfaceEnabled(false);
    mHiding = false;
    mWindow = std::make_unique<TutorialWindow>(true, false, this);
    mWindow->setArrowMarkers(mArrowH, mArrowV);
    mWindow->setText(mText);
    mWindow->setTargetSize(lessons::cellSize(mChips.front()));
    const bool masked = !mMaskFile.empty();
    if (masked)
        mWindow->setBlackout(lessons::makeMaskBlackout(mMaskFile, mMaskTable, mOffset, mOffset, mPadding, "DestroyChipLesson"));
    mWindow->show(lessons::cellCentre(mChips.front()));
    // The window points at the centre of the first cell, but the mask's target is the corner of
    // the whole group, so retarget() sets it separately.
    if (masked)
        retarget();
}

void DestroyChipTutorialLesson::retarget() {
    if (mChips.empty())
        return;
    mWindow->setTarget(lessons::cellCentre(mChips.front()));
    TutorialWindow::BlackoutRenderer* renderer = mWindow->getBlackoutRenderer();
    if (renderer && renderer->getBlackout())
        renderer->getBlackout()->setTarget(lessons::cellCorner(corner()));
}
