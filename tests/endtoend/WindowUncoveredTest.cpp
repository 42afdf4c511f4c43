// The game's window uncovered: another program's window lay over it and is closed, and the game's
// window shows the game again at once, whether it has the focus or another program kept it. The
// whole game, at its main menu, in a real X window under Xvfb (run_in_xvfb.sh; with any other video
// driver it is skipped), its events going through the window procedure as the main loop hands them
// over; no frame of the loop is drawn meanwhile. The other program is the desktop's own window, a
// white one; what the window shows is read back from the X server.
#include "RealWindowGame.h"
#include "ScreenPictures.h"

using namespace maptest;

namespace {

// A rectangle of the screen.
struct Area {
    int x, y, width, height;
};

// The share of the area's pixels (in the window's own coordinates) where the two pictures differ by
// more than a little in some channel.
double changedShare(const testsupport::Image& a, const testsupport::Image& b, const Area& area) {
    if (a.width != b.width || a.height != b.height || area.width <= 0 || area.height <= 0)
        return 1.0;
    int changed = 0;
    for (int y = area.y; y < area.y + area.height; ++y)
        for (int x = area.x; x < area.x + area.width; ++x) {
            const uint8_t* p = a.at(x, y);
            const uint8_t* q = b.at(x, y);
            for (int c = 0; c < 3; ++c)
                if (std::abs(int(p[c]) - int(q[c])) > 8) {
                    ++changed;
                    break;
                }
        }
    return double(changed) / double(area.width * area.height);
}

class WindowUncovered : public endtoend::RealWindowGame {};

TEST_F(WindowUncovered, TheWindowShowsTheGameAgainWhenAnotherProgramsWindowLeavesIt) {
    ASSERT_NO_FATAL_FAILURE(startInWindow());
    const struct Case {
        const char* what;
        Area game;   // the game's window on the screen
        Area other;  // the other program's window on the screen
        bool otherTakesFocus;
    } cases[] = {
        {"covered whole, the focus taken", {0, 0, 1280, 720}, {0, 0, 1280, 720}, true},
        {"covered in part, the focus taken", {160, 90, 960, 540}, {400, 200, 500, 300}, true},
        {"covered in part, the focus kept", {160, 90, 960, 540}, {400, 200, 500, 300}, false},
        {"smaller, covered whole, the focus taken", {240, 135, 800, 450}, {200, 100, 900, 520}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        desktop.placeWindow(window, c.game.x, c.game.y, c.game.width, c.game.height);
        desktop.warpPointer(TK::Point(2, 2));  // beside the windows
        desktop.focusWindow(window);
        pump();
        ASSERT_TRUE(app->isActive()) << "the game has the focus";
        app->render();
        const testsupport::Image shown = endtoend::shownInWindow(window);
        ASSERT_EQ(endtoend::notAPicture(shown), "");

        // The covered part of the game's window, in its own coordinates.
        const int left = std::max(c.other.x, c.game.x), top = std::max(c.other.y, c.game.y);
        const int right = std::min(c.other.x + c.other.width, c.game.x + c.game.width);
        const int bottom = std::min(c.other.y + c.other.height, c.game.y + c.game.height);
        const Area covered{left - c.game.x, top - c.game.y, right - left, bottom - top};

        desktop.openOwnWindow(c.other.x, c.other.y, c.other.width, c.other.height);
        if (c.otherTakesFocus)
            desktop.focusOwnWindow();
        pump();
        ASSERT_EQ(app->isActive(), !c.otherTakesFocus);
        ASSERT_GT(changedShare(endtoend::shownInWindow(window), shown, covered), 0.9)
            << "the other program's window shows over the game";

        // The window's events, and no frame of the loop: what it shows now was drawn for them.
        desktop.closeOwnWindow();
        pump(false);
        ASSERT_EQ(app->isActive(), !c.otherTakesFocus) << "the focus did not come back";
        const testsupport::Image uncovered = endtoend::shownInWindow(window);
        // What the game draws, drawn once more.
        app->paint();
        const testsupport::Image drawn = endtoend::shownInWindow(window);
        EXPECT_LT(changedShare(uncovered, drawn, covered), 0.01)
            << "the uncovered part still shows the other program's window; written to "
            << testsupport::writePng(uncovered, "uncovered");
    }
}

}  // namespace
