// The dimmer behind a dialog on the level map, full screen on a 1920 x 1080 display: it darkens the
// map by the same amount everywhere, up to every edge of the screen (its small picture, stretched
// over the whole screen, must not take in its neighbours in the atlas). The frame is read back as
// the game draws it for that screen, at the design size, before it is stretched onto the window.
#include "MapTestSupport.h"
#include "dialogs/EverydayBonusWindow.h"

using namespace maptest;

namespace {

class DialogDimmerTest : public MapApplication {};

// The frame the device last drew.
testsupport::Image lastFrame() {
    TK::RenderSystem* device = TK::RenderSystem::getInstance();
    const TK::GL::Framebuffer& target = device->getFrameTarget();
    return testsupport::readFramebuffer(target.getName(), target.getWidth(), target.getHeight(), false);
}

}  // namespace

TEST_F(DialogDimmerTest, TheDimmerDarkensTheMapEvenlyUpToTheScreenEdgesFullScreen) {
    ASSERT_NO_FATAL_FAILURE(toMainMenu());
    resizeWindow(1920, 1080);
    ASSERT_NO_FATAL_FAILURE(menuToMap());
    // The day's reward opens over the map with its dimmer.
    EverydayBonusWindow* reward = map()->getDailyRewardWindow();
    ASSERT_TRUE(until(reward, DialogWindow::SHOWN));
    for (int i = 0; i < 10; ++i)
        step(true);
    frame(kStep);
    const testsupport::Image dimmed = lastFrame();
    // The same moment drawn again without the dimmer.
    AE::ISceneNode* dim = reward->getScene() ? reward->getScene()->findNode("dim") : nullptr;
    ASSERT_NE(dim, nullptr);
    dim->setEnabled(false);
    app->render();
    const testsupport::Image plain = lastFrame();
    dim->setEnabled(true);
    ASSERT_EQ(dimmed.width, plain.width);
    ASSERT_EQ(dimmed.height, plain.height);
    ASSERT_EQ(dimmed.width, 1280) << "the frame for a 1920 x 1080 screen has the design size";
    ASSERT_EQ(dimmed.height, 720);

    // How much the dimmer keeps, measured left of the dialog's panel half way down the screen.
    double keptSum = 0, plainSum = 0;
    for (int y = dimmed.height / 2 - 20; y < dimmed.height / 2 + 20; ++y)
        for (int x = 80; x < 140; ++x)
            for (int i = 0; i < 3; ++i) {
                keptSum += dimmed.at(x, y)[i];
                plainSum += plain.at(x, y)[i];
            }
    ASSERT_GT(plainSum, 0);
    const double kept = keptSum / plainSum;
    EXPECT_NEAR(kept, 0.4, 0.05) << "the dimmer lets 40 % of the map through";

    // Every pixel of the 32 along each edge (48 on the screen) is dimmed by that much.
    int uneven = 0;
    std::string first;
    for (int y = 0; y < dimmed.height; ++y)
        for (int x = 0; x < dimmed.width; ++x) {
            const bool edge = x < 32 || y < 32 || x >= dimmed.width - 32 || y >= dimmed.height - 32;
            if (!edge)
                continue;
            for (int i = 0; i < 3; ++i) {
                const double want = plain.at(x, y)[i] * kept;
                if (std::abs(dimmed.at(x, y)[i] - want) > 4.0) {
                    if (uneven++ == 0)
                        first = "(" + std::to_string(x) + ", " + std::to_string(y) + ") channel " + std::to_string(i) +
                                ": " + std::to_string(int(dimmed.at(x, y)[i])) + " where " +
                                std::to_string(int(std::lround(want))) + " was due";
                }
            }
        }
    EXPECT_EQ(uneven, 0) << "the dimmer is uneven near the screen's edges, first at " << first;
    if (uneven > 0)
        testsupport::writePng(dimmed, testsupport::currentTestName());
}
