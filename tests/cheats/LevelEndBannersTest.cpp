// The banners with which a level ends (win, fail, no more moves, no possible moves, time up) as a
// player reads them, in the whole game on the bundled levels, read back from the frames: each says
// what happened in words, inside the board as it is drawn for that level and centred on it, tall
// enough to read on the window, and it holds long enough to be read. Full screen at 1920 x 1080
// and 1366 x 768 and in a small window, on boards of two shapes; and met in play: the win of the
// tester's automatic play, the moves running out and giving up on the window that follows, and a
// clock running out.
#include <string>

#include "dialogs/NomovesLevelWindow.h"
#include "platform/Events.h"
#include "support/BoardMoves.h"
#include "support/ScriptedInput.h"
#include "support/TesterLevelFixture.h"

#include "EndBannerCheck.h"

namespace levelendbannerstest {

constexpr uint32_t kSeed = 5;

const char* effectName(int effect) {
    static const char* const names[] = {"win", "fail", "no more moves", "no possible moves", "time up"};
    return effect >= 0 && effect < kGameLevelEffectCount ? names[effect] : "?";
}

class EndBanners : public testsupport::TesterLevelFixture {
protected:
    void steps(int count) {
        for (int i = 0; i < count; ++i)
            step();
    }
    // The banner of the effect now playing, read off the frame.
    endbanner::Reading reading() { return endbanner::read(*this, level, windowWidth); }
    // The banner reads on the board; the frame is written out when it does not.
    void expectReads(const endbanner::Reading& r, const std::string& when) {
        const ::testing::AssertionResult reads = endbanner::readsOnTheBoard(r);
        EXPECT_TRUE(reads) << when;
        if (!reads)
            testsupport::writePng(renderedFrame(), testsupport::currentTestName() + "." + when);
    }
    // Frames until the level plays the effect, at most `frames`.
    bool untilEffect(GameLevelEffect effect, int frames) {
        for (int i = 0; i < frames && !(level->isEffectPlaying() && level->getCurrentEffect() == effect); ++i)
            step();
        return level->isEffectPlaying() && level->getCurrentEffect() == effect;
    }
    // Once the effect has begun: its banner a little later reads on the board.
    void expectBannerReadsSoonAfter(GameLevelEffect effect) {
        steps(12);
        ASSERT_TRUE(level->isEffectPlaying());
        expectReads(reading(), effectName(effect));
    }
    void mouse(uint32_t type, int x, int y) {
        const SDL_Event event =
            type == SDL_MOUSEMOTION ? testsupport::mouseMotionEvent(x, y) : testsupport::mouseButtonEvent(type, x, y);
        TK::InputManager::getInstance()->handleEvent(TK::platform::translateEvent(event));
        step();
    }
    // A press and release of the left button over the middle of the window's button.
    void click(DialogWindow* window, const std::string& name) {
        TK::UIWidget* button = window->getWidget() ? window->getWidget()->findChild(name) : nullptr;
        ASSERT_NE(button, nullptr) << name;
        TK::UIWidget* face = button->getChildren().empty() ? button : button->getChildren().front();
        const TK::Vector2<float> at = face->getAbsolutePosition() + face->getSize() * 0.5f;
        mouse(SDL_MOUSEMOTION, int(at.x), int(at.y));
        mouse(SDL_MOUSEBUTTONDOWN, int(at.x), int(at.y));
        mouse(SDL_MOUSEBUTTONUP, int(at.x), int(at.y));
    }
    void expectNoErrorLine() {
        ASSERT_NE(errors, nullptr);
        EXPECT_TRUE(errors->lines.empty()) << ::testing::PrintToString(errors->lines);
    }
};

using endbanner::Display;

class EndBannersOnDisplays : public EndBanners, public ::testing::WithParamInterface<Display> {
protected:
    void SetUp() override {
        windowWidth = GetParam().width;
        windowHeight = GetParam().height;
        EndBanners::SetUp();
    }
};

// Each effect as the mode asks the level for it: soon after it begins and again some 1.4 s later
// its words read on the board, at the same size.
TEST_P(EndBannersOnDisplays, EachEffectSaysWhatHappenedOnTheBoardLongEnoughToRead) {
    ASSERT_NO_FATAL_FAILURE(startLevel(GetParam().level, kSeed));
    for (int e = 0; e < kGameLevelEffectCount; ++e) {
        const GameLevelEffect effect = static_cast<GameLevelEffect>(e);
        SCOPED_TRACE(effectName(effect));
        level->showEffect(effect);
        steps(12);  // 0.4 s
        const endbanner::Reading early = reading();
        expectReads(early, std::string(effectName(effect)) + " early");
        steps(42);  // 1.8 s
        ASSERT_TRUE(level->isEffectPlaying()) << "the banner is gone after 1.8 s";
        const endbanner::Reading late = reading();
        expectReads(late, std::string(effectName(effect)) + " late");
        EXPECT_NEAR(late.words.right - late.words.left, early.words.right - early.words.left, 2)
            << "the words keep their size while they are read";
        EXPECT_NEAR(late.words.bottom - late.words.top, early.words.bottom - early.words.top, 2)
            << "the words keep their size while they are read";
    }
    expectNoErrorLine();
}

INSTANTIATE_TEST_SUITE_P(Displays, EndBannersOnDisplays,
                         ::testing::Values(Display{1920, 1080, "course_01"}, Display{1920, 1080, "course_02"},
                                           Display{1366, 768, "course_01"}, Display{1366, 768, "course_02"},
                                           Display{800, 450, "course_01"}, Display{800, 450, "course_02"}),
                         endbanner::displayName);

// The tester's automatic play wins the level: the win's banner reads on the board.
TEST_F(EndBanners, TheWinOfAutomaticPlay) {
    ASSERT_NO_FATAL_FAILURE(startLevel("booster_comet", kSeed));
    tap(SDL_SCANCODE_A);
    ASSERT_TRUE(mode->isAutoPlay());
    ASSERT_TRUE(untilEffect(kEffectWin, 6000));
    expectBannerReadsSoonAfter(kEffectWin);
    expectNoErrorLine();
}

// The moves run out with the goals open: "no more moves" reads on the board; the player gives up
// on the window that follows, and the fail's banner reads there too.
TEST_F(EndBanners, TheMovesRunningOutAndGivingUp) {
    ASSERT_NO_FATAL_FAILURE(startLevel("booster_comet", kSeed));
    testsupport::spendMovesOnSmallestGroups(*this);
    ASSERT_TRUE(untilEffect(kEffectNoMoreMoves, 600));
    expectBannerReadsSoonAfter(kEffectNoMoreMoves);
    NomovesLevelWindow* nomoves = mode->getNomovesWindow();
    ASSERT_NE(nomoves, nullptr);
    for (int i = 0; i < 600 && nomoves->getState() != DialogWindow::SHOWN; ++i)
        step();
    ASSERT_EQ(nomoves->getState(), DialogWindow::SHOWN);
    ASSERT_NO_FATAL_FAILURE(click(nomoves, "btnEndLevel"));
    ASSERT_TRUE(untilEffect(kEffectFail, 600));
    expectBannerReadsSoonAfter(kEffectFail);
    expectNoErrorLine();
}

// One move starts the clock of a time level; when it runs out, "time up" reads on the board.
TEST_F(EndBanners, TheClockRunningOut) {
    ASSERT_NO_FATAL_FAILURE(startLevel("booster_lightning", kSeed));
    const TK::Point smallest = testsupport::smallestGroup(level->getField());
    ASSERT_GE(smallest.x, 0);
    level->getField()->onCellClicked(smallest, true);
    ASSERT_TRUE(untilEffect(kEffectTimeUp, 3000));
    expectBannerReadsSoonAfter(kEffectTimeUp);
    expectNoErrorLine();
}

}  // namespace levelendbannerstest
