// A press held while the desktop moves the window under a pointer that stays (a window manager's
// placement, a remote desktop): no motion comes, and the release acts where it was let go in the
// window, as the release itself says. The whole game in a real X window under Xvfb; the desktop is
// another client of the X server, which presses the pointer device itself (the X test extension)
// and moves the window.
#include "RealWindowGame.h"
#include "game_helpers/LimitHelper.h"
#include "support/BoardMoves.h"

using namespace maptest;

namespace {

class WindowMovedPress : public endtoend::PointerDeviceGame {
public:
    // The button goes down where the pointer is; the desktop moves the window so that the pointer,
    // which does not move, lies over `over` in it; the button comes up.
    void pressMoveWindowRelease(const TK::Point& pressed, const TK::Point& over) {
        moveTo(pressed);
        desktop.pressButton(1);
        pump();
        const TK::Point origin = desktop.screenOrigin(window);
        const int width = app->getWindowInfo()->clientWidth;
        const int height = app->getWindowInfo()->clientHeight;
        desktop.placeWindow(window, origin.x + pressed.x - over.x, origin.y + pressed.y - over.y, width, height);
        pump();
        ASSERT_EQ(pointer(), over) << "the window moved under the pointer";
        desktop.releaseButton(1);
        pump();
        steps(3);
    }
};

// Pressed on a group and let go over another after the move: the other is played.
TEST_F(WindowMovedPress, TheBoardPlaysTheGroupUnderTheRelease) {
    ASSERT_NO_FATAL_FAILURE(startInWindow());
    ASSERT_NO_FATAL_FAILURE(menuToMap());
    ASSERT_NO_FATAL_FAILURE(takeDailyReward());
    centreOn(buttonAt(0, 0));
    ASSERT_NO_FATAL_FAILURE(enterFirstLevel());
    GameField* board = GameLevel::current()->getField();
    for (int i = 0; i < 600 && (board->isSettling() || board->hasFallingChips()); ++i)
        step();
    const std::vector<testsupport::BoardGroup> groups = testsupport::findGroups(board);
    ASSERT_GE(groups.size(), 2u);
    const testsupport::BoardGroup& pressed = groups.front();
    const testsupport::BoardGroup& released = groups.back();
    const auto windowPointOf = [&](const TK::Point& cell) {
        return toWindow(board->cellToScreen(TK::Vector2<float>(float(cell.x) + 0.5f, float(cell.y) + 0.5f)));
    };
    const int32_t moves = mode()->getMoveLimitHelper()->getMovesLeft();

    ASSERT_NO_FATAL_FAILURE(pressMoveWindowRelease(windowPointOf(pressed.at), windowPointOf(released.at)));
    EXPECT_EQ(mode()->getMoveLimitHelper()->getMovesLeft(), moves - 1);
    EXPECT_EQ(board->getLastClickedCell(), released.at) << "the group let go over is played, not the one pressed ("
                                                        << pressed.at.x << ", " << pressed.at.y << ")";
    expectNoLoggedError();
}

// Pressed on the start window's Play and let go far from it after the move: nothing starts.
TEST_F(WindowMovedPress, PlayLetGoFarFromItStartsNothing) {
    ASSERT_NO_FATAL_FAILURE(startInWindow());
    ASSERT_NO_FATAL_FAILURE(menuToMap());
    ASSERT_NO_FATAL_FAILURE(takeDailyReward());
    centreOn(buttonAt(0, 0));
    moveTo(toWindow(onScreen(buttonAt(0, 0))));
    click();
    DialogWindow* start = mode()->getPlayLevelWindow();
    ASSERT_TRUE(until(start, DialogWindow::SHOWN));
    TK::UIWidget* play = start->getWidget()->findChild("btnPlay");
    ASSERT_NE(play, nullptr);
    const TK::Point onPlay = toWindow(widgetMiddle(play));

    ASSERT_NO_FATAL_FAILURE(pressMoveWindowRelease(onPlay, TK::Point(onPlay.x - 300, onPlay.y - 200)));
    steps(30);
    EXPECT_EQ(start->getState(), DialogWindow::SHOWN) << "the level started from a release far from Play";
    EXPECT_NE(currentState(), GameLevel::kStateName);
    expectNoLoggedError();
}

}  // namespace
