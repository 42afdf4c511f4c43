// The main mode's course through its dialogs in the whole game application on the bundled content:
// the intro movie and the way to the level map, the level start dialog that the map opens, a level
// won to its win dialog and closed, a level whose moves run out with more moves bought and then
// refused, the fail dialog and the level played again from the start dialog, and the ways on after
// a win (a level's movie, the final movie after the last level). The level map is a recording
// stand-in registered under its state name; every dialog is the game's own, clicked with the mouse.
#include "course/CourseFixture.h"

using namespace coursetest;

namespace {

class CourseDialogs : public CourseFixture {};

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
        int32_t episode, part, index;  // the course's level (part -1: a level of its own with a movie)
        bool finishedBefore;   // a replay
        int32_t result;        // 1 "next", 0 closed
        Lines journal;         // what the map and the menu hear
        const char* state;     // where the game goes
        int movies;            // videos queued
    };
    const Case cases[] = {
        {"first win, next", 0, 0, 1, false, 1, {"move request next walk", "map shown", "silver 0"}, MainMode::kMapState, 0},
        {"first win, closed", 0, 0, 1, false, 0, {"move request walk", "map shown", "silver 0"}, MainMode::kMapState, 0},
        {"replay", 0, 0, 1, true, 1, {"move request next", "map shown", "silver 0"}, MainMode::kMapState, 0},
        {"level with a movie", 0, -1, 0, false, 1, {"move request next walk", "silver 0"}, MainMode::kMovieState, 0},
        {"last level", 1, 0, 1, false, 1, {"move request next walk", "main menu", "silver 0"}, MainMode::kMainMenuState, 1},
        {"last level replayed", 1, 0, 1, true, 1, {"move request next", "map shown", "silver 0"}, MainMode::kMapState, 0},
    };
    ASSERT_NO_FATAL_FAILURE(startCourse());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!mode->getWinWindow())
            mode->initializeForLevel();  // the main menu released the mode
        if (c.part >= 0) {
            mode->getEpisodes()[size_t(c.episode)]->parts[size_t(c.part)]->levels[size_t(c.index)]->finished =
                c.finishedBefore;
            mode->playLevel(c.episode, c.part, c.index);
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
            MovieState* movie = MovieState::registered();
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
