// A click acts only on what took the input when it was made. Quick bursts of clicks on a slow
// machine (frames of 100 ms, which the program takes one button change at a time) go through SDL's
// own queue and the program's dispatch (TK::shell::dispatchEvent, which its main loop hands each
// event to before the frame) into the whole game: whatever appears or goes away in between (a
// logo, a movie, a cut-scene's part, a screen built on a loading job, a window at each step of its
// coming and going, another episode's map), and whatever begins to take presses again after a busy
// while (the map once the won stars have flown or a gate has opened, the board once a move or a
// booster has let it go), ends the clicks made before it, so none of them acts on what comes
// next. A flood that fills the input queue drops its oldest clicks and keeps the player's newest,
// and the log says so once.
#include <SDL2/SDL.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>
#include <vector>

#include "JobManager.h"
#include "MainWindow.h"
#include "dialogs/BlockerMessageWindow.h"
#include "dialogs/BuyValutaWindow.h"
#include "dialogs/ConfirmWindow.h"
#include "dialogs/FailLevelWindow.h"
#include "dialogs/InfoPassiveBonusWindow.h"
#include "dialogs/IngameMenuWindow.h"
#include "dialogs/NomovesLevelWindow.h"
#include "game_helpers/Bonus.h"
#include "game_helpers/BonusGoldHelper.h"
#include "map/MapTestSupport.h"
#include "modes/MapEpisode.h"
#include "states/LogoGameState.h"
#include "support/BoardMoves.h"
#include "tutorial/InfoTutorialLesson.h"
#include "tutorial/MultiTutorialLesson.h"
#include "tutorial/TutorialList.h"
#include "tutorial/TutorialSequence.h"
#include "tutorial/TutorialWindow.h"

using namespace maptest;

namespace {

class ClickBursts : public MapApplication {
public:
    void TearDown() override {
        mGate = true;  // a test that stopped while it held the loading screen lets it go
        MapApplication::TearDown();
    }

protected:
    static constexpr int kSlowFrameMs = 100;

    // A burst: the pointer goes to the window point and `clicks` clicks are made there, `gapMs`
    // apart, from `afterMs` on; SDL's queue gets each as its time comes (see slowFrames).
    void burst(const TK::Point& at, int clicks, int gapMs, int afterMs = 0) {
        const int from = mNowMs + afterMs;
        mTimed.push_back({from, testsupport::mouseMotionEvent(at.x, at.y)});
        for (int i = 0; i < clicks; ++i) {
            mTimed.push_back({from + i * gapMs, testsupport::mouseButtonEvent(SDL_MOUSEBUTTONDOWN, at.x, at.y)});
            mTimed.push_back({from + i * gapMs + 1, testsupport::mouseButtonEvent(SDL_MOUSEBUTTONUP, at.x, at.y)});
        }
    }
    void burstOn(TK::UIWidget* root, const std::string& name, int clicks, int gapMs) {
        TK::UIWidget* widget = root ? root->findChild(name) : nullptr;
        ASSERT_NE(widget, nullptr) << name;
        burst(toWindow(widgetMiddle(widget)), clicks, gapMs);
    }
    // Frames of 100 ms: the clicks made meanwhile go into SDL's queue, and the program's dispatch
    // takes them before the frame, as its main loop does. A frame is drawn while a loading job runs.
    void slowFrames(int count) {
        for (int i = 0; i < count; ++i) {
            mNowMs += kSlowFrameMs;
            for (auto it = mTimed.begin(); it != mTimed.end();) {
                if (it->ms >= mNowMs) {
                    ++it;
                    continue;
                }
                ASSERT_EQ(SDL_PushEvent(&it->event), 1) << SDL_GetError();
                it = mTimed.erase(it);
            }
            TK::platform::Event event;
            while (TK::platform::pollEvent(&event))
                TK::shell::dispatchEvent(event);
            const double seconds = kSlowFrameMs / 1000.0;
            TK::JobManager* jobs = TK::JobManager::instancePointer();
            if (jobs && jobs->getJobCount() > 0) {
                frame(seconds);
            } else {
                gClock += int64_t(seconds * double(TK::TimerManager::getPerformanceFrequency()));
                app->update();
            }
        }
    }
    // Slow frames until every click made has been taken and the queue has emptied (at most one
    // button change a frame).
    void slowFramesUntilTaken(int waiting) { slowFrames(waiting * 2 + 4); }

    // A loading job that holds the loading screen until releaseLoading(): the screen switched to is
    // built meanwhile and then waits, as on a slow disk, while clicks are made on the loading screen.
    void holdLoading() {
        mGate = false;
        mHold = TK::JobManager::getInstance()->createJob(new WaitingTask(&mGate));
        mHold->start();
    }
    void releaseLoading() {
        mGate = true;
        for (int i = 0; i < 5000 && mHold->isRunning(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_FALSE(mHold->isRunning());
    }
    // The loading jobs that run end before the next frame, as on a machine that builds a screen
    // within one slow frame: no frame shows the loading screen.
    void jobsEndBeforeTheNextFrame() {
        TK::JobManager* jobs = TK::JobManager::getInstance();
        for (int i = 0; i < 5000 && jobs->hasRunningJobs(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_FALSE(jobs->hasRunningJobs());
    }
    // Frames (loading ones) until the state is built, its loading job held.
    void untilBuiltWhileHeld(IGameState* state) {
        for (int i = 0; i < 3000 && !state->isInitialised(); ++i)
            frame(kStep);
        ASSERT_TRUE(state->isInitialised());
    }
    int movesLeft() const { return mode()->getMoveLimitHelper()->getMovesLeft(); }

    // One burst of a table: made after what it needs, the number of clicks in it, and what holds
    // once every click made has been taken. The cases run in turn on the running game.
    struct Case {
        std::string name;
        std::function<void()> made;
        int clicks;
        std::function<void()> check;
    };
    void runCases(const std::vector<Case>& cases) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            ASSERT_NO_FATAL_FAILURE(c.made());
            slowFramesUntilTaken(c.clicks);
            c.check();
        }
        expectNoLoggedError();
    }

    struct Timed {
        int ms;
        SDL_Event event;
    };
    std::vector<Timed> mTimed;
    int mNowMs = 0;
    std::atomic<bool> mGate{true};
    TK::Job* mHold = nullptr;
};

// The way from the logos to the cut-scene, a burst at each thing that shows in turn: the bursts
// made on one thing act on it once, and not on what shows next.
TEST_F(ClickBursts, ABurstOnALogoTheMenuTheMovieOrTheCutSceneActsOnItAlone) {
    startGame();
    ASSERT_EQ(currentState(), LogoGameState::kName);
    auto* logos = dynamic_cast<LogoGameState*>(states()->getCurrentState());
    ASSERT_NE(logos, nullptr);
    ASSERT_EQ(logos->getLogoCount(), 3u);
    for (int i = 0; i < 300 && logos->getCurrentLogo() == 0; ++i)
        step();
    ASSERT_EQ(logos->getCurrentLogo(), 1u) << "the engine's logo shows";
    MovieState* movie = MovieState::registered();
    ASSERT_NE(movie, nullptr);
    TK::VideoPlayer* player = TK::VideoPlayer::getInstance();

    const std::vector<Case> cases = {
        {"two clicks 5 ms apart on the engine's logo",
         [&] { burst(TK::Point(640, 360), 2, 5); }, 2,
         [&] {
             EXPECT_EQ(currentState(), LogoGameState::kName);
             EXPECT_EQ(logos->getCurrentLogo(), 2u) << "the title's logo shows: only the engine's was skipped";
         }},
        {"four clicks 20 ms apart on the main menu's Play while the menu is built",
         [&] {
             // The title's logo skipped: the menu is built on a loading job.
             burst(TK::Point(640, 360), 1, 0);
             for (int i = 0; i < 20 && currentState() != MainMenu::kName; ++i)
                 slowFrames(1);
             ASSERT_EQ(currentState(), MainMenu::kName);
             holdLoading();
             ASSERT_NO_FATAL_FAILURE(untilBuiltWhileHeld(menu()));
             ASSERT_NO_FATAL_FAILURE(burstOn(menu()->getMenuWidget(), "btnPlay", 4, 20));
             slowFrames(1);  // the clicks made on the loading screen
             ASSERT_NO_FATAL_FAILURE(releaseLoading());
         },
         4,
         [&] {
             EXPECT_EQ(currentState(), MainMenu::kName) << "no click made while the menu was built played";
             EXPECT_EQ(logged->count("made before the loading screen went"), 1);
         }},
        {"four clicks 20 ms apart on the intro movie's skip label",
         [&] {
             ASSERT_NO_FATAL_FAILURE(playToIntroMovie());
             // The cut-scene is built behind the movie, its loading job done.
             TK::JobManager* jobs = TK::JobManager::getInstance();
             for (int i = 0; i < 600 && !(movie->isInitialised() && jobs->getJobCount() == 0); ++i)
                 step();
             ASSERT_TRUE(movie->isInitialised());
             step();
             burst(skipLabel(), 4, 20);
         },
         4,
         [&] {
             EXPECT_FALSE(player->isPlaying()) << "the first press skipped the movie";
             EXPECT_EQ(currentState(), MainMode::kMovieState);
             EXPECT_EQ(movie->getCurrentPart(), 0u) << "the cut-scene took none of the clicks made on the movie";
         }},
        {"three clicks 20 ms apart on the cut-scene",
         [&] { burst(TK::Point(600, 400), 3, 20); }, 3,
         [&] {
             EXPECT_EQ(currentState(), MainMode::kMovieState);
             EXPECT_EQ(movie->getCurrentPart(), 1u) << "one part went on, the next took none of the clicks";
         }},
    };
    runCases(cases);
}

// A burst over the main menu's Play that starts as the last logo ends and runs on while the menu
// is built and while its pieces fade in: the menu takes none of it, the clicks made before it is
// shown go once it is, and the first click made after acts.
TEST_F(ClickBursts, ABurstOnPlayFromTheLastLogoIntoTheMenusFadeLeavesTheMenuForALaterClick) {
    ASSERT_NO_FATAL_FAILURE(toMainMenu());
    TK::UIWidget* play = menu()->getMenuWidget()->findChild("btnPlay");
    ASSERT_NE(play, nullptr);
    const TK::Point playAt = toWindow(widgetMiddle(play));
    closeGame();

    startGame();
    auto* logos = dynamic_cast<LogoGameState*>(states()->getCurrentState());
    ASSERT_NE(logos, nullptr);
    const uint32_t last = logos->getLogoCount() - 1;
    const auto endsIn = [&] { return logos->getLogo(last).duration - logos->getLogo(last).elapsed; };
    for (int i = 0; i < 3000 && !(logos->getCurrentLogo() == last && endsIn() < 0.3f); ++i)
        step();
    ASSERT_EQ(logos->getCurrentLogo(), last);
    ASSERT_LT(endsIn(), 0.3f);
    logged->clear();
    // Two clicks 40 ms apart within each slow frame from then on, the menu's build ending within
    // a frame, until the menu fades in; two more are made while it fades.
    int clicks = 0;
    bool fading = false;
    for (int i = 0; i < 40 && !fading; ++i) {
        burst(playAt, 2, 40);
        clicks += 2;
        slowFrames(1);
        if (currentState() != MainMenu::kName)
            continue;
        ASSERT_NO_FATAL_FAILURE(jobsEndBeforeTheNextFrame());
        TK::UIWidget* shown = menu()->isInitialised() ? menu()->getMenuWidget()->findChild("btnPlay") : nullptr;
        fading = shown && TK::JobManager::getInstance()->getJobCount() == 0 && shown->getTransparency() < 1.0f;
    }
    ASSERT_TRUE(fading) << "the menu never faded in";
    ASSERT_FALSE(menu()->isShown());
    burst(playAt, 2, 40);
    slowFramesUntilTaken(clicks + 2);
    ASSERT_EQ(currentState(), MainMenu::kName) << "a click made before the menu was shown played";
    EXPECT_TRUE(menu()->isShown());
    EXPECT_EQ(logged->count("made before the main menu was shown"), 1);

    burst(playAt, 1, 0);
    slowFramesUntilTaken(1);
    EXPECT_NE(currentState(), MainMenu::kName) << "the first click once the menu is shown plays";
    expectNoLoggedError();
}

// The map built on a loading job with the day's reward due, a burst on the reward's OK made while
// it is built; the first level's start window and a burst on its X, over the top bar's star shop;
// then a flood on the grass and one click on the first level's button.
TEST_F(ClickBursts, ABurstOnTheMapOrItsWindowsActsOnWhatTookItAlone) {
    ASSERT_NO_FATAL_FAILURE(toMainMenu());
    ASSERT_NO_FATAL_FAILURE(clickWidget(menu()->getMenuWidget(), "btnPlay"));
    for (int i = 0; i < 20 && currentState() == MainMenu::kName; ++i)
        step();
    ASSERT_EQ(currentState(), MainMode::kMovieState);
    TK::VideoPlayer::getInstance()->clearQueue();
    for (int i = 0; i < 600 && !MovieState::registered()->isInitialised(); ++i)
        step();
    mode()->onMovieFinished();
    ASSERT_EQ(currentState(), MainModeMapState::kName);
    holdLoading();
    ASSERT_NO_FATAL_FAILURE(untilBuiltWhileHeld(map()));
    PlayerProfile* profile = GameProperties::getInstance()->getProfile();
    const int32_t silver = profile->getSilver();
    EverydayBonusWindow* reward = map()->getDailyRewardWindow();
    ASSERT_NE(reward, nullptr);
    PlayLevelWindow* start = mode()->getPlayLevelWindow();
    BuyValutaWindow* shop = BuyValutaWindowSingleton::instancePointer();
    ASSERT_NE(shop, nullptr);

    const std::vector<Case> cases = {
        {"four clicks 20 ms apart on the daily reward's OK while the map is built",
         [&] {
             ASSERT_NO_FATAL_FAILURE(burstOn(reward->getWidget(), "btnOk", 4, 20));
             slowFrames(1);  // the clicks made on the loading screen
             ASSERT_NO_FATAL_FAILURE(releaseLoading());
         },
         4,
         [&] {
             EXPECT_EQ(reward->getState(), DialogWindow::SHOWN) << "the reward waits for a click made on it";
             EXPECT_EQ(profile->getSilver(), silver);
             ASSERT_NO_FATAL_FAILURE(takeDailyReward());
         }},
        {"four clicks 20 ms apart on the first level's start window's X",
         [&] {
             ASSERT_NO_FATAL_FAILURE(clickNode(buttonAt(0, 0)));
             ASSERT_TRUE(until(start, DialogWindow::SHOWN));
             TK::UIWidget* close = start->getWidget()->findChild("btnClose");
             TK::UIWidget* stars = map()->getInterface()->findChild("btnBuyStars");
             ASSERT_TRUE(close && stars);
             ASSERT_TRUE(stars->hitTest(widgetMiddle(close))) << "the X stands over the top bar's star shop";
             ASSERT_NO_FATAL_FAILURE(burstOn(start->getWidget(), "btnClose", 4, 20));
         },
         4,
         [&] {
             EXPECT_EQ(start->getState(), DialogWindow::HIDDEN);
             EXPECT_EQ(shop->getState(), DialogWindow::HIDDEN) << "no click made on the X opened the star shop";
         }},
        {"150 clicks 5 ms apart on the grass, then one on the first level's button",
         [&] {
             logged->clear();
             const TK::Point grass = toWindow(onScreen(buttonAt(0, 0)) + TK::Vector2<float>(0.0f, 150.0f));
             burst(grass, 150, 5);
             burst(toWindow(onScreen(buttonAt(0, 0))), 1, 0, 750);
         },
         151,
         [&] {
             EXPECT_NE(start->getState(), DialogWindow::HIDDEN) << "the player's last click opened the start window";
             EXPECT_EQ(logged->count("the oldest clicks are dropped"), 1);
             EXPECT_EQ(logged->count("WARNING"), 1);
         }},
    };
    runCases(cases);
}

// The first level: bursts on the in-game menu's Close and on "Leave the level?"'s No play no move on
// the board beneath, and one on the fail window's Replay opens nothing on the start window that
// follows. A double click on the board is still the one move it always was.
TEST_F(ClickBursts, ABurstOnALevelsWindowsPlaysNothingBeneath) {
    ASSERT_NO_FATAL_FAILURE(toMap());
    tap(SDL_SCANCODE_F1);  // the tester's key: the first passive bonus, shown in the start window's first slot
    ASSERT_TRUE(GameProperties::getInstance()->getProfile()->isPassiveBonusUnlocked(0));
    ASSERT_NO_FATAL_FAILURE(enterFirstLevel());
    GameLevel* level = GameLevel::current();
    IngameMenuWindow* menuWindow = mode()->getIngameMenu();
    ConfirmWindow* leave = menuWindow->getConfirmWindow();
    PlayLevelWindow* start = mode()->getPlayLevelWindow();
    int moves = movesLeft();
    const auto openMenu = [&] {
        ASSERT_NO_FATAL_FAILURE(clickWidget(level->getInterface(), "btnMenu"));
        ASSERT_TRUE(until(menuWindow, DialogWindow::SHOWN));
    };
    const std::vector<Case> cases = {
        {"ten clicks 5 ms apart on the in-game menu's Close",
         [&] {
             ASSERT_NO_FATAL_FAILURE(openMenu());
             ASSERT_NO_FATAL_FAILURE(burstOn(menuWindow->getWidget(), "btnClose", 10, 5));
         },
         10,
         [&] {
             EXPECT_EQ(menuWindow->getState(), DialogWindow::HIDDEN);
             EXPECT_EQ(movesLeft(), moves) << "no click made on the menu played a move";
         }},
        {"ten clicks 5 ms apart on \"Leave the level?\"'s No",
         [&] {
             ASSERT_NO_FATAL_FAILURE(openMenu());
             ASSERT_NO_FATAL_FAILURE(clickWidget(menuWindow->getWidget(), "btnMap"));
             ASSERT_TRUE(until(leave, DialogWindow::SHOWN));
             ASSERT_NO_FATAL_FAILURE(burstOn(leave->getWidget(), "btnReject", 10, 5));
         },
         10,
         [&] {
             EXPECT_EQ(leave->getState(), DialogWindow::HIDDEN);
             EXPECT_EQ(menuWindow->getState(), DialogWindow::SHOWN) << "the menu stays, the question answered";
             EXPECT_EQ(currentState(), GameLevel::kStateName);
             EXPECT_EQ(movesLeft(), moves);
             ASSERT_NO_FATAL_FAILURE(clickWidget(menuWindow->getWidget(), "btnClose"));
             ASSERT_TRUE(until(menuWindow, DialogWindow::HIDDEN));
         }},
        {"a double click on a group of the board",
         [&] {
             moves = movesLeft();
             GameField* field = level->getField();
             const TK::Point cell = testsupport::smallestGroup(field);
             ASSERT_GE(cell.x, 0);
             const TK::Vector2<float> middle(float(cell.x) + 0.5f, float(cell.y) + 0.5f);
             burst(toWindow(field->cellToScreen(middle)), 2, 30);
         },
         2,
         [&] {
             EXPECT_EQ(movesLeft(), moves - 1) << "the first click moved, the second fell in the move's half second";
         }},
        {"ten clicks 20 ms apart on the fail window's Replay",
         [&] {
             SpendingPlayer player{level, mode(), this};
             testsupport::spendMovesOnSmallestGroups(player);
             NomovesLevelWindow* outOfMoves = mode()->getNomovesWindow();
             ASSERT_TRUE(until(outOfMoves, DialogWindow::SHOWN, 3000));
             ASSERT_NO_FATAL_FAILURE(clickWidget(outOfMoves->getWidget(), "btnEndLevel"));
             FailLevelWindow* fail = mode()->getFailWindow();
             ASSERT_TRUE(until(fail, DialogWindow::SHOWN, 3000));
             ASSERT_NO_FATAL_FAILURE(burstOn(fail->getWidget(), "btnReplay", 10, 20));
         },
         10,
         [&] {
             for (int i = 0; i < 100 && start->getState() != DialogWindow::SHOWN; ++i)
                 slowFrames(1);
             slowFrames(5);
             EXPECT_EQ(start->getState(), DialogWindow::SHOWN) << "Replay opened the start window";
             ASSERT_NE(start->getInfoWindow(), nullptr);
             EXPECT_EQ(start->getInfoWindow()->getState(), DialogWindow::HIDDEN)
                 << "no click made on Replay opened a bonus's information";
         }},
    };
    runCases(cases);
}

// The map stops taking presses while the won stars fly (the tester's key A flies three) and takes
// them again: a burst made meanwhile acts neither then nor once the map rests, and a click made
// then acts. An episode arrow's burst shows the next episode once, and the map built in its place
// within a frame takes none of the clicks after the first: the log says they went (no button of
// the bundled next map stands where the arrow stood).
TEST_F(ClickBursts, ABurstWhileTheMapIsBusyActsNeitherThenNorOnceItRests) {
    ASSERT_NO_FATAL_FAILURE(toMap());
    PlayLevelWindow* start = mode()->getPlayLevelWindow();
    const auto onFirstLevel = [&] { return toWindow(onScreen(buttonAt(0, 0))); };
    const std::vector<Case> cases = {
        {"60 clicks 5 ms apart on the first level's button while three stars fly",
         [&] {
             logged->clear();
             centreOn(buttonAt(0, 0));
             tap(SDL_SCANCODE_A);
             ASSERT_TRUE(map()->isAwardsActive());
             burst(onFirstLevel(), 60, 5);
             slowFrames(1);
             ASSERT_TRUE(map()->isAwardsActive()) << "the burst came too late to test anything";
         },
         60,
         [&] {
             EXPECT_FALSE(map()->isAwardsActive());
             EXPECT_EQ(start->getState(), DialogWindow::HIDDEN) << "a click made while the stars flew opened it";
             EXPECT_EQ(logged->count("made before the map of episode 1 took presses"), 1);
         }},
        {"one click on the first level's button once the map rests",
         [&] { burst(onFirstLevel(), 1, 0); }, 1,
         [&] {
             EXPECT_NE(start->getState(), DialogWindow::HIDDEN) << "the click made on the map at rest";
             start->setResult(0);
             start->hide();
             ASSERT_TRUE(until(start, DialogWindow::HIDDEN));
         }},
        {"four clicks 20 ms apart on the next episode's arrow, the next map built within a frame",
         [&] {
             AE::ISceneNode* arrow = map()->getNextEpisodeButton()->getNode();
             centreOn(arrow);
             logged->clear();
             burst(toWindow(onScreen(arrow)), 4, 20);
             slowFrames(2);  // the first click: its press and its release, which builds the next episode
             ASSERT_EQ(map()->getShownEpisode(), 1);
             ASSERT_NO_FATAL_FAILURE(jobsEndBeforeTheNextFrame());
         },
         4,
         [&] {
             ASSERT_TRUE(untilState(MainModeMapState::kName));
             EXPECT_EQ(map()->getShownEpisode(), 1) << "the first click showed the next episode, once";
             EXPECT_EQ(logged->count("made before the map of episode 2 took presses"), 1);
         }},
    };
    runCases(cases);
}

// A gate opens as the tester's key O finishes the level where the player stands: the camera goes
// to the gate, the gate opens in view, and (after a part's last level) the player walks into the
// part behind it. A burst made meanwhile, on the level button where the player stands or on the
// gate, acts neither then nor once the map rests: it opens no start window and no "The way is
// closed" over the gate, which opens all the same; a click made then acts.
TEST_F(ClickBursts, ABurstWhileAGateOpensActsNeitherThenNorOnceItRests) {
    ASSERT_NO_FATAL_FAILURE(toMap());
    const auto& parts = mode()->getEpisodes()[0]->parts;
    for (size_t i = 0; i + 1 < parts[0]->levels.size(); ++i) {
        parts[0]->levels[i]->finished = true;
        parts[0]->levels[i]->bestScore = parts[0]->levels[i]->stars[0];
    }
    mode()->updateCurrentLevel();
    map()->showEpisode(0);
    ASSERT_TRUE(untilState(MainModeMapState::kName));
    PlayLevelWindow* start = mode()->getPlayLevelWindow();
    DialogWindow* wayClosed = map()->getBlockerMessage();
    const auto busy = [&] { return map()->isBusy(); };
    // Where a node of the map shows once the camera has come to the gate of the entry.
    const auto atTheGate = [&](AE::ISceneNode* node, size_t entry) {
        const TK::Vector2<float> camera = map()->centredOn(map()->getParts()[entry].blocker->getWorldPosition());
        return toWindow(node->getWorldPosition() - camera);
    };
    // Once every click made has been taken: frames until the map rests.
    const auto rested = [&] {
        for (int i = 0; i < 100 && busy(); ++i)
            slowFrames(1);
        ASSERT_FALSE(busy()) << "the gate's opening or the walk after it waits";
        slowFrames(3);
    };
    const std::vector<Case> cases = {
        {"50 clicks 5 ms apart on the level button where the player stands as the camera goes to the gate",
         [&] {
             const size_t last = parts[0]->levels.size() - 1;
             ASSERT_EQ(mode()->getCurrentLevelIndex(), int32_t(last));
             centreOn(buttonAt(0, last));
             logged->clear();
             tap(SDL_SCANCODE_O);
             step();
             ASSERT_EQ(map()->getBlockerState(), 1) << "the camera goes to the gate";
             burst(atTheGate(buttonAt(0, last), 1), 50, 5);
             slowFrames(1);
             ASSERT_EQ(map()->getBlockerState(), 1) << "the burst came too late to test anything";
         },
         50,
         [&] {
             EXPECT_EQ(start->getState(), DialogWindow::HIDDEN) << "a click made while the gate opened opened it";
             EXPECT_EQ(wayClosed->getState(), DialogWindow::HIDDEN) << "a click made while the gate opened showed it";
             ASSERT_NO_FATAL_FAILURE(rested());
             EXPECT_FALSE(parts[1]->locked) << "the gate opened";
             EXPECT_EQ(mode()->getCurrentPart(), 1);
             EXPECT_EQ(logged->count("made before the map of episode 1 took presses"), 1);
         }},
        {"50 clicks 5 ms apart on the next episode's gate while it opens",
         [&] {
             // The second part's levels finished in turn: the gate in front of the next episode
             // opens on this map.
             for (size_t i = 0; i < parts[1]->levels.size(); ++i)
                 tap(SDL_SCANCODE_O);
             ASSERT_EQ(mode()->getCurrentEpisode(), 1);
             for (int i = 0; i < 100 && map()->getBlockerState() != 2; ++i)
                 step();
             ASSERT_EQ(map()->getBlockerState(), 2) << "the gate opens in view";
             logged->clear();
             const size_t gate = map()->getParts().size() - 1;
             burst(atTheGate(map()->getParts()[gate].blocker, gate), 50, 5);
             slowFrames(1);
             ASSERT_EQ(map()->getBlockerState(), 2) << "the burst came too late to test anything";
         },
         50,
         [&] {
             EXPECT_EQ(wayClosed->getState(), DialogWindow::HIDDEN) << "a click made while the gate opened showed it";
             ASSERT_NO_FATAL_FAILURE(rested());
             EXPECT_FALSE(map()->getParts().back().part->locked) << "the gate opened";
             EXPECT_EQ(logged->count("made before the map of episode 1 took presses"), 1);
         }},
        {"one click on the level button where the player stands once the map rests",
         [&] {
             centreOn(buttonAt(1, parts[1]->levels.size() - 1));
             burst(toWindow(onScreen(buttonAt(1, parts[1]->levels.size() - 1))), 1, 0);
         },
         1, [&] { EXPECT_NE(start->getState(), DialogWindow::HIDDEN) << "the click made on the map at rest"; }},
    };
    runCases(cases);
}

// A move keeps the board busy while its chips go and fall, each booster, fired by a click on its
// button, holds the board until it has played out, and a bonus chip that goes off by itself keeps
// it busy until it has gone off: a burst on a group made meanwhile plays no move, then or once the
// board is free, and a click made then plays one. The bomb sets off the bonus chips on the board:
// the tester's key 1 makes one of the chip under the pointer (the bonus chips opened on the map
// with key B).
TEST_F(ClickBursts, ABurstWhileTheBoardIsBusyOrHeldPlaysNoMove) {
    ASSERT_NO_FATAL_FAILURE(toMap());
    tap(SDL_SCANCODE_B);
    PlayerProfile* profile = GameProperties::getInstance()->getProfile();
    const std::vector<std::pair<int32_t, const char*>> boosters = {
        {Bonus::kComet, "a comet"}, {Bonus::kGroup, "the group booster"}, {Bonus::kLight, "a lightning"},
        {Bonus::kArrow, "the arrows"}, {Bonus::kDetonate, "a bomb"}};
    for (const auto& [type, name] : boosters) {
        profile->unlockBooster(uint32_t(type));
        profile->changeBoosterCount(type, true);
    }
    ASSERT_NO_FATAL_FAILURE(enterFirstLevel());
    GameLevel* level = GameLevel::current();
    GameField* field = level->getField();
    const auto atRest = [&] { return !field->isSettling() && !field->hasFallingChips() && !level->isInputLocked(); };
    for (int i = 0; i < 600 && !atRest(); ++i)
        step();
    const auto onAGroup = [&] {
        const TK::Point cell = testsupport::smallestGroup(field);
        EXPECT_GE(cell.x, 0);
        return toWindow(field->cellToScreen(TK::Vector2<float>(float(cell.x) + 0.5f, float(cell.y) + 0.5f)));
    };
    int moves = 0;
    std::vector<Case> cases;
    cases.push_back({"100 clicks 5 ms apart on a group, the first of which plays a move",
                     [&] {
                         for (int i = 0; i < 600 && !atRest(); ++i)
                             slowFrames(1);
                         logged->clear();
                         moves = movesLeft();
                         burst(onAGroup(), 100, 5);
                         for (int i = 0; i < 10 && movesLeft() == moves; ++i)
                             slowFrames(1);
                         ASSERT_EQ(movesLeft(), moves - 1) << "the first click plays its move";
                         ASSERT_TRUE(level->isInputLocked()) << "the burst came too late to test anything";
                     },
                     100,
                     [&] {
                         EXPECT_EQ(movesLeft(), moves - 1) << "a click made while the chips fell played a move";
                         EXPECT_EQ(logged->count("made before the board was free again"), 1);
                     }});
    for (const auto& [type, name] : boosters) {
        cases.push_back({"100 clicks 5 ms apart on a group while " + std::string(name) + " holds the board",
                         [&, type = type] {
                             if (type == Bonus::kDetonate) {
                                 const TK::Point chip = onAGroup();
                                 mouse(SDL_MOUSEMOTION, chip.x, chip.y);
                                 tap(SDL_SCANCODE_1);
                             }
                             for (int i = 0; i < 600 && !atRest(); ++i)
                                 slowFrames(1);
                             logged->clear();
                             moves = movesLeft();
                             const TK::Point group = onAGroup();
                             const TK::Point button = toWindow(mode()->getBoosterPanel()->getButtonCenter(type));
                             clickAt(button.x, button.y);
                             ASSERT_TRUE(level->isInputLocked()) << "the booster holds the board";
                             burst(group, 100, 5);
                             slowFrames(1);
                             ASSERT_TRUE(level->isInputLocked()) << "the burst came too late to test anything";
                         },
                         100,
                         [&] {
                             EXPECT_FALSE(level->isInputLocked());
                             EXPECT_EQ(movesLeft(), moves) << "a click made while the board was held played a move";
                             EXPECT_EQ(logged->count("made before the board was free again"), 1);
                         }});
    }
    // A bonus chip that goes off by itself (the tester's key 4 makes one of the chip under the
    // pointer, as a fusion does) waits on the board's tasks, and no lock holds the board meanwhile.
    cases.push_back({"100 clicks 5 ms apart on a group while a bonus chip waits to go off",
                     [&] {
                         for (int i = 0; i < 600 && !atRest(); ++i)
                             slowFrames(1);
                         const TK::Point chip = onAGroup();
                         mouse(SDL_MOUSEMOTION, chip.x, chip.y);
                         tap(SDL_SCANCODE_4);
                         logged->clear();
                         moves = movesLeft();  // the fusion counts as the move it ends
                         ASSERT_TRUE(field->getTaskManager()->hasTasks()) << "the bonus chip waits to go off";
                         ASSERT_FALSE(level->isInputLocked()) << "a lock holds the board: nothing to test";
                         burst(onAGroup(), 100, 5);
                         slowFrames(1);
                         ASSERT_TRUE(field->getTaskManager()->hasTasks()) << "the burst came too late to test anything";
                     },
                     100,
                     [&] {
                         EXPECT_EQ(movesLeft(), moves) << "a click made while the bonus chip waited played a move";
                         EXPECT_EQ(logged->count("made before the board was free again"), 1);
                     }});
    cases.push_back({"one click on a group once the board is free",
                     [&] {
                         for (int i = 0; i < 600 && !atRest(); ++i)
                             slowFrames(1);
                         moves = movesLeft();
                         burst(onAGroup(), 1, 0);
                     },
                     1, [&] { EXPECT_EQ(movesLeft(), moves - 1) << "the click made on the free board"; }});
    runCases(cases);
}

// The first level's lessons, the tutorial restarted (as the tester's key T does): the player
// clears the group the first lesson points at, and the second lesson's window, which points at
// the moves, fades in at once. A burst beside the board as it begins to fade in leaves it shown:
// its close button, which covers the screen, takes the click made once it is shown, as every
// window does; the clicks made while it faded in go when it is shown. Each burst ends before the
// window is shown (its fade-in takes three slow frames): a click made after that closes it, as it
// closes any window.
TEST_F(ClickBursts, ABurstAsALessonFadesInLeavesItForAClickMadeOnceItIsShown) {
    ASSERT_NO_FATAL_FAILURE(toMap());
    MultiTutorialLesson* basics = nullptr;
    for (const auto& sequence : TutorialList::getInstance()->getSequences())
        if (sequence->getName() == "tutorial_basics_lua")
            basics = dynamic_cast<MultiTutorialLesson*>(sequence->getLesson(0));
    ASSERT_NE(basics, nullptr);
    TutorialLesson* pointed = basics->getLesson(0);
    auto* moves = dynamic_cast<InfoTutorialLesson*>(basics->getLesson(1));
    ASSERT_NE(moves, nullptr);
    // The moves lesson's window is shown: its show has ended.
    const auto shown = [&] {
        TutorialWindow* window = moves->getWindow();
        AE::Marker* show = window && window->getScene() ? window->getScene()->findMarker("show") : nullptr;
        return window && window->isShown() && show && !show->isPlaying();
    };
    const TK::Point beside = toWindow(TK::Vector2<float>(1200.0f, 660.0f));
    // The first lesson played and a burst beside the board as the moves lesson's window begins to
    // fade in, made before it is shown.
    const auto burstAsTheMovesLessonFadesIn = [&](int clicks, int gapMs) {
        TutorialList::getInstance()->restartAll();
        ASSERT_NO_FATAL_FAILURE(enterFirstLevel());
        GameField* field = GameLevel::current()->getField();
        for (int i = 0; i < 300 && pointed->getState() != TutorialLesson::SHOWING; ++i)
            step();
        ASSERT_EQ(pointed->getState(), TutorialLesson::SHOWING);
        steps(30);  // the first lesson's window is shown
        const TK::Point group = toWindow(field->cellToScreen(TK::Vector2<float>(10.5f, 12.5f)));
        clickAt(group.x, group.y);
        for (int i = 0; i < 300 && moves->getState() != TutorialLesson::SHOWING; ++i)
            step();
        ASSERT_EQ(moves->getState(), TutorialLesson::SHOWING);
        ASSERT_FALSE(shown()) << "the lesson's window fades in";
        logged->clear();
        burst(beside, clicks, gapMs);
        for (int i = 0; i < 50 && !shown(); ++i)
            slowFrames(1);
        ASSERT_TRUE(shown());
        ASSERT_TRUE(mTimed.empty()) << "the burst went on once the lesson's window was shown";
    };
    // Once the burst has been taken: the window is still shown, a click closes it, and the level
    // is left for the map.
    const auto stillShown = [&] {
        EXPECT_TRUE(shown()) << "a click made while the lesson's window faded in closed it";
        EXPECT_FALSE(moves->getWindow() && moves->getWindow()->isClosing());
        EXPECT_EQ(logged->count("made before a lesson's window was shown"), 1);
        burst(beside, 1, 0);
        slowFramesUntilTaken(1);
        slowFrames(10);
        EXPECT_EQ(moves->getState(), TutorialLesson::FINISHED) << "a click once the window is shown closes it";
        IngameMenuWindow* menuWindow = mode()->getIngameMenu();
        ASSERT_NO_FATAL_FAILURE(clickWidget(GameLevel::current()->getInterface(), "btnMenu"));
        ASSERT_TRUE(until(menuWindow, DialogWindow::SHOWN));
        ASSERT_NO_FATAL_FAILURE(clickWidget(menuWindow->getWidget(), "btnMap"));
        ConfirmWindow* leave = menuWindow->getConfirmWindow();
        ASSERT_TRUE(until(leave, DialogWindow::SHOWN));
        ASSERT_NO_FATAL_FAILURE(clickWidget(leave->getWidget(), "btnAccept"));
        ASSERT_TRUE(untilState(MainModeMapState::kName));
        step();
    };
    const std::vector<Case> cases = {
        {"5 clicks 30 ms apart", [&] { burstAsTheMovesLessonFadesIn(5, 30); }, 5, stillShown},
        {"15 clicks 10 ms apart", [&] { burstAsTheMovesLessonFadesIn(15, 10); }, 15, stillShown},
        {"50 clicks 5 ms apart", [&] { burstAsTheMovesLessonFadesIn(50, 5); }, 50, stillShown},
    };
    runCases(cases);
}

// The start window's steps, each with a burst made before it: on the first level's button, whose
// first click opens the window (nothing takes a press while the window grows in, so that only the
// log tells that the other clicks went when it began to show); on the X while the window grows in
// (its buttons take none of it once shown); on the X's place while the window goes, over the top
// bar's star shop (which takes none of it once the window has hidden).
TEST_F(ClickBursts, ABurstOnAWindowThatComesOrGoesActsOnNothing) {
    ASSERT_NO_FATAL_FAILURE(toMap());
    PlayLevelWindow* start = mode()->getPlayLevelWindow();
    BuyValutaWindow* shop = BuyValutaWindowSingleton::instancePointer();
    ASSERT_NE(shop, nullptr);
    centreOn(buttonAt(0, 0));
    const TK::Point onFirstLevel = toWindow(onScreen(buttonAt(0, 0)));
    // A click that starts the window's step, then, while the window is in it, ten clicks 5 ms apart
    // on its X.
    const auto onTheXWhileIn = [&](const TK::Point& click, int state) {
        burst(click, 1, 0);
        for (int i = 0; i < 20 && start->getState() != state; ++i)
            slowFrames(1);
        ASSERT_EQ(start->getState(), state);
        ASSERT_NO_FATAL_FAILURE(burstOn(start->getWidget(), "btnClose", 10, 5));
        slowFrames(1);
        ASSERT_EQ(start->getState(), state) << "the burst came too late to test anything";
    };
    const std::vector<Case> cases = {
        {"four clicks 20 ms apart on the first level's button",
         [&] {
             logged->clear();
             burst(onFirstLevel, 4, 20);
         },
         4,
         [&] {
             EXPECT_EQ(start->getState(), DialogWindow::SHOWN);
             EXPECT_EQ(logged->count("made before the window PlayLevelWindow began to show: 3"), 1);
             EXPECT_EQ(logged->count("made before the window PlayLevelWindow was shown"), 0);
             start->setResult(0);
             start->hide();
             ASSERT_TRUE(until(start, DialogWindow::HIDDEN));
         }},
        {"ten clicks 5 ms apart on the start window's X while it grows in",
         [&] { onTheXWhileIn(onFirstLevel, DialogWindow::SHOWING); },
         10,
         [&] {
             EXPECT_EQ(start->getState(), DialogWindow::SHOWN) << "a click made while it grew in closed it";
             EXPECT_EQ(shop->getState(), DialogWindow::HIDDEN);
             EXPECT_EQ(logged->count("made before the window PlayLevelWindow was shown"), 1);
         }},
        {"ten clicks 5 ms apart on the X's place over the star shop while the start window goes",
         [&] {
             const TK::Point close = toWindow(widgetMiddle(start->getWidget()->findChild("btnClose")));
             onTheXWhileIn(close, DialogWindow::HIDING);
         },
         10,
         [&] {
             EXPECT_EQ(start->getState(), DialogWindow::HIDDEN);
             EXPECT_EQ(shop->getState(), DialogWindow::HIDDEN) << "a click made while the window went opened it";
         }},
    };
    runCases(cases);
}

}  // namespace
