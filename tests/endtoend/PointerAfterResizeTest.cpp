// The game's own cursor after the desktop changes the window's size or place under a pointer that
// does not move. The whole game, at its main menu, in a real X window under Xvfb (run_in_xvfb.sh;
// with any other video driver it is skipped), its events going through the window procedure as
// the main loop hands them over. The desktop is another client of the X server: it puts the pointer
// on the window (as a remote desktop, an automation tool or a window manager's placement does: a
// warp, which no input device reports) and moves and resizes the window. The cursor the game draws
// is found in what the X server shows in the window and must have its tip where the X server has
// the pointer.
#include "RealWindowGame.h"
#include "ScreenPictures.h"

using namespace maptest;

namespace {

struct Box {
    int left = 0, top = 0, right = -1, bottom = -1;
    bool empty() const { return right < left; }
};

// The pixels where two pictures of one size differ.
Box difference(const testsupport::Image& a, const testsupport::Image& b) {
    Box box{a.width, a.height, -1, -1};
    if (a.width != b.width || a.height != b.height)
        return Box{};
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            const uint8_t* p = a.at(x, y);
            const uint8_t* q = b.at(x, y);
            if (p[0] != q[0] || p[1] != q[1] || p[2] != q[2]) {
                box.left = std::min(box.left, x);
                box.top = std::min(box.top, y);
                box.right = std::max(box.right, x);
                box.bottom = std::max(box.bottom, y);
            }
        }
    return box;
}

class PointerAfterResize : public endtoend::RealWindowGame {
public:
    // The rectangle of the cursor the game draws, as the window shows it: the frame drawn with the
    // game's cursor and again without it.
    Box drawnCursor() {
        PlayerProfile* profile = GameProperties::getInstance()->getProfile();
        app->render();
        const testsupport::Image with = endtoend::shownInWindow(window);
        profile->setGameCursor(0);
        app->render();
        const testsupport::Image without = endtoend::shownInWindow(window);
        profile->setGameCursor(1);
        const Box box = difference(with, without);
        if (box.empty())
            ADD_FAILURE() << "no cursor drawn; frames written to " << testsupport::writePng(with, "cursor_with")
                          << " and " << testsupport::writePng(without, "cursor_without");
        return box;
    }
    // The drawn cursor's tip (its top-left corner) lies on the pointer, to a pixel.
    void expectCursorOnThePointer(const std::string& when) {
        const TK::Point at = pointer();
        const Box box = drawnCursor();
        EXPECT_NEAR(box.left, at.x, 1) << when << ": the cursor is drawn at (" << box.left << ", " << box.top
                                       << "), the pointer is at (" << at.x << ", " << at.y << ")";
        EXPECT_NEAR(box.top, at.y, 1) << when << ": the cursor is drawn at (" << box.left << ", " << box.top
                                      << "), the pointer is at (" << at.x << ", " << at.y << ")";
    }

};

TEST_F(PointerAfterResize, TheDrawnCursorFollowsThePointerWhenTheDesktopMovesOrResizesTheWindow) {
    ASSERT_NO_FATAL_FAILURE(startInWindow());
    ASSERT_EQ(app->getWindowInfo()->clientWidth, 1280);
    ASSERT_EQ(app->getWindowInfo()->clientHeight, 720);

    struct Case {
        const char* what;
        TK::Point pointer;    // where the desktop puts the pointer first, on the screen
        int x, y, w, h;       // then the window's new place and size on the screen
    };
    const Case cases[] = {
        // At 800 x 600 the frame is letterboxed: the pointer lies in the black band below it.
        {"resized to 800 x 600", {578, 584}, 0, 0, 800, 600},
        // Taller than the screen (1280 x 720 under run_in_xvfb.sh): its bottom lies beyond it.
        {"resized to 1024 x 768", {300, 450}, 0, 0, 1024, 768},
        {"moved and resized", {700, 500}, 160, 90, 960, 540},
        {"moved", {420, 330}, 60, 20, 960, 540},
        {"back to its place at 1280 x 720", {900, 150}, 0, 0, 1280, 720},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        desktop.warpPointer(c.pointer);
        pump();
        expectCursorOnThePointer("before");
        const TK::Point before = pointer();

        desktop.placeWindow(window, c.x, c.y, c.w, c.h);
        pump();
        ASSERT_EQ(app->getWindowInfo()->clientWidth, c.w);
        ASSERT_EQ(app->getWindowInfo()->clientHeight, c.h);
        EXPECT_EQ(pointer(), TK::Point(c.pointer.x - c.x, c.pointer.y - c.y)) << "the pointer did not move";
        expectCursorOnThePointer(before == pointer() ? "the pointer stayed in the window" : "the window moved");
    }
}

}  // namespace
