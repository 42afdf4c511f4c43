// The golden rim of the plates stretched over the screens, read from the drawn frame on full screens
// of two sizes: the main menu's title plate and the intro cut-scene's text plate each show a rim as
// thick at their sides as at their top and bottom.
#include "MapTestSupport.h"

using namespace maptest;

namespace {

// The plate's rim colour, anti-aliased edge pixels aside.
bool gold(const uint8_t* p) { return std::abs(p[0] - 225) + std::abs(p[1] - 180) + std::abs(p[2] - 60) < 60; }

// How many rim pixels follow one another from the plate's drawn edge at (x, y) inwards by (dx, dy),
// after at most 3 pixels of its anti-aliased edge.
int rimRun(const testsupport::Image& frame, int x, int y, int dx, int dy) {
    int skipped = 0;
    while (skipped < 3 && !gold(frame.at(x, y))) {
        x += dx;
        y += dy;
        ++skipped;
    }
    int run = 0;
    for (; run < 60 && gold(frame.at(x, y)); ++run) {
        x += dx;
        y += dy;
    }
    return run;
}

class PlateRim : public MapApplication, public ::testing::WithParamInterface<TK::Point> {
public:
    // The rim on the four sides of the plate, read half way along each side with the scene's texts
    // hidden (they may stand over the plate); fails when one side's rim is thicker than another's
    // by more than a pixel.
    void expectEvenRim(AE::ISceneNode* scene, AE::ISceneNode* plate, const std::string& what) {
        SCOPED_TRACE(what);
        const DrawnRect area = drawnRect(plate);
        ASSERT_FALSE(area.empty()) << "the plate is not drawn";
        std::vector<AE::ISceneNode*> hidden;
        for (AE::ISceneNode* node : scene->getDescendants())
            if (node->getType() == AE::SCENE_NODE_TEXT && node->isEnabled()) {
                node->setEnabled(false);
                hidden.push_back(node);
            }
        const testsupport::Image frame = renderedFrame();
        for (AE::ISceneNode* node : hidden)
            node->setEnabled(true);
        const int midX = (area.left + area.right) / 2, midY = (area.top + area.bottom) / 2;
        const int left = rimRun(frame, area.left, midY, 1, 0);
        const int right = rimRun(frame, area.right, midY, -1, 0);
        const int top = rimRun(frame, midX, area.top, 0, 1);
        const int bottom = rimRun(frame, midX, area.bottom, 0, -1);
        EXPECT_GT(std::min({left, right, top, bottom}), 0) << "no rim read on a side";
        EXPECT_LE(std::max({left, right, top, bottom}) - std::min({left, right, top, bottom}), 1)
            << "rim left " << left << ", right " << right << ", top " << top << ", bottom " << bottom << " on "
            << area.text();
        if (HasFailure())
            testsupport::writePng(frame, testsupport::currentTestName() + "." + what);
    }
};

TEST_P(PlateRim, TheMenusTitlePlateAndTheCutScenesTextPlateKeepAnEvenRim) {
    windowWidth = GetParam().x;
    windowHeight = GetParam().y;
    ASSERT_NO_FATAL_FAILURE(toMainMenu());
    steps(20);  // the title has come down
    AE::ISceneNode* menuScene = menu()->getScene();
    ASSERT_NE(menuScene, nullptr);
    ASSERT_NO_FATAL_FAILURE(expectEvenRim(menuScene, menuScene->findNode("plate"), "title"));

    ASSERT_NO_FATAL_FAILURE(clickWidget(menu()->getMenuWidget(), "btnPlay"));
    for (int i = 0; i < 20 && currentState() == MainMenu::kName; ++i)
        step();
    ASSERT_EQ(currentState(), MainMode::kMovieState) << "a fresh profile meets the intro";
    TK::VideoPlayer::getInstance()->clearQueue();
    MovieState* movie = MovieState::registered();
    for (int i = 0; i < 600 && !(movie->isInitialised() && !movie->isStartPending()); ++i)
        step();
    ASSERT_TRUE(movie->isInitialised() && !movie->isStartPending()) << "the cut-scene does not start";
    steps(10);
    AE::ISceneNode* cutScene = movie->getScene();
    ASSERT_NE(cutScene, nullptr);
    ASSERT_NO_FATAL_FAILURE(expectEvenRim(cutScene, cutScene->findNode("plate"), "cutscene"));
    expectNoLoggedError();
}

INSTANTIATE_TEST_SUITE_P(Displays, PlateRim, ::testing::Values(TK::Point(1366, 768), TK::Point(1920, 1080)), displayName);

}  // namespace
