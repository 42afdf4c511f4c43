// The list windows of the level map in the running game, clicked as a player clicks: the star
// shop behind the map's star counter buys with a tap made right where the pointer arrives, and a
// friend's request unchecked with the mouse in the requests behind the mail is left when the
// others are accepted. Both in a 1280 x 720 window and full screen on a 1920 x 1080 display (the
// design drawn at 1.5 x), the rows' places taken to window pixels through the screen fit. A row
// dragged past the list's edge is clipped there, texts included (also at 1366 x 768).
#include <gtest/gtest.h>

#include "MapTestSupport.h"
#include "dialogs/BuyValutaWindow.h"
#include "facebook/FacebookIntegration.h"
#include "facebook/FacebookRequestWnd.h"
#include "facebook/RequestItem.h"
#include "ui/UISceneList.h"

namespace maptest {
namespace {

class MapListRowsTest : public MapApplication, public ::testing::WithParamInterface<TK::Point> {
protected:
    // The game on a window of the parameter's size, from its start to the main menu.
    void toMainMenuOnDisplay() {
        windowWidth = GetParam().x;
        windowHeight = GetParam().y;
        ASSERT_NO_FATAL_FAILURE(toMainMenu());
    }
    void toMapWithoutReward() {
        ASSERT_NO_FATAL_FAILURE(menuToMap());
        if (map()->getDailyRewardWindow()->getState() != DialogWindow::HIDDEN) {
            ASSERT_NO_FATAL_FAILURE(takeDailyReward());
        }
    }
    // With a social session, the map's requests (the three offline ones) opened by its mail
    // button; the window is left in `requests`.
    void openRequests() {
        ASSERT_NO_FATAL_FAILURE(toMainMenuOnDisplay());
        FacebookIntegration::getInstance()->openSession();
        ASSERT_NO_FATAL_FAILURE(toMapWithoutReward());
        requests = map()->getRequestsWindow();
        ASSERT_EQ(requests->requestCount(), 3);
        ASSERT_NO_FATAL_FAILURE(clickWidget(map()->getInterface(), "btnMail"));
        ASSERT_TRUE(until(requests, DialogWindow::SHOWN));
    }
    // The window pixel of the middle of a row's node of that name.
    static TK::Point middleOf(TK::UISceneListItem* row, const std::string& node) {
        AE::ISceneNode* found = row->getNode()->findNode(node);
        EXPECT_NE(found, nullptr) << node;
        if (!found)
            return TK::Point(0, 0);
        const TK::Vector2<float> at = found->getWorldPosition();
        const TK::Vector2<float> size = found->getSize();
        return toWindow(at + size * 0.5f);
    }

    FacebookRequestWnd* requests = nullptr;
};

}  // namespace

TEST_P(MapListRowsTest, EveryOfferOfTheStarShopBuysWithATapWhereThePointerArrives) {
    ASSERT_NO_FATAL_FAILURE(toMainMenuOnDisplay());
    ASSERT_NO_FATAL_FAILURE(toMapWithoutReward());
    PlayerProfile* profile = GameProperties::getInstance()->getProfile();
    BuyValutaWindow* shop = BuyValutaWindowSingleton::instancePointer();
    ASSERT_NE(shop, nullptr);
    for (size_t i = 0;; ++i) {
        profile->setSilver(100000);
        ASSERT_NO_FATAL_FAILURE(clickWidget(map()->getInterface(), "btnBuyStars"));
        ASSERT_TRUE(until(shop, DialogWindow::SHOWN));
        ASSERT_EQ(shop->getLastPage(), BuyValutaWindow::kStarsPage);
        if (i >= shop->getRows().size()) {
            EXPECT_GT(i, 0u) << "the star shop has offers";
            break;
        }
        SCOPED_TRACE("offer " + std::to_string(i));
        const int32_t stars = profile->getTotalStars();
        const int32_t amount = shop->getRows()[i]->getOffer().amount;
        const TK::Point at = middleOf(shop->getRows()[i]->getItem(), "#btn:purchaseItem");
        tapAt(at.x, at.y);
        ASSERT_TRUE(until(shop, DialogWindow::HIDDEN)) << "the tap bought nothing";
        EXPECT_EQ(profile->getTotalStars(), stars + amount);
    }
    ASSERT_NO_FATAL_FAILURE(clickWidget(shop->getWidget(), "btnClose"));
    ASSERT_TRUE(until(shop, DialogWindow::HIDDEN));
    expectNoLoggedError();
}

TEST_P(MapListRowsTest, ARequestUncheckedWithTheMouseStaysWhenTheOthersAreAccepted) {
    ASSERT_NO_FATAL_FAILURE(openRequests());
    ASSERT_NO_FATAL_FAILURE(clickWidget(requests->getWidget(), "btnSelectAll"));
    ASSERT_TRUE(requests->isThumbOn());
    auto* moves = dynamic_cast<RequestItem*>(requests->itemAt(1));
    ASSERT_NE(moves, nullptr);
    ASSERT_EQ(moves->getType(), "takeSteps");
    const TK::Point at = middleOf(moves, "#btn:item");
    clickAt(at.x, at.y);
    EXPECT_FALSE(moves->isChecked());
    EXPECT_FALSE(requests->isThumbOn());

    mode()->setPendingMoves(0);
    ASSERT_NO_FATAL_FAILURE(clickWidget(requests->getWidget(), "btnOk"));
    ASSERT_TRUE(until(requests, DialogWindow::HIDDEN));
    EXPECT_EQ(mode()->getPendingMoves(), 0) << "the unchecked gift of moves is not taken";
    ASSERT_EQ(requests->requestCount(), 1);
    EXPECT_EQ(dynamic_cast<RequestItem*>(requests->itemAt(0))->getType(), "takeSteps");
    expectNoLoggedError();
}

// The requests' list dragged up, the button held: the rows scrolled past the list's top edge show
// nothing above it, their texts no more than their pictures. The band above the list (the window's
// header) is drawn as it was before the drag.
class MapListClipTest : public MapListRowsTest {};

TEST_P(MapListClipTest, ARowDraggedPastTheListsTopDrawsNothingAboveIt) {
    ASSERT_NO_FATAL_FAILURE(openRequests());
    for (int i = 0; i < 15; ++i)
        step(true);
    TK::UISceneList* list = requests->getList();
    ASSERT_NE(list, nullptr);
    const TK::Vector2<float> top = list->getMaskNode()->getWorldPosition();
    const TK::Vector2<float> size = list->getMaskSize();
    // The first row's title stands this far below the list's top edge: a drag of more than that
    // takes it past the edge.
    AE::ISceneNode* title = requests->itemAt(0)->getNode()->findNode("#text:title");
    ASSERT_NE(title, nullptr);
    const float titleDepth = title->getWorldPosition().y - top.y;
    ASSERT_GT(titleDepth, 0.0f);
    ASSERT_LT(titleDepth, 40.0f);
    const int left = int(top.x), right = int(top.x + size.x), bottom = int(top.y);
    const int band = 48;  // the header above the list
    const testsupport::Image before = drawnFrame();
    ASSERT_GE(bottom - band, 0);

    // Pressed in the first row, dragged up in steps of 6 pixels by 66 pixels and held there.
    const TK::Vector2<float> from(top.x + size.x / 2, top.y + 50.0f);
    TK::Point at = toWindow(from);
    mouse(SDL_MOUSEMOTION, at.x, at.y);
    mouse(SDL_MOUSEBUTTONDOWN, at.x, at.y);
    for (int i = 1; i <= 11; ++i) {
        at = toWindow(from - TK::Vector2<float>(0.0f, 6.0f * float(i)));
        mouse(SDL_MOUSEMOTION, at.x, at.y);
    }
    const testsupport::Image dragged = drawnFrame();
    const float scrolled = list->getListNode()->getPosition().y;
    mouse(SDL_MOUSEBUTTONUP, at.x, at.y);
    ASSERT_LT(scrolled, -(titleDepth + 12.0f)) << "the drag took the first row's title past the list's top";

    int changed = 0;
    for (int y = bottom - band; y < bottom; ++y)
        for (int x = left; x < right; ++x) {
            const uint8_t* a = before.at(x, y);
            const uint8_t* b = dragged.at(x, y);
            if (std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) > 48)
                ++changed;
        }
    EXPECT_EQ(changed, 0) << "pixels changed above the list's top edge (y " << bottom << ")";
    if (changed > 0) {
        testsupport::writePng(before, testsupport::currentTestName() + ".before");
        testsupport::writePng(dragged, testsupport::currentTestName() + ".dragged");
    }
    expectNoLoggedError();
}

INSTANTIATE_TEST_SUITE_P(Displays, MapListClipTest, ::testing::Values(TK::Point(1280, 720), TK::Point(1366, 768)),
                         [](const ::testing::TestParamInfo<TK::Point>& info) {
                             return std::to_string(info.param.x) + "x" + std::to_string(info.param.y);
                         });

INSTANTIATE_TEST_SUITE_P(Displays, MapListRowsTest, ::testing::Values(TK::Point(1280, 720), TK::Point(1920, 1080)),
                         [](const ::testing::TestParamInfo<TK::Point>& info) {
                             return std::to_string(info.param.x) + "x" + std::to_string(info.param.y);
                         });

}  // namespace maptest
