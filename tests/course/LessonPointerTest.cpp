// The booster lesson of the course's seventh level as the player sees it full screen: at both of
// its windows (the one that asks to buy the arrow and the one that asks to fire it) the yellow
// pointer, read back from the frame drawn with and without it, stands clear of the Arrows button's
// ring, read the same way, and points at it from beside it.
#include <algorithm>
#include <string>

#include "PlayerProfile.h"
#include "dialogs/BuyBonusWindow.h"
#include "game_helpers/Bonus.h"
#include "game_helpers/BonusGoldHelper.h"
#include "lessons/LessonSession.h"
#include "support/DrawnInks.h"
#include "support/FramePixels.h"
#include "tutorial/BonusTutorialLesson.h"

namespace {

using testsupport::DrawnRect;

// Frame pixels at least between the pointer's ink and the ring's: 6 of a 1920 x 1080 screen.
constexpr int kClear = 4;

// The pixels between two drawn rectangles along the axis that parts them; 0 when they meet.
int gapBetween(const DrawnRect& a, const DrawnRect& b) {
    const int dx = std::max({0, b.left - a.right - 1, a.left - b.right - 1});
    const int dy = std::max({0, b.top - a.bottom - 1, a.top - b.bottom - 1});
    return std::max(dx, dy);
}

class LessonPointer : public lessontest::LessonSession, public ::testing::WithParamInterface<TK::Point> {
public:
    void SetUp() override {
        windowWidth = GetParam().x;
        windowHeight = GetParam().y;
        LessonSession::SetUp();
    }
    // The lesson's window shown and faded in: the pointer's ink clear of the ring's by kClear,
    // left of it and level with its middle (the pointer points right).
    void expectPointerClearOfTheRing(BonusTutorialLesson* lesson, BonusGoldHelper* panel, const std::string& step) {
        SCOPED_TRACE(step);
        ASSERT_NE(lesson->getWindow(), nullptr);
        steps(30);
        AE::ISceneNode* pointer = lesson->getWindow()->getScene()->findNode("arrowSprite");
        AE::ISceneNode* button = panel->getButtonNode(Bonus::kArrow);
        ASSERT_TRUE(pointer && button);
        AE::ISceneNode* ring = button->findNode("face");
        ASSERT_NE(ring, nullptr);
        const int failures = testsupport::failureCount();
        const DrawnRect tip = drawnRect(pointer);
        const DrawnRect face = drawnRect(ring);
        ASSERT_FALSE(tip.empty()) << "the pointer is drawn";
        ASSERT_FALSE(face.empty()) << "the ring is drawn";
        EXPECT_GE(gapBetween(tip, face), kClear) << "the pointer " << tip.text() << ", the ring " << face.text();
        EXPECT_LT(tip.right, face.left) << "the pointer stands left of the ring";
        EXPECT_TRUE(testsupport::middleNear(face, tip, false, true, 1));
        testsupport::writeOnNewFailures(failures, renderedFrame(), step, "");
    }
};

TEST_P(LessonPointer, TheBoosterLessonsPointerStandsClearOfTheArrowsRing) {
    ASSERT_NO_FATAL_FAILURE(startGame());
    TutorialSequence* booster = sequence("tutorial_booster_lua");
    ASSERT_NE(booster, nullptr);
    auto* lesson = dynamic_cast<BonusTutorialLesson*>(booster->getCurrentLesson());
    ASSERT_NE(lesson, nullptr);
    GameProperties::getInstance()->getProfile()->unlockBooster(Bonus::kArrow);
    ASSERT_NO_FATAL_FAILURE(playLevel(1, 2));
    BonusGoldHelper* panel = BonusTutorialLesson::panel();
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(lesson->getState(), TutorialLesson::SHOWING);
    ASSERT_NO_FATAL_FAILURE(expectPointerClearOfTheRing(lesson, panel, "buy"));

    clickDesignPoint(panel->getButtonCenter(Bonus::kArrow));
    ASSERT_NO_FATAL_FAILURE(untilWindowGone(lesson));
    BuyBonusWindow* buy = mode->getBoosterBuyWindow();
    ASSERT_TRUE(until(buy, DialogWindow::SHOWN));
    ASSERT_NO_FATAL_FAILURE(clickButton(buy, "btnBuy"));
    for (int i = 0; i < 600 && lesson->getPhase() != BonusTutorialLesson::kPointToUse; ++i)
        step();
    ASSERT_EQ(lesson->getPhase(), BonusTutorialLesson::kPointToUse);
    ASSERT_NO_FATAL_FAILURE(expectPointerClearOfTheRing(lesson, panel, "fire"));
}

INSTANTIATE_TEST_SUITE_P(Displays, LessonPointer, ::testing::Values(TK::Point(1920, 1080), TK::Point(1366, 768)),
                         [](const ::testing::TestParamInfo<TK::Point>& info) {
                             return std::to_string(info.param.x) + "x" + std::to_string(info.param.y);
                         });

}  // namespace
