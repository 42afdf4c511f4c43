#include "modes/MainMode.h"

#include "Chip.h"
#include "FieldHint.h"
#include "GameField.h"
#include "GameStateManager.h"
#include "LogSystem.h"
#include "SaveStream.h"
#include "TaskManager.h"
#include "TesterHooks.h"
#include "dialogs/NomovesLevelWindow.h"
#include "game_helpers/BoardHelperSet.h"
#include "game_helpers/DetonateBonus.h"
#include "game_level/GameLevel.h"
#include "states/MovieState.h"
#include "tutorial/GameEvent.h"

MainMode::MainMode(const std::string& suffix) : FacebookMessageListener(false), mSuffix(suffix) { readCourse(); }

MainMode::~MainMode() {
    deleteHelpers();
    release();
    // The movie state outlives no mode that it would call.
    if (MovieState* movie = MovieState::registered())
        movie->setListener(nullptr);
}

GameLevel* MainMode::level() const { return GameLevel::current(); }

GameField* MainMode::field() const {
    GameLevel* l = level();
    return l ? l->getField() : nullptr;
}

void MainMode::playLevel(const LevelInfo& info) {
    mLooseLevel = info;
    startPlaying(&mLooseLevel);
}

void MainMode::startPlaying(LevelInfo* info) {
    mCurrentLevel = info;
    mLevelKey = info->scriptKey(mSuffix);
    mOutcome = Outcome::kNone;
    if (GameLevel* l = level())
        l->setMode(this);
    mLevelBegun = false;
    enterLevelState();
}

void MainMode::enterLevelState() {
    if (GameStateManager* states = GameStateManager::instancePointer()) {
        states->setState(GameLevel::kStateName);
        return;
    }
    // Without a state manager (tools, tests) the switch is made here the way the manager makes it.
    GameLevel* l = level();
    if (!l)
        return;
    if (l->isInitialised()) {
        // Re-entering the current level state: the helpers go, the loaded board stays.
        onStateDeactivated(l->getName());
        l->onActivate();
    } else {
        l->load();
    }
}

void MainMode::replay() {
    mLevelBegun = false;
    mOutcome = Outcome::kNone;
    enterLevelState();
}

void MainMode::newGame() { replay(); }


void MainMode::onStateActivated(const std::string& stateName) {
    if (stateName != GameLevel::kStateName)
        return;
    GameLevel* l = level();
    if (!l)
        return;
    l->setBackground1(mCurrentLevel->back1);
    l->setBackground2(mCurrentLevel->back2);
    l->startLevel(mLevelKey);
}

void MainMode::onStateDeactivated(const std::string& stateName) {
    if (stateName == GameLevel::kStateName)
        deleteHelpers();
}

void MainMode::loadLevel(TK::LuaScript& script) {
    createLevelHelpers();
    layoutInterface(level() && level()->isPortrait());
    // The star thresholds, the goals and the move or time limit of the level's table.
    readLevelTable(script);
}

void MainMode::createHelpers() {
    mAutoPlay = false;
    mNoMovesShown = false;
    resetHelpers();
    if (mBoardHelpers) {
        mBoardHelpers->prepareLevel();
        mBoardHelpers->preparePassiveBonuses(mLimitHelper, mGoalsHelper);
    }
    prepareNomovesWindow();
    mLevelStarted = false;
    layoutInterface(level() && level()->isPortrait());
}

void MainMode::beginLevel() {
    mReplaying = mCurrentLevel->finished;
    mLimitEnded = false;
    mWinEffectDone = false;
    mRunning = false;
    if (GameLevel* l = level())
        l->setInterfaceEnabled(true);
    if (mBoardHelpers)
        mBoardHelpers->beginLevel();
    if (isTimerLevel())
        stopClock();
    if (mLimitHelper)
        limitStart();
    else
        postTutorialEvent(new BeginLevelGameEvent(mLevelKey));
    mLevelBegun = true;
}

void MainMode::onLimitStarted() { announceLevelStart(); }

void MainMode::onClockStarted() { mRunning = true; }

void MainMode::onMoveMade(const std::vector<DestroyedChipInfo>& records, Cell* cell) {
    if (records.empty())
        return;
    if (mBoardHelpers)
        mBoardHelpers->onMoveBeforeLimit(records, cell, isTimerLevel());
    if (isTimerLevel())
        startClock();
    limitOnMove();
    if (mBoardHelpers)
        mBoardHelpers->onMoveAfterLimit(records);
    mNoMovesShown = false;
    scoreTextAt(cell);
}

void MainMode::lockInputOnce() {
    if (GameLevel* l = level())
        if (!l->isInputLocked())
            l->lockInput();
}

void MainMode::onChipDestroyed(const DestroyedChipInfo& record) {
    goalsChipDestroyed(record);
    if (hasGoals() && goalsComplete())
        if (GameLevel* l = level())
            l->lockInput();
    postTutorialEvent(new DestroyChipGameEvent(record));
    if (mBoardHelpers)
        mBoardHelpers->onChipDestroyed(record);
}

void MainMode::addScore(const BehaviorKey& key, const TK::Vector2<float>& chipPosition) {
    if (key.type == 0)
        return;
    mRunning = true;
    if (GameField* f = field())
        scoreTextAt(f->getCellAt(chipPosition));
    addPoints(key.score);
}

void MainMode::onCellReduced(Cell* cell) {
    if (!cell)
        return;
    const int32_t points = cell->solidity == 1 || cell->solidity == 2 ? kCellPoints : 0;
    addPoints(points);
    goalsCellReduced(cell);
    if (hasGoals() && goalsComplete())
        if (GameLevel* l = level())
            l->lockInput();
}

void MainMode::layoutInterface(bool portrait) {
    if (mProgressHelper)
        placeHelpers(portrait);
}


void MainMode::update(float dt) {
    (void)dt;
    GameLevel* l = level();
    GameField* f = field();
    if (!l || !f)
        return;
    if (testerHooks().mainModeKeys)
        testerHooks().mainModeKeys(*this);
    // Only a running level is judged, and not while the no-moves dialog is up.
    if (!mRunning || !mLevelBegun || (mNomovesWindow && mNomovesWindow->getState() != DialogWindow::HIDDEN))
        return;
    const bool exhausted = limitExhausted();
    const int32_t firstStar = mCurrentLevel->stars[0];
    // Out of moves or time: wait for a passive bonus still playing, lock the board once, and let
    // the chips settle.
    if (exhausted) {
        if (isPassiveBonusPlaying())
            return;
        lockInputOnce();
        if (f->isSettling())
            return;
    }
    // The limit has ended the level if its goals (or the first star's score) were not reached.
    if (exhausted && !mLimitEnded) {
        mLimitEnded = hasGoals() ? !goalsComplete() : getScore() < firstStar;
        if (mLimitEnded) {
            l->showEffect(isTimerLevel() ? kEffectTimeUp : kEffectNoMoreMoves);
            setBoosterPanelEnabled(false);
        }
    }
    // Nothing more is judged while the board works or after the level was lost to the limit.
    if (f->getTaskManager()->hasTasks() || mLimitEnded)
        return;
    // Whether the level is still unwon.
    const bool notWon = hasGoals() ? !goalsComplete() : (!exhausted || getScore() < firstStar);
    // The no-moves dialog has the floor.
    if (mNoMovesShown)
        return;
    // The tester's automatic play makes the next move of an unwon level.
    if (mAutoPlay && !exhausted && notWon) {
        autoMove();
        return;
    }
    // A win is celebrated only on a quiet board.
    if (notWon || f->isSuspended() || f->hasFallingChips() || !mRunning)
        return;
    // The win effect, once: the board and the interface are locked and the passive bonuses stop.
    if (!mWinEffectDone && !l->isEffectPlaying()) {
        l->setInterfaceEnabled(false);
        l->lockInput();
        l->showEffect(kEffectWin);
        setBoosterPanelEnabled(false);
        l->setInterfaceEnabled(false);
        stopPassiveBonuses();
    }
    // The rest waits for the win effect and for the falling chips.
    if (f->hasFallingChips() || !mWinEffectDone)
        return;
    // Moves or time used up: detonate the bonus chips left, then book the win once the shown
    // score has caught up.
    if (exhausted) {
        // The bonus chips left on the board go off, one per update.
        if (mOutcome == Outcome::kNone && DetonateTask::detonateNext(f))
            return;
        if (shownScore() != getScore() || mOutcome != Outcome::kNone)
            return;
        bookWin();
        return;
    }
    // Moves or time are left over: play them out automatically.
    autoMove();
}

void MainMode::autoMove() {
    GameField* f = field();
    if (!f || mNoMovesShown || f->getTaskManager()->hasTasks() || f->getIdleTime() < kAutoMoveIdle ||
        f->hasFallingChips())
        return;
    if (isTimerLevel()) {
        stopClock();
        takeSeconds(kAutoMoveSeconds);
    }
    // The board's move hint finds the largest group (the first found on ties).
    FieldHint* hint = f->getHint();
    const FieldHint::Result best = hint ? hint->findBestGroup(true) : FieldHint::Result{};
    f->updateSelection(false);
    if (best.count < 2) {
        checkNoPossibleMoves();
        return;
    }
    f->onCellClicked(best.cell, true);
}

void MainMode::checkNoPossibleMoves() {
    GameField* f = field();
    GameLevel* l = level();
    if (!f || !l || !f->isAppearanceFinished() || mNoMovesShown || limitExhausted())
        return;
    mNoMovesShown = true;
    l->showEffect(kEffectNoPossibleMoves);
    if (isTimerLevel())
        stopClock();
}
