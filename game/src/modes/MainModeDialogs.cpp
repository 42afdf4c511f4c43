// The main mode's dialogs and the ways out of a level: making and releasing the level dialogs,
// reacting to their results, the level map, the movie after a level and the final movie.
#include "GameState.h"
#include "GameStateManager.h"
#include "LogSystem.h"
#include "MarketingTools.h"
#include "ProgressSaver.h"
#include "sound_system/SoundManager.h"
#include "sound_system/VideoPlayer.h"
#include "dialogs/AuthorsWindow.h"
#include "dialogs/BuyHeartWindow.h"
#include "dialogs/DialogReport.h"
#include "dialogs/DialogWindowManager.h"
#include "dialogs/FailLevelWindow.h"
#include "dialogs/IngameMenuWindow.h"
#include "dialogs/LevelDialogSupport.h"
#include "dialogs/NomovesLevelWindow.h"
#include "dialogs/PlayLevelWindow.h"
#include "dialogs/WinLevelWindow.h"
#include "facebook/FacebookIntegration.h"
#include "game_helpers/BonusGoldHelper.h"
#include "game_helpers/GoalsHelper.h"
#include "game_helpers/LimitHelper.h"
#include "game_level/GameLevel.h"
#include "modes/LetGoWindow.h"
#include "modes/MainMode.h"
#include "map/MainModeMapState.h"
#include "modes/MainModeMapLink.h"
#include "states/MovieState.h"
#include "tutorial/TutorialList.h"
#include "ui/LexBindedFunctionManager.h"
#include "ui/LexBinder.h"

namespace {

// Makes the level dialogs and turns each hidden dialog's result into the next step: another try,
// the buy-hearts window, a movie, the level map or the main menu. initialize() makes the dialogs
// and picks the first state, onDialogHidden() takes the results from then on, and release() lets
// the windows go and takes back the Lua command. States are changed by name through the state
// manager, and without a manager those switches do nothing. The level flags set while playing,
// such as mReplaying, mLimitEnded and mOutcome, decide which way is open.
constexpr const char* kNewGameCommand = "newGame";
constexpr const char* kIntroMovie = "movie_intro_xml";
constexpr const char* kIntroScene = "dialog_1_xml";
constexpr const char* kFinalMovie = "movie_final_xml";
// Marketing: the player left the level from the in-game menu.
constexpr int kLeftLevelEvent = 6;

GameStateManager* states() { return GameStateManager::instancePointer(); }

MovieState* movieState() { return MovieState::registered(); }

void switchTo(const char* name) {
    if (GameStateManager* manager = states())
        manager->setState(name);
}

}  // namespace

// Looked up at each call rather than stored. The result is null without a state manager, without a
// map state, or when that state does not implement the link, so callers test it.
MainModeMapLink* MainMode::mapLink() const {
    GameStateManager* manager = states();
    return manager ? dynamic_cast<MainModeMapLink*>(manager->findState(kMapState)) : nullptr;
}

// Takes ownership of the event in both branches; the caller must not use or delete it afterwards.
void MainMode::postTutorialEvent(GameEvent* event) {
    if (TutorialList* tutorials = TutorialList::instancePointer())
        tutorials->postEvent(event);
    else
        delete event;
}

// mLevelStarted makes this a one-time step, and showIngameMenu() stays closed until it is set.
void MainMode::announceLevelStart() {
    if (mLevelStarted)
        return;
    postTutorialEvent(new BeginLevelGameEvent(mLevelKey));
    mLevelStarted = true;
}

void MainMode::setBoosterPanelEnabled(bool enabled) {
    if (auto* panel = dynamic_cast<BonusGoldHelper*>(getHelper(kHelperBoosterPanel)))
        panel->setEnabled(enabled);
}

// The win window stands for the whole set: once it exists nothing is made again, so a second
// initialisation does not add windows or listeners twice.
void MainMode::createDialogs() {
    if (mWinWindow)
        return;
    mWinWindow = new WinLevelWindow();
    mWinWindow->setMode(this);
    mWinWindow->addListener(this);
    mFailWindow = new FailLevelWindow();
    mFailWindow->addListener(this);
    mNomovesWindow = new NomovesLevelWindow();
    mNomovesWindow->addListener(this);
    mPlayLevelWindow = new PlayLevelWindow();
    mPlayLevelWindow->setLevelSuffix(mSuffix);
    mPlayLevelWindow->addListener(this);
    mIngameMenu = new IngameMenuWindow();
    mIngameMenu->addListener(this);
    // The mode listens to it only while it opened it itself (play with no heart).
    mBuyHeartWindow = new BuyHeartWindow(this);
    GameStateManager* manager = states();
    // The level map is the mode's own state, made the first time the mode is entered.
    if (manager && !manager->findState(kMapState))
        manager->addState(new MainModeMapState(this));
    // The start dialog has two listeners, the map and the mode. onDialogHidden() therefore steps
    // back while the map is initialised, or one result would be acted on twice.
    if (auto* map = dynamic_cast<DialogWindowListener*>(manager ? manager->findState(kMapState) : nullptr))
        mPlayLevelWindow->addListener(map);
}

void MainMode::initializeForLevel() {
    createDialogs();
    // The flag is set only when a command manager was there to take the binder, so a later call
    // tries again and release() unregisters only what was registered.
    if (!mCommandsRegistered) {
        if (TK::LexBindedFunctionManager* commands = TK::LexBindedFunctionManager::instancePointer()) {
            commands->registerBinder(kNewGameCommand, new TK::LexBinder<MainMode>(this, &MainMode::newGame));
            mCommandsRegistered = true;
        }
    }
    layoutInterface(states() && states()->getPortrait() == 1);
    Mode::initialize();
    if (MovieState* movie = movieState())
        movie->setListener(this);
    if (!mCutscenesWindow)
        mCutscenesWindow = new CutscenesWindow();
}

// Without the started-before flag the intro runs first. The mode already listens to the movie
// state by then, so the end of the movie reaches onMovieFinished(), which sets the flag and goes
// on to the map.
void MainMode::initialize() {
    initializeForLevel();
    if (mStartedBefore) {
        goToMap();
        return;
    }
    if (MovieState* movie = movieState()) {
        if (TK::VideoPlayer* video = TK::VideoPlayer::instancePointer())
            video->loadMovie(kIntroMovie);
        movie->setSceneName(kIntroScene);
    }
    switchTo(kMovieState);
}

void MainMode::release() {
    letGoWindow(mWinWindow, this);
    letGoWindow(mFailWindow, this);
    letGoWindow(mNomovesWindow, this);
    letGoWindow(mPlayLevelWindow, this);
    letGoWindow(mCutscenesWindow, this);
    letGoWindow(mIngameMenu, this);
    letGoWindow(mBuyHeartWindow, this);
    if (mCommandsRegistered) {
        if (TK::LexBindedFunctionManager* commands = TK::LexBindedFunctionManager::instancePointer())
            commands->unregisterBinderOf(kNewGameCommand, this);
        mCommandsRegistered = false;
    }
    Mode::release();
}

void MainMode::goToMap() {
    // With a social session the requests are reloaded first (the map's request window gets them).
    if (FacebookIntegration* social = FacebookIntegration::instancePointer(); social && social->isSessionOpen())
        social->loadRequests();
    switchTo(kMapState);
}

void MainMode::onMovieFinished() {
    mStartedBefore = true;
    goToMap();
}

void MainMode::showIngameMenu() {
    // Not over another dialog (the menu shows with replace and would close it) nor once the
    // level is decided: leaving then would drop a win not yet booked or the offer of more moves.
    const bool decided = mOutcome != Outcome::kNone || mWinEffectDone || mLimitEnded || limitExhausted() ||
                         (hasGoals() && goalsComplete());
    GameLevel* l = level();
    if (!mIngameMenu || !mLevelStarted || decided || (l && l->isEffectPlaying()) || DialogWindowManager::busyNow())
        return;
    mIngameMenu->open();
}

// The listener is added for this one opening and removed in onDialogHidden(). When the window is
// opened from elsewhere, its closing must not move the mode to another state.
void MainMode::playOrBuyHearts() {
    if (getHearts() > 0 || !mBuyHeartWindow) {
        replay();
        return;
    }
    mBuyHeartWindow->addListener(this);
    mBuyHeartWindow->show(true);
}

void MainMode::prepareNomovesWindow() {
    if (!mNomovesWindow)
        return;
    mNomovesWindow->setLevelTitle(*mCurrentLevel);
    // Without a goals helper both entries keep their default values and are still passed on. The
    // score to reach is the first star's threshold, the same number the goals helper gets as its
    // score goal.
    GoalsHelper::Goal goals[2];
    if (mGoalsHelper) {
        goals[0] = mGoalsHelper->getGoal(0);
        goals[1] = mGoalsHelper->getGoal(1);
    }
    mNomovesWindow->setGoals(goals[0].kind, goals[0].target, goals[1].kind, goals[1].target,
                             mCurrentLevel->stars[0]);
}

// Buy windows are offered to purchaseHidden() first, and one that it claims goes no further. For
// the rest, the meaning of the result depends on the window: 0 is another try for the fail window,
// but a refusal for the no-moves window.
void MainMode::onDialogHidden(DialogWindow* window) {
    if (!window || purchaseHidden(window))
        return;
    GameLevel* l = level();
    const int32_t result = window->getResult();
    if (window == mWinWindow) {
        // The map hears of the win before any state change below. Its second argument is false for
        // a replayed level.
        if (MainModeMapLink* map = mapLink())
            map->setMoveRequest(result == 1, !mReplaying);
        // Copied before the state changes, since the award is handed to the map only after them.
        const int32_t reward = mReward;
        if (mReplaying) {
            // A replayed level goes straight to the map, even if it has a movie or is the last of
            // the course.
            goToMap();
        } else if (!mCurrentLevel->movieScene.empty()) {
            if (MovieState* movie = movieState()) {
                movie->setListener(this);
                movie->setSceneName(mCurrentLevel->movieScene);
            }
            switchTo(kMovieState);
        } else if (mCurrentLevel->id == mLevelCount - 1) {
            // Ids count from 0, so in a course of 60 levels this is id 59. A last level with a
            // movie scene of its own has taken the branch above and does not come here.
            if (TK::VideoPlayer* video = TK::VideoPlayer::instancePointer())
                video->loadMovie(kFinalMovie);
            // The main menu releases the mode (and its dialogs, this one included).
            switchTo(kMainMenuState);
        } else {
            goToMap();
        }
        if (MainModeMapLink* map = mapLink())
            map->addSilverAward(reward);
        // Saved after the award has been passed on.
        if (ProgressSaver* saver = ProgressSaver::instancePointer())
            saver->saveProgress();
    } else if (window == mFailWindow) {
        if (result == 0) {
            // The start dialog comes up again instead of the level, so that another try also goes
            // through playOrBuyHearts().
            if (mPlayLevelWindow)
                mPlayLevelWindow->loadLevelInfo(mCurrentLevel, true);
        } else {
            goToMap();
        }
    } else if (window == mNomovesWindow) {
        if (result == 0) {
            // Refusing ends the level: play stops, the fail effect runs, and interface and input
            // are shut off meanwhile.
            mRunning = false;
            if (l) {
                l->showEffect(kEffectFail);
                l->setInterfaceEnabled(false);
                l->lockInput();
            }
        } else if (result == 1) {
            // One amount serves both kinds of limit: a grant of 5 is 5 seconds when there is a
            // timer helper, otherwise 5 moves.
            const int32_t amount = mNomovesWindow->getGrantedAmount();
            if (TimerHelper* timer = getTimerHelper())
                timer->addSeconds(static_cast<float>(amount));
            else if (MoveLimitHelper* moves = getMoveLimitHelper())
                moves->addMoves(amount);
            if (l && l->isInputLocked())
                l->unlockInput();
            // The limit has something left again, so the level counts as undecided and can run out
            // a second time.
            mLimitEnded = false;
            setBoosterPanelEnabled(true);
            // Handle 0 stands for no ambient sound.
            if (l && l->getAmbientHandle() != 0)
                if (TK::SoundManager* sounds = TK::SoundManager::instancePointer())
                    sounds->setSoundVolume(l->getAmbientHandle(), 1.0f);
        }
    } else if (window == mPlayLevelWindow) {
        // While the level map is built it answers the dialog itself.
        GameStateManager* manager = states();
        IGameState* map = manager ? manager->findState(kMapState) : nullptr;
        if (map && map->isInitialised())
            return;
        if (result == 0)
            goToMap();
        else
            playOrBuyHearts();
    } else if (window == mIngameMenu) {
        // Other results need no step here; the level stays current and no state changes.
        if (result == 0) {
            dialogreport::send(kLeftLevelEvent);
            goToMap();
        }
    } else if (window == mBuyHeartWindow && mBuyHeartWindow->hasListener(this)) {
        mBuyHeartWindow->removeListener(this);
        // The heart count decides, not the window's result. With a heart the start dialog is shown
        // again and the player still has to choose play.
        if (getHearts() > 0 && mPlayLevelWindow)
            mPlayLevelWindow->loadLevelInfo(mCurrentLevel, true);
        else
            goToMap();
    }
}
