// Clicks on what a lesson points at, made before its window is fully shown, full screen through the
// window's pixels: on the first level's pointed group and on the seventh level's Arrows button, in
// the frame the lesson begins to show (its shade drawn, its panel not yet) and at moments of its
// fade-in. Each such click is dropped: the move is not played, the buy window does not open, the
// booster is not fired and the lesson stays; the first click made once it is fully shown acts.
#include <string>

#include "GameProperties.h"
#include "PlayerProfile.h"
#include "dialogs/BuyBonusWindow.h"
#include "game_helpers/Bonus.h"
#include "game_helpers/BonusGoldHelper.h"
#include "game_helpers/LimitHelper.h"
#include "lessons/LessonSession.h"
#include "tutorial/BonusTutorialLesson.h"
#include "tutorial/DestroyChipTutorialLesson.h"
#include "tutorial/MultiTutorialLesson.h"

using namespace lessontest;

namespace {

// The parameter is when the click is made, in milliseconds after the frame the lesson began to
// show in: 0 is that frame's click, taken by the next frame; the others fall in the fade-in.
class EarlyClicks : public LessonSession, public ::testing::WithParamInterface<int> {
public:
    void SetUp() override {
        windowWidth = 1920;
        windowHeight = 1080;
        LessonSession::SetUp();
        ASSERT_NO_FATAL_FAILURE(startGame());
    }
    // Starts a level of the course's first episode and plays frames until the lesson shows: the
    // frame in which it began to.
    void playUntilShowing(int32_t part, int32_t index, TutorialLesson* lesson) {
        ASSERT_TRUE(mode->playLevel(0, part, index));
        ASSERT_TRUE(untilLevelBegins([&] { return lesson->getState() == TutorialLesson::SHOWING; }, [&] { step(); }));
        level = GameLevel::current();
    }
    // A press and release at a design point, through the window's pixels, after `moment`
    // milliseconds: the press is taken by the next frame, the release by the one after (frames of
    // 10 ms).
    void clickAfter(int moment, const TK::Vector2<float>& at) {
        if (moment > 0)
            step(moment / 1000.0);
        const float scale = float(windowWidth) / 1280.0f;
        const int x = int(at.x * scale), y = int(at.y * scale);
        post(testsupport::mouseMotionEvent(x, y));
        post(testsupport::mouseButtonEvent(SDL_MOUSEBUTTONDOWN, x, y, SDL_BUTTON_LEFT));
        step(0.01);
        post(testsupport::mouseButtonEvent(SDL_MOUSEBUTTONUP, x, y, SDL_BUTTON_LEFT));
        step(0.01);
    }
    static void post(const SDL_Event& event) {
        TK::InputManager::getInstance()->handleEvent(TK::platform::translateEvent(event));
    }
    // Frames until the window is fully shown, then a second more.
    void untilFullyShown(TutorialWindow* window) {
        for (int i = 0; i < 120 && !window->isFullyShown(); ++i)
            step();
        ASSERT_TRUE(window->isFullyShown());
        steps(30);
    }
    int32_t movesLeft() const { return mode->getMoveLimitHelper()->getMovesLeft(); }
};

TEST_P(EarlyClicks, TheFirstLevelsPointedGroupTakesNoClickBeforeItsLessonIsFullyShown) {
    const int moment = GetParam();
    auto* multi = dynamic_cast<MultiTutorialLesson*>(sequence("tutorial_basics_lua")->getLesson(0));
    ASSERT_NE(multi, nullptr);
    auto* pointed = dynamic_cast<DestroyChipTutorialLesson*>(multi->getLesson(0));
    ASSERT_NE(pointed, nullptr);
    ASSERT_NO_FATAL_FAILURE(playUntilShowing(0, 0, pointed));
    TutorialWindow* window = pointed->getWindow();
    ASSERT_NE(window, nullptr);
    const int32_t moves = movesLeft();
    const TK::Vector2<float> group = level->getField()->cellToScreen(TK::Vector2<float>(10.5f, 12.5f));
    clickAfter(moment, group);
    ASSERT_FALSE(window->isFullyShown()) << "the click was made once the window was shown";
    ASSERT_NO_FATAL_FAILURE(untilFullyShown(window));
    EXPECT_EQ(movesLeft(), moves) << "the click played the move";
    EXPECT_EQ(pointed->getState(), TutorialLesson::SHOWING);
    EXPECT_EQ(pointed->getWindow(), window) << "the click ended the lesson";
    EXPECT_EQ(multi->getCurrentIndex(), 0);

    // The first click once it is shown plays the group and ends the lesson.
    untilSettled();
    clickAfter(0, group);
    ASSERT_NO_FATAL_FAILURE(untilWindowGone(pointed));
    EXPECT_EQ(movesLeft(), moves - 1);
    EXPECT_EQ(pointed->getState(), TutorialLesson::FINISHED);
}

TEST_P(EarlyClicks, TheArrowsButtonTakesNoClickBeforeEitherWindowOfItsLessonIsFullyShown) {
    const int moment = GetParam();
    auto* lesson = dynamic_cast<BonusTutorialLesson*>(sequence("tutorial_booster_lua")->getCurrentLesson());
    ASSERT_NE(lesson, nullptr);
    PlayerProfile* profile = GameProperties::getInstance()->getProfile();
    profile->unlockBooster(Bonus::kArrow);  // as the sixth level's win does
    const int32_t silver = profile->getSilver();
    ASSERT_NO_FATAL_FAILURE(playUntilShowing(1, 2, lesson));
    BonusGoldHelper* panel = BonusTutorialLesson::panel();
    ASSERT_NE(panel, nullptr);
    const TK::Vector2<float> button = panel->getButtonCenter(Bonus::kArrow);
    BuyBonusWindow* buy = mode->getBoosterBuyWindow();

    // The first window, which asks to buy.
    TutorialWindow* window = lesson->getWindow();
    ASSERT_NE(window, nullptr);
    clickAfter(moment, button);
    ASSERT_FALSE(window->isFullyShown()) << "the click was made once the window was shown";
    ASSERT_NO_FATAL_FAILURE(untilFullyShown(window));
    EXPECT_EQ(lesson->getWindow(), window) << "the click closed the window";
    EXPECT_EQ(lesson->getPhase(), BonusTutorialLesson::kPointToBuy);
    EXPECT_EQ(buy->getState(), DialogWindow::HIDDEN) << "the click opened the buy window";
    EXPECT_EQ(profile->getSilver(), silver) << "the click had the price given";
    clickAfter(0, button);
    ASSERT_NO_FATAL_FAILURE(untilWindowGone(lesson));
    EXPECT_EQ(lesson->getPhase(), BonusTutorialLesson::kBuying);
    ASSERT_TRUE(until(buy, DialogWindow::SHOWN));
    ASSERT_NO_FATAL_FAILURE(clickButton(buy, "btnBuy"));
    for (int i = 0; i < 600 && lesson->getPhase() != BonusTutorialLesson::kPointToUse; ++i)
        step(0.01);
    ASSERT_EQ(lesson->getPhase(), BonusTutorialLesson::kPointToUse);

    // The second window, which asks to fire it.
    window = lesson->getWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_FALSE(window->isFullyShown());
    clickAfter(moment, button);
    ASSERT_FALSE(window->isFullyShown()) << "the click was made once the window was shown";
    ASSERT_NO_FATAL_FAILURE(untilFullyShown(window));
    EXPECT_EQ(lesson->getWindow(), window) << "the click closed the window";
    EXPECT_EQ(lesson->getState(), TutorialLesson::SHOWING);
    EXPECT_EQ(profile->getBoosterCount(Bonus::kArrow), 1) << "the click fired the arrow";
    untilSettled();
    clickAfter(0, button);
    ASSERT_NO_FATAL_FAILURE(untilWindowGone(lesson));
    EXPECT_EQ(lesson->getState(), TutorialLesson::FINISHED);
    EXPECT_EQ(profile->getBoosterCount(Bonus::kArrow), 0) << "the arrow was fired";
}

INSTANTIATE_TEST_SUITE_P(Moments, EarlyClicks, ::testing::Values(0, 50, 100, 150, 200),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "At" + std::to_string(info.param) + "ms";
                         });

}  // namespace
