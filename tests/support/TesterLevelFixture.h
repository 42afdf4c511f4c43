#pragma once
// Tester build only (programs linking pelloran_game_cheats): the whole game application started
// with the tester entry "--level NAME" on the bundled content, the level played frame by frame at
// a fixed seed, and the tester's keys pressed through the input manager. A fixture may start and
// close the game many times (one level after another).
//
// Automatic play aimed at the level's goals (playAimed): whenever the board rests, the group that
// does most for the goals still open is clicked (testsupport::aimedGroup), and a booster the
// player holds is fired first, as a click on its button does. Once the goals are met the level
// takes no more clicks and the game's own automatic moves play out what is left of the limit; a
// level with no goal but its score is played until its limit runs out.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "GameField.h"
#include "platform/Events.h"
#include "InputManager.h"
#include "LogSystem.h"
#include "PlatformConfig.h"
#include "Random.h"
#include "TaskManager.h"
#include "GameProperties.h"
#include "PlayerProfile.h"
#include "app/GameApplicationFixture.h"
#include "dialogs/PlayLevelWindow.h"
#include "game_helpers/Bonus.h"
#include "game_helpers/BonusGoldHelper.h"
#include "game_helpers/GoalsHelper.h"
#include "game_helpers/LimitHelper.h"
#include "game_level/GameLevel.h"
#include "game_level/LevelTester.h"
#include "modes/MainMode.h"
#include "support/BoardMoves.h"

namespace testsupport {

// Keeps the "ERROR:" lines of the log only, so that a long run does not grow the heap with them.
// The sound manager's refusal of an effect while five that matter more play is written as an
// error line, but it is the mixer's ordinary limit on a busy board, not a fault: it is left out.
class ErrorLines : public TK::LogOutput {
public:
    void write(const char* text, unsigned) override;
    std::vector<std::string> lines;
};

class TesterLevelFixture : public gameapp::GameApplicationTest {
public:
    static constexpr double kStep = 1.0 / 30.0;

    void TearDown() override;

    // Starts the game on the level (its script key without "_lua") at the seed and plays frames
    // until `reached` holds: by default until the level has begun and its limit is shown. The game
    // started before is closed first.
    void startLevel(const std::string& name, uint32_t seed, bool (*reached)() = &begun);
    // Closes the game (when one runs) and lets go of what the level tester made for it.
    void closeGame();
    static void forgetLevel();

    // A frame without drawing: a software device draws a full frame slowly.
    void step();
    // The main mode's level has begun, its limit is shown and the player has the board.
    static bool begun();
    // The level's limit is being announced: its card shows and has not begun to fly.
    static bool announcing();
    // Frames until the level is won or lost, at most `frames`; `each` runs after every frame.
    template <class Each>
    void untilOutcome(int frames, Each&& each) {
        for (int i = 0; i < frames && mode->getOutcome() == MainMode::Outcome::kNone; ++i) {
            step();
            each();
        }
    }
    void untilOutcome(int frames = 6000);
    // Gives the player one of each booster (a tester's stock) and shows them on the panel.
    void giveOneOfEachBooster();
    // Fires the first booster of the panel that the player holds and that can act now, as a click
    // on its button does; false when there is none.
    bool fireHeldBooster();
    // Plays the level aimed at its goals for at most `frames` frames, then lets the game play out
    // and book the level for as many more; `each` runs after every frame. Returns the moves made
    // and the boosters fired.
    struct AimedPlay {
        int moves = 0;
        int boosters = 0;
    };
    template <class Each>
    AimedPlay playAimed(int frames, Each&& each) {
        AimedPlay made;
        GameField* field = level->getField();
        for (int i = 0; i < frames && mode->getOutcome() == MainMode::Outcome::kNone && !mode->isLimitEnded(); ++i) {
            step();
            each();
            const GoalsHelper* goals = mode->getGoalsHelper();
            if (!ready() || mode->isNoMovesShown() || !field->isAppearanceFinished())
                continue;
            if (fireHeldBooster()) {
                ++made.boosters;
                continue;
            }
            const TK::Point at = aimedGroup(field, goals);
            if (at.x >= 0) {
                field->onCellClicked(at, true);
                ++made.moves;
            }
        }
        untilOutcome(frames, each);
        return made;
    }
    AimedPlay playAimed(int frames = 6000);

    // Opens the level start window on the running level, as it opens for a replay, and plays
    // frames until it is shown; null (with a failure) when it does not show. (Defined here: out of
    // line, the level's copy would make this object the archive member that other programs pull
    // for the string functions it instantiates.)
    PlayLevelWindow* openStartWindow() {
        PlayLevelWindow* start = mode ? mode->getPlayLevelWindow() : nullptr;
        EXPECT_NE(start, nullptr);
        if (!start)
            return nullptr;
        startWindowLevel = mode->getCurrentLevel();
        start->loadLevelInfo(&startWindowLevel, false);
        for (int i = 0; i < 300 && start->getState() != DialogWindow::SHOWN; ++i)
            step();
        EXPECT_EQ(start->getState(), DialogWindow::SHOWN);
        return start->getState() == DialogWindow::SHOWN ? start : nullptr;
    }
    // Presses and releases a key, a drawn frame after each.
    void tap(SDL_Scancode key);
    // The pointer moves over the middle of the named widget of the tree and the left button goes
    // down and up there, a frame each (the window is the design size).
    void clickButton(TK::UIWidget* tree, const std::string& name);
    // The board at rest, ready for a click.
    bool ready();

    GameLevel* level = nullptr;
    MainMode* mode = nullptr;
    // The error lines of the game that runs (null when none runs).
    ErrorLines* errors = nullptr;
    // The level the start window shows (openStartWindow).
    LevelInfo startWindowLevel;
};

}  // namespace testsupport
