// The main mode's course through its dialogs in the whole game application on the bundled content:
// the intro movie and the way to the level map, the level start dialog that the map opens, a level
// won to its win dialog and closed, a level whose moves run out with more moves bought and then
// refused, the fail dialog and the level played again from the start dialog, and the ways on after
// a win (a level's movie, the final movie after the last level). The level map is a recording
// stand-in registered under its state name; every dialog is the game's own, clicked with the mouse.
#include "Cell.h"
#include "Chip.h"
#include "GameField.h"
#include "PlatformConfig.h"
#include "Random.h"
#include "TaskManager.h"
#include "app/GameApplicationFixture.h"
#include "dialogs/FailLevelWindow.h"
#include "dialogs/NomovesLevelWindow.h"
#include "dialogs/PlayLevelWindow.h"
#include "dialogs/WinLevelWindow.h"
#include "game_helpers/GoalsHelper.h"
#include "game_helpers/LimitHelper.h"
#include "game_level/GameLevel.h"
#include "modes/MainMode.h"
#include "modes/MainModeMapLink.h"
#include "sound_system/VideoPlayer.h"
#include "states/MovieState.h"
#include "support/ScriptedInput.h"
#include "ui/UIWidget.h"

using namespace gameapp;

namespace {

// The level map as far as the main mode sees it: what it is told, and the level start dialog's
// play, which the map answers itself by playing its chosen level (the first of the course).
class RecordingMap : public IGameState, public MainModeMapLink, public DialogWindowListener {
public:
    void load() override {
        note("map shown");
        setInitialised(true);
    }
    void unload() override {}
    // The map is built again each time it is entered.
    void onActivate() override { load(); }
    void onDeactivate() override { setInitialised(false); }
    void update(float) override {}
    void render() override {}
    std::string getName() const override { return MainMode::kMapState; }

    void setMoveRequest(bool openNext, bool walk) override {
        note(std::string("move request") + (openNext ? " next" : "") + (walk ? " walk" : ""));
    }
    void addStarAward(int32_t stars) override { note("stars " + std::to_string(stars)); }
    void addSilverAward(int32_t silver) override { note("silver " + std::to_string(silver)); }
    void hidden(DialogWindow* window) override {
        if (mode && window == mode->getPlayLevelWindow() && isInitialised() && window->getResult() == 1) {
            note("map plays the level");
            mode->playLevel(0, 0, 0);
        }
    }
    MainMode* mode = nullptr;
};

struct RecordingMenu : IGameState {
    void load() override {
        note("main menu");
        setInitialised(true);
    }
    void unload() override {}
    void onActivate() override { note("main menu"); }
    void update(float) override {}
    void render() override {}
    std::string getName() const override { return MainMode::kMainMenuState; }
};

class CourseDialogs : public GameApplicationTest {
public:
    static constexpr double kStep = 1.0 / 30.0;

    void SetUp() override {
        GameApplicationTest::SetUp();
        TK::setFixedRandomSeed(11);
    }
    void TearDown() override {
        GameApplicationTest::TearDown();
        delete PlatformConfig::instancePointer();
        TK::clearFixedRandomSeed();
    }

    // The application with the platform's modes, the recording map and menu, and the main mode
    // entered as the main menu enters it; the intro movie is let go at once and the movie's end
    // leads to the map.
    void startCourse() {
        start([] { new PlatformConfig(); });
        mode = dynamic_cast<MainMode*>(GameProperties::getInstance()->getComponent("MainMode"));
        ASSERT_NE(mode, nullptr);
        map = new RecordingMap();
        map->mode = mode;
        app->getStateManager()->addState(map);
        app->getStateManager()->addState(new RecordingMenu());
        mode->initialize();
        ASSERT_EQ(currentState(), MainMode::kMovieState) << "the first start shows the intro";
        EXPECT_EQ(app->getStateManager()->getMovieState()->getSceneName(), "dialog_1_xml");
        EXPECT_EQ(TK::VideoPlayer::getInstance()->getMovieCount(), 1) << "the intro video is queued";
        TK::VideoPlayer::getInstance()->clearQueue();
        EXPECT_FALSE(mode->isStartedBefore());
        MovieState* movie = app->getStateManager()->getMovieState();
        for (int i = 0; i < 600 && !movie->isInitialised(); ++i)
            step();
        ASSERT_TRUE(movie->isInitialised());
        mode->onMovieFinished();
        EXPECT_TRUE(mode->isStartedBefore());
        ASSERT_EQ(currentState(), MainMode::kMapState);
        journal.clear();
    }
    // The map opens the level start dialog for the first level; its play button starts the level.
    void playFromStartDialog() {
        PlayLevelWindow* start = mode->getPlayLevelWindow();
        ASSERT_NE(start, nullptr);
        start->loadLevelInfo(mode->findLevel(0), false);
        ASSERT_TRUE(until(start, DialogWindow::SHOWN));
        click(start, "btnPlay");
        ASSERT_TRUE(untilBegun());
    }

    std::string currentState() const {
        IGameState* state = app->getStateManager()->getCurrentState();
        return state ? state->getName() : "(none)";
    }
    // A frame, drawn only while a loading job runs (a job may wait for the frame's texture
    // uploads); the rules, not the looks, are under test, and a software device draws slowly.
    void step() {
        TK::JobManager* jobs = TK::JobManager::instancePointer();
        if (jobs && jobs->getJobCount() > 0) {
            frame(kStep);
            return;
        }
        gClock += int64_t(kStep * double(TK::TimerManager::getPerformanceFrequency()));
        app->update();
    }
    void steps(int count) {
        for (int i = 0; i < count; ++i)
            step();
    }
    bool until(DialogWindow* window, int state, int limit = 600) {
        for (int i = 0; i < limit && window->getState() != state; ++i)
            step();
        return window->getState() == state;
    }
    // Frames (drawn while the level loads) until the level has begun and its moves are shown.
    bool untilBegun() {
        for (int i = 0; i < 2000 && !begun(); ++i) {
            GameLevel* l = GameLevel::current();
            if (l && l->isInitialised())
                step();
            else
                frame(kStep);
        }
        level = GameLevel::current();
        return begun();
    }
    bool begun() {
        GameLevel* l = GameLevel::current();
        return l && l->getMode() == mode && mode->isLevelBegun() && mode->getLimitHelper() &&
               mode->getLimitHelper()->getState() == 2 && !l->isInputLocked() && !l->isFading() &&
               currentState() == GameLevel::kStateName;
    }
    bool ready() {
        GameField* f = level->getField();
        return !f->isSettling() && !f->getTaskManager()->hasTasks() && !f->hasFallingChips() && !level->isInputLocked();
    }
    // Spends every move left on the smallest group of the board.
    void spendMovesOnSmallGroups() {
        GameField* f = level->getField();
        for (int move = 0; move < 400 && !mode->getMoveLimitHelper()->isExhausted(); ++move) {
            for (int i = 0; i < 600 && !ready(); ++i)
                step();
            TK::Point smallest(-1, -1);
            int count = 1000;
            for (int y = 1; y <= f->getGridHeight(); ++y)
                for (int x = 0; x < f->getGridWidth(); ++x) {
                    Cell* cell = f->getCell(x, y);
                    if (!cell || !cell->chip || cell->chip->moveState != 0)
                        continue;
                    const int n = f->selectGroupAt(TK::Point(x, y), false);
                    if (n >= 2 && n < count) {
                        count = n;
                        smallest = TK::Point(x, y);
                    }
                }
            f->updateSelection(false);
            if (smallest.x < 0) {
                step();  // no move: the board is shuffled
                continue;
            }
            f->onCellClicked(smallest, true);
            step();
        }
    }
    // A press and release of the left button over the middle of the window's button.
    void click(DialogWindow* window, const std::string& button) {
        TK::UIWidget* widget = window->getWidget() ? window->getWidget()->findChild(button) : nullptr;
        ASSERT_NE(widget, nullptr) << button;
        const TK::Vector2<float> at = widget->getAbsolutePosition();
        const TK::Rect& area = widget->getCustomContentRect();
        const int x = int(at.x + (area.left + area.right) / 2);
        const int y = int(at.y + (area.top + area.bottom) / 2);
        mouse(SDL_MOUSEMOTION, x, y);
        mouse(SDL_MOUSEBUTTONDOWN, x, y);
        step();
        mouse(SDL_MOUSEBUTTONUP, x, y);
    }
    void mouse(uint32_t type, int x, int y) {
        const SDL_Event event =
            type == SDL_MOUSEMOTION ? testsupport::mouseMotionEvent(x, y) : testsupport::mouseButtonEvent(type, x, y);
        TK::InputManager::getInstance()->handleEvent(event);
        step();
    }
    std::vector<uint8_t> modeBytes() const {
        std::vector<uint8_t> bytes;
        SaveWriter out(bytes);
        mode->save(out);
        return bytes;
    }
    // The first level's finished flag and best score in the mode's saved block.
    static std::pair<int, int32_t> firstLevelRecord(const std::vector<uint8_t>& block) {
        // version, hearts, heart time, started before, pending moves, position, episodes, parts, lock
        const size_t at = 4 + 4 + 8 + 1 + 4 + 12 + 4 + 4 + 1;
        if (block.size() < at + 5)
            return {-1, -1};
        return {block[at], int32_t(block[at + 1] | block[at + 2] << 8 | block[at + 3] << 16 | block[at + 4] << 24)};
    }

    MainMode* mode = nullptr;
    RecordingMap* map = nullptr;  // the state manager's
    GameLevel* level = nullptr;
};

TEST_F(CourseDialogs, ALevelStartedFromItsDialogIsWonIntoTheWinDialogWhichLeadsBackToTheMap) {
    ASSERT_NO_FATAL_FAILURE(startCourse());
    ASSERT_NO_FATAL_FAILURE(playFromStartDialog());
    EXPECT_EQ(journal, (Lines{"map plays the level"})) << "the map answers the start dialog, not the mode";
    EXPECT_EQ(mode->getLevelKey(), "course_01_lua");
    PlayerProfile* profile = GameProperties::getInstance()->getProfile();
    const int32_t silver = profile->getSilver();
    const int32_t stars = profile->getStars();
    journal.clear();

    // The mode's own automatic moves (one each time the board is idle) play the level to its win.
    for (int i = 0; i < 20000 && mode->getOutcome() == MainMode::Outcome::kNone; ++i) {
        if (!mode->getMoveLimitHelper()->isExhausted())
            mode->autoMove();
        step();
    }
    ASSERT_EQ(mode->getOutcome(), MainMode::Outcome::kWon);
    WinLevelWindow* win = mode->getWinWindow();
    ASSERT_TRUE(until(win, DialogWindow::SHOWN));
    EXPECT_EQ(win->getLevel(), mode->findLevel(0));
    EXPECT_EQ(win->getStars(), mode->findLevel(0)->getStarsForScore(mode->getScore()));
    EXPECT_EQ(journal, (Lines{"stars " + std::to_string(mode->getStarsGained())})) << "the map hears the stars first";
    for (int i = 0; i < 200 && win->getPhase() != 2; ++i)
        step();
    EXPECT_EQ(win->getRewardShown(), mode->getReward());

    // The booking is in the profile and in its file before the dialog closes.
    EXPECT_EQ(profile->getSilver(), silver + mode->getReward());
    EXPECT_EQ(profile->getStars(), stars + mode->getStarsGained());
    EXPECT_EQ(mode->getHearts(), MainMode::kMaxHearts);
    const std::vector<uint8_t> booked = savedProfileBlock("MainMode");
    EXPECT_EQ(booked, modeBytes());
    EXPECT_EQ(firstLevelRecord(booked), std::make_pair(1, mode->getScore()));
    EXPECT_EQ(mode->getCurrentLevelIndex(), 1) << "the next level is current";

    // "Next": the map is asked to walk on to the next level, shows the reward, and comes back.
    journal.clear();
    click(win, "btnNext");
    ASSERT_TRUE(until(win, DialogWindow::HIDDEN));
    EXPECT_EQ(win->getResult(), 1);
    EXPECT_EQ(journal, (Lines{"move request next walk", "map shown", "silver " + std::to_string(mode->getReward())}));
    EXPECT_EQ(currentState(), MainMode::kMapState);
    EXPECT_EQ(savedProfileBlock("MainMode"), modeBytes());
}

// Plays the first level from its start dialog until its moves are spent and the no-moves
// dialog offers more.
#define SPEND_MOVES_UNTIL_THE_OFFER()                                                 \
    ASSERT_NO_FATAL_FAILURE(playFromStartDialog());                                   \
    spendMovesOnSmallGroups();                                                        \
    NomovesLevelWindow* nomoves = mode->getNomovesWindow();                           \
    ASSERT_TRUE(until(nomoves, DialogWindow::SHOWN, 2000));                           \
    EXPECT_TRUE(mode->isLimitEnded());                                                \
    EXPECT_FALSE(nomoves->isTimeLimit());                                             \
    EXPECT_EQ(mode->getOutcome(), MainMode::Outcome::kNone);                          \
    EXPECT_LT(mode->getScore(), mode->findLevel(0)->stars[0]);                        \
    /* While the offer shows the level is not judged any further. */                  \
    steps(60);                                                                        \
    EXPECT_EQ(nomoves->getState(), DialogWindow::SHOWN);                              \
    EXPECT_EQ(mode->getFailWindow()->getState(), DialogWindow::HIDDEN)

TEST_F(CourseDialogs, RefusingMoreMovesFailsTheLevelAndTheFailDialogPlaysItAgainFromTheStartDialog) {
    ASSERT_NO_FATAL_FAILURE(startCourse());
    PlayerProfile* profile = GameProperties::getInstance()->getProfile();
    profile->setSilver(500);
    const std::vector<uint8_t> before = modeBytes();
    SPEND_MOVES_UNTIL_THE_OFFER();

    click(nomoves, "btnEndLevel");
    FailLevelWindow* fail = mode->getFailWindow();
    ASSERT_TRUE(until(fail, DialogWindow::SHOWN));
    EXPECT_EQ(nomoves->getResult(), 0);
    EXPECT_EQ(mode->getOutcome(), MainMode::Outcome::kFailed);
    EXPECT_FALSE(mode->isRunning());
    EXPECT_EQ(fail->getLevel(), mode->findLevel(0));
    EXPECT_TRUE(level->isInputLocked());

    // Nothing of the course changed: the level is not finished, no heart was taken, no silver paid.
    EXPECT_EQ(profile->getSilver(), 500);
    EXPECT_EQ(modeBytes(), before);
    EXPECT_FALSE(mode->findLevel(0)->finished);
    EXPECT_EQ(savedProfileBlock("MainMode"), before);

    // "Play again": the start dialog opens over the level (the map is not built); its play button
    // starts the same level anew.
    journal.clear();
    click(fail, "btnReplay");
    PlayLevelWindow* start = mode->getPlayLevelWindow();
    ASSERT_TRUE(until(start, DialogWindow::SHOWN));
    EXPECT_EQ(fail->getState(), DialogWindow::HIDDEN);
    EXPECT_EQ(start->getLevel(), mode->findLevel(0));
    click(start, "btnPlay");
    ASSERT_TRUE(untilBegun());
    EXPECT_TRUE(journal.empty()) << "the mode itself replays the level";
    EXPECT_EQ(mode->getOutcome(), MainMode::Outcome::kNone);
    EXPECT_EQ(mode->getScore(), 0);
    EXPECT_EQ(mode->getMoveLimitHelper()->getMovesLeft(), 18);
    EXPECT_FALSE(mode->isLimitEnded());

    // Lost again, the fail dialog's other button leads to the map.
    spendMovesOnSmallGroups();
    ASSERT_TRUE(until(nomoves, DialogWindow::SHOWN, 2000));
    click(nomoves, "btnEndLevel");
    ASSERT_TRUE(until(fail, DialogWindow::SHOWN));
    click(fail, "btnClose");
    ASSERT_TRUE(until(fail, DialogWindow::HIDDEN));
    EXPECT_EQ(fail->getResult(), 1);
    EXPECT_EQ(currentState(), MainMode::kMapState);
    EXPECT_EQ(journal, (Lines{"map shown"}));
    EXPECT_EQ(modeBytes(), before);
}

TEST_F(CourseDialogs, MovesBoughtForSilverGoOnWithTheSameLevel) {
    ASSERT_NO_FATAL_FAILURE(startCourse());
    PlayerProfile* profile = GameProperties::getInstance()->getProfile();
    profile->setSilver(500);
    SPEND_MOVES_UNTIL_THE_OFFER();
    const int32_t score = mode->getScore();
    GameField* board = level->getField();

    const int32_t price = nomoves->getPrice();
    click(nomoves, "btnContinue");
    ASSERT_TRUE(until(nomoves, DialogWindow::HIDDEN));
    EXPECT_EQ(nomoves->getResult(), 1);
    EXPECT_EQ(profile->getSilver(), 500 - price);
    EXPECT_FALSE(mode->isLimitEnded());
    for (int i = 0; i < 600 && !(ready() && mode->getMoveLimitHelper()->getState() == 2); ++i)
        step();
    EXPECT_TRUE(ready()) << "the board takes clicks again";
    EXPECT_EQ(mode->getMoveLimitHelper()->getMovesLeft(), 5);
    EXPECT_EQ(level->getField(), board);
    EXPECT_EQ(mode->getScore(), score) << "the same level goes on";

    // The five moves take the score past the first star at this seed: the level is won.
    spendMovesOnSmallGroups();
    for (int i = 0; i < 6000 && mode->getOutcome() == MainMode::Outcome::kNone; ++i)
        step();
    EXPECT_EQ(mode->getOutcome(), MainMode::Outcome::kWon);
    EXPECT_GE(mode->getScore(), mode->findLevel(0)->stars[0]);
    EXPECT_TRUE(until(mode->getWinWindow(), DialogWindow::SHOWN));
    EXPECT_EQ(profile->getSilver(), 500 - price + mode->getReward());
    EXPECT_EQ(firstLevelRecord(savedProfileBlock("MainMode")), std::make_pair(1, mode->getScore()));
}

// What follows the win dialog, by the level won and the button: the map asked to walk (only after
// a first win), a level's own movie, or the final movie and the main menu after the last level.
TEST_F(CourseDialogs, TheWinDialogLeadsToTheMapTheLevelsMovieOrAfterTheLastLevelTheFinalMovie) {
    struct Case {
        const char* name;
        int32_t part, index;   // the course's level (part -1: a level of its own with a movie)
        bool finishedBefore;   // a replay
        int32_t result;        // 1 "next", 0 closed
        Lines journal;         // what the map and the menu hear
        const char* state;     // where the game goes
        int movies;            // videos queued
    };
    const Case cases[] = {
        {"first win, next", 0, 1, false, 1, {"move request next walk", "map shown", "silver 0"}, MainMode::kMapState, 0},
        {"first win, closed", 0, 1, false, 0, {"move request walk", "map shown", "silver 0"}, MainMode::kMapState, 0},
        {"replay", 0, 1, true, 1, {"move request next", "map shown", "silver 0"}, MainMode::kMapState, 0},
        {"level with a movie", -1, 0, false, 1, {"move request next walk", "silver 0"}, MainMode::kMovieState, 0},
        {"last level", 1, 2, false, 1, {"move request next walk", "main menu", "silver 0"}, MainMode::kMainMenuState, 1},
        {"last level replayed", 1, 2, true, 1, {"move request next", "map shown", "silver 0"}, MainMode::kMapState, 0},
    };
    ASSERT_NO_FATAL_FAILURE(startCourse());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!mode->getWinWindow())
            mode->initializeForLevel();  // the main menu released the mode
        if (c.part >= 0) {
            mode->findLevel(c.part == 0 ? c.index : 4 + c.index)->finished = c.finishedBefore;
            mode->playLevel(0, c.part, c.index);
        } else {
            LevelInfo own = *mode->findLevel(0);
            own.movieScene = "dialog_1_xml";
            mode->playLevel(own);
        }
        ASSERT_TRUE(untilBegun());
        EXPECT_EQ(mode->isReplaying(), c.finishedBefore);
        journal.clear();
        WinLevelWindow* win = mode->getWinWindow();
        win->setResult(c.result);
        mode->onDialogHidden(win);
        EXPECT_EQ(journal, c.journal);
        EXPECT_EQ(currentState(), c.state);
        EXPECT_EQ(TK::VideoPlayer::getInstance()->getMovieCount(), c.movies);
        TK::VideoPlayer::getInstance()->clearQueue();
        if (c.state == std::string(MainMode::kMainMenuState)) {
            EXPECT_EQ(mode->getWinWindow(), nullptr) << "the main menu released the mode";
            EXPECT_EQ(GameProperties::getInstance()->getActiveMode(), nullptr);
        }
        if (c.state == std::string(MainMode::kMovieState)) {
            MovieState* movie = app->getStateManager()->getMovieState();
            EXPECT_EQ(movie->getSceneName(), "dialog_1_xml");
            for (int i = 0; i < 600 && !movie->isInitialised(); ++i)
                step();
            // The movie's end leads to the map.
            journal.clear();
            mode->onMovieFinished();
            EXPECT_EQ(journal, (Lines{"map shown"}));
        }
    }
}

}  // namespace
