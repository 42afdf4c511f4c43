// The social windows and list items on the bundled content and the real device, over the offline
// social layer: the connection window's modes and log-out, the requests accepted into hearts and
// moves (with the profile saved), the select-all mark, the ask-friends window, the friends' rows
// and their controllers, the friend-passed window and the social icon.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "FileSystem.h"
#include "SaveFile.h"
#include "ShopDialogTest.h"
#include "animationeditor/SpriteSceneNode.h"
#include "animationeditor/TextSceneNode.h"
#include "dialogs/OptionsWindow.h"
#include "facebook/FFIcon.h"
#include "dialogs/FailLevelWindow.h"
#include "facebook/FacebookDataSaver.h"
#include "facebook/FacebookDataStreamer.h"
#include "facebook/FacebookIntegration.h"
#include "facebook/FacebookMessageDispatcher.h"
#include "facebook/FacebookMessageWnd.h"
#include "facebook/FacebookRequestParams.h"
#include "facebook/FacebookRequestWnd.h"
#include "facebook/FriendPassedWnd.h"
#include "facebook/HelpItem.h"
#include "facebook/HelpRandomFriendsWnd.h"
#include "facebook/RequestItem.h"
#include "facebook/UserItem.h"
#include "modes/LevelInfo.h"
#include "modes/MainMode.h"
#include "support/HeldContent.h"
#include "support/SceneXml.h"
#include "ui/UISceneList.h"

namespace dialogtest {
namespace {

class SocialWindows : public ShopDialogTest {
protected:
    void SetUp() override {
        ShopDialogTest::SetUp();
        social = new FacebookIntegration();
        dataSaver = std::make_unique<FacebookDataSaver>();
        if (!properties->getComponent("MainMode"))
            properties->registerComponent(std::make_unique<MainMode>(""));
        mode = dynamic_cast<MainMode*>(properties->getComponent("MainMode"));
        PlayerProfile::setClock(calendar);
        lines->clear();
    }
    void TearDown() override {
        frame();
        mDialogs->updateDialogs(0.0f);  // windows marked for deletion go before the social layer
        dataSaver.reset();
        PlayerProfile::setClock(nullptr);
        delete FacebookIntegration::instancePointer();
        delete FacebookDataStreamer::instancePointer();
        delete FacebookMessageDispatcher::instancePointer();
        ShopDialogTest::TearDown();
    }
    // The three offline requests, as message 8 brings them.
    std::vector<FacebookRequest> offlineRequests() {
        std::vector<FacebookRequest> got;
        struct Catcher : FacebookMessageListener {
            std::vector<FacebookRequest>* out;
            explicit Catcher(std::vector<FacebookRequest>* o) : FacebookMessageListener(true), out(o) {}
            void onMessage(const FacebookMessage* m) override {
                if (m->kind == FacebookMessage::kRequestsLoaded)
                    *out = *m->requests;
            }
        } catcher(&got);
        social->loadRequests();
        return got;
    }
    static std::string itemText(TK::UISceneListItem* item, const std::string& slot) {
        return textIn(item->getNode(), "#text:" + slot);
    }
    void showAndSettle(DialogWindow* window) {
        window->show(false);
        settle({window});
        ASSERT_EQ(window->getState(), DialogWindow::SHOWN);
    }
    // The middle of a row on the screen.
    static std::pair<int, int> rowPoint(TK::UISceneListItem* row) {
        const TK::Vector2<float> at = row->getNode()->getWorldPosition();
        return {int(at.x + row->getSize().x / 2), int(at.y + row->getSize().y / 2)};
    }
    // A player's click on a row: the pointer comes to the row and rests a frame, the button goes
    // down, is held a frame and comes up there.
    void clickRow(TK::UISceneListItem* row) {
        const auto [x, y] = rowPoint(row);
        moveTo(x, y);
        press(x, y);
        frame();
        release(x, y);
    }
    void tapRow(TK::UISceneListItem* row) {
        const auto [x, y] = rowPoint(row);
        tap(x, y);
    }
    template <class W>
    W* make() {
        W* window = new W();
        windows.push_back(window);
        return window;
    }
    ~SocialWindows() override {
        for (DialogWindow* w : windows)
            w->markForDeletion();
    }

    FacebookIntegration* social = nullptr;
    std::unique_ptr<FacebookDataSaver> dataSaver;
    MainMode* mode = nullptr;
    std::vector<DialogWindow*> windows;
};

}  // namespace

TEST_F(SocialWindows, EveryWindowAndItemBuildsFromItsBundledContent) {
    social->openSession();
    make<FacebookMessageWnd>();
    make<FacebookRequestWnd>();
    make<HelpRandomFriendsWnd>();
    make<FriendPassedWnd>();
    FFIcon icon;
    ASSERT_NE(icon.getScene(), nullptr);
    FacebookUser* friend1 = social->findUser(1);
    for (bool left : {true, false}) {
        UserItem item(friend1, 1234, true, left);
        ASSERT_NE(item.getNode(), nullptr);
        EXPECT_EQ(itemText(&item, "name"), "Friend1");
        EXPECT_EQ(itemText(&item, "score"), "1234");
        EXPECT_TRUE(testsupport::hasPlayed(item.getNode(), "leader"));
        // The photo shows a copy of the friend's portrait at the size of the node.
        auto* photo = dynamic_cast<AE::SpriteSceneNode*>(item.getNode()->findNode("#photo"));
        ASSERT_NE(photo, nullptr);
        ASSERT_NE(photo->getSprite(), nullptr);
        EXPECT_NE(photo->getSprite(), friend1->photo);
    }
    for (int i = 0; i < 10; ++i)
        frame();
    EXPECT_EQ(lines->count("ERROR"), 0) << (lines->lines().empty() ? "" : lines->lines().front());
}

TEST_F(SocialWindows, ConnectionWindowFollowsTheSessionAndLogsOut) {
    auto* window = make<FacebookMessageWnd>();
    showAndSettle(window);
    TK::UIWidget* closeWidget = window->getWidget()->findChild("btn_close");
    ASSERT_NE(closeWidget, nullptr);
    AE::ISceneNode* scene = window->getScene();

    window->setMode(FacebookMessageWnd::kLogoutQuestion);
    EXPECT_TRUE(closeWidget->isVisible());
    EXPECT_TRUE(enabled(scene, "close_connection_question"));
    window->setMode(FacebookMessageWnd::kWaiting);
    EXPECT_FALSE(closeWidget->isVisible());
    EXPECT_FALSE(enabled(scene, "close_connection_question"));  // the previous mode stopped and hid
    EXPECT_TRUE(enabled(scene, "wait_mode"));

    // Waiting: close does nothing and log-out does nothing.
    window->closeClicked();
    window->logoutClicked();
    settle({window});
    EXPECT_EQ(window->getState(), DialogWindow::SHOWN);

    social->openSession();  // message 1: connected
    EXPECT_EQ(window->getMode(), FacebookMessageWnd::kConnected);
    EXPECT_TRUE(enabled(scene, "success_mode"));

    // The log-out question: the session closes (message 2 moves the window to disconnected) and
    // the social data file is written.
    const std::filesystem::path file = saves->path() / "facebook_data.dat";
    window->setMode(FacebookMessageWnd::kLogoutQuestion);
    frame();
    click(window, "btnLogout");
    EXPECT_FALSE(social->isSessionOpen());
    EXPECT_EQ(window->getMode(), FacebookMessageWnd::kDisconnected);
    std::vector<uint8_t> payload;
    ASSERT_TRUE(readSaveFileData("facebook_data.dat", payload)) << file;
    EXPECT_EQ(payload, (std::vector<uint8_t>{0, 0, 0, 0}));

    click(window, "btnClose");
    settle({window});
    EXPECT_EQ(window->getState(), DialogWindow::HIDDEN);
}

TEST_F(SocialWindows, RequestsListTheKnownSendersWithTheirGifts) {
    auto* window = make<FacebookRequestWnd>();
    EXPECT_FALSE(window->hasRequests());
    social->openSession();
    std::vector<FacebookRequest> requests = offlineRequests();
    ASSERT_EQ(requests.size(), 3u);
    FacebookRequest stranger = requests[0];
    stranger.fromUserId = 999;  // nobody the facade knows
    requests.push_back(stranger);
    window->fillRequests(requests);
    ASSERT_EQ(window->requestCount(), 3);
    EXPECT_TRUE(window->hasRequests());

    auto* life = dynamic_cast<RequestItem*>(window->itemAt(0));
    auto* moves = dynamic_cast<RequestItem*>(window->itemAt(1));
    auto* ask = dynamic_cast<RequestItem*>(window->itemAt(2));
    ASSERT_TRUE(life && moves && ask);
    EXPECT_EQ(life->getType(), "takeLife");
    EXPECT_EQ(itemText(life, "text"), "Friend1 sent you a heart.");
    EXPECT_EQ(itemText(moves, "text"), "Friend2 sent you extra moves.");
    EXPECT_EQ(itemText(ask, "text"), "");
    auto icon = [](RequestItem* item) {
        auto* node = dynamic_cast<AE::SpriteSceneNode*>(item->getNode()->findNode("#icon:icon"));
        return node ? node->getSprite() : nullptr;
    };
    EXPECT_NE(icon(life), nullptr);
    EXPECT_NE(icon(moves), nullptr);
    EXPECT_EQ(icon(ask), nullptr);

    // Without a session the list is emptied by the photo refresh.
    social->closeSession();
    window->updatePhotos();
    EXPECT_EQ(window->requestCount(), 0);
    EXPECT_FALSE(window->hasRequests());
}

TEST_F(SocialWindows, AcceptedRequestsBecomeHeartsAndMovesAndTheProfileIsSaved) {
    ASSERT_NE(mode, nullptr);
    setHearts(*mode, 4, sNow);
    mode->setPendingMoves(0);
    social->openSession();
    std::vector<FacebookRequest> requests = offlineRequests();
    requests.push_back(requests[1]);  // a second gift of moves
    auto* window = make<FacebookRequestWnd>();
    window->fillRequests(requests);
    ASSERT_EQ(window->requestCount(), 4);
    showAndSettle(window);
    const std::filesystem::path profileFile = saves->path() / GameProperties::profileFileName(0);
    std::filesystem::remove(profileFile);

    // The life, both gifts of moves; the request for a life stays unchecked.
    window->itemAt(0)->setChecked(true);
    window->itemAt(1)->setChecked(true);
    window->itemAt(3)->setChecked(true);
    click(window, "btnOk");
    EXPECT_EQ(mode->getHearts(), 5u);
    EXPECT_EQ(mode->getPendingMoves(), RequestItem::kGiftedMoves);  // set, not added: 3, not 6
    ASSERT_EQ(window->requestCount(), 1);
    EXPECT_EQ(dynamic_cast<RequestItem*>(window->itemAt(0))->getType(), "giveLife");
    EXPECT_TRUE(std::filesystem::exists(profileFile));
    settle({window});
    EXPECT_EQ(window->getState(), DialogWindow::HIDDEN);

    // The saved profile holds the gifts: a fresh load gives the same hearts and moves.
    ASSERT_TRUE(properties->loadProfile(0));
    auto* loaded = dynamic_cast<MainMode*>(properties->getComponent("MainMode"));
    EXPECT_EQ(loaded->getHearts(), 5u);
    EXPECT_EQ(loaded->getPendingMoves(), 3);

    // A heart given while all five are there leaves five.
    window->fillRequests(offlineRequests());
    auto* life = dynamic_cast<RequestItem*>(window->itemAt(0));
    life->accept();
    EXPECT_TRUE(life->isDone());
    EXPECT_EQ(loaded->getHearts(), 5u);
}

TEST_F(SocialWindows, SelectAllFollowsTheItemsCheckMarks) {
    social->openSession();
    auto* window = make<FacebookRequestWnd>();
    window->fillRequests(offlineRequests());
    ASSERT_EQ(window->requestCount(), 3);
    EXPECT_FALSE(window->isThumbOn());
    window->selectAllClicked();
    EXPECT_TRUE(window->isThumbOn());
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(window->itemAt(i)->isChecked()) << i;
    // A click on an item turns its mark over.
    window->itemAt(1)->onEvent(window->itemAt(1), "item");
    EXPECT_FALSE(window->itemAt(1)->isChecked());
    EXPECT_FALSE(window->isThumbOn());
    window->itemAt(1)->onEvent(window->itemAt(1), "item");
    EXPECT_TRUE(window->isThumbOn());
    window->selectAllClicked();
    EXPECT_FALSE(window->isThumbOn());
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(window->itemAt(i)->isChecked()) << i;
}

// The player unchecks one of the three requests with a click on its row: the select-all mark goes
// off, and accept takes the two requests still checked and leaves the third in the list.
TEST_F(SocialWindows, AClickOnARequestRowTurnsItsMarkOverAndAcceptTakesOnlyTheChecked) {
    ASSERT_NE(mode, nullptr);
    setHearts(*mode, 4, sNow);
    mode->setPendingMoves(0);
    social->openSession();
    auto* window = make<FacebookRequestWnd>();
    window->fillRequests(offlineRequests());
    ASSERT_EQ(window->requestCount(), 3);
    showAndSettle(window);
    click(window, "btnSelectAll");
    ASSERT_TRUE(window->isThumbOn());

    clickRow(window->itemAt(1));  // the gift of moves
    EXPECT_FALSE(window->itemAt(1)->isChecked());
    EXPECT_TRUE(window->itemAt(0)->isChecked());
    EXPECT_TRUE(window->itemAt(2)->isChecked());
    EXPECT_FALSE(window->isThumbOn());
    clickRow(window->itemAt(1));
    EXPECT_TRUE(window->itemAt(1)->isChecked());
    EXPECT_TRUE(window->isThumbOn());
    clickRow(window->itemAt(1));

    click(window, "btnOk");
    EXPECT_EQ(mode->getHearts(), 5u);
    EXPECT_EQ(mode->getPendingMoves(), 0) << "the unchecked gift of moves is not taken";
    ASSERT_EQ(window->requestCount(), 1);
    EXPECT_EQ(dynamic_cast<RequestItem*>(window->itemAt(0))->getType(), "takeSteps");
    settle({window});
    EXPECT_EQ(window->getState(), DialogWindow::HIDDEN);
}

// The select-all box of the gifts and of the ask-friends window takes the player's click as its
// "Select all" button does: a click in the middle of the box, where the window's scene lays it out,
// turns every row's mark and the select-all mark over, and the frame shows the box changed; a
// second click there turns them back, and the box looks as it did before.
TEST_F(SocialWindows, AClickOnTheSelectAllBoxActsAsOneOnItsButton) {
    social->openSession();
    const struct {
        const char* what;
        std::function<CheckListWindow*()> open;
    } cases[] = {{"the gifts window",
                  [this]() -> CheckListWindow* {
                      auto* window = make<FacebookRequestWnd>();
                      window->fillRequests(offlineRequests());  // three rows, unchecked
                      window->show(false);
                      return window;
                  }},
                 {"the ask-friends window", [this]() -> CheckListWindow* {
                      auto* window = make<HelpRandomFriendsWnd>();
                      window->fillFriends();  // the friend to ask, checked, and the window shown
                      return window;
                  }}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CheckListWindow* window = c.open();
        settle({window});
        ASSERT_EQ(window->getState(), DialogWindow::SHOWN);
        ASSERT_GT(window->itemCount(), 0);
        AE::ISceneNode* box = window->getScene()->findNode("thumbBox");
        ASSERT_NE(box, nullptr);
        const testsupport::DrawnRect place = testsupport::nodeBox(box);
        ASSERT_FALSE(place.empty());
        const int x = (place.left + place.right) / 2, y = (place.top + place.bottom) / 2;
        const testsupport::Image before = drawFrame();
        const bool on = window->isThumbOn();
        for (const bool expected : {!on, on}) {
            SCOPED_TRACE(expected ? "turning on" : "turning off");
            moveTo(x, y);
            press(x, y);
            frame();
            release(x, y);
            EXPECT_EQ(window->isThumbOn(), expected) << "the box at " << place.text();
            for (int i = 0; i < window->itemCount(); ++i)
                EXPECT_EQ(window->itemAt(i)->isChecked(), expected) << "row " << i;
            const testsupport::DrawnRect changed = testsupport::differingRect(before, drawFrame(), place);
            EXPECT_EQ(changed.empty(), expected == on) << "the box's look, changed at " << changed.text();
        }
        click(window, "btnClose");
        settle({window});
    }
}

// Every row of the request and ask-friends windows takes a tap made right where the pointer has
// just arrived, as a button does.
TEST_F(SocialWindows, EveryRowOfTheListWindowsTakesATapWhereThePointerArrives) {
    social->openSession();
    auto* requests = make<FacebookRequestWnd>();
    requests->fillRequests(offlineRequests());
    ASSERT_EQ(requests->requestCount(), 3);
    showAndSettle(requests);
    for (int i = 0; i < requests->itemCount(); ++i) {
        SCOPED_TRACE("request row " + std::to_string(i));
        const bool before = requests->itemAt(i)->isChecked();
        tapRow(requests->itemAt(i));
        EXPECT_NE(requests->itemAt(i)->isChecked(), before);
    }
    EXPECT_TRUE(requests->isThumbOn());
    click(requests, "btnClose");
    settle({requests});

    auto* help = make<HelpRandomFriendsWnd>();
    help->fillFriends();
    TK::UISceneList* list = help->getList();
    list->clearItems();
    for (uint64_t id : {1, 2, 3})
        list->addItem(new HelpItem(help, social->findUser(id)));
    settle({help});
    ASSERT_EQ(help->getState(), DialogWindow::SHOWN);
    for (int i = 0; i < help->itemCount(); ++i) {
        SCOPED_TRACE("ask-friends row " + std::to_string(i));
        const bool before = help->itemAt(i)->isChecked();
        tapRow(help->itemAt(i));
        EXPECT_NE(help->itemAt(i)->isChecked(), before);
    }
}

// The friends' lists beside and below a level dialog (the fail dialog here): a friend's row, left
// or bottom, sends that friend a life on a player's click at its place and on a tap made where
// the pointer arrives.
TEST_F(SocialWindows, TheLevelDialogsFriendsRowsTakeClicksAndTaps) {
    social->openSession();
    auto fail = std::make_unique<FailLevelWindow>();  // freed while the UI lives: its rows' lists go with it
    LevelInfo level;
    level.id = 3;
    fail->open(1234, &level);
    settle({fail.get()});
    ASSERT_EQ(fail->getState(), DialogWindow::SHOWN);
    auto* left = dynamic_cast<TK::UISceneList*>(fail->getWidget()->findChild("leftListFriends"));
    auto* bottom = dynamic_cast<TK::UISceneList*>(fail->getWidget()->findChild("bottomListFriends"));
    ASSERT_TRUE(left && bottom);
    // The offline layer has no friends' results for a level: the rows are the test's.
    std::vector<std::unique_ptr<UserItemController>> friends;
    for (uint64_t id : {1, 2, 3}) {
        friends.push_back(std::make_unique<UserItemController>(social->findUser(id), 100 * int32_t(id), false, false));
        left->addItem(friends.back()->getLeftItem());
        bottom->addItem(friends.back()->getBottomItem());
    }
    frames(2);
    struct Case {
        size_t friendIndex;
        bool bottomRow;
        bool tap;  // else a click with the pointer at rest
    } cases[] = {{0, false, false}, {1, true, true}, {2, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE("friend " + std::to_string(c.friendIndex + 1) + (c.bottomRow ? ", bottom" : ", left") +
                     (c.tap ? ", tap" : ", click"));
        UserItemController& controller = *friends[c.friendIndex];
        ASSERT_FALSE(controller.isSent());
        TK::UISceneListItem* row = c.bottomRow ? static_cast<TK::UISceneListItem*>(controller.getBottomItem())
                                               : static_cast<TK::UISceneListItem*>(controller.getLeftItem());
        if (c.tap)
            tapRow(row);
        else
            clickRow(row);
        EXPECT_TRUE(controller.isSent());
    }
    // The rows go with their lists before their controllers.
    left->clearItems();
    bottom->clearItems();
    friends.clear();
    fail.reset();
    frame();
}

// A level dialog's friends' rows (the fail dialog's here) go with the dialog, whichever goes
// first: the dialog, while the UI still holds its tree (its rows leave the lists first), or the UI
// with the dialog's tree at the program's end (the lists take their rows along, and the dialog
// freed afterwards touches nothing of them). A row that its list refused, its scene unreadable,
// goes too.
TEST_F(SocialWindows, ALevelDialogsFriendsRowsGoWithItInEitherOrder) {
    social->openSession();
    TK::FileSystem* files = TK::FileSystem::getInstance();
    const std::string bottomRowScene = files->getLocations()["default"]["user_item_bottom_xml"];
    ASSERT_FALSE(bottomRowScene.empty());
    struct Case {
        const char* what;
        bool uiFirst;
        bool bottomRowsRefused;
    } cases[] = {{"the dialog first", false, false},
                 {"the UI first", true, false},
                 {"the dialog first, the bottom rows refused", false, true},
                 {"the UI first, the bottom rows refused", true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        files->setFileLocation("user_item_bottom_xml", c.bottomRowsRefused ? "/no/such/row.xml" : bottomRowScene,
                               "default");
        auto* fail = new FailLevelWindow();
        LevelInfo level;
        level.id = 3;
        fail->open(1234, &level);
        settle({fail});
        auto* left = dynamic_cast<TK::UISceneList*>(fail->getWidget()->findChild("leftListFriends"));
        auto* bottom = dynamic_cast<TK::UISceneList*>(fail->getWidget()->findChild("bottomListFriends"));
        ASSERT_TRUE(left && bottom);
        // The offline layer has no friends' results for a level: these are the test's.
        fail->getFriendLists().fill({{1, 300}, {2, 200}, {3, 100}});
        const std::vector<UserItem::Handle> rows = fail->getFriendLists().rows();
        ASSERT_EQ(rows.size(), 6u);
        EXPECT_EQ(left->getItemCount(), 3);
        EXPECT_EQ(bottom->getItemCount(), c.bottomRowsRefused ? 0 : 3);
        if (c.uiFirst) {
            mDialogs.reset();
            closeUI();
            fail->markForDeletion();  // without a manager: freed at once
            openUI();
            mDialogs = std::make_unique<DialogWindowManager>();
        } else {
            fail->markForDeletion();
            frame();  // the manager frees the dialog; its tree goes at the UI's next update
            EXPECT_EQ(left->getItemCount(), 0);
            EXPECT_EQ(bottom->getItemCount(), 0);
            frame();
        }
        for (size_t i = 0; i < rows.size(); ++i)
            EXPECT_EQ(rows[i].get(), nullptr) << (i % 2 ? "bottom" : "left") << " row of friend " << i / 2 + 1;
    }
    files->setFileLocation("user_item_bottom_xml", bottomRowScene, "default");
}

TEST_F(SocialWindows, AskFriendsPicksTheHelpCandidatesAndJoinsTheCheckedIds) {
    auto* window = make<HelpRandomFriendsWnd>();
    window->fillFriends();  // no session, no friends: not shown
    EXPECT_EQ(window->getState(), DialogWindow::HIDDEN);
    social->openSession();
    window->fillFriends();
    ASSERT_EQ(window->itemCount(), 1);
    auto* only = dynamic_cast<HelpItem*>(window->itemAt(0));
    EXPECT_EQ(only->getUser()->firstName, u"Friend1");
    EXPECT_EQ(itemText(only, "title"), "Ask Friend1");
    EXPECT_TRUE(window->isThumbOn());
    settle({window});
    EXPECT_EQ(window->getState(), DialogWindow::SHOWN);

    // Recipients: the checked friends' id texts in list order, one comma between them.
    TK::UISceneList* list = window->getList();
    list->clearItems();
    for (uint64_t id : {1, 2, 3})
        list->addItem(new HelpItem(window, social->findUser(id)));
    EXPECT_EQ(window->checkedRecipients(), "");
    window->itemAt(0)->setChecked(true);
    window->itemAt(2)->setChecked(true);
    EXPECT_EQ(window->checkedRecipients(), "1,3");
    click(window, "btnOk");
    settle({window});
    EXPECT_EQ(window->getState(), DialogWindow::HIDDEN);
}

TEST_F(SocialWindows, AFriendsRowSendsALifeOnceAndItsControllerLeavesWithIt) {
    social->openSession();
    FacebookMessageDispatcher* dispatcher = FacebookMessageDispatcher::getInstance();
    FacebookUser* friend2 = social->findUser(2);
    profile->getFriends().push_back(std::make_unique<ProfileFriend>(ProfileFriend{2, 0}));
    {
        UserItemController controller(friend2, 500, false, false);
        std::unique_ptr<UserItem> left(controller.getLeftItem());
        std::unique_ptr<UserItem> bottom(controller.getBottomItem());
        EXPECT_TRUE(enabled(left->getNode(), "#heart"));
        EXPECT_FALSE(enabled(left->getNode(), "#check"));
        EXPECT_FALSE(dispatcher->hasListener(&controller));
        controller.onEvent(left.get(), "item");
        EXPECT_TRUE(controller.isSent());
        EXPECT_TRUE(dispatcher->hasListener(&controller));  // waits for the answer
        // The answer to another request is not this one's.
        FacebookMessage other(FacebookMessage::kRequestSent);
        other.handle = controller.getRequestHandle() + 1;
        dispatcher->dispatch(&other);
        EXPECT_TRUE(dispatcher->hasListener(&controller));
        // Sent: the rows show the check, the friend's time is stamped, the controller leaves.
        FacebookMessage sent(FacebookMessage::kRequestSent);
        sent.handle = controller.getRequestHandle();
        dispatcher->dispatch(&sent);
        EXPECT_FALSE(dispatcher->hasListener(&controller));
        EXPECT_TRUE(enabled(bottom->getNode(), "#check"));
        EXPECT_FALSE(enabled(bottom->getNode(), "#heart"));
        EXPECT_EQ(profile->findFriend(2)->time, sNow);
        EXPECT_TRUE(social::isRecentRequest(*profile->findFriend(2)));
    }
    {
        // A second click sends nothing; a controller destroyed while waiting leaves the dispatcher.
        auto controller = std::make_unique<UserItemController>(friend2, 500, false, false);
        std::unique_ptr<UserItem> left(controller->getLeftItem());
        std::unique_ptr<UserItem> bottom(controller->getBottomItem());
        controller->onEvent(left.get(), "item");
        FacebookMessage failed(FacebookMessage::kRequestFailed);
        failed.handle = controller->getRequestHandle();
        dispatcher->dispatch(&failed);
        EXPECT_FALSE(controller->isSent());  // may be sent again
        controller->onEvent(bottom.get(), "item");
        FacebookMessageListener* waiting = controller.get();
        EXPECT_TRUE(dispatcher->hasListener(waiting));
        controller.reset();
        EXPECT_FALSE(dispatcher->hasListener(waiting));
    }
    {
        // Built as sent: the check shows and clicks do nothing. The player's own rows take none.
        UserItemController sentBefore(friend2, 500, false, true);
        std::unique_ptr<UserItem> left(sentBefore.getLeftItem());
        std::unique_ptr<UserItem> bottom(sentBefore.getBottomItem());
        EXPECT_TRUE(enabled(left->getNode(), "#check"));
        EXPECT_FALSE(enabled(left->getNode(), "#heart"));
        sentBefore.onEvent(left.get(), "item");
        EXPECT_FALSE(dispatcher->hasListener(&sentBefore));

        UserItemController own(&social->getCurrentUser(), 900, true, false);
        std::unique_ptr<UserItem> ownLeft(own.getLeftItem());
        std::unique_ptr<UserItem> ownBottom(own.getBottomItem());
        EXPECT_FALSE(enabled(ownLeft->getNode(), "#heart"));
        EXPECT_FALSE(enabled(ownLeft->getNode(), "#check"));
    }
}

TEST_F(SocialWindows, FriendPassedShowsBothScoresAndPhotos) {
    social->openSession();
    auto* window = make<FriendPassedWnd>();
    LevelInfo level;
    level.id = 6;
    level.bestScore = 4200;
    window->show(&level, 4200, LevelInfo::Result{3, 3900});
    settle({window});
    EXPECT_EQ(window->getState(), DialogWindow::SHOWN);
    EXPECT_EQ(textOf(window, "#user_score"), "4200");
    EXPECT_EQ(textOf(window, "#leader_score"), "3900");
    ASSERT_NE(window->getFriend(), nullptr);
    EXPECT_EQ(window->getFriend()->firstName, u"Friend3");
    auto* leader = dynamic_cast<AE::SpriteSceneNode*>(window->getScene()->findNode("#leader_photo"));
    ASSERT_NE(leader, nullptr);
    TK::Sprite* shown = leader->getSprite();
    EXPECT_NE(shown, social->findUser(3)->photo);
    // An unknown friend leaves the leader's photo as it was.
    window->hide();
    settle({window});
    window->show(&level, 5000, LevelInfo::Result{77, 10});
    EXPECT_EQ(window->getFriend(), nullptr);
    EXPECT_EQ(leader->getSprite(), shown);
    settle({window});
    click(window, "btnSend");
    settle({window});
    EXPECT_EQ(window->getState(), DialogWindow::HIDDEN);
}

TEST_F(SocialWindows, TheIconAnswersOnlyWhileConnecting) {
    FFIcon icon;
    ASSERT_NE(icon.getScene(), nullptr);
    social->openSession();
    EXPECT_FALSE(testsupport::hasPlayed(icon.getScene(), "suc"));
    social->closeSession();
    icon.setConnecting(true);
    icon.setState(FFIcon::kWait);
    social->openSession();
    EXPECT_TRUE(testsupport::hasPlayed(icon.getScene(), "suc"));
    EXPECT_FALSE(icon.isConnecting());
    icon.update(kFrame);
    icon.render();
}

}  // namespace dialogtest

namespace dialogtest {

TEST_F(SocialWindows, TheOptionsWindowReportsTheConnectionInItsMessageWindow) {
    auto* options = new OptionsWindow();
    FacebookMessageWnd* message = options->getSocialMessageWindow();
    ASSERT_NE(message, nullptr);
    options->showSocialMessage(FacebookMessageWnd::kWaiting);
    settle({message});
    EXPECT_EQ(message->getState(), DialogWindow::SHOWN);
    EXPECT_EQ(message->getMode(), FacebookMessageWnd::kWaiting);
    click(message, "btnClose");  // waiting: the window stays
    settle({message});
    EXPECT_EQ(message->getState(), DialogWindow::SHOWN);
    social->openSession();
    EXPECT_EQ(message->getMode(), FacebookMessageWnd::kConnected);
    click(message, "btnClose");
    settle({message});
    EXPECT_EQ(message->getState(), DialogWindow::HIDDEN);
    delete options;
    frame();
}

}  // namespace dialogtest
