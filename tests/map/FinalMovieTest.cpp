// The final movie as the game plays it after the course's last level, full screen on a 1920 x 1080
// display: its skip label stands at the top right, whole, from the movie's first drawn frame on.
#include "MapTestSupport.h"
#include "sound_system/VideoSurface.h"

using namespace maptest;

namespace {

class FinalMovie : public MapApplication {};

// The label is found on the window as the movie's first frame shows it: its letters are the
// near-white pixels there (white at 90 % over the picture, whose colours are darker everywhere).
// It is drawn on the window, over the frame and its bars, where the frame itself never holds it.
TEST_F(FinalMovie, TheSkipLabelStandsAtTheTopRightOnTheFirstFrame) {
    windowWidth = 1920;
    windowHeight = 1080;
    ASSERT_NO_FATAL_FAILURE(toMainMenu());
    TK::VideoPlayer* player = TK::VideoPlayer::getInstance();
    player->setFrameSleep(0);
    // As the main mode does when the last level is won: the movie queued, the menu shown.
    ASSERT_EQ(player->loadMovie("movie_final_xml"), 0);
    // The system's pointer, not the game's drawn cursor, whose light edge would count as letters.
    GameProperties::getInstance()->getProfile()->setGameCursor(0);
    frame(kStep);
    TK::MovieEntry* movie = player->getCurrentMovie();
    ASSERT_TRUE(movie && movie->surface) << "the final movie plays";
    const testsupport::Image first = testsupport::readFramebuffer(0, windowWidth, windowHeight, true);

    DrawnRect label{first.width, first.height, -1, -1};
    for (int y = 0; y < first.height; ++y)
        for (int x = 0; x < first.width; ++x) {
            const uint8_t* p = first.at(x, y);
            if (std::min({p[0], p[1], p[2]}) < 200)
                continue;
            label.left = std::min(label.left, x);
            label.top = std::min(label.top, y);
            label.right = std::max(label.right, x);
            label.bottom = std::max(label.bottom, y);
        }
    ASSERT_FALSE(label.empty()) << "the first frame shows the skip label";
    EXPECT_GT(label.left, first.width / 2) << "the label " << label.text() << " stands at the right";
    EXPECT_LT(label.bottom, first.height / 4) << "the label " << label.text() << " stands at the top";
    EXPECT_TRUE(label.left > 0 && label.top > 0 && label.right < first.width - 1 && label.bottom < first.height - 1)
        << "the label " << label.text() << " is cut by the screen's edge";
    if (HasFailure())
        testsupport::writePng(first, testsupport::currentTestName());
    expectNoLoggedError();
}

}  // namespace
