// The list windows of the level map in the running game, clicked as a player clicks: the star
// shop behind the map's star counter buys with a tap made right where the pointer arrives, and a
// friend's request unchecked with the mouse in the requests behind the mail is left when the
// others are accepted. Both in a 1280 x 720 window and full screen on a 1920 x 1080 display (the
// design drawn at 1.5 x), the rows' places taken to window pixels through the screen fit.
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
    ASSERT_NO_FATAL_FAILURE(toMainMenuOnDisplay());
    FacebookIntegration::getInstance()->openSession();
    ASSERT_NO_FATAL_FAILURE(toMapWithoutReward());
    FacebookRequestWnd* requests = map()->getRequestsWindow();
    ASSERT_EQ(requests->requestCount(), 3);
    ASSERT_NO_FATAL_FAILURE(clickWidget(map()->getInterface(), "btnMail"));
    ASSERT_TRUE(until(requests, DialogWindow::SHOWN));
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

INSTANTIATE_TEST_SUITE_P(Displays, MapListRowsTest, ::testing::Values(TK::Point(1280, 720), TK::Point(1920, 1080)),
                         [](const ::testing::TestParamInfo<TK::Point>& info) {
                             return std::to_string(info.param.x) + "x" + std::to_string(info.param.y);
                         });

}  // namespace maptest
