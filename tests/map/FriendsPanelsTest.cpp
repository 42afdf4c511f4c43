// The level windows' friends' panels after Connect, full screen at 1920 x 1080 and 1366 x 768: the
// Friends panels stand apart from the window's panel, each by one gap, and apart from each other,
// so that the three read as three panels, and, over a level, none of the panels covers the goal
// counter. Every rectangle is read from the frame:
// where the frame drawn with the part differs from the same frame drawn without it.
#include "MapTestSupport.h"
#include "dialogs/FailLevelWindow.h"
#include "dialogs/WinLevelWindow.h"
#include "facebook/FacebookIntegration.h"
#include "game_helpers/GoalsHelper.h"

namespace maptest {
namespace {

class FriendsPanelsTest : public MapApplication, public ::testing::WithParamInterface<TK::Point> {
public:
    // Frame pixels between the window's panel and each Friends panel: 30 of a 1920 x 1080 screen.
    static constexpr int kGap = 20;

    // The window shown and settled, its panels read from the frame: the Friends panels drawn, the
    // one under the window's panel and the one left of it each kGap from it (to a pixel), apart
    // from each other, and (over a level) none of the three meeting the goal counter.
    void expectJoinedAndClearOf(DialogWindow* window, const DrawnRect& goal, const std::string& name) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(until(window, DialogWindow::SHOWN));
        steps(10);
        step(true);
        AE::ISceneNode* scene = window->getScene();
        const DrawnRect panel = drawnRect(scene->findNode("panel"));
        const DrawnRect left = drawnRect(scene->findNode("leftFriendsPanel"));
        const DrawnRect bottom = drawnRect(scene->findNode("bottomFriendsPanel"));
        ASSERT_FALSE(panel.empty());
        ASSERT_FALSE(left.empty()) << "the left Friends panel shows after Connect";
        ASSERT_FALSE(bottom.empty()) << "the Friends panel under the window shows after Connect";
        EXPECT_NEAR(bottom.top - panel.bottom - 1, kGap, 1)
            << "the gap between the panel " << panel.text() << " and the Friends panel under it " << bottom.text();
        EXPECT_TRUE(bottom.left >= panel.left && bottom.right <= panel.right)
            << "the Friends panel " << bottom.text() << " stands under the panel " << panel.text();
        EXPECT_NEAR(panel.left - left.right - 1, kGap, 1)
            << "the gap between the left Friends panel " << left.text() << " and the panel " << panel.text();
        EXPECT_FALSE(left.meets(bottom)) << "the Friends panels " << left.text() << " and " << bottom.text() << " meet";
        EXPECT_TRUE(left.top >= panel.top && left.bottom <= panel.bottom)
            << "the left Friends panel " << left.text() << " stands beside the panel " << panel.text();
        for (const auto& [part, rect] : {std::pair{"the panel", panel}, {"the left Friends panel", left},
                                         {"the Friends panel under the window", bottom}}) {
            EXPECT_TRUE(rect.left > 0 && rect.right < int(MainModeMapState::designSize().x) - 1)
                << part << " " << rect.text() << " is cut by the screen's edge";
            if (!goal.empty()) {
                EXPECT_FALSE(rect.meets(goal)) << part << " " << rect.text() << " covers the goal counter "
                                               << goal.text();
            }
        }
    }
};

// Connect from the main menu; the first level's start window over the map; in the level, the
// start window of a replay and the fail window over the board; the level won to its win window.
TEST_P(FriendsPanelsTest, TheFriendsPanelsStandApartFromTheWindowAndLeaveTheGoalCounterInSight) {
    ASSERT_NO_FATAL_FAILURE(toMainMenu());
    resizeWindow(GetParam().x, GetParam().y);
    ASSERT_NO_FATAL_FAILURE(clickWidget(menu()->getMenuWidget(), "btnFacebook"));
    ASSERT_TRUE(FacebookIntegration::getInstance()->isSessionOpen());
    ASSERT_NO_FATAL_FAILURE(closeConnectedMessage());
    ASSERT_NO_FATAL_FAILURE(menuToMap());
    ASSERT_NO_FATAL_FAILURE(takeDailyReward());

    ASSERT_NO_FATAL_FAILURE(clickNode(buttonAt(0, 0)));
    PlayLevelWindow* start = mode()->getPlayLevelWindow();
    expectJoinedAndClearOf(start, DrawnRect{}, "the start window over the map");
    ASSERT_NO_FATAL_FAILURE(clickWidget(start->getWidget(), "btnPlay"));
    ASSERT_TRUE(untilLevelBegun());
    step(true);
    const DrawnRect goal = drawnRect(mode()->getGoalsHelper()->getScene());
    ASSERT_FALSE(goal.empty()) << "the goal counter shows";

    LevelInfo* level = mode()->findLevel(0);
    auto* replay = new PlayLevelWindow();
    replay->loadLevelInfo(level, true);
    expectJoinedAndClearOf(replay, goal, "the start window over the level");
    replay->hide();
    ASSERT_TRUE(until(replay, DialogWindow::HIDDEN));
    replay->markForDeletion();
    auto* fail = new FailLevelWindow();
    fail->open(120, level);
    expectJoinedAndClearOf(fail, goal, "the fail window");
    fail->hide();
    ASSERT_TRUE(until(fail, DialogWindow::HIDDEN));
    fail->markForDeletion();

    ASSERT_TRUE(playToWin());
    expectJoinedAndClearOf(mode()->getWinWindow(), goal, "the win window");
    expectNoLoggedError();
}

INSTANTIATE_TEST_SUITE_P(Displays, FriendsPanelsTest, ::testing::Values(TK::Point(1920, 1080), TK::Point(1366, 768)),
                         displayName);

}  // namespace
}  // namespace maptest
