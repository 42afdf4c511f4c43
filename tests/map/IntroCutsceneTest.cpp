// The intro after Play on a fresh profile, in the whole game application, as the player meets it:
// the movie (played to its end, or its skip label pressed), then the cut-scene, whose first part
// goes on at the player's click. The release of a press made before the cut-scene took the mouse
// is not a click on it; a click or a tap made on the cut-scene is. Once seen, the intro is not
// shown again at later starts of the game until the progress is reset.
#include <tuple>

#include "MapTestSupport.h"
#include "support/HeldContent.h"
#include "support/TempContent.h"

using namespace maptest;

namespace {

class IntroCutscene : public MapApplication {
protected:
    // Play on the menu of a fresh profile; frames until the intro movie plays with its skip label
    // laid out, its clock stopped.
    void playToMovie() {
        ASSERT_NO_FATAL_FAILURE(toMainMenu());
        ASSERT_NO_FATAL_FAILURE(playToIntroMovie());
    }
    // Frames until the movie has gone and the cut-scene plays its first part.
    void untilCutScene() {
        MovieState* movie = MovieState::registered();
        ASSERT_NE(movie, nullptr);
        for (int i = 0; i < 600 && !(movie->isInitialised() && !movie->isStartPending()); ++i)
            step();
        ASSERT_FALSE(TK::VideoPlayer::getInstance()->isPlaying());
        ASSERT_TRUE(movie->isInitialised() && !movie->isStartPending()) << "the cut-scene does not start";
        ASSERT_GT(movie->getPartCount(), 1u);
        ASSERT_EQ(movie->getCurrentPart(), 0u);
    }
    static unsigned part() { return MovieState::registered()->getCurrentPart(); }
};

TEST_F(IntroCutscene, TheFirstClickOrTapOnTheCutSceneGoesOn) {
    const bool taps[] = {false, true};
    for (bool tap : taps) {
        SCOPED_TRACE(tap ? "a tap" : "a click");
        ASSERT_NO_FATAL_FAILURE(playToMovie());
        TK::VideoPlayer::getInstance()->clearQueue();  // the movie has played to its end
        ASSERT_NO_FATAL_FAILURE(untilCutScene());
        steps(3);
        if (tap) {
            // Pointer moved, pressed and released before one frame.
            TK::InputManager* input = TK::InputManager::getInstance();
            for (const SDL_Event& event : {testsupport::mouseMotionEvent(600, 400),
                                           testsupport::mouseButtonEvent(SDL_MOUSEBUTTONDOWN, 600, 400),
                                           testsupport::mouseButtonEvent(SDL_MOUSEBUTTONUP, 600, 400)})
                input->handleEvent(TK::platform::translateEvent(event));
            steps(2);
        } else {
            clickAt(600, 400);
        }
        EXPECT_EQ(part(), 1u) << "the player's first click on the cut-scene is taken";
        closeGame();
    }
}

TEST_F(IntroCutscene, ASkipPressReleasedOverTheCutSceneDoesNotSkipItsFirstPart) {
    ASSERT_NO_FATAL_FAILURE(playToMovie());
    const TK::Point label = skipLabel();
    mouse(SDL_MOUSEMOTION, label.x, label.y);
    mouse(SDL_MOUSEBUTTONDOWN, label.x, label.y);
    step();  // the movie skips on the press
    EXPECT_FALSE(TK::VideoPlayer::getInstance()->isPlaying());
    ASSERT_NO_FATAL_FAILURE(untilCutScene());
    mouse(SDL_MOUSEMOTION, 600, 400);
    mouse(SDL_MOUSEBUTTONUP, 600, 400);
    EXPECT_EQ(part(), 0u) << "the release of the press on the skip label is not a click on the cut-scene";
    steps(2);
    clickAt(600, 400);
    EXPECT_EQ(part(), 1u) << "the next click goes on";
}

// The intro is seen once: the movie to its end and the cut-scene clicked through lead to the map.
// The game closed there, before any level is won, starts again into the map at Play, at every
// later start too; the progress reset from the options shows the intro again.
TEST_F(IntroCutscene, TheIntroPlaysOnceOverRestartsAndAgainAfterTheReset) {
    ASSERT_NO_FATAL_FAILURE(playToMovie());
    TK::VideoPlayer::getInstance()->clearQueue();  // the movie has played to its end
    ASSERT_NO_FATAL_FAILURE(untilCutScene());
    for (int i = 0; i < 40 && currentState() == MainMode::kMovieState; ++i) {
        steps(3);
        clickAt(600, 400);
    }
    ASSERT_TRUE(untilState(MainModeMapState::kName)) << "the cut-scene ends at the map";
    ASSERT_NO_FATAL_FAILURE(takeDailyReward());
    for (int start = 2; start <= 3; ++start) {
        SCOPED_TRACE("start " + std::to_string(start));
        closeGame();
        ASSERT_NO_FATAL_FAILURE(toMainMenu());
        ASSERT_NO_FATAL_FAILURE(clickWidget(menu()->getMenuWidget(), "btnPlay"));
        for (int i = 0; i < 20 && currentState() == MainMenu::kName; ++i)
            step();
        EXPECT_EQ(TK::VideoPlayer::getInstance()->getMovieCount(), 0) << "no intro movie";
        ASSERT_EQ(currentState(), MainModeMapState::kName) << "Play goes to the map";
        ASSERT_TRUE(untilState(MainModeMapState::kName));
        steps(10);
    }
    closeGame();
    ASSERT_NO_FATAL_FAILURE(toMainMenu());
    ASSERT_NO_FATAL_FAILURE(resetFromOptions());
    ASSERT_NO_FATAL_FAILURE(clickWidget(menu()->getMenuWidget(), "btnPlay"));
    for (int i = 0; i < 20 && currentState() == MainMenu::kName; ++i)
        step();
    EXPECT_EQ(currentState(), MainMode::kMovieState) << "after the reset, Play shows the intro again";
    EXPECT_EQ(TK::VideoPlayer::getInstance()->getMovieCount(), 1) << "the intro movie is queued";
    expectNoLoggedError();
}

// A press on the skip label skips the movie even when the pointer went on before the frame.
TEST_F(IntroCutscene, APressOnTheSkipLabelSkipsWhereverThePointerWentBeforeTheFrame) {
    ASSERT_NO_FATAL_FAILURE(playToMovie());
    const TK::Point label = skipLabel();
    mouse(SDL_MOUSEMOTION, label.x, label.y);
    TK::InputManager* input = TK::InputManager::getInstance();
    for (const SDL_Event& event : {testsupport::mouseButtonEvent(SDL_MOUSEBUTTONDOWN, label.x, label.y),
                                   testsupport::mouseMotionEvent(600, 400)})
        input->handleEvent(TK::platform::translateEvent(event));
    steps(2);
    EXPECT_FALSE(TK::VideoPlayer::getInstance()->isPlaying());
}

// The cut-scene's plate as the player reads it, in English and in Russian, full screen at 1920 x
// 1080 and 1366 x 768: each part waits for its click, and there its line with the hint under it,
// read back from the frame drawn with and without them, stands in the middle of the plate, read
// the same way.
class CutSceneBox : public IntroCutscene,
                    public ::testing::WithParamInterface<std::tuple<const char*, TK::Point>> {
protected:
    // The part's line and the hint against the plate, the part having played to its end.
    void expectLineAndHintInTheMiddle(const char* story, const std::string& what) {
        steps(40);
        step(true);
        AE::ISceneNode* scene = MovieState::registered()->getScene();
        ASSERT_NE(scene, nullptr);
        AE::ISceneNode* plate = scene->findNode("plate");
        AE::ISceneNode* line = scene->findNode(story) ? scene->findNode(story)->findNode("line") : nullptr;
        AE::ISceneNode* hint = scene->findNode("clickHint") ? scene->findNode("clickHint")->findNode("line") : nullptr;
        ASSERT_TRUE(plate && line && hint);
        EXPECT_EQ(testsupport::expectHeldInTheMiddle(
                      *this, {testsupport::Held("the line and its hint on the plate", testsupport::nodesSwitch({plate}),
                                                testsupport::nodesSwitch({line, hint}))},
                      what),
                  1);
    }
};

TEST_P(CutSceneBox, ALineWithItsHintStandsInTheMiddleOfThePlate) {
    const auto& [language, size] = GetParam();
    std::unique_ptr<testsupport::TempContent> content;
    if (std::string(language) != "en") {
        content = std::make_unique<testsupport::TempContent>(std::string("cut_scene_") + language);
        ASSERT_NO_FATAL_FAILURE(testsupport::copyMediaWith(
            *content, "/config.lua", {{"currentLanguage = \"en\"", std::string("currentLanguage = \"") + language + "\""}}));
    }
    windowWidth = size.x;
    windowHeight = size.y;
    ASSERT_NO_FATAL_FAILURE(playToMovie());
    ASSERT_EQ(TK::ConfigManager::getInstance()->getCurrentLanguage(), language);
    TK::VideoPlayer::getInstance()->clearQueue();
    ASSERT_NO_FATAL_FAILURE(untilCutScene());
    ASSERT_NO_FATAL_FAILURE(expectLineAndHintInTheMiddle("story1", "the first part"));
    clickAt(600, 400);
    ASSERT_EQ(part(), 1u);
    steps(150);  // five seconds without a click
    ASSERT_EQ(part(), 1u) << "the second part went on without its click";
    ASSERT_NO_FATAL_FAILURE(expectLineAndHintInTheMiddle("story2", "the second part"));
    clickAt(600, 400);
    ASSERT_EQ(part(), 2u);
    ASSERT_NO_FATAL_FAILURE(expectLineAndHintInTheMiddle("story3", "the last part"));
}

INSTANTIATE_TEST_SUITE_P(LanguagesAndDisplays, CutSceneBox,
                         ::testing::Combine(::testing::Values("en", "ru"),
                                            ::testing::Values(TK::Point(1920, 1080), TK::Point(1366, 768))),
                         [](const ::testing::TestParamInfo<std::tuple<const char*, TK::Point>>& info) {
                             const TK::Point size = std::get<1>(info.param);
                             return std::string(std::get<0>(info.param)) + "_" + std::to_string(size.x) + "x" +
                                    std::to_string(size.y);
                         });

}  // namespace
