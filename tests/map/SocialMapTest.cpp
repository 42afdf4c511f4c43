// The offline social layer in the running game: the main menu's connect button opens a session
// (the options' message window reports it), the level map gets the friends' requests behind its
// mail, accepting them gives hearts and moves, and an account two days old is offered the
// ask-friends window once per map.
#include <gtest/gtest.h>

#include "MapTestSupport.h"
#include "dialogs/OptionsWindow.h"
#include "facebook/FacebookIntegration.h"
#include "facebook/FacebookMessageWnd.h"
#include "facebook/FacebookRequestWnd.h"
#include "facebook/HelpItem.h"
#include "facebook/HelpRandomFriendsWnd.h"
#include "facebook/RequestItem.h"

namespace maptest {
namespace {

class SocialMapTest : public MapApplication {
protected:
    void TearDown() override {
        PlayerProfile::setClock(nullptr);
        MapApplication::TearDown();
    }
    static inline int64_t sProfileNow = 0;
    static int64_t profileClock() { return sProfileNow; }
};

}  // namespace

TEST_F(SocialMapTest, ConnectFromTheMenuThenTakeTheFriendsGiftsOnTheMap) {
    ASSERT_NO_FATAL_FAILURE(toMainMenu());
    FacebookIntegration* social = FacebookIntegration::getInstance();
    TK::UIWidget* connect = menu()->getMenuWidget()->findChild("btnFacebook");
    ASSERT_NE(connect, nullptr);
    ASSERT_TRUE(connect->isVisible());
    ASSERT_NO_FATAL_FAILURE(clickWidget(menu()->getMenuWidget(), "btnFacebook"));
    EXPECT_TRUE(social->isSessionOpen());
    EXPECT_FALSE(connect->isVisible());
    FacebookMessageWnd* message = OptionsWindow::getInstance()->getSocialMessageWindow();
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->getMode(), FacebookMessageWnd::kConnected);
    ASSERT_TRUE(until(message, DialogWindow::SHOWN));
    ASSERT_NO_FATAL_FAILURE(clickWidget(message->getWidget(), "btnClose"));
    ASSERT_TRUE(until(message, DialogWindow::HIDDEN));

    ASSERT_NO_FATAL_FAILURE(menuToMap());
    // The way to the map loaded the requests: the three offline ones wait behind the mail.
    FacebookRequestWnd* requests = map()->getRequestsWindow();
    ASSERT_EQ(requests->requestCount(), 3);
    EXPECT_TRUE(requests->hasRequests());
    if (map()->getDailyRewardWindow()->getState() != DialogWindow::HIDDEN) {
        ASSERT_NO_FATAL_FAILURE(takeDailyReward());
    }
    ASSERT_NO_FATAL_FAILURE(clickWidget(map()->getInterface(), "btnMail"));
    ASSERT_TRUE(until(requests, DialogWindow::SHOWN));
    ASSERT_NO_FATAL_FAILURE(clickWidget(requests->getWidget(), "btnSelectAll"));
    EXPECT_TRUE(requests->isThumbOn());
    mode()->setPendingMoves(0);
    ASSERT_NO_FATAL_FAILURE(clickWidget(requests->getWidget(), "btnOk"));
    ASSERT_TRUE(until(requests, DialogWindow::HIDDEN));
    EXPECT_EQ(requests->requestCount(), 0);
    EXPECT_EQ(mode()->getPendingMoves(), RequestItem::kGiftedMoves);
    EXPECT_EQ(mode()->getHearts(), 5u);
    expectNoLoggedError();
}

TEST_F(SocialMapTest, AnAccountTwoDaysOldIsOfferedTheAskFriendsWindowOncePerMap) {
    ASSERT_NO_FATAL_FAILURE(toMainMenu());
    const int64_t created = int64_t(GameProperties::getInstance()->getProfile()->getCreatedAt());
    sProfileNow = created + 2 * 86400;
    PlayerProfile::setClock(&profileClock);
    FacebookIntegration::getInstance()->openSession();
    ASSERT_NO_FATAL_FAILURE(menuToMap());
    HelpRandomFriendsWnd* help = map()->getHelpFriendsWindow();
    for (int i = 0; i < 5; ++i)
        step();
    ASSERT_EQ(help->itemCount(), 1);
    EXPECT_EQ(dynamic_cast<HelpItem*>(help->itemAt(0))->getIdText(), "1");
    if (map()->getDailyRewardWindow()->getState() != DialogWindow::HIDDEN) {
        ASSERT_NO_FATAL_FAILURE(takeDailyReward());
    }
    ASSERT_TRUE(until(help, DialogWindow::SHOWN));
    ASSERT_NO_FATAL_FAILURE(clickWidget(help->getWidget(), "btnOk"));
    ASSERT_TRUE(until(help, DialogWindow::HIDDEN));
    for (int i = 0; i < 30; ++i)
        step();
    EXPECT_EQ(help->getState(), DialogWindow::HIDDEN) << "offered once per map";
}

}  // namespace maptest
