// The intro movie's skip label on full screens of every shape, read back from the window: it is
// drawn, on top of the picture and of the bars beside it, where its press is taken, 64 units in
// from the right and top edges of what the screen shows; a press there skips the movie, and one
// on the picture's top right beside it or under it does not.
#include "MapTestSupport.h"

using namespace maptest;

namespace {

// A play clock that stands 0.4 s into the movie: its first frames are decoded and the last of
// them stays on the screen.
struct StandingClock : TK::VideoClock {
    void restart() override {}
    float seconds() const override { return 0.4f; }
};

struct SkipLabelDisplay {
    const char* shape;
    int width, height;
};

class SkipLabelPlaces : public MapApplication {
protected:
    // The window as the display shows it after one drawn frame of the same moment (the movie's
    // clock stands still, and the pointer stays where it is).
    testsupport::Image shownWindow() {
        app->render();
        return testsupport::readFramebuffer(0, windowWidth, windowHeight, true);
    }
    // A press and release of the left button at a window point, a frame each; the pointer goes
    // back to its corner afterwards.
    void pressAt(const TK::Point& at) {
        mouse(SDL_MOUSEMOTION, at.x, at.y);
        mouse(SDL_MOUSEBUTTONDOWN, at.x, at.y);
        mouse(SDL_MOUSEBUTTONUP, at.x, at.y);
        mouse(SDL_MOUSEMOTION, 2, windowHeight - 2);
    }
};

TEST_F(SkipLabelPlaces, TheLabelIsDrawnWhereItsPressIsTakenOnEveryScreenShape) {
    const SkipLabelDisplay displays[] = {
        {"16:9", 1366, 768}, {"5:4", 1280, 1024}, {"4:3", 1024, 768}, {"4:3", 1600, 1200}, {"16:10", 1680, 1050}};
    for (const SkipLabelDisplay& display : displays) {
        SCOPED_TRACE(std::string(display.shape) + " " + std::to_string(display.width) + "x" +
                     std::to_string(display.height));
        // The game full screen on the display, from its start; the skip below leaves the intro
        // unseen, so each start meets it again.
        windowWidth = display.width;
        windowHeight = display.height;
        ASSERT_NO_FATAL_FAILURE(toMainMenu());
        ASSERT_NO_FATAL_FAILURE(playToIntroMovie());
        TK::VideoPlayer* player = TK::VideoPlayer::getInstance();
        player->getCurrentMovie()->surface->setClock(new StandingClock());
        mouse(SDL_MOUSEMOTION, 2, windowHeight - 2);
        // Frames until the movie's picture, decoded on the streamer's thread up to the clock's
        // time and uploaded, shows in the middle of the screen and stands still.
        bool shown = false;
        testsupport::Image last;
        for (int i = 0; i < 300 && !shown; ++i) {
            frame(kStep);
            testsupport::Image window = shownWindow();
            const uint8_t* p = window.at(display.width / 2, display.height / 2);
            shown = p[0] + p[1] + p[2] > 24 && last.rgba == window.rgba;
            last = std::move(window);
        }
        ASSERT_TRUE(shown) << "the movie's picture shows and stands";
        TK::MovieEntry* movie = player->getCurrentMovie();
        ASSERT_TRUE(movie && movie->labelText && movie->labelWidth > 0.0f);

        // The whole design is shown, bars above and below or beside it: the screen shows
        // 1280 x 720 units at the largest scale that fits, and its edges are the window's.
        const float scale = std::min(display.width / 1280.0f, display.height / 720.0f);
        const DrawnRect box{int(std::lround(display.width - (64.0f + movie->labelWidth) * scale)),
                            int(std::lround(64.0f * scale)), int(std::lround(display.width - 64.0f * scale)) - 1,
                            int(std::lround((64.0f + movie->labelHeight) * scale)) - 1};

        // The label's ink: the window drawn with it and without it.
        const testsupport::Image with = shownWindow();
        const std::u16string* text = movie->labelText;
        movie->labelText = nullptr;
        const testsupport::Image without = shownWindow();
        movie->labelText = text;
        const DrawnRect ink = testsupport::differingRect(with, without);
        const DrawnRect near{box.left - 2, box.top - 2, box.right + 2, box.bottom + 2};
        EXPECT_FALSE(ink.empty()) << "the label is not drawn; its press is taken at " << box.text();
        EXPECT_TRUE(near.holds(ink)) << "ink " << ink.text() << ", the press is taken at " << box.text();
        EXPECT_GE(widthOf(ink), widthOf(box) * 9 / 10) << "ink " << ink.text() << ", the press is taken at " << box.text();
        int brightest = 0;
        for (int y = std::max(ink.top, 0); !ink.empty() && y <= ink.bottom; ++y)
            for (int x = std::max(ink.left, 0); x <= ink.right; ++x)
                brightest = std::max(brightest, int(std::min({with.at(x, y)[0], with.at(x, y)[1], with.at(x, y)[2]})));
        EXPECT_GT(brightest, 160) << "the label's light letters show";
        if (HasFailure())
            testsupport::writePng(with, testsupport::currentTestName() + "." + std::to_string(display.width));

        // Presses beside it and under it, on the picture's top right, leave the movie playing; one
        // in its middle skips it.
        const TK::Point middle((box.left + box.right) / 2, (box.top + box.bottom) / 2);
        const int room = int(std::lround(24.0f * scale));
        for (const TK::Point& off : {TK::Point(box.left - room, middle.y), TK::Point(middle.x, box.bottom + room),
                                     toWindow(TK::Vector2<float>(1230.0f, 10.0f))}) {
            pressAt(off);
            EXPECT_TRUE(player->isPlaying()) << "a press at " << off.x << "," << off.y << " skipped the movie";
        }
        pressAt(middle);
        EXPECT_FALSE(player->isPlaying()) << "a press on the label at " << middle.x << "," << middle.y;
        expectNoLoggedError();
        closeGame();
    }
}

}  // namespace
