// The first click after the focus comes back. The player presses in the game's window, another
// program takes the focus (a notification, a desktop key), the pointer goes over that program's
// window and the button is let go there, and the focus comes back to the game: its next click is
// a click. The whole game in a real X window under Xvfb; the desktop is another client of the X
// server, which presses the pointer device itself (the X test extension) and gives the focus as a
// window manager does.
#include <functional>

#include "RealWindowGame.h"
#include "dialogs/OptionsWindow.h"
#include "game_helpers/LimitHelper.h"
#include "support/BoardMoves.h"

using namespace maptest;

namespace {

class FocusReturn : public endtoend::PointerDeviceGame {
public:
    int32_t movesBefore = 0;
};

struct Place {
    const char* name;
    // Brings the game there; returns where a press lands on nothing and where the click is aimed.
    std::function<void(FocusReturn&, TK::Point& idle, TK::Point& target)> open;
    std::function<bool(FocusReturn&)> clicked;
};

const Place kPlaces[] = {
    {"MainMenuOptions",
     [](FocusReturn& t, TK::Point& idle, TK::Point& target) {
         idle = t.toWindow(TK::Vector2<float>(60.0f, 700.0f));  // the grass
         TK::UIWidget* options = t.menu()->getMenuWidget()->findChild("btnOptions");
         ASSERT_NE(options, nullptr);
         target = t.toWindow(FocusReturn::widgetMiddle(options));
     },
     [](FocusReturn&) { return OptionsWindow::getInstance()->getState() != DialogWindow::HIDDEN; }},
    {"MapLevelButton",
     [](FocusReturn& t, TK::Point& idle, TK::Point& target) {
         ASSERT_NO_FATAL_FAILURE(t.menuToMap());
         ASSERT_NO_FATAL_FAILURE(t.takeDailyReward());
         t.centreOn(t.buttonAt(0, 0));
         idle = t.toWindow(TK::Vector2<float>(60.0f, 420.0f));  // the map beside the path
         target = t.toWindow(t.onScreen(t.buttonAt(0, 0)));
     },
     [](FocusReturn& t) { return t.mode()->getPlayLevelWindow()->getState() != DialogWindow::HIDDEN; }},
    // Pressed on a group of the board; the press is cut short, and the next click plays the group.
    {"BoardGroup",
     [](FocusReturn& t, TK::Point& idle, TK::Point& target) {
         ASSERT_NO_FATAL_FAILURE(t.menuToMap());
         ASSERT_NO_FATAL_FAILURE(t.takeDailyReward());
         t.centreOn(t.buttonAt(0, 0));
         ASSERT_NO_FATAL_FAILURE(t.enterFirstLevel());
         GameField* board = GameLevel::current()->getField();
         for (int i = 0; i < 600 && (!board->isAppearanceFinished() || board->isSettling() || board->hasFallingChips());
              ++i)
             t.step();
         const std::vector<testsupport::BoardGroup> groups = testsupport::findGroups(board);
         ASSERT_FALSE(groups.empty());
         const TK::Point cell = groups.front().at;
         target = t.toWindow(board->cellToScreen(TK::Vector2<float>(float(cell.x) + 0.5f, float(cell.y) + 0.5f)));
         idle = target;
         t.movesBefore = t.mode()->getMoveLimitHelper()->getMovesLeft();
     },
     [](FocusReturn& t) { return t.mode()->getMoveLimitHelper()->getMovesLeft() != t.movesBefore; }},
};

void PrintTo(const Place& place, std::ostream* out) { *out << place.name; }

class FocusReturnAt : public FocusReturn, public ::testing::WithParamInterface<Place> {};

TEST_P(FocusReturnAt, TheFirstClickAfterAPressLetGoElsewhereActs) {
    const Place& place = GetParam();
    ASSERT_NO_FATAL_FAILURE(startInWindow());
    TK::Point idle, target;
    ASSERT_NO_FATAL_FAILURE(place.open(*this, idle, target));
    pump();
    ASSERT_FALSE(place.clicked(*this));

    // Pressed on nothing; another program's window comes up and takes the focus, the pointer goes
    // over it and the button is let go there.
    moveTo(idle);
    desktop.pressButton(1);
    pump();
    const TK::Point origin = desktop.screenOrigin(window);
    const bool targetOnTheLeft = target.x < 640;
    const TK::Point other(origin.x + (targetOnTheLeft ? 900 : 100), origin.y + 300);
    desktop.openOwnWindow(other.x, other.y, 200, 150);
    desktop.focusOwnWindow();
    pump();
    desktop.movePointer(TK::Point(other.x + 100, other.y + 75));
    pump();
    desktop.ownWindowButtonEvents();
    desktop.releaseButton(1);
    pump();
    ASSERT_FALSE(desktop.isButtonDown(1));
    ASSERT_EQ(desktop.ownWindowButtonEvents(), 1) << "the release went to the other program's window";
    ASSERT_FALSE(place.clicked(*this));

    // The focus comes back (the other window closes); one click on the target.
    desktop.closeOwnWindow();
    desktop.focusWindow(window);
    pump();
    moveTo(target);
    click();
    steps(10);
    EXPECT_TRUE(place.clicked(*this)) << "the first click after the focus came back was lost";
    expectNoLoggedError();
}

// The window is pressed while another program has the focus, and hidden (minimised) before the
// button is let go, so that the release goes elsewhere; when it is shown and given the focus again,
// the first click acts.
TEST_F(FocusReturn, TheFirstClickAfterAPressMadeWithoutTheFocusActs) {
    ASSERT_NO_FATAL_FAILURE(startInWindow());
    TK::UIWidget* button = menu()->getMenuWidget()->findChild("btnOptions");
    ASSERT_NE(button, nullptr);
    const TK::Point target = toWindow(widgetMiddle(button));
    const TK::Point idle = toWindow(TK::Vector2<float>(60.0f, 700.0f));
    const TK::Point origin = desktop.screenOrigin(window);
    const TK::Point other(origin.x + (target.x < 640 ? 900 : 100), origin.y + 300);
    desktop.openOwnWindow(other.x, other.y, 200, 150);
    desktop.focusOwnWindow();
    pump();

    moveTo(idle);
    desktop.pressButton(1);
    pump();
    desktop.hideWindow(window);
    pump();
    desktop.movePointer(TK::Point(other.x + 100, other.y + 75));
    desktop.releaseButton(1);
    pump();
    ASSERT_FALSE(desktop.isButtonDown(1));
    desktop.closeOwnWindow();
    desktop.showWindow(window);
    desktop.focusWindow(window);
    pump();
    ASSERT_EQ(OptionsWindow::getInstance()->getState(), DialogWindow::HIDDEN);

    moveTo(target);
    click();
    steps(10);
    EXPECT_NE(OptionsWindow::getInstance()->getState(), DialogWindow::HIDDEN)
        << "the first click after the focus came back was lost";
    expectNoLoggedError();
}

INSTANTIATE_TEST_SUITE_P(Places, FocusReturnAt, ::testing::ValuesIn(kPlaces),
                         [](const ::testing::TestParamInfo<Place>& info) { return std::string(info.param.name); });

}  // namespace
