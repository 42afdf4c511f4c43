// The level map's buttons follow the pointer only where the map shows: their hover look once a
// window above has gone (the gifts behind the mail accepted where the window's Accept lies over a
// level's button, then the pointer taken far away), an arrow beneath the map's interface, and a
// button in the corner of the mail while it is hidden.
#include "MapTestSupport.h"
#include "dialogs/BuyValutaWindow.h"
#include "facebook/FacebookIntegration.h"
#include "facebook/FacebookRequestWnd.h"
#include "modes/MapEpisode.h"

namespace maptest {
namespace {

class MapHoverTest : public MapApplication {
public:
    // The look the button's hover enlarges.
    static float hoverScale(AE::ISceneNode* button) { return button->findNode("pulse")->getScaleX(); }
};

TEST_F(MapHoverTest, AButtonUnderAClosedWindowLooksHoveredOnlyWhileThePointerIsOnIt) {
    struct Away {
        const char* name;
        TK::Vector2<float> (*where)(MapHoverTest&);
    };
    const Away aways[] = {
        {"the meadow", [](MapHoverTest&) { return TK::Vector2<float>(1000, 300); }},
        {"the menu button",
         [](MapHoverTest& t) { return widgetMiddle(t.map()->getInterface()->findChild("btnMapMenu")); }},
        {"the mail", [](MapHoverTest& t) { return widgetMiddle(t.map()->getInterface()->findChild("btnMail")); }},
        {"the top panel's silver",
         [](MapHoverTest& t) { return widgetMiddle(t.map()->getInterface()->findChild("btnBuySilver")); }},
    };
    ASSERT_NO_FATAL_FAILURE(toMainMenu());
    FacebookIntegration::getInstance()->openSession();
    // The first two levels won: the third is open, and its button takes the hover.
    for (auto& level : mode()->getEpisodes()[0]->parts[0]->levels) {
        level->finished = level->id < 2;
        level->bestScore = level->finished ? level->stars[0] : 0;
    }
    mode()->updateCurrentLevel();
    ASSERT_NO_FATAL_FAILURE(menuToMap());
    AE::ISceneNode* third = buttonAt(0, 2);
    const float regular = hoverScale(third);
    for (const Away& away : aways) {
        SCOPED_TRACE(away.name);
        if (map()->getDailyRewardWindow()->getState() != DialogWindow::HIDDEN) {
            ASSERT_NO_FATAL_FAILURE(takeDailyReward());
        }
        // Gifts wait behind the mail; accepted where the window's Accept covers the third level.
        FacebookRequestWnd* requests = map()->getRequestsWindow();
        FacebookIntegration::getInstance()->loadRequests();
        steps(3);
        ASSERT_TRUE(requests->hasRequests());
        ASSERT_NO_FATAL_FAILURE(clickWidget(map()->getInterface(), "btnMail"));
        ASSERT_TRUE(until(requests, DialogWindow::SHOWN));
        const TK::Vector2<float> accept = widgetMiddle(requests->getWidget()->findChild("btnOk"));
        const TK::Vector2<float> onMap = map()->screenToMap(accept);
        ASSERT_TRUE(third->hitTest(int(onMap.x), int(onMap.y), true)) << "the Accept lies over the third level";
        ASSERT_NO_FATAL_FAILURE(clickWidget(requests->getWidget(), "btnOk"));
        ASSERT_TRUE(until(requests, DialogWindow::HIDDEN));
        steps(15);
        EXPECT_EQ(map()->getHoveredButton(), third) << "the pointer is on it";
        EXPECT_GT(hoverScale(third), regular);

        const TK::Point far = toWindow(away.where(*this));
        mouse(SDL_MOUSEMOTION, far.x, far.y);
        steps(15);
        EXPECT_EQ(map()->getHoveredButton(), nullptr);
        EXPECT_EQ(hoverScale(third), regular) << "the pointer is far away";
    }
    expectNoLoggedError();
}

// The next episode's arrow brought under the top panel's silver counter: the pointer there does
// not light it, and a click there asks for the silver shop and leaves the episode shown.
TEST_F(MapHoverTest, AnArrowBeneathTheInterfaceIsOutOfReach) {
    ASSERT_NO_FATAL_FAILURE(toMap());
    MapEpisodeButton* next = map()->getNextEpisodeButton();
    const TK::Vector2<float> silver = widgetMiddle(map()->getInterface()->findChild("btnBuySilver"));
    map()->getCamera()->setPosition(next->getNode()->getWorldPosition() - silver);
    step();
    const TK::Vector2<float> onMap = map()->screenToMap(silver);
    ASSERT_TRUE(next->getNode()->hitTest(int(onMap.x), int(onMap.y), true)) << "the arrow lies under the silver";

    const TK::Point at = toWindow(silver);
    mouse(SDL_MOUSEMOTION, at.x, at.y);
    steps(3);
    EXPECT_EQ(next->getState(), MapEpisodeButton::kRegular) << "the panel is above it";
    BuyValutaWindow* shop = BuyValutaWindowSingleton::instancePointer();
    ASSERT_NE(shop, nullptr);
    const int32_t asked = shop->getRequestCount();
    clickAt(at.x, at.y);
    steps(5);
    EXPECT_EQ(shop->getRequestCount(), asked + 1) << "the silver shop is asked for";
    EXPECT_EQ(shop->getLastPage(), BuyValutaWindow::kSilverPage);
    EXPECT_EQ(currentState(), MainModeMapState::kName);
    EXPECT_EQ(map()->getShownEpisode(), 0);
    expectNoLoggedError();
}

// The bottom left corner of the map, where the mail shows while requests wait, full screen at
// 1920 x 1080 and 1366 x 768: with none waiting the mail is hidden, and the first level's button
// dragged there takes the hover and a click there opens the level. Requests arrive: the mail shows
// and the same click opens it; all taken, the corner is the map's again.
class MailCorner : public MapHoverTest, public ::testing::WithParamInterface<TK::Point> {
public:
    // A click at the design point opens the first level's start window, which is closed again.
    void expectTheLevelOpensAt(const TK::Vector2<float>& at) {
        PlayLevelWindow* start = mode()->getPlayLevelWindow();
        const TK::Point p = toWindow(at);
        mouse(SDL_MOUSEMOTION, p.x, p.y);
        steps(5);
        EXPECT_EQ(map()->getHoveredButton(), buttonAt(0, 0)) << "the button takes no hover";
        clickAt(p.x, p.y);
        steps(10);
        ASSERT_NE(start->getState(), DialogWindow::HIDDEN) << "the level does not open";
        ASSERT_TRUE(until(start, DialogWindow::SHOWN));
        EXPECT_EQ(start->getLevel(), mode()->findLevel(0));
        ASSERT_NO_FATAL_FAILURE(clickWidget(start->getWidget(), "btnClose"));
        ASSERT_TRUE(until(start, DialogWindow::HIDDEN));
    }
};

TEST_P(MailCorner, TheHiddenMailLeavesItsCornerToTheMap) {
    ASSERT_NO_FATAL_FAILURE(toMapOn(GetParam()));
    FacebookRequestWnd* requests = map()->getRequestsWindow();
    ASSERT_FALSE(requests->hasRequests());
    TK::UIWidget* mail = map()->getInterface()->findChild("btnMail");
    const TK::Vector2<float> corner = widgetMiddle(mail);

    // The map dragged from the meadow until the first level's button lies in the mail's middle.
    AE::ISceneNode* first = buttonAt(0, 0);
    const TK::Vector2<float> from(700.0f, 300.0f);
    const TK::Vector2<float> onMap = map()->screenToMap(from);
    ASSERT_EQ(map()->mapTargetAt(int(onMap.x), int(onMap.y)).kind, MainModeMapState::MapTarget::kNone);
    dragFromTo(from, from + (corner - onScreen(first)));
    steps(30);
    const TK::Vector2<float> at = onScreen(first);
    ASSERT_LE(std::abs(at.x - corner.x), 2.0f);
    ASSERT_LE(std::abs(at.y - corner.y), 2.0f);
    ASSERT_NO_FATAL_FAILURE(expectTheLevelOpensAt(at));

    // Requests arrive: the mail shows in the corner and takes the click.
    FacebookIntegration::getInstance()->openSession();
    FacebookIntegration::getInstance()->loadRequests();
    steps(15);
    ASSERT_TRUE(requests->hasRequests());
    const TK::Point p = toWindow(at);
    clickAt(p.x, p.y);
    ASSERT_TRUE(until(requests, DialogWindow::SHOWN)) << "the mail does not open";
    EXPECT_EQ(mode()->getPlayLevelWindow()->getState(), DialogWindow::HIDDEN);
    ASSERT_NO_FATAL_FAILURE(clickWidget(requests->getWidget(), "btnSelectAll"));
    ASSERT_NO_FATAL_FAILURE(clickWidget(requests->getWidget(), "btnOk"));
    ASSERT_TRUE(until(requests, DialogWindow::HIDDEN));
    ASSERT_FALSE(requests->hasRequests());
    steps(15);
    ASSERT_NO_FATAL_FAILURE(expectTheLevelOpensAt(at));
    expectNoLoggedError();
}

INSTANTIATE_TEST_SUITE_P(Displays, MailCorner, ::testing::Values(TK::Point(1920, 1080), TK::Point(1366, 768)),
                         [](const ::testing::TestParamInfo<TK::Point>& info) {
                             return std::to_string(info.param.x) + "x" + std::to_string(info.param.y);
                         });

}  // namespace
}  // namespace maptest
