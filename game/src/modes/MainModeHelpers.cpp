// The main mode's side of its helpers: creating, placing and deleting them, and the events and
// questions it passes to them.
#include "modes/MainMode.h"

#include "Cell.h"
#include "GameField.h"
#include "LuaObject.h"
#include "LuaScript.h"
#include "LuaScript2.h"
#include "dialogs/NomovesLevelWindow.h"
#include "game_helpers/BoardHelperSet.h"
#include "game_helpers/BonusGoldHelper.h"
#include "game_helpers/GoalsHelper.h"
#include "game_helpers/IceHelper.h"
#include "game_helpers/PassiveBonusHelper.h"
#include "game_helpers/LimitHelper.h"
#include "game_helpers/ProgressHelper.h"
#include "game_helpers/ScoreTextHelper.h"
#include "game_level/GameLevel.h"

extern "C" {
#include <lua.h>
}

// Creates, places, resets and deletes the level's helpers, and is the mode's way of reaching them.
// createLevelHelpers() makes those that last from level to level, while readLevelTable() replaces
// the limit helper for each level because its kind depends on the level's table. The forwarding
// methods accept a missing helper, so events are dropped and questions get a neutral answer.
// Helpers refer to one another, which fixes the order: the goals helper is made before the booster
// panel that receives it and is deleted after it.
void MainMode::createLevelHelpers() {
    if (mGoalsHelper)
        return;
    GameLevel* l = level();
    mGoalsHelper = new GoalsHelper("goals_dial_scene_xml");
    mProgressHelper = new ProgressHelper("score_scene_xml");
    mBoosterPanel = new BonusGoldHelper(mGoalsHelper);
    makeBoosterBuyWindow();
    mScoreTextHelper = new ScoreTextHelper();
    if (l) {
        l->addHelper(mGoalsHelper);
        l->addHelper(mProgressHelper);
        l->addHelper(mBoosterPanel);
        l->addHelper(mScoreTextHelper);
    }
    mBoardHelpers = std::make_unique<BoardHelperSet>(l, BoardHelperSet::fusionUnlocked());
}

// Needs mCurrentLevel to be set already, since the star thresholds come from there and not from
// the script. The first threshold doubles as the score goal.
void MainMode::readLevelTable(TK::LuaScript& script) {
    const std::array<int32_t, 3>& stars = mCurrentLevel->stars;
    if (mProgressHelper)
        mProgressHelper->setStarThresholds(stars[0], stars[1], stars[2]);
    if (mGoalsHelper)
        mGoalsHelper->setScoreGoal(stars[0]);

    lua_State* L = script.getState();
    TK::LuaStackGuard guard(L);
    lua_getglobal(L, "GameField");
    // lua_getglobal has just pushed one value, so the top index is that of "GameField".
    const TK::LuaObject table(L, lua_gettop(L));
    if (mGoalsHelper)
        mGoalsHelper->load(table);
    if (mBoardHelpers)
        mBoardHelpers->loadLevel(script);

    const LevelLimit limit = LimitHelper::readLevelLimit(table);
    // The window goes before the helper it was made for. From the delete until create() returns,
    // mLimitHelper must not be used.
    dropLimitBuyWindow();
    delete mLimitHelper;
    // A limit of 0 leaves the window with the kind it had.
    if (mNomovesWindow && limit.value != 0.0f)
        mNomovesWindow->setLimitKind(limit.isTimer());
    mLimitHelper = LimitHelper::create(limit, mPendingMoves, mLevelKey);
    if (!mLimitHelper)
        return;
    makeLimitBuyWindow();
    // The pending moves were handed to create() above and are cleared so that they count once.
    // With 3 pending, a move level leaves 0, while a timer level keeps the 3 for a later one.
    if (!isTimerLevel())
        mPendingMoves = 0;
    if (mBoardHelpers)
        mBoardHelpers->listenToLimit(mLimitHelper);
    mLimitHelper->addListener(this);
    if (GameLevel* l = level())
        l->addHelper(mLimitHelper);
}

// The limit helper is not reset here, as readLevelTable() builds a new one.
void MainMode::resetHelpers() {
    if (mProgressHelper)
        mProgressHelper->reset();
    if (mGoalsHelper) {
        mGoalsHelper->reset();
        mGoalsHelper->setScoreGoal(mCurrentLevel->stars[0]);
    }
    if (mBoosterPanel)
        mBoosterPanel->reset();
}

void MainMode::placeHelpers(bool /*portrait*/) {
    GameLevel* l = level();
    if (!l)
        return;
    const LayoutPoint score = l->getLayoutPoint("score");
    mProgressHelper->setPosition(score.position);
    mProgressHelper->setPriority(score.depth);
    if (mBoardHelpers) {
        const LayoutPoint panel = l->getLayoutPoint("passiveBonusPanel");
        mBoardHelpers->passiveBonuses()->setPosition(panel.position);
        mBoardHelpers->passiveBonuses()->setPriority(panel.depth);
    }
    if (mBoosterPanel) {
        const LayoutPoint panel = l->getLayoutPoint("bonusPanel");
        mBoosterPanel->setPriority(panel.depth);
        mBoosterPanel->setLayout(panel.position, panel.rotation);
        // Comes after setLayout(), because an open buy window is placed by the button's new
        // position.
        followBoosterButton();
    }
    if (mGoalsHelper) {
        const LayoutPoint goals = l->getLayoutPoint("goals");
        mGoalsHelper->setPosition(goals.position);
        mGoalsHelper->setPriority(goals.depth);
    }
    if (mLimitHelper) {
        // Timer and move limits share this one layout point.
        const LayoutPoint moves = l->getLayoutPoint("moves");
        mLimitHelper->setPosition(moves.position);
        mLimitHelper->setPriority(moves.depth);
    }
}

// The pointers are cleared because the accessors test them, and createLevelHelpers() makes a new
// set only when mGoalsHelper is null.
void MainMode::deleteHelpers() {
    // Each helper leaves the level's list as it goes; its buy window (showing or not) goes with it.
    dropLimitBuyWindow();
    delete mLimitHelper;
    mLimitHelper = nullptr;
    // After the limit helper, which the ice listens to.
    mBoardHelpers.reset();
    delete mScoreTextHelper;
    mScoreTextHelper = nullptr;
    dropBoosterBuyWindow();
    delete mBoosterPanel;
    mBoosterPanel = nullptr;
    delete mProgressHelper;
    mProgressHelper = nullptr;
    delete mGoalsHelper;
    mGoalsHelper = nullptr;
}

void MainMode::limitStart() {
    if (mLimitHelper)
        mLimitHelper->start();
}

void MainMode::limitOnMove() {
    if (mLimitHelper)
        mLimitHelper->onMove();
}

void MainMode::stopClock() {
    if (TimerHelper* timer = getTimerHelper())
        timer->stopClock();
}

void MainMode::startClock() {
    if (TimerHelper* timer = getTimerHelper())
        timer->startClock();
}

// Works only on a timer level: with 12 seconds left, taking 5 sets the clock to 7. On a move level
// nothing happens.
void MainMode::takeSeconds(float seconds) {
    if (TimerHelper* timer = getTimerHelper())
        timer->setSeconds(timer->getSecondsLeft() - seconds);
}

void MainMode::goalsChipDestroyed(const DestroyedChipInfo& record) {
    if (mGoalsHelper)
        mGoalsHelper->onChipDestroyed(record);
}

void MainMode::goalsCellReduced(Cell* cell) {
    if (mGoalsHelper)
        mGoalsHelper->onCellReduced(cell);
}

// The progress helper takes a total, the other two take the increase: at a score of 1200, 500
// points set 1700 there and pass 500 to the goals and the floating text.
void MainMode::addPoints(int32_t points) {
    if (mProgressHelper)
        mProgressHelper->setScore(mProgressHelper->getScore() + points, false);
    if (mGoalsHelper)
        mGoalsHelper->addScore(points);
    if (mScoreTextHelper)
        mScoreTextHelper->addPoints(points);
}

// Call it before addPoints(). A null cell leaves the earlier place in force.
void MainMode::scoreTextAt(const Cell* cell) {
    if (mScoreTextHelper && cell)
        mScoreTextHelper->setCell(cell->x, cell->y);
}

int32_t MainMode::shownScore() const { return mProgressHelper ? mProgressHelper->getShownScore() : 0; }
int32_t MainMode::getScore() const { return mProgressHelper ? mProgressHelper->getScore() : 0; }
// False both for a level without goals and when there is no goals helper.
bool MainMode::hasGoals() const { return mGoalsHelper && !mGoalsHelper->hasNoGoals(); }
bool MainMode::goalsComplete() const { return mGoalsHelper && mGoalsHelper->isComplete(); }
bool MainMode::limitExhausted() const { return LimitHelper::isExhaustedOrMissing(mLimitHelper); }
bool MainMode::isTimerLevel() const { return getTimerHelper() != nullptr; }

// The kind is checked before the static_cast, so each kind value must belong to exactly one helper
// class.
MoveLimitHelper* MainMode::getMoveLimitHelper() const {
    return mLimitHelper && mLimitHelper->kind() == kHelperMoveLimit ? static_cast<MoveLimitHelper*>(mLimitHelper)
                                                                     : nullptr;
}

// Null on a timer level, so callers must test it.
const MoveCount* MainMode::getMoveCount() const { return getMoveLimitHelper(); }

TimerHelper* MainMode::getTimerHelper() const {
    return mLimitHelper && mLimitHelper->kind() == kHelperTimer ? static_cast<TimerHelper*>(mLimitHelper) : nullptr;
}

// The goals, progress and score text helpers are not served here and give null; they have getters
// of their own.
GameHelper* MainMode::getHelper(int32_t kind) {
    switch (kind) {
        case kHelperMoveLimit:
            return getMoveLimitHelper();
        case kHelperTimer:
            return getTimerHelper();
        case kHelperIce:
            return mBoardHelpers ? mBoardHelpers->ice() : nullptr;
        case kHelperBoosterPanel:
            return mBoosterPanel;
        case kHelperPassiveBonus:
            return mBoardHelpers ? mBoardHelpers->passiveBonuses() : nullptr;
        default:
            return nullptr;
    }
}
