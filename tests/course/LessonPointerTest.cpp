// Every pointer of the tutorial as the player sees it full screen, at two screen sizes: its tip,
// read back from the frame drawn with and without it, stops 5 design units short of what it points
// at, read the same way, level with its middle, and reaches it from outside. The pointers: the
// first level's pointed group (its first cell), the moves counter, the fourth level's goals, both
// windows of the seventh level's booster lesson (the Arrows button's ring) and the passive bonus
// lesson on the level start dialog (the "Extra moves" picture, whose lit hole stands centred on
// it).
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "PlayerProfile.h"
#include "dialogs/BuyBonusWindow.h"
#include "game_helpers/Bonus.h"
#include "game_helpers/BonusGoldHelper.h"
#include "game_helpers/GoalsHelper.h"
#include "game_helpers/LimitHelper.h"
#include "lessons/LessonSession.h"
#include "support/DrawnInks.h"
#include "support/FramePixels.h"
#include "tutorial/Blackout.h"
#include "tutorial/BonusTutorialLesson.h"
#include "tutorial/DestroyChipTutorialLesson.h"
#include "tutorial/InfoTutorialLesson.h"
#include "tutorial/MultiTutorialLesson.h"
#include "tutorial/PassiveBonusTutorialLesson.h"

namespace {

using testsupport::DrawnRect;

// The room the player sees between a pointer's tip and what it points at: 5 design units, which
// are frame pixels (the frame is drawn at the design size), 7.5 pixels of a 1920 x 1080 screen.
constexpr int kSeenGap = 5;
// Frame pixels that the measured gap may differ from it by: the tip and the edge it faces each
// fade out over a pixel.
constexpr int kGapTolerance = 1;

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
        ASSERT_NO_FATAL_FAILURE(startGame());
    }
    // The pointer's ink stops kSeenGap short of the target's, beside it, level with its middle.
    void expectPointerByTheRule(AE::ISceneNode* pointer, const DrawnRect& target, const std::string& step) {
        SCOPED_TRACE(step);
        ASSERT_NE(pointer, nullptr);
        const int failures = testsupport::failureCount();
        const DrawnRect tip = drawnRect(pointer);
        ASSERT_FALSE(tip.empty()) << "the pointer is drawn";
        ASSERT_FALSE(target.empty()) << "what it points at is drawn";
        EXPECT_FALSE(tip.meets(target)) << "the pointer " << tip.text() << " covers " << target.text();
        EXPECT_NEAR(gapBetween(tip, target), kSeenGap, kGapTolerance)
            << "the pointer " << tip.text() << ", what it points at " << target.text();
        const bool beside = tip.right < target.left || target.right < tip.left;
        EXPECT_TRUE(testsupport::middleNear(target, tip, !beside, beside, 1));
        testsupport::writeOnNewFailures(failures, renderedFrame(), step, "");
    }
    // The lesson's window shown and faded in, what it points at measured then.
    void expectLessonPointer(TutorialWindow* window, const std::function<DrawnRect()>& target, const std::string& step) {
        ASSERT_NE(window, nullptr);
        steps(30);
        ASSERT_TRUE(window->isFullyShown());
        expectPointerByTheRule(window->getScene()->findNode("arrowSprite"), target(), step);
    }
    // What the node draws, measured with the lesson's blackout hidden.
    DrawnRect unlitRect(TutorialWindow* window, AE::ISceneNode* node) {
        TutorialWindow::BlackoutRenderer* blackout = window->getBlackoutRenderer();
        blackout->setVisible(false);
        const DrawnRect drawn = drawnRect(node);
        blackout->setVisible(true);
        return drawn;
    }
    // The cell as the board draws it, in frame pixels.
    DrawnRect cellRect(int x, int y) {
        const TK::Vector2<float> a = level->getField()->cellToScreen(TK::Vector2<float>(float(x), float(y)));
        const TK::Vector2<float> b = level->getField()->cellToScreen(TK::Vector2<float>(x + 1.0f, y + 1.0f));
        return {int(std::lround(a.x)), int(std::lround(a.y)), int(std::lround(b.x)) - 1, int(std::lround(b.y)) - 1};
    }
    template <class Lesson>
    bool untilShowing(Lesson* lesson) {
        for (int i = 0; i < 300 && lesson->getState() != TutorialLesson::SHOWING; ++i)
            step();
        return lesson->getState() == TutorialLesson::SHOWING;
    }
};

TEST_P(LessonPointer, TheFirstLevelsPointersStopTheGapShortOfTheGroupAndOfTheMovesCounter) {
    auto* multi = dynamic_cast<MultiTutorialLesson*>(sequence("tutorial_basics_lua")->getLesson(0));
    ASSERT_NE(multi, nullptr);
    auto* pointed = dynamic_cast<DestroyChipTutorialLesson*>(multi->getLesson(0));
    auto* moves = dynamic_cast<InfoTutorialLesson*>(multi->getLesson(1));
    ASSERT_TRUE(pointed && moves);
    ASSERT_NO_FATAL_FAILURE(playLevel(0, 0));
    ASSERT_TRUE(untilShowing(pointed));
    untilSettled();
    ASSERT_NO_FATAL_FAILURE(expectLessonPointer(pointed->getWindow(), [&] { return cellRect(9, 12); }, "the group"));

    clickDesignPoint(level->getField()->cellToScreen(TK::Vector2<float>(10.5f, 12.5f)));
    ASSERT_NO_FATAL_FAILURE(untilWindowGone(pointed));
    ASSERT_TRUE(untilShowing(moves));
    LimitHelper* limit = mode->getLimitHelper();
    ASSERT_NE(limit, nullptr);
    TutorialWindow* window = moves->getWindow();
    const auto counter = [&] { return unlitRect(window, limit->getScene()->findNode("panel")); };
    ASSERT_NO_FATAL_FAILURE(expectLessonPointer(window, counter, "the moves"));
}

TEST_P(LessonPointer, TheGoalsLessonsPointerStopsTheGapShortOfTheGoals) {
    TutorialSequence* basics = sequence("tutorial_basics_lua");
    basics->setCurrentIndex(1);
    ASSERT_NO_FATAL_FAILURE(playLevel(0, 3));
    auto* goals = dynamic_cast<InfoTutorialLesson*>(basics->getCurrentLesson());
    ASSERT_NE(goals, nullptr);
    ASSERT_TRUE(untilShowing(goals));
    TutorialWindow* window = goals->getWindow();
    const auto box = [&] { return unlitRect(window, mode->getGoalsHelper()->getScene()->findNode("panel")); };
    ASSERT_NO_FATAL_FAILURE(expectLessonPointer(window, box, "the goals"));
}

TEST_P(LessonPointer, TheBoosterLessonsPointerStopsTheGapShortOfTheArrowsRing) {
    auto* lesson = dynamic_cast<BonusTutorialLesson*>(sequence("tutorial_booster_lua")->getCurrentLesson());
    ASSERT_NE(lesson, nullptr);
    GameProperties::getInstance()->getProfile()->unlockBooster(Bonus::kArrow);
    ASSERT_NO_FATAL_FAILURE(playLevel(1, 2));
    BonusGoldHelper* panel = BonusTutorialLesson::panel();
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(lesson->getState(), TutorialLesson::SHOWING);
    AE::ISceneNode* ring = panel->getButtonNode(Bonus::kArrow)->findNode("face");
    ASSERT_NE(ring, nullptr);
    ASSERT_NO_FATAL_FAILURE(expectLessonPointer(lesson->getWindow(), [&] { return drawnRect(ring); }, "buy"));

    clickDesignPoint(panel->getButtonCenter(Bonus::kArrow));
    ASSERT_NO_FATAL_FAILURE(untilWindowGone(lesson));
    BuyBonusWindow* buy = mode->getBoosterBuyWindow();
    ASSERT_TRUE(until(buy, DialogWindow::SHOWN));
    ASSERT_NO_FATAL_FAILURE(clickButton(buy, "btnBuy"));
    for (int i = 0; i < 600 && lesson->getPhase() != BonusTutorialLesson::kPointToUse; ++i)
        step();
    ASSERT_EQ(lesson->getPhase(), BonusTutorialLesson::kPointToUse);
    ASSERT_NO_FATAL_FAILURE(expectLessonPointer(lesson->getWindow(), [&] { return drawnRect(ring); }, "fire"));
}

// The passive bonus lesson's hole is lit over the picture, centred on it: the frame drawn with the
// blackout differs from the one drawn without it everywhere around the hole, and not inside.
TEST_P(LessonPointer, ThePassiveBonusLessonLightsThePictureItPointsAtAndStopsTheGapShortOfIt) {
    auto* lesson = dynamic_cast<PassiveBonusTutorialLesson*>(sequence("tutorial_passive_lua")->getCurrentLesson());
    ASSERT_NE(lesson, nullptr);
    // Over a level (won before, so that its own lessons pass), as the map's dialog stands over
    // the map.
    mode->findLevel(0)->finished = true;
    ASSERT_NO_FATAL_FAILURE(playLevel(0, 0));
    GameProperties::getInstance()->getProfile()->unlockPassiveBonus(1);
    PlayLevelWindow* dialog = mode->getPlayLevelWindow();
    dialog->loadLevelInfo(mode->findLevel(0), false);
    ASSERT_TRUE(until(dialog, DialogWindow::SHOWN));
    ASSERT_EQ(lesson->getState(), TutorialLesson::SHOWING);
    TutorialWindow* window = lesson->getWindow();
    ASSERT_NE(window, nullptr);
    steps(30);
    AE::ISceneNode* picture = dialog->findPassiveBonusNode(1)->findNode("regular");
    ASSERT_NE(picture, nullptr);
    TutorialWindow::BlackoutRenderer* blackout = window->getBlackoutRenderer();
    blackout->setVisible(false);
    const DrawnRect icon = drawnRect(picture);
    // The blackout alone: the window's panel and pointer, drawn over it, are hidden.
    TK::UIWidget* panel = window->getWidget()->findChild("gui");
    ASSERT_NE(panel, nullptr);
    panel->setVisible(false);
    const testsupport::Image unlit = renderedFrame();
    blackout->setVisible(true);
    const testsupport::Image lit = renderedFrame();
    panel->setVisible(true);
    ASSERT_FALSE(icon.empty());
    // The undimmed pixels around the picture, as far as the mask's hole could reach.
    DrawnRect hole;
    const DrawnRect around = testsupport::aroundOf(icon, 80);
    for (int y = std::max(0, around.top); y <= std::min(lit.height - 1, around.bottom); ++y)
        for (int x = std::max(0, around.left); x <= std::min(lit.width - 1, around.right); ++x)
            if (!testsupport::differsAt(lit, unlit, x, y))
                hole = testsupport::unionOf(hole, DrawnRect{x, y, x, y});
    EXPECT_TRUE(hole.holds(icon)) << "the hole " << hole.text() << ", the picture " << icon.text();
    EXPECT_TRUE(testsupport::middleNear(hole, icon, true, true, 1));
    ASSERT_NO_FATAL_FAILURE(expectPointerByTheRule(window->getScene()->findNode("arrowSprite"), icon, "the lesson"));
    if (HasFailure())
        testsupport::writePng(lit, testsupport::currentTestName() + ".hole");
}

INSTANTIATE_TEST_SUITE_P(Displays, LessonPointer, ::testing::Values(TK::Point(1920, 1080), TK::Point(1366, 768)),
                         [](const ::testing::TestParamInfo<TK::Point>& info) {
                             return std::to_string(info.param.x) + "x" + std::to_string(info.param.y);
                         });

}  // namespace
