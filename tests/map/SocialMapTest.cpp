// The offline social layer in the running game: the main menu's connect button opens a session
// (the options' message window reports it), the level map gets the friends' requests behind its
// mail, accepting them gives hearts and moves, and an account two days old is offered the
// ask-friends window once per map. The select-all mark of both windows stands by its button.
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
    // The window's select-all mark as it is and then turned over by its button (the box alone
    // while off, the tick while on), drawn at the button's left, on its middle line, inside the
    // panel: as the frame's pixels show them.
    void expectSelectAllMarkByItsButton(CheckListWindow* window) {
        AE::ISceneNode* box = window->getScene()->findNode("thumbBox");
        AE::ISceneNode* tick = window->getScene()->findNode("#thumb");
        ASSERT_TRUE(box && tick);
        const SceneArea panel = spriteArea(window->getScene()->findNode("panel"));
        TK::UIWidget* selectAll = window->getWidget()->findChild("btnSelectAll");
        for (int round = 0; round < 2; ++round) {
            const bool on = window->isThumbOn();
            SCOPED_TRACE(on ? "on" : "off");
            const DrawnRect button = drawnRect(selectAll);
            const DrawnRect mark = drawnRect(on ? tick : box);
            ASSERT_FALSE(button.empty());
            ASSERT_FALSE(mark.empty());
            EXPECT_LE(std::abs((mark.top + mark.bottom) - (button.top + button.bottom)), 2)
                << "on the button's middle line: the mark at " << mark.text() << ", the button at " << button.text();
            EXPECT_LT(mark.right, button.left) << "left of the button";
            EXPECT_LE(button.left - mark.right, 12) << "by the button";
            EXPECT_TRUE(panel.holds({float(mark.left), float(mark.top)}) &&
                        panel.holds({float(mark.right), float(mark.bottom)}))
                << "inside the panel " << panel.text() << ": the mark at " << mark.text();
            if (round == 0) {
                ASSERT_NO_FATAL_FAILURE(clickWidget(window->getWidget(), "btnSelectAll"));
                steps(12);
                ASSERT_NE(window->isThumbOn(), on) << "turned over by its button";
            }
        }
    }
    // The shown window's select-all tick and its rows' ticks as the frame shows them agree: the
    // select-all tick is drawn exactly when every row's tick is.
    void expectTickAgreesWithTheRows(CheckListWindow* window) {
        steps(12);
        AE::ISceneNode* tick = window->getScene()->findNode("#thumb");
        ASSERT_NE(tick, nullptr);
        const bool all = !drawnRect(tick).empty();
        ASSERT_GT(window->itemCount(), 0);
        for (int i = 0; i < window->itemCount(); ++i) {
            AE::ISceneNode* rowTick = window->itemAt(i)->getNode()->findNode("#check");
            ASSERT_NE(rowTick, nullptr);
            EXPECT_EQ(!drawnRect(rowTick).empty(), all)
                << "row " << i << " is " << (all ? "unticked under the select-all tick" : "ticked beside an empty select-all box");
        }
        if (HasFailure())
            testsupport::writePng(drawnFrame(), testsupport::currentTestName());
    }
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

// The mail's select-all mark stands with its button: at its left, on its middle line, inside the
// panel, off and on, as drawn (read from the frame's pixels). The rows of the gifts of a heart
// and of moves show the photo, the sentence and the gift; the row of an ask for a heart shows the
// photo and the title only.
TEST_F(SocialMapTest, TheMailsSelectAllMarkStandsAtTheLeftOfItsButton) {
    ASSERT_NO_FATAL_FAILURE(toMainMenu());
    FacebookIntegration::getInstance()->openSession();
    ASSERT_NO_FATAL_FAILURE(menuToMap());
    if (map()->getDailyRewardWindow()->getState() != DialogWindow::HIDDEN) {
        ASSERT_NO_FATAL_FAILURE(takeDailyReward());
    }
    FacebookRequestWnd* mail = map()->getRequestsWindow();
    ASSERT_EQ(mail->requestCount(), 3);
    ASSERT_NO_FATAL_FAILURE(clickWidget(map()->getInterface(), "btnMail"));
    ASSERT_TRUE(until(mail, DialogWindow::SHOWN));
    steps(12);
    ASSERT_NO_FATAL_FAILURE(expectSelectAllMarkByItsButton(mail));
    for (int i = 0; i < mail->requestCount(); ++i) {
        auto* row = dynamic_cast<RequestItem*>(mail->itemAt(i));
        ASSERT_NE(row, nullptr);
        SCOPED_TRACE(row->getType());
        const bool gift = row->getType() != "giveLife";
        EXPECT_FALSE(drawnRect(row->getNode()->findNode("#photo")).empty()) << "the sender's photo";
        EXPECT_EQ(drawnRect(row->getNode()->findNode("#icon:icon")).empty(), !gift) << "the gift's picture";
        EXPECT_EQ(drawnRect(row->getNode()->findNode("#text:text")).empty(), !gift) << "the sentence";
        EXPECT_FALSE(drawnRect(row->getNode()->findNode("#text:title")).empty()) << "the title";
    }
    expectNoLoggedError();
}

TEST_F(SocialMapTest, AnAccountTwoDaysOldIsOfferedTheAskFriendsWindowOncePerMap) {
    ASSERT_NO_FATAL_FAILURE(toMainMenu());
    ageProfileBy(2);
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
    steps(12);
    // Its select-all mark stands with its button, as the mail's does.
    ASSERT_NO_FATAL_FAILURE(expectSelectAllMarkByItsButton(help));
    ASSERT_NO_FATAL_FAILURE(clickWidget(help->getWidget(), "btnOk"));
    ASSERT_TRUE(until(help, DialogWindow::HIDDEN));
    for (int i = 0; i < 30; ++i)
        step();
    EXPECT_EQ(help->getState(), DialogWindow::HIDDEN) << "offered once per map";
}

}  // namespace maptest

namespace maptest {
namespace {

// The select-all tick and the rows agree when a friends' window opens: the window that asks
// friends for moves as the map offers it, and the friends' gifts as the mail first shows them and
// again once all of them were taken and new ones came.
TEST_F(SocialMapTest, TheSelectAllTickAndTheRowsAgreeWhenAFriendsWindowOpens) {
    ASSERT_NO_FATAL_FAILURE(toMainMenu());
    ageProfileBy(2);
    FacebookIntegration* social = FacebookIntegration::getInstance();
    social->openSession();
    ASSERT_NO_FATAL_FAILURE(menuToMap());
    if (map()->getDailyRewardWindow()->getState() != DialogWindow::HIDDEN) {
        ASSERT_NO_FATAL_FAILURE(takeDailyReward());
    }
    HelpRandomFriendsWnd* help = map()->getHelpFriendsWindow();
    ASSERT_TRUE(until(help, DialogWindow::SHOWN));
    {
        SCOPED_TRACE("asking friends for moves");
        ASSERT_NO_FATAL_FAILURE(expectTickAgreesWithTheRows(help));
    }
    ASSERT_NO_FATAL_FAILURE(clickWidget(help->getWidget(), "btnClose"));
    ASSERT_TRUE(until(help, DialogWindow::HIDDEN));

    FacebookRequestWnd* mail = map()->getRequestsWindow();
    for (const char* when : {"first", "after all were taken"}) {
        SCOPED_TRACE(std::string("the friends' gifts, ") + when);
        ASSERT_EQ(mail->requestCount(), 3);
        ASSERT_NO_FATAL_FAILURE(clickWidget(map()->getInterface(), "btnMail"));
        ASSERT_TRUE(until(mail, DialogWindow::SHOWN));
        ASSERT_NO_FATAL_FAILURE(expectTickAgreesWithTheRows(mail));
        if (!mail->isThumbOn()) {
            ASSERT_NO_FATAL_FAILURE(clickWidget(mail->getWidget(), "btnSelectAll"));
        }
        ASSERT_NO_FATAL_FAILURE(clickWidget(mail->getWidget(), "btnOk"));
        ASSERT_TRUE(until(mail, DialogWindow::HIDDEN));
        ASSERT_EQ(mail->requestCount(), 0);
        social->loadRequests();
        steps(3);
    }
    expectNoLoggedError();
}

}  // namespace
}  // namespace maptest
