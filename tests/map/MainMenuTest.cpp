// The main menu in the whole game application on the bundled content: reached from the logos and
// built on a job, its version text and bent pictures, the exit question, the social button's
// messages, and the play button into the main mode's map and back through the map menu.
#include "MapTestSupport.h"
#include "animationeditor/TextSceneNode.h"
#include "dialogs/ConfirmWindow.h"
#include "dialogs/MapMenuWindow.h"
#include "facebook/FacebookIntegration.h"
#include "facebook/FacebookMessageDispatcher.h"
#include "facebook/FacebookRequestWnd.h"
#include "animationeditor/markers/Marker.h"
#include "mesh_anim/MeshSceneNode.h"

using namespace maptest;

namespace {

int gExits = 0;
void countExit() { ++gExits; }

int meshNodes(AE::ISceneNode* root) {
    int count = 0;
    for (AE::ISceneNode* node : root->getDescendants())
        count += dynamic_cast<MeshSceneNode*>(node) ? 1 : 0;
    return count;
}

class MainMenuTest : public MapApplication {};

TEST_F(MainMenuTest, TheLogosLeadToTheMenuBuiltWithItsVersionAndBentPictures) {
    ASSERT_NO_FATAL_FAILURE(toMainMenu());
    MainMenu* m = menu();
    ASSERT_NE(m->getMenuWidget(), nullptr);
    AE::ISceneNode* scene = m->getScene();
    ASSERT_NE(scene, nullptr);
    auto* version = dynamic_cast<AE::TextSceneNode*>(scene->findNode("#version"));
    ASSERT_NE(version, nullptr);
    EXPECT_EQ(version->getText(), u"v1.1");
    EXPECT_EQ(meshNodes(scene), 3) << "the pond and both trees";
    for (AE::ISceneNode* node : scene->getDescendants())
        EXPECT_NE(node->getName().rfind("#mesh:", 0) == 0, dynamic_cast<MeshSceneNode*>(node) == nullptr)
            << node->getName();
    EXPECT_TRUE(m->getMenuWidget()->findChild("btnFacebook")->isVisible()) << "shown while no session is open";
    expectNoLoggedError();

    // The menu is drawn once it has faded in: the title plate's golden border shows in the top
    // middle.
    for (int i = 0; i < 15; ++i)
        step(true);
    const testsupport::Image image = drawnFrame();
    int gold = 0;
    for (int y = 40; y < 230; ++y)
        for (int x = 380; x < 900; ++x) {
            const uint8_t* p = &image.rgba[size_t(y * image.width + x) * 4];
            gold += p[0] > 200 && p[1] > 150 && p[1] < 200 && p[2] < 100;
        }
    EXPECT_GT(gold, 200);
    if (HasFailure())
        testsupport::writePng(image, testsupport::currentTestName());
}

TEST_F(MainMenuTest, TheExitQuestionEndsTheProgramOnlyWhenAccepted) {
    ASSERT_NO_FATAL_FAILURE(toMainMenu());
    gExits = 0;
    MainMenu::setExitHandler(&countExit);
    ConfirmWindow* question = menu()->getExitWindow();
    ASSERT_NE(question, nullptr);

    ASSERT_NO_FATAL_FAILURE(clickWidget(menu()->getMenuWidget(), "btnExit"));
    ASSERT_TRUE(until(question, DialogWindow::SHOWN));
    ASSERT_NO_FATAL_FAILURE(clickWidget(question->getWidget(), "btnReject"));
    ASSERT_TRUE(until(question, DialogWindow::HIDDEN));
    EXPECT_EQ(gExits, 0);
    EXPECT_EQ(currentState(), MainMenu::kName);

    ASSERT_NO_FATAL_FAILURE(clickWidget(menu()->getMenuWidget(), "btnExit"));
    ASSERT_TRUE(until(question, DialogWindow::SHOWN));
    ASSERT_NO_FATAL_FAILURE(clickWidget(question->getWidget(), "btnAccept"));
    ASSERT_TRUE(until(question, DialogWindow::HIDDEN));
    EXPECT_EQ(gExits, 1);
}

TEST_F(MainMenuTest, SocialMessagesShowAndHideTheSocialButton) {
    ASSERT_NO_FATAL_FAILURE(toMainMenu());
    MainMenu* m = menu();
    TK::UIWidget* button = m->getMenuWidget()->findChild("btnFacebook");
    AE::ISceneNode* coin = m->getScene()->findNode("s_bt_f_pdloja_bkg_psd");
    ASSERT_NE(coin, nullptr);
    struct Case {
        int kind;
        bool visible;
    };
    ASSERT_NE(FacebookMessageDispatcher::instancePointer(), nullptr);
    EXPECT_TRUE(FacebookMessageDispatcher::getInstance()->hasListener(m));
    for (const Case c : {Case{FacebookMessage::kSessionClosed, true}, Case{FacebookMessage::kSessionOpened, false},
                         Case{FacebookMessage::kConnectionFailed, true}, Case{FacebookMessage::kUserLoaded, true},
                         Case{FacebookMessage::kSessionOpened, false}}) {
        SCOPED_TRACE(c.kind);
        const FacebookMessage message(uint32_t(c.kind));
        m->onMessage(&message);
        EXPECT_EQ(button->isVisible(), c.visible);
        EXPECT_EQ(coin->isEnabled(), c.visible);
    }
    const FacebookMessage closed(FacebookMessage::kSessionClosed);
    m->onMessage(&closed);
    ASSERT_FALSE(FacebookIntegration::getInstance()->isSessionOpen());
    ASSERT_NO_FATAL_FAILURE(clickWidget(m->getMenuWidget(), "btnFacebook"));
    steps(3);
    EXPECT_FALSE(button->isVisible()) << "connecting hides the button";
    EXPECT_TRUE(FacebookIntegration::getInstance()->isSessionOpen());
}

// With a session the map's mail holds the friends' requests: the scroll shows its letters and a
// click on them opens the mail window.
TEST_F(MainMenuTest, WithASessionTheMapShowsTheRequestsMail) {
    ASSERT_NO_FATAL_FAILURE(toMainMenu());
    menu()->connectFacebook();
    steps(3);
    ASSERT_TRUE(FacebookIntegration::getInstance()->isSessionOpen());
    // The options' message window reports the connection; the player closes it.
    ASSERT_NO_FATAL_FAILURE(closeConnectedMessage());
    ASSERT_NO_FATAL_FAILURE(menuToMap());
    ASSERT_NO_FATAL_FAILURE(takeDailyReward());
    MainModeMapState* m = map();
    FacebookIntegration::getInstance()->loadRequests();
    steps(3);
    ASSERT_TRUE(m->getRequestsWindow()->hasRequests());
    AE::Marker* scroll = m->getGui()->findMarker("scroll_open");
    ASSERT_NE(scroll, nullptr);
    EXPECT_FALSE(scroll->isReversed()) << "the scroll opens";
    // Once the scroll has opened, the mail button in the bottom-left corner shows letters waiting:
    // a cream envelope with a red seal over the map's grass.
    for (int i = 0; i < 20; ++i)
        step(true);
    const testsupport::Image image = drawnFrame();
    int paper = 0, seal = 0;  // the frame is drawn at the design's size: (36, 636)-(84, 684)
    for (int y = 636; y < 684; ++y)
        for (int x = 36; x < 84; ++x) {
            const uint8_t* p = image.at(x, y);
            paper += p[0] > 235 && p[1] > 225 && p[2] > 190 && p[2] < 235;
            seal += p[0] > 180 && p[1] < 80 && p[2] < 80;
        }
    EXPECT_GT(paper, 400) << "the envelope";
    EXPECT_GT(seal, 20) << "its seal";
    if (HasFailure())
        testsupport::writePng(image, testsupport::currentTestName());
    // A click on the letters opens the requests.
    const TK::Point mail = toWindow({60, 660});
    clickAt(mail.x, mail.y);
    ASSERT_TRUE(until(m->getRequestsWindow(), DialogWindow::SHOWN));
    EXPECT_FALSE(m->isHelpFriendsShown()) << "a profile younger than two days asks no friends";
    expectNoLoggedError();
}

TEST_F(MainMenuTest, PlayEntersTheMapWhoseMenuLeadsBackToAMenuBuiltAgain) {
    ASSERT_NO_FATAL_FAILURE(toMainMenu());
    menu()->activateMode("NoSuchMode");
    EXPECT_EQ(currentState(), MainMenu::kName) << "an unknown mode is ignored";
    ASSERT_NO_FATAL_FAILURE(menuToMap());
    EXPECT_FALSE(menu()->isInitialised()) << "leaving the menu unloads it";
    EXPECT_EQ(menu()->getMenuWidget(), nullptr);
    EXPECT_EQ(TK::LexBindedFunctionManager::getInstance()->findBinder("activateMode"), nullptr);

    ASSERT_NO_FATAL_FAILURE(takeDailyReward());
    MapMenuWindow* mapMenu = map()->getMapMenu();
    ASSERT_NE(mapMenu, nullptr);
    ASSERT_NO_FATAL_FAILURE(clickWidget(map()->getInterface(), "btnMapMenu"));
    ASSERT_TRUE(until(mapMenu, DialogWindow::SHOWN));
    ASSERT_NO_FATAL_FAILURE(clickWidget(mapMenu->getWidget(), "btnMainMenu"));
    ASSERT_TRUE(untilState(MainMenu::kName));
    EXPECT_FALSE(map()->isInitialised());
    EXPECT_NE(menu()->getMenuWidget(), nullptr) << "built again on a new job";
    EXPECT_EQ(GameProperties::getInstance()->getActiveMode(), nullptr) << "the main menu released the mode";
    ASSERT_NO_FATAL_FAILURE(menuToMap());
    EXPECT_EQ(currentState(), MainModeMapState::kName) << "the second time without the intro";
}

}  // namespace
