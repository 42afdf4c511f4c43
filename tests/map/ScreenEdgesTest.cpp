// The pictures the game draws over the whole screen, read back from the drawn frame and from the
// window on full screens of two sizes: the three start-up logos, a movie's frame, the main menu
// and the level map. None of them shows a rim along its edges: each outermost column and row is
// as bright as the picture a few pixels inside it.
#include "MapTestSupport.h"
#include "sound_system/VideoSurface.h"
#include "support/UIDevice.h"

using namespace maptest;

namespace {

// How far inside the edge the picture beside it is read: past the reach of an edge texel's
// filtering at the largest scale drawn here (the movie's 160 x 96 picture shown 8 times as large).
constexpr int kInside = 5;

// The mean of red + green + blue along a column (vertical) or a row of an area of the frame, its
// two ends left out.
double lineMean(const testsupport::Image& frame, const DrawnRect& area, bool vertical, int at) {
    const int from = (vertical ? area.top : area.left) + kInside, to = (vertical ? area.bottom : area.right) - kInside;
    double sum = 0.0;
    for (int i = from; i <= to; ++i) {
        const uint8_t* p = vertical ? frame.at(at, i) : frame.at(i, at);
        sum += p[0] + p[1] + p[2];
    }
    return sum / double(to - from + 1);
}

// Each edge's outermost line of the area against the line kInside pixels in: a rim darkens (or
// lightens) the whole line, where the picture's own detail moves its mean by a little.
::testing::AssertionResult withoutRim(const testsupport::Image& frame, const DrawnRect& area) {
    struct Edge {
        const char* name;
        bool vertical;
        int outer, inner;
    };
    const Edge edges[] = {{"left", true, area.left, area.left + kInside},
                          {"right", true, area.right, area.right - kInside},
                          {"top", false, area.top, area.top + kInside},
                          {"bottom", false, area.bottom, area.bottom - kInside}};
    std::string faults;
    for (const Edge& e : edges) {
        const double outer = lineMean(frame, area, e.vertical, e.outer);
        const double inner = lineMean(frame, area, e.vertical, e.inner);
        if (std::fabs(outer - inner) > std::max(4.0, 0.04 * inner))
            faults += std::string(" ") + e.name + " edge " + std::to_string(int(outer)) + " against " +
                      std::to_string(int(inner)) + " inside;";
    }
    if (faults.empty())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "a rim along the edges of " << area.text() << ":" << faults;
}

// The smallest rectangle of the frame holding everything drawn but black; empty for a black frame.
DrawnRect litRect(const testsupport::Image& frame) {
    DrawnRect lit{frame.width, frame.height, -1, -1};
    for (int y = 0; y < frame.height; ++y)
        for (int x = 0; x < frame.width; ++x) {
            const uint8_t* p = frame.at(x, y);
            if (p[0] <= 8 && p[1] <= 8 && p[2] <= 8)
                continue;
            lit.left = std::min(lit.left, x);
            lit.top = std::min(lit.top, y);
            lit.right = std::max(lit.right, x);
            lit.bottom = std::max(lit.bottom, y);
        }
    return lit;
}

class ScreenEdges : public MapApplication, public ::testing::WithParamInterface<TK::Point> {
protected:
    // The frame just drawn, without a rim along the picture's edges: the screen's edges for a
    // picture over the whole screen, else the edges of what is drawn on black. A picture over the
    // whole screen is read on the window as well (stretched to the display; the window's back
    // buffer keeps it after the frame is shown); elsewhere the stretch blends a picture's edges
    // with the black beside them, as it should.
    void expectNoRim(const testsupport::Image& frame, bool wholeScreen, const std::string& what) {
        SCOPED_TRACE(what);
        std::vector<std::pair<std::string, testsupport::Image>> images{{"frame", frame}};
        if (wholeScreen)
            images.emplace_back("window", testsupport::readFramebuffer(0, windowWidth, windowHeight, true));
        for (const auto& [name, image] : images) {
            const DrawnRect area = wholeScreen ? DrawnRect{0, 0, image.width - 1, image.height - 1} : litRect(image);
            ASSERT_FALSE(area.empty()) << "nothing drawn";
            EXPECT_TRUE(withoutRim(image, area)) << "on the " << name;
            if (HasFailure())
                testsupport::writePng(image, testsupport::currentTestName() + "." + what + "." + name);
        }
    }
    // Drawn frames (their pictures uploaded) until logo `index` is shown with its fade in done.
    void untilLogoShown(LogoGameState& logos, uint32_t index) {
        for (int i = 0; i < 300 && !(logos.getCurrentLogo() == index && logos.getLogo(index).elapsed >= 1.0f); ++i)
            frame(kStep);
        ASSERT_EQ(logos.getCurrentLogo(), index);
        ASSERT_NE(logos.getLogo(index).sprite, nullptr) << "logo " << index << " has no picture";
    }
    // The playing movie's picture drawn alone over a fresh frame, as the player draws it.
    static testsupport::Image moviePicture(TK::VideoSurface& surface) {
        return testsupport::drawAndRead(TK::RenderSystem::getInstance(), *TK::TextureManager::getInstance(),
                                        [&] { surface.render(); });
    }
    static bool lit(const testsupport::Image& frame) { return !litRect(frame).empty(); }
};

TEST_P(ScreenEdges, FullScreenPicturesShowNoRimAtTheScreensEdges) {
    windowWidth = GetParam().x;
    windowHeight = GetParam().y;
    // The studio's logo (a sprite of a table), the engine's (an image) and the game's title (a PNG
    // padded to a power of two).
    // The pointer (the game draws its cursor on the window) stands in the middle, away from the
    // edges, whenever a picture is read.
    const auto pointerToMiddle = [&] { mouse(SDL_MOUSEMOTION, windowWidth / 2, windowHeight / 2); };
    ASSERT_NO_FATAL_FAILURE(toMainMenu([&] {
        pointerToMiddle();
        auto* logos = dynamic_cast<LogoGameState*>(states()->getCurrentState());
        ASSERT_NE(logos, nullptr);
        ASSERT_EQ(logos->getLogoCount(), 3u);
        for (uint32_t i = 0; i < 3; ++i) {
            ASSERT_NO_FATAL_FAILURE(untilLogoShown(*logos, i));
            const testsupport::Image shown = renderedFrame();
            ASSERT_TRUE(lit(shown)) << "logo " << i << " is not drawn";
            expectNoRim(shown, true, "logo" + std::to_string(i));
        }
    }));
    pointerToMiddle();
    steps(20);  // the title has come down
    expectNoRim(renderedFrame(), true, "menu");

    // A movie's frame: its picture alone, as the player draws it over the screen.
    TK::VideoPlayer* player = TK::VideoPlayer::getInstance();
    player->setFrameSleep(0);
    ASSERT_EQ(player->loadMovie("movie_final_xml"), 0);
    frame(kStep);
    TK::MovieEntry* movie = player->getCurrentMovie();
    ASSERT_TRUE(movie && movie->surface) << "the movie plays";
    testsupport::Image picture = moviePicture(*movie->surface);
    for (int i = 0; i < 60 && !lit(picture); ++i) {
        frame(kStep);  // the first decoded frame uploaded at a frame's end
        picture = moviePicture(*movie->surface);
    }
    // Kept to its own shape (5 : 3 on a 16 : 9 screen, bars at its sides) and laid out two pixels
    // below the top: its picture is read where it is drawn.
    const DrawnRect drawn = litRect(picture);
    EXPECT_GT(drawn.right - drawn.left, picture.width * 9 / 10) << drawn.text();
    EXPECT_GT(drawn.bottom - drawn.top, picture.height * 9 / 10) << drawn.text();
    expectNoRim(picture, false, "movie");
    player->clearQueue();
    steps(3);

    ASSERT_NO_FATAL_FAILURE(menuToMap());
    ASSERT_NO_FATAL_FAILURE(takeDailyReward());
    pointerToMiddle();
    steps(5);
    expectNoRim(renderedFrame(), true, "map");
    expectNoLoggedError();
}

INSTANTIATE_TEST_SUITE_P(Displays, ScreenEdges, ::testing::Values(TK::Point(1366, 768), TK::Point(1920, 1080)),
                         displayName);

}  // namespace
