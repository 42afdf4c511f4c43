// The final movie as the game plays it after the course's last level, full screen on a 1920 x 1080
// display: its skip label stands at the top right, whole, from the movie's first drawn frame on.
#include "MapTestSupport.h"
#include "sound_system/VideoSurface.h"

using namespace maptest;

namespace {

class FinalMovie : public MapApplication {};

// The label is found on the movie's first frame as the pixels where that frame differs from the
// same moment drawn with the movie's picture alone.
TEST_F(FinalMovie, TheSkipLabelStandsAtTheTopRightOnTheFirstFrame) {
    windowWidth = 1920;
    windowHeight = 1080;
    ASSERT_NO_FATAL_FAILURE(toMainMenu());
    TK::VideoPlayer* player = TK::VideoPlayer::getInstance();
    player->setFrameSleep(0);
    // As the main mode does when the last level is won: the movie queued, the menu shown.
    ASSERT_EQ(player->loadMovie("movie_final_xml"), 0);
    frame(kStep);
    TK::MovieEntry* movie = player->getCurrentMovie();
    ASSERT_TRUE(movie && movie->surface) << "the final movie plays";
    TK::RenderSystem* device = TK::RenderSystem::getInstance();
    const TK::GL::Framebuffer& target = device->getFrameTarget();
    const testsupport::Image first =
        testsupport::readFramebuffer(target.getName(), target.getWidth(), target.getHeight(), false);

    device->beginFrame();
    movie->surface->render();
    device->flush();
    const testsupport::Image picture =
        testsupport::readFramebuffer(target.getName(), target.getWidth(), target.getHeight(), false);
    device->endFrame();

    const DrawnRect label = testsupport::differingRect(first, picture);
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
