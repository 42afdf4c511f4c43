// A click acts only on the screen it was made on. An auto-clicker on the second level's start
// window (400 clicks on Play in 0.7 s, through SDL's own queue and the program's pump, at slow
// frames: 50 ms of the clock each, which the game takes as its longest step) starts the level once;
// the clicks still waiting when the window went, or while the level faded in and announced its
// limit, play no move on the board: the level begins with all its moves, and the log says the
// clicks went.
#include <SDL2/SDL.h>

#include "Cell.h"
#include "Chip.h"
#include "GameField.h"
#include "InputManager.h"
#include "dialogs/PlayLevelWindow.h"
#include "game_helpers/LimitHelper.h"
#include "platform/Events.h"
#include "support/LogCapture.h"
#include "support/ScriptedInput.h"
#include "support/TesterLevelFixture.h"
#include "ui/UIWidget.h"

namespace formerscreentest {

// The board the level begins with again has a group under Play.
constexpr uint32_t kSeed = 8;
constexpr double kSlowFrame = 0.05;

class ClicksOfAFormerScreen : public testsupport::TesterLevelFixture {
protected:
    // A slow frame: the events that came meanwhile are taken from SDL's queue first, as the
    // program's pump takes them before each frame.
    void slowFrame() {
        TK::platform::Event event;
        while (TK::platform::pollEvent(&event))
            TK::InputManager::getInstance()->handleEvent(event);
        gameapp::gClock += int64_t(kSlowFrame * double(TK::TimerManager::getPerformanceFrequency()));
        app->update();
    }
    static void push(const SDL_Event& event) { ASSERT_EQ(SDL_PushEvent(const_cast<SDL_Event*>(&event)), 1) << SDL_GetError(); }
};

TEST_F(ClicksOfAFormerScreen, AnAutoClickerOnTheStartWindowPlaysNoMoveOnTheLevelItOpens) {
    ASSERT_NO_FATAL_FAILURE(startLevel("course_02", kSeed));
    auto* log = new testsupport::LogCapture();  // owned by the game's log
    TK::LogSystem::getInstance()->addOutput(log);
    const int32_t allMoves = mode->getMoveLimitHelper()->getMovesLeft();
    PlayLevelWindow* start = openStartWindow();
    ASSERT_NE(start, nullptr);
    TK::UIWidget* play = start->getWidget()->findChild("btnPlay");
    ASSERT_NE(play, nullptr);
    const TK::Vector2<float> at = play->getAbsolutePosition();
    const TK::Rect& area = play->getCustomContentRect();
    const int x = int(at.x + (area.left + area.right) / 2), y = int(at.y + (area.top + area.bottom) / 2);

    push(testsupport::mouseMotionEvent(x, y));
    bool restarted = false;  // the level faded in anew
    constexpr int kClicks = 400, kFrames = 14;  // 0.7 s
    for (int frame = 0, sent = 0; frame < kFrames; ++frame) {
        for (; sent < kClicks * (frame + 1) / kFrames; ++sent) {
            push(testsupport::mouseButtonEvent(SDL_MOUSEBUTTONDOWN, x, y));
            push(testsupport::mouseButtonEvent(SDL_MOUSEBUTTONUP, x, y));
        }
        slowFrame();
        restarted = restarted || level->isFading();
    }
    for (int i = 0; i < 600 && !(restarted && begun()); ++i) {
        slowFrame();
        restarted = restarted || level->isFading();
    }
    ASSERT_TRUE(restarted && begun()) << "Play started the level again";
    GameField* field = level->getField();
    const TK::Point cell = field->screenToLocal(TK::Point(x, y)) / field->getCellSize();
    const Chip* chip = field->getCell(cell.x, cell.y)->chip;
    ASSERT_TRUE(chip && chip->inGroup) << "a click left over would make a move at Play's place";
    // More frames than the queue holds events: every click it kept has been taken.
    for (int i = 0; i < 130; ++i)
        slowFrame();
    EXPECT_EQ(mode->getMoveLimitHelper()->getMovesLeft(), allMoves) << "no click of the start window made a move";
    EXPECT_GE(log->count("dropped the clicks made before"), 1);
    EXPECT_TRUE(errors->lines.empty()) << errors->lines.front();
}

}  // namespace formerscreentest
