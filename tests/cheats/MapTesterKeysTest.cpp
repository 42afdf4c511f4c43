// The tester build's keys of the main menu and the level map, each acting on its release.
#include "map/MapTestSupport.h"
#include "dialogs/BuyValutaWindow.h"
#include "dialogs/DialogWindowManager.h"
#include "dialogs/MapMenuWindow.h"
#include "modes/MapEpisode.h"

using namespace maptest;

namespace {

class MapTesterKeys : public MapApplication {};

TEST_F(MapTesterKeys, MenuKeysRebuildTheMenuAndEnterTheMode) {
    ASSERT_NO_FATAL_FAILURE(toMainMenu());
    TK::UIWidget* before = menu()->getMenuWidget();
    tap(SDL_SCANCODE_R);
    ASSERT_NE(menu()->getMenuWidget(), nullptr);
    EXPECT_NE(menu()->getMenuWidget(), before) << "built anew";
    EXPECT_TRUE(menu()->isInitialised());
    tap(SDL_SCANCODE_P);
    TK::VideoPlayer::getInstance()->clearQueue();  // the intro's video holds the game while it plays
    steps(3);
    EXPECT_NE(currentState(), MainMenu::kName) << "the main mode entered";
}

TEST_F(MapTesterKeys, MapKeysFinishTheLevelFlyStarsUnlockAndShowTheReward) {
    ASSERT_NO_FATAL_FAILURE(toMap());
    MainModeMapState* m = map();
    PlayerProfile* profile = GameProperties::getInstance()->getProfile();

    // O: the current level finished at 99999 with three stars more; the next level is current.
    const int32_t stars = profile->getTotalStars();
    tap(SDL_SCANCODE_O);
    LevelInfo& first = *mode()->getEpisodes()[0]->parts[0]->levels[0];
    EXPECT_TRUE(first.finished);
    EXPECT_EQ(first.bestScore, 99999);
    EXPECT_EQ(profile->getTotalStars(), stars + 3);
    EXPECT_EQ(mode()->getCurrentLevelIndex(), 1);

    // A: three stars fly from the current level.
    tap(SDL_SCANCODE_A);
    EXPECT_TRUE(m->isAwardsActive());
    for (int i = 0; i < 200 && m->isAwardsActive(); ++i)
        step();
    EXPECT_FALSE(m->isAwardsActive());

    // B, F1, F4: the bonus creator, a passive bonus and a booster.
    tap(SDL_SCANCODE_B);
    EXPECT_EQ(profile->getHasFinishedLevel(), 1);
    tap(SDL_SCANCODE_F1);
    EXPECT_TRUE(profile->isPassiveBonusUnlocked(0));
    tap(SDL_SCANCODE_F4);
    EXPECT_TRUE(profile->isBoosterUnlocked(0));

    // E: the daily reward shown without being due grants nothing.
    const int32_t silver = profile->getSilver();
    tap(SDL_SCANCODE_E);
    ASSERT_NO_FATAL_FAILURE(takeDailyReward());
    EXPECT_EQ(profile->getSilver(), silver);

    // R: the map built again at once.
    AE::ISceneNode* scene = m->getEpisodeScene();
    tap(SDL_SCANCODE_R);
    EXPECT_TRUE(m->isInitialised());
    EXPECT_NE(m->getEpisodeScene(), scene);
    EXPECT_EQ(m->getParts().size(), 3u);
}

// R with the shop over the map, shown or still showing: the shop ends with the old map. Opened
// again from the new map's interface it stands above it: while it is open the Menu button opens
// nothing, and its Close closes it.
TEST_F(MapTesterKeys, RebuildingTheMapEndsTheShopOverIt) {
    ASSERT_NO_FATAL_FAILURE(toMap());
    BuyValutaWindow* shop = BuyValutaWindowSingleton::instancePointer();
    ASSERT_NE(shop, nullptr);
    for (const bool waitShown : {true, false}) {
        SCOPED_TRACE(waitShown ? "shop shown" : "shop still showing");
        ASSERT_NO_FATAL_FAILURE(clickWidget(map()->getInterface(), "btnBuyStars"));
        if (waitShown) {
            ASSERT_TRUE(until(shop, DialogWindow::SHOWN));
        } else {
            ASSERT_EQ(shop->getState(), DialogWindow::SHOWING);
        }
        AE::ISceneNode* scene = map()->getEpisodeScene();
        tap(SDL_SCANCODE_R);
        ASSERT_NE(map()->getEpisodeScene(), scene) << "the map built anew";
        steps(30);
        EXPECT_EQ(shop->getState(), DialogWindow::HIDDEN) << "the shop outlived the map it stood over";
        EXPECT_FALSE(DialogWindowManager::busyNow());
        step(true);
        EXPECT_TRUE(drawnRect(shop->getScene()).empty()) << "the shop is still drawn";
    }

    // The shop opened from the new interface covers it and answers the pointer.
    ASSERT_NO_FATAL_FAILURE(clickWidget(map()->getInterface(), "btnBuyStars"));
    ASSERT_TRUE(until(shop, DialogWindow::SHOWN));
    MapMenuWindow* menu = map()->getMapMenu();
    ASSERT_NO_FATAL_FAILURE(clickWidget(map()->getInterface(), "btnMapMenu"));
    steps(30);
    EXPECT_EQ(menu->getState(), DialogWindow::HIDDEN) << "the menu opened through the shop";
    EXPECT_EQ(shop->getState(), DialogWindow::SHOWN);
    ASSERT_NO_FATAL_FAILURE(clickWidget(shop->getWidget(), "btnClose"));
    EXPECT_TRUE(until(shop, DialogWindow::HIDDEN)) << "the shop's Close does nothing";
    ASSERT_NO_FATAL_FAILURE(clickWidget(map()->getInterface(), "btnMapMenu"));
    EXPECT_TRUE(until(menu, DialogWindow::SHOWN));
    expectNoLoggedError();
}

}  // namespace

namespace {

// A press held on a level button while the map is built again (key R) was made on the old map: let
// go over the new button standing in the same place, it opens nothing; the new button's own click
// opens the level's window.
TEST_F(MapTesterKeys, APressHeldWhileTheMapIsBuiltAgainClicksNoButtonOfTheNewMap) {
    ASSERT_NO_FATAL_FAILURE(toMap());
    centreOn(buttonAt(0, 0));
    const AE::ISceneNode::Handle pressed = buttonAt(0, 0)->handle();
    const TK::Point at = toWindow(onScreen(buttonAt(0, 0)));
    mouse(SDL_MOUSEMOTION, at.x, at.y);
    mouse(SDL_MOUSEBUTTONDOWN, at.x, at.y);
    tap(SDL_SCANCODE_R);
    ASSERT_EQ(pressed.get(), nullptr) << "the map was built again";
    const TK::Point now = toWindow(onScreen(buttonAt(0, 0)));
    ASSERT_EQ(now.x, at.x);
    ASSERT_EQ(now.y, at.y);
    mouse(SDL_MOUSEBUTTONUP, at.x, at.y);
    steps(20);
    EXPECT_EQ(mode()->getPlayLevelWindow()->getState(), DialogWindow::HIDDEN) << "the old map's press clicked";
    clickAt(at.x, at.y);
    EXPECT_TRUE(until(mode()->getPlayLevelWindow(), DialogWindow::SHOWN)) << "the new button's click";
    expectNoLoggedError();
}

}  // namespace
