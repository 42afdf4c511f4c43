// The windows of the map, the main menu and a level, opened and closed as the player does, more
// than once: every showing at rest draws what the first drew where each of the window's widgets
// (buttons and lists) stands, read back from the frame. A show cut short by the map's rebuild
// leaves nothing behind either, and after a won level the next level's start window, which opens
// by itself, shows its Play and its X. While a window scales in and out, its buttons scale with
// its panel: in every frame drawn each button lies inside the panel.
#include <gtest/gtest.h>

#include "MapTestSupport.h"
#include "GameField.h"
#include "TaskManager.h"
#include "dialogs/BuyValutaWindow.h"
#include "dialogs/ConfirmWindow.h"
#include "dialogs/FailLevelWindow.h"
#include "dialogs/IngameMenuWindow.h"
#include "dialogs/MapMenuWindow.h"
#include "dialogs/NomovesLevelWindow.h"
#include "dialogs/WinLevelWindow.h"
#include "facebook/FacebookIntegration.h"
#include "facebook/FacebookRequestWnd.h"
#include "facebook/FriendPassedWnd.h"
#include "facebook/HelpRandomFriendsWnd.h"
#include "support/BoardMoves.h"
#include "support/WindowShowing.h"

namespace maptest {
namespace {

using testsupport::Showing;
using testsupport::expectAsFirst;
using testsupport::widgetsOf;

class WindowShowings : public MapApplication {
protected:
    // Frames until the window has shown and its widgets' own fade (0.2 s) is over, then the frame
    // and where each widget draws on it.
    Showing atRest(DialogWindow* window) {
        EXPECT_TRUE(until(window, DialogWindow::SHOWN));
        steps(12);
        return testsupport::showingOf(*this, window);
    }
    // Opens the window with the player's action, closes it with its button; the showing at rest.
    Showing openAndClose(DialogWindow* window, const std::function<void()>& open, const std::string& close) {
        open();
        Showing showing = atRest(window);
        clickWidget(window->getWidget(), close);
        EXPECT_TRUE(until(window, DialogWindow::HIDDEN)) << close << " closes the window";
        return showing;
    }
    // The window opened and closed twice, as the player does: the second showing as the first.
    void expectShowingsAlike(DialogWindow* window, const std::function<void()>& open, const std::string& close,
                             const std::string& what) {
        const Showing first = openAndClose(window, open, close);
        const Showing second = openAndClose(window, open, close);
        expectAsFirst(first, second, what + ", shown again");
    }
    // From now while the window is in the state (showing or hiding), frame by frame: in each
    // frame drawn every button drawn lies inside the panel, where its scene node puts it (a pixel
    // of edge allowed). With an earlier showing at rest: each button it drew is drawn in every
    // frame the panel is (its alpha past a tenth).
    void expectButtonsInsideThePanelWhile(DialogWindow* window, int state, const std::string& what,
                                          const Showing* atRest = nullptr) {
        SCOPED_TRACE(what);
        AE::ISceneNode* panel = window->getScene()->findNode("panel");
        ASSERT_NE(panel, nullptr);
        int frames = 0, read = 0;
        for (; window->getState() == state && frames < 60; ++frames) {
            const SceneArea area = spriteArea(panel);
            const DrawnRect inside{int(std::floor(area.left)) - 1, int(std::floor(area.top)) - 1,
                                   int(std::ceil(area.right)) + 1, int(std::ceil(area.bottom)) + 1};
            const bool panelDrawn = panel->getDerivedColor().getAlphaFloat() > 0.1f;
            for (TK::UIWidget* widget : widgetsOf(window)) {
                const DrawnRect button = widget->getType() == 1 ? drawnRect(widget) : DrawnRect{};
                const DrawnRect* rest = atRest ? atRest->rectOf(widget->getName()) : nullptr;
                EXPECT_FALSE(rest && !rest->empty() && panelDrawn && widget->getType() == 1 && button.empty())
                    << widget->getName() << " is not drawn in frame " << frames;
                if (button.empty())
                    continue;
                ++read;
                EXPECT_TRUE(inside.holds(button)) << widget->getName() << " in frame " << frames << " at "
                                                  << button.text() << ", the panel at " << inside.text();
            }
            frame(kStep);
        }
        EXPECT_GE(frames, 3) << "the window moves over frames";
        EXPECT_GE(read, 2) << "buttons drawn while the window moves";
        if (HasFailure())
            testsupport::writePng(renderedFrame(), testsupport::currentTestName());
    }
    // The level played to its win, the win window shown and its count over.
    bool wonAndCounted(WinLevelWindow* win) {
        if (!playToWin() || !until(win, DialogWindow::SHOWN, 3000))
            return false;
        for (int i = 0; i < 600 && win->getPhase() != 2; ++i)
            step();
        return win->getPhase() == 2;
    }
    std::function<void()> clicks(TK::UIWidget* root, const std::string& button) {
        return [this, root, button] { clickWidget(root, button); };
    }
};

TEST_F(WindowShowings, TheMapsWindowsDrawAtEveryShowingWhatTheyDrewAtTheFirst) {
    ASSERT_NO_FATAL_FAILURE(toMap());
    TK::UIWidget* face = map()->getInterface();
    MapMenuWindow* menu = map()->getMapMenu();
    const Showing first = openAndClose(menu, clicks(face, "btnMapMenu"), "btnClose");
    for (const char* what : {"the map menu, shown again", "the map menu, shown a third time"})
        expectAsFirst(first, openAndClose(menu, clicks(face, "btnMapMenu"), "btnClose"), what);

    BuyValutaWindow* shop = BuyValutaWindowSingleton::instancePointer();
    ASSERT_NE(shop, nullptr);
    const Showing shopFirst = openAndClose(shop, clicks(face, "btnBuyStars"), "btnClose");
    // A show cut short: the map is built again (as a new episode is) while the shop comes in.
    ASSERT_NO_FATAL_FAILURE(clickWidget(face, "btnBuyStars"));
    ASSERT_EQ(shop->getState(), DialogWindow::SHOWING);
    map()->rebuild();
    EXPECT_EQ(shop->getState(), DialogWindow::HIDDEN);
    steps(3);
    face = map()->getInterface();
    expectAsFirst(shopFirst, openAndClose(shop, clicks(face, "btnBuyStars"), "btnClose"),
                  "the shop after a show cut short");

    expectShowingsAlike(mode()->getPlayLevelWindow(), [this] { clickNode(buttonAt(0, 0)); }, "btnClose",
                        "the first level's start window");
    expectNoLoggedError();
}

TEST_F(WindowShowings, TheMainMenusWindowsAndTheDailyRewardDrawAtEveryShowingWhatTheyDrewAtTheFirst) {
    ASSERT_NO_FATAL_FAILURE(toMainMenu());
    OptionsWindow* options = OptionsWindow::getInstance();
    expectShowingsAlike(options, clicks(menu()->getMenuWidget(), "btnOptions"), "btnClose", "the options");
    expectShowingsAlike(menu()->getExitWindow(), clicks(menu()->getMenuWidget(), "btnExit"), "btnReject",
                        "the exit question");

    // The daily reward, the day's first map on two days; the main menu between them.
    ASSERT_NO_FATAL_FAILURE(menuToMap());
    EverydayBonusWindow* reward = map()->getDailyRewardWindow();
    const Showing first = openAndClose(reward, [] {}, "btnOk");
    gCalendar += 86400;
    ASSERT_NO_FATAL_FAILURE(clickWidget(map()->getInterface(), "btnMapMenu"));
    ASSERT_TRUE(until(map()->getMapMenu(), DialogWindow::SHOWN));
    ASSERT_NO_FATAL_FAILURE(clickWidget(map()->getMapMenu()->getWidget(), "btnMainMenu"));
    ASSERT_TRUE(untilState(MainMenu::kName));
    ASSERT_NO_FATAL_FAILURE(menuToMap());
    reward = map()->getDailyRewardWindow();
    expectAsFirst(first, openAndClose(reward, [] {}, "btnOk"), "the daily reward on the next day");
    expectNoLoggedError();
}

TEST_F(WindowShowings, TheSocialWindowsDrawAtEveryShowingWhatTheyDrewAtTheFirst) {
    ASSERT_NO_FATAL_FAILURE(toMainMenu());
    // The options' message window reports the session each time the menu's connect opens one.
    FacebookMessageWnd* message = OptionsWindow::getInstance()->getSocialMessageWindow();
    ASSERT_NE(message, nullptr);
    const auto connect = [this] { clickWidget(menu()->getMenuWidget(), "btnFacebook"); };
    const Showing first = openAndClose(message, connect, "btnClose");

    // The mail: the friends' requests behind the map's mail button.
    ASSERT_NO_FATAL_FAILURE(menuToMap());
    if (map()->getDailyRewardWindow()->getState() != DialogWindow::HIDDEN) {
        ASSERT_NO_FATAL_FAILURE(takeDailyReward());
    }
    expectShowingsAlike(map()->getRequestsWindow(), clicks(map()->getInterface(), "btnMail"), "btnClose", "the mail");

    // With the session closed, the main menu offers the connection again.
    FacebookIntegration::getInstance()->closeSession();
    ASSERT_NO_FATAL_FAILURE(clickWidget(map()->getInterface(), "btnMapMenu"));
    ASSERT_TRUE(until(map()->getMapMenu(), DialogWindow::SHOWN));
    ASSERT_NO_FATAL_FAILURE(clickWidget(map()->getMapMenu()->getWidget(), "btnMainMenu"));
    ASSERT_TRUE(untilMenuShown());
    expectAsFirst(first, openAndClose(message, connect, "btnClose"), "the social message, shown again");
    expectNoLoggedError();
}

// The ask-friends window, which each map offers an account two days old while a session is open,
// on two maps with the main menu between them; and the friend-passed window, shown twice over the
// map as the mode shows it with a level's result when the player's new score passed a friend's
// (the bundled levels carry no friends' results, so play itself never leads to it).
TEST_F(WindowShowings, TheFriendsWindowsDrawAtEveryShowingWhatTheyDrewAtTheFirst) {
    ASSERT_NO_FATAL_FAILURE(toMainMenu());
    ageProfileBy(2);
    FacebookIntegration* social = FacebookIntegration::getInstance();
    social->openSession();
    std::vector<Showing> asks;
    for (int visit = 0; visit < 2; ++visit) {
        ASSERT_NO_FATAL_FAILURE(menuToMap());
        if (map()->getDailyRewardWindow()->getState() != DialogWindow::HIDDEN) {
            ASSERT_NO_FATAL_FAILURE(takeDailyReward());
        }
        asks.push_back(openAndClose(map()->getHelpFriendsWindow(), [] {}, "btnClose"));
        if (visit == 0) {
            ASSERT_NO_FATAL_FAILURE(clickWidget(map()->getInterface(), "btnMapMenu"));
            ASSERT_TRUE(until(map()->getMapMenu(), DialogWindow::SHOWN));
            ASSERT_NO_FATAL_FAILURE(clickWidget(map()->getMapMenu()->getWidget(), "btnMainMenu"));
            ASSERT_TRUE(untilState(MainMenu::kName));
        }
    }
    expectAsFirst(asks[0], asks[1], "the ask-friends window on the next map");

    ASSERT_FALSE(social->getFriends().empty()) << "the offline session has friends";
    auto* passed = new FriendPassedWnd();
    const LevelInfo::Result friendsResult{social->getFriends().front()->id, 400};
    const auto open = [this, passed, friendsResult] { passed->show(mode()->findLevel(0), 500, friendsResult); };
    expectShowingsAlike(passed, open, "btnClose", "the friend-passed window");
    passed->markForDeletion();
    expectNoLoggedError();
}

TEST_F(WindowShowings, TheLevelsWindowsDrawAtEveryShowingWhatTheyDrewAtTheFirst) {
    ASSERT_NO_FATAL_FAILURE(toMap());
    ASSERT_NO_FATAL_FAILURE(enterFirstLevel());
    IngameMenuWindow* menu = mode()->getIngameMenu();
    ASSERT_NE(menu, nullptr);
    expectShowingsAlike(menu, clicks(GameLevel::current()->getInterface(), "btnMenu"), "btnClose", "the in-game menu");

    // Out of moves, "End level" to the fail window, "Replay" to the start window and the level
    // again, twice.
    NomovesLevelWindow* outOfMoves = mode()->getNomovesWindow();
    FailLevelWindow* fail = mode()->getFailWindow();
    std::vector<Showing> outOfMovesShowings, failShowings;
    for (int round = 0; round < 2; ++round) {
        SpendingPlayer player{GameLevel::current(), mode(), this};
        testsupport::spendMovesOnSmallestGroups(player);
        outOfMovesShowings.push_back(atRest(outOfMoves));
        ASSERT_NO_FATAL_FAILURE(clickWidget(outOfMoves->getWidget(), "btnEndLevel"));
        failShowings.push_back(atRest(fail));
        ASSERT_NO_FATAL_FAILURE(clickWidget(fail->getWidget(), "btnReplay"));
        ASSERT_TRUE(until(mode()->getPlayLevelWindow(), DialogWindow::SHOWN, 3000));
        ASSERT_NO_FATAL_FAILURE(clickWidget(mode()->getPlayLevelWindow()->getWidget(), "btnPlay"));
        ASSERT_TRUE(untilLevelBegun());
    }
    expectAsFirst(outOfMovesShowings[0], outOfMovesShowings[1], "out of moves, shown again");
    expectAsFirst(failShowings[0], failShowings[1], "the fail window, shown again");
    expectNoLoggedError();
}

// After a won level the win window's Next leads to the map, where the next level's start window
// opens by itself: its Play and its X show as the first level's start window showed them.
TEST_F(WindowShowings, TheStartWindowThatFollowsAWonLevelShowsItsPlayAndItsX) {
    ASSERT_NO_FATAL_FAILURE(toMap());
    PlayLevelWindow* start = mode()->getPlayLevelWindow();
    ASSERT_NO_FATAL_FAILURE(clickNode(buttonAt(0, 0)));
    const Showing first = atRest(start);
    ASSERT_NO_FATAL_FAILURE(clickWidget(start->getWidget(), "btnPlay"));
    ASSERT_TRUE(untilLevelBegun());
    WinLevelWindow* win = mode()->getWinWindow();
    ASSERT_TRUE(wonAndCounted(win));
    const Showing firstWin = atRest(win);
    ASSERT_NO_FATAL_FAILURE(clickWidget(win->getWidget(), "btnNext"));
    ASSERT_TRUE(untilState(MainModeMapState::kName));
    start = mode()->getPlayLevelWindow();
    ASSERT_TRUE(until(start, DialogWindow::SHOWN, 3000)) << "the next level's start window opens by itself";
    const Showing next = atRest(start);
    for (const char* name : {"btnPlay", "btnClose"}) {
        SCOPED_TRACE(name);
        const DrawnRect* before = first.rectOf(name);
        const DrawnRect* now = next.rectOf(name);
        ASSERT_TRUE(before && now);
        ASSERT_FALSE(before->empty()) << "drawn at the first level's start";
        EXPECT_EQ(now->text(), before->text()) << "drawn where it stood at the first level's start";
    }
    Showing buttons = next;
    buttons.widgets.clear();
    Showing firstButtons = first;
    firstButtons.widgets.clear();
    for (const char* name : {"btnPlay", "btnClose"}) {
        firstButtons.widgets.emplace_back(name, *first.rectOf(name));
        buttons.widgets.emplace_back(name, *next.rectOf(name));
    }
    expectAsFirst(firstButtons, buttons, "the next level's start window");

    // The first level won again: the win window as the first time.
    ASSERT_NO_FATAL_FAILURE(clickWidget(start->getWidget(), "btnClose"));
    ASSERT_TRUE(until(start, DialogWindow::HIDDEN));
    ASSERT_NO_FATAL_FAILURE(enterFirstLevel());
    ASSERT_TRUE(wonAndCounted(win));
    expectAsFirst(firstWin, atRest(win), "the win window, shown again");
    expectNoLoggedError();
}

// The daily reward coming in and going out, the start window coming in and going out, and the win
// window going out after Next: their buttons scale with the panel, never outside it.
TEST_F(WindowShowings, AWindowsButtonsStayInsideItsPanelWhileItScalesInAndOut) {
    ASSERT_NO_FATAL_FAILURE(toMainMenu());
    ASSERT_NO_FATAL_FAILURE(menuToMap());
    EverydayBonusWindow* reward = map()->getDailyRewardWindow();
    ASSERT_TRUE(until(reward, DialogWindow::SHOWING));
    expectButtonsInsideThePanelWhile(reward, DialogWindow::SHOWING, "the daily reward coming in");
    ASSERT_TRUE(until(reward, DialogWindow::SHOWN));
    ASSERT_NO_FATAL_FAILURE(clickWidget(reward->getWidget(), "btnOk"));
    expectButtonsInsideThePanelWhile(reward, DialogWindow::HIDING, "the daily reward going out");
    ASSERT_TRUE(until(reward, DialogWindow::HIDDEN));

    PlayLevelWindow* start = mode()->getPlayLevelWindow();
    ASSERT_NO_FATAL_FAILURE(clickNode(buttonAt(0, 0)));
    expectButtonsInsideThePanelWhile(start, DialogWindow::SHOWING, "the start window coming in");
    ASSERT_TRUE(until(start, DialogWindow::SHOWN));
    ASSERT_NO_FATAL_FAILURE(clickWidget(start->getWidget(), "btnClose"));
    expectButtonsInsideThePanelWhile(start, DialogWindow::HIDING, "the start window going out");

    ASSERT_NO_FATAL_FAILURE(enterFirstLevel());
    WinLevelWindow* win = mode()->getWinWindow();
    ASSERT_TRUE(wonAndCounted(win));
    ASSERT_NO_FATAL_FAILURE(clickWidget(win->getWidget(), "btnNext"));
    expectButtonsInsideThePanelWhile(win, DialogWindow::HIDING, "the win window going out");
    expectNoLoggedError();
}

// A window shown a second time comes in with its buttons: each is drawn in every frame of the
// second scale-in, inside the panel, not only once the show has ended. The map menu and the first
// level's start window, each closed with its button and opened again as the player does.
TEST_F(WindowShowings, AWindowShownAgainScalesInWithAllItsButtons) {
    ASSERT_NO_FATAL_FAILURE(toMap());
    TK::UIWidget* face = map()->getInterface();
    MapMenuWindow* menu = map()->getMapMenu();
    const auto openTheMenu = clicks(face, "btnMapMenu");
    const Showing menuAtRest = openAndClose(menu, openTheMenu, "btnClose");
    openTheMenu();
    expectButtonsInsideThePanelWhile(menu, DialogWindow::SHOWING, "the map menu coming in again", &menuAtRest);
    ASSERT_TRUE(until(menu, DialogWindow::SHOWN));
    ASSERT_NO_FATAL_FAILURE(clickWidget(menu->getWidget(), "btnClose"));
    ASSERT_TRUE(until(menu, DialogWindow::HIDDEN));

    PlayLevelWindow* start = mode()->getPlayLevelWindow();
    const auto openTheStart = [this] { clickNode(buttonAt(0, 0)); };
    const Showing startAtRest = openAndClose(start, openTheStart, "btnClose");
    openTheStart();
    expectButtonsInsideThePanelWhile(start, DialogWindow::SHOWING, "the start window coming in again", &startAtRest);
    expectNoLoggedError();
}

}  // namespace
}  // namespace maptest
