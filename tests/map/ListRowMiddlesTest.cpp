// The rows of the level map's list windows as the player sees them full screen: in the star shop,
// the friends' gifts behind the mail and the window that asks friends for moves, what each row
// shows (a picture, its texts, its button or check box), read back from the frame drawn with and
// without it, stands in the middle of the row's back across.
#include <gtest/gtest.h>

#include "MapTestSupport.h"
#include "dialogs/BuyValutaWindow.h"
#include "facebook/FacebookIntegration.h"
#include "facebook/FacebookRequestWnd.h"
#include "facebook/HelpRandomFriendsWnd.h"
#include "facebook/SocialCheckItem.h"
#include "support/HeldContent.h"
#include "ui/UISceneListItem.h"

namespace maptest {
namespace {

class ListRowMiddles : public MapApplication, public ::testing::WithParamInterface<TK::Point> {
protected:
    // The row's back (the picture of that name) holds, across, every other part of the row.
    static testsupport::Held rowOf(TK::UISceneListItem* row, const std::string& back, const std::string& name) {
        AE::ISceneNode* face = row->getNode() ? row->getNode()->findNode(back) : nullptr;
        EXPECT_NE(face, nullptr) << back;
        std::vector<AE::ISceneNode*> content;
        if (face && face->getParent())
            for (AE::ISceneNode* part : face->getParent()->getChildren())
                if (part != face)
                    content.push_back(part);
        return testsupport::Held(name, testsupport::nodesSwitch({face}), testsupport::nodesSwitch(content), true,
                                 false);
    }
    // Every row of the shown window in the middle of its back.
    void expectRowsInTheMiddle(const std::vector<testsupport::Held>& rows, const std::string& what) {
        ASSERT_FALSE(rows.empty()) << what;
        steps(15);
        step(true);
        EXPECT_EQ(testsupport::expectHeldInTheMiddle(*this, rows, what), int(rows.size()));
    }
    // The rows of a friends' window, each in the middle of its back.
    void expectCheckRowsInTheMiddle(CheckListWindow* window, const std::string& what) {
        std::vector<testsupport::Held> rows;
        for (int i = 0; i < window->itemCount(); ++i)
            rows.push_back(rowOf(window->itemAt(i), "#btn:item", what + " row " + std::to_string(i)));
        expectRowsInTheMiddle(rows, what);
    }
};

TEST_P(ListRowMiddles, EachStarOfferStandsInTheMiddleOfItsRow) {
    ASSERT_NO_FATAL_FAILURE(toMapOn(GetParam()));
    BuyValutaWindow* shop = BuyValutaWindowSingleton::instancePointer();
    ASSERT_NE(shop, nullptr);
    ASSERT_NO_FATAL_FAILURE(clickWidget(map()->getInterface(), "btnBuyStars"));
    ASSERT_TRUE(until(shop, DialogWindow::SHOWN));
    std::vector<testsupport::Held> rows;
    for (size_t i = 0; i < shop->getRows().size(); ++i)
        rows.push_back(rowOf(shop->getRows()[i]->getItem(), "back", "offer " + std::to_string(i)));
    ASSERT_NO_FATAL_FAILURE(expectRowsInTheMiddle(rows, "the star shop"));
    expectNoLoggedError();
}

TEST_P(ListRowMiddles, EachFriendsGiftAndEachFriendToAskStandsInTheMiddleOfItsRow) {
    windowWidth = GetParam().x;
    windowHeight = GetParam().y;
    ASSERT_NO_FATAL_FAILURE(toMainMenu());
    ageProfileBy(2);
    FacebookIntegration::getInstance()->openSession();
    ASSERT_NO_FATAL_FAILURE(menuToMap());
    HelpRandomFriendsWnd* help = map()->getHelpFriendsWindow();
    if (map()->getDailyRewardWindow()->getState() != DialogWindow::HIDDEN) {
        ASSERT_NO_FATAL_FAILURE(takeDailyReward());
    }
    ASSERT_TRUE(until(help, DialogWindow::SHOWN));
    ASSERT_NO_FATAL_FAILURE(expectCheckRowsInTheMiddle(help, "asking friends for moves"));
    ASSERT_NO_FATAL_FAILURE(clickWidget(help->getWidget(), "btnClose"));
    ASSERT_TRUE(until(help, DialogWindow::HIDDEN));

    FacebookRequestWnd* requests = map()->getRequestsWindow();
    ASSERT_EQ(requests->requestCount(), 3);
    ASSERT_NO_FATAL_FAILURE(clickWidget(map()->getInterface(), "btnMail"));
    ASSERT_TRUE(until(requests, DialogWindow::SHOWN));
    ASSERT_NO_FATAL_FAILURE(expectCheckRowsInTheMiddle(requests, "the friends' gifts"));
    expectNoLoggedError();
}

INSTANTIATE_TEST_SUITE_P(Displays, ListRowMiddles, ::testing::Values(TK::Point(1920, 1080), TK::Point(1366, 768)),
                         displayName);

}  // namespace
}  // namespace maptest
