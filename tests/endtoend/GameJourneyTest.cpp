// The whole game in-process, as a player goes through it, with the tester build's keys: the logos,
// the main menu, the intro, the day's reward, the level map, the first level's start dialog, the
// level played to a win by the tester's automatic play (key A), the win dialog, the map again with
// the next level open, the shop, the map menu back to the main menu, the options, the exit
// question; then a second start that finds the progress saved. Each window but the day's reward and
// the win dialog (once a day, once a win) is opened twice on the way, and its second picture shows
// its buttons as the first did.
//
// Every screen on the way is drawn and read back from the frame, and must be a real picture. With
// PELLORAN_SAVE_SCREENS set (the run in a real window under Xvfb sets it) each screen is also
// written as <build>/test-output/<step>.png for people to look at.
#include <algorithm>
#include <cstdlib>
#include <string>

#include "ScreenPictures.h"
#include "dialogs/BuyValutaWindow.h"
#include "dialogs/ConfirmWindow.h"
#include "dialogs/MapMenuWindow.h"
#include "dialogs/OptionsWindow.h"
#include "dialogs/WinLevelWindow.h"
#include "ui/UISceneList.h"
#include "map/MapTestSupport.h"
#include "modes/MapEpisode.h"

using namespace maptest;
using endtoend::notAPicture;
using endtoend::shownInWindow;

namespace {

int gExitRequests = 0;
// Stands in for the program's end (which releases the game and ends the process): the test
// releases the game itself once the frame that asked has returned.
void requestExit() { ++gExitRequests; }

TEST(ScreenCheck, ABlankOrOneColourFrameIsNoPicture) {
    auto image = [](auto paint) {
        testsupport::Image i;
        i.width = 64;
        i.height = 32;
        i.rgba.resize(size_t(i.width) * i.height * 4);
        for (int y = 0; y < i.height; ++y)
            for (int x = 0; x < i.width; ++x) {
                uint8_t* p = &i.rgba[(size_t(y) * i.width + x) * 4];
                paint(x, y, p);
                p[3] = 255;
            }
        return i;
    };
    struct Case {
        const char* what;
        testsupport::Image frame;
        bool picture;
    };
    const Case cases[] = {
        {"black", image([](int, int, uint8_t* p) { p[0] = p[1] = p[2] = 0; }), false},
        {"one grey", image([](int, int, uint8_t* p) { p[0] = p[1] = p[2] = 128; }), false},
        {"two colours", image([](int x, int, uint8_t* p) { p[0] = p[1] = p[2] = x < 32 ? 0 : 255; }), false},
        {"a small mark on black",
         image([](int x, int y, uint8_t* p) { p[0] = p[1] = p[2] = (x < 8 && y < 8) ? uint8_t(x * 32 + y * 4) : 0; }),
         false},
        {"a gradient", image([](int x, int y, uint8_t* p) {
             p[0] = uint8_t(x * 4);
             p[1] = uint8_t(y * 8);
             p[2] = 90;
         }),
         true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(notAPicture(c.frame).empty(), c.picture) << c.what << ": " << notAPicture(c.frame);
}

class GameJourney : public MapApplication {
public:
    void TearDown() override {
        MapApplication::TearDown();
        gExitRequests = 0;
    }
    // True when the game runs in a real window (a video driver other than the offscreen one).
    static bool realWindow() { return std::string(SDL_GetCurrentVideoDriver()) != "offscreen"; }
    // Lets what shows settle, draws a few frames and checks the last one is a real picture: in a
    // real window what the X server shows in it, else the game's frame read back. Saves it as
    // <step>.png when asked to.
    testsupport::Image screen(const std::string& step) {
        steps(10);  // fades of a third of a second end
        for (int i = 0; i < 3; ++i)
            frame(kStep);
        testsupport::Image image = drawnFrame();
        if (realWindow())
            image = shownInWindow(window);
        const std::string fault = notAPicture(image);
        EXPECT_EQ(fault, "") << step << " is not a real picture; frame written to "
                             << testsupport::writePng(image, "failed_" + step);
        if (std::getenv("PELLORAN_SAVE_SCREENS"))
            testsupport::writePng(image, step);
        return image;
    }
    // The window's picture at its second showing against its first: inside each of its buttons,
    // where its description places it, the same pixels but for a few.
    static void expectShownAsBefore(DialogWindow* window, const testsupport::Image& first,
                                    const testsupport::Image& again, const std::string& step) {
        const TK::Vector2<float> design = TK::getDesignSize();
        const float sx = float(first.width) / design.x, sy = float(first.height) / design.y;
        int buttons = 0;
        for (TK::UIWidget* child : window->getWidget()->getChildren()) {
            const TK::Rect& area = child->getCustomContentRect();
            if (child->getType() != 1 || !child->isVisible() || area.right <= area.left)
                continue;
            ++buttons;
            const TK::Vector2<float> at = child->getAbsolutePosition();
            int off = 0, all = 0;
            for (int y = int((at.y + area.top) * sy); y < int((at.y + area.bottom) * sy); ++y)
                for (int x = int((at.x + area.left) * sx); x < int((at.x + area.right) * sx); ++x, ++all) {
                    const uint8_t* a = first.at(x, y);
                    const uint8_t* b = again.at(x, y);
                    off += std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) > 24;
                }
            EXPECT_LE(off, all / 50) << step << ": " << child->getName() << " shows " << off << " of its " << all
                                     << " pixels otherwise than at the first showing";
        }
        EXPECT_GE(buttons, 1) << step;
    }
    // Pixels of the rectangle whose three channels are all at least 200: white text and marks.
    static int whitePixels(const testsupport::Image& image, int left, int top, int width, int height) {
        int count = 0;
        for (int y = std::max(top, 0); y < std::min(top + height, image.height); ++y)
            for (int x = std::max(left, 0); x < std::min(left + width, image.width); ++x) {
                const uint8_t* p = image.at(x, y);
                count += p[0] >= 200 && p[1] >= 200 && p[2] >= 200;
            }
        return count;
    }
    // The game from its start to the built main menu, its logos drawn first.
    void toMainMenuFromLogos(const std::string& prefix = "") {
        ASSERT_NO_FATAL_FAILURE(toMainMenu([&] {
            if (realWindow())
                SDL_ShowWindow(window);
            steps(10);
            screen(prefix + "logo");
        }));
        steps(15);
    }
};

TEST_F(GameJourney, FromTheLogosThroughAWonLevelTheShopAndTheOptionsToTheExitAndBackToTheSavedProgress) {
    ASSERT_NO_FATAL_FAILURE(toMainMenuFromLogos("01_"));
    ASSERT_NO_FATAL_FAILURE(screen("02_main_menu"));
    ASSERT_NO_FATAL_FAILURE(menuToMap([&] { screen("03_intro"); }));

    // The day's first map offers its reward; taken, the map shows the first level open.
    EverydayBonusWindow* reward = map()->getDailyRewardWindow();
    ASSERT_TRUE(until(reward, DialogWindow::SHOWN));
    ASSERT_NO_FATAL_FAILURE(screen("04_daily_reward"));
    ASSERT_NO_FATAL_FAILURE(clickWidget(reward->getWidget(), "btnOk"));
    ASSERT_TRUE(until(reward, DialogWindow::HIDDEN));
    ASSERT_NO_FATAL_FAILURE(screen("05_map"));
    EXPECT_FALSE(closed(buttonAt(0, 0)));
    EXPECT_TRUE(closed(buttonAt(0, 1)));

    // The first level's button opens its start dialog; play starts the level.
    PlayLevelWindow* start = mode()->getPlayLevelWindow();
    ASSERT_NO_FATAL_FAILURE(clickNode(buttonAt(0, 0)));
    ASSERT_TRUE(until(start, DialogWindow::SHOWN));
    EXPECT_EQ(start->getLevel(), mode()->findLevel(0));
    const testsupport::Image startScreen = screen("06_level_start_dialog");
    // Closed by its X and opened again, it shows as it did.
    ASSERT_NO_FATAL_FAILURE(clickWidget(start->getWidget(), "btnClose"));
    ASSERT_TRUE(until(start, DialogWindow::HIDDEN));
    ASSERT_NO_FATAL_FAILURE(clickNode(buttonAt(0, 0)));
    ASSERT_TRUE(until(start, DialogWindow::SHOWN));
    expectShownAsBefore(start, startScreen, screen("06b_level_start_dialog_again"), "the start dialog");
    ASSERT_NO_FATAL_FAILURE(clickWidget(start->getWidget(), "btnPlay"));
    ASSERT_TRUE(untilLevelBegun());
    EXPECT_EQ(mode()->getLevelKey(), "course_01_lua");
    ASSERT_NO_FATAL_FAILURE(screen("07_level"));

    // The tester's key A plays the level by itself to its win.
    PlayerProfile* profile = GameProperties::getInstance()->getProfile();
    const int32_t silverBefore = profile->getSilver();
    const int32_t starsBefore = profile->getTotalStars();
    tap(SDL_SCANCODE_A);
    ASSERT_TRUE(mode()->isAutoPlay());
    bool drawnInPlay = false;
    for (int i = 0; i < 20000 && mode()->getOutcome() == MainMode::Outcome::kNone; ++i) {
        step();
        if (!drawnInPlay && mode()->getMoveLimitHelper()->getMovesLeft() <= 9) {
            ASSERT_NO_FATAL_FAILURE(screen("08_level_auto_played"));
            drawnInPlay = true;
        }
    }
    ASSERT_EQ(mode()->getOutcome(), MainMode::Outcome::kWon);
    EXPECT_TRUE(drawnInPlay);

    WinLevelWindow* win = mode()->getWinWindow();
    ASSERT_TRUE(until(win, DialogWindow::SHOWN));
    for (int i = 0; i < 200 && win->getPhase() != 2; ++i)
        step();
    ASSERT_NO_FATAL_FAILURE(screen("09_win_dialog"));
    const int32_t stars = mode()->getStarsGained();
    ASSERT_GT(stars, 0);
    EXPECT_EQ(profile->getTotalStars(), starsBefore + stars);
    EXPECT_EQ(profile->getSilver(), silverBefore + mode()->getReward());

    // Next: the map again, the awards fly, the player walks on and the next level is open; its
    // start dialog comes up by itself and is closed.
    ASSERT_NO_FATAL_FAILURE(clickWidget(win->getWidget(), "btnNext"));
    ASSERT_TRUE(untilState(MainModeMapState::kName));
    for (int i = 0; i < 600 && (map()->isAwardsActive() || map()->getMoveState() != 0); ++i)
        step();
    ASSERT_TRUE(until(start, DialogWindow::SHOWN));
    EXPECT_EQ(start->getLevel(), mode()->findLevel(1));
    const testsupport::Image nextScreen = screen("10a_next_level_start_dialog");
    expectShownAsBefore(start, startScreen, nextScreen, "the next level's start dialog");
    for (int showing = 0; showing < 2; ++showing) {
        ASSERT_NO_FATAL_FAILURE(clickWidget(start->getWidget(), "btnClose"));
        ASSERT_TRUE(until(start, DialogWindow::HIDDEN));
        if (showing == 0) {
            ASSERT_NO_FATAL_FAILURE(clickNode(buttonAt(0, 1)));
            ASSERT_TRUE(until(start, DialogWindow::SHOWN));
            expectShownAsBefore(start, nextScreen, screen("10b_next_level_start_dialog_again"),
                                "the next level's start dialog");
        }
    }
    ASSERT_NO_FATAL_FAILURE(screen("10_map_next_level_open"));
    EXPECT_FALSE(closed(buttonAt(0, 1))) << "the next level is open";
    EXPECT_TRUE(closed(buttonAt(0, 2)));
    EXPECT_EQ(map()->getPlayer()->getWorldPosition().x, userOf(0, 1).x);
    EXPECT_EQ(map()->getPlayer()->getWorldPosition().y, userOf(0, 1).y);

    // The shop: the stars balance on the map's panel opens its page of offers.
    BuyValutaWindow* shop = BuyValutaWindowSingleton::instancePointer();
    ASSERT_NE(shop, nullptr);
    ASSERT_NO_FATAL_FAILURE(clickWidget(map()->getInterface(), "btnBuyStars"));
    ASSERT_TRUE(until(shop, DialogWindow::SHOWN));
    EXPECT_EQ(shop->getLastPage(), BuyValutaWindow::kStarsPage);
    EXPECT_FALSE(shop->getRows().empty());
    const testsupport::Image shopScreen = screen("11_shop");
    // The first offer's amount and price show in white on its row: the list's stencil clip cuts
    // the rows at the window's edges without tinting them.
    const TK::Vector2<float> list = shop->getList()->getAbsolutePosition();
    EXPECT_GT(whitePixels(shopScreen, int(list.x), int(list.y), 560, 80), 40)
        << "the offers' texts are dimmed; frame written to " << testsupport::writePng(shopScreen, "failed_11_shop");
    ASSERT_NO_FATAL_FAILURE(clickWidget(shop->getWidget(), "btnClose"));
    ASSERT_TRUE(until(shop, DialogWindow::HIDDEN));
    ASSERT_NO_FATAL_FAILURE(clickWidget(map()->getInterface(), "btnBuyStars"));
    ASSERT_TRUE(until(shop, DialogWindow::SHOWN));
    expectShownAsBefore(shop, shopScreen, screen("11b_shop_again"), "the shop");
    ASSERT_NO_FATAL_FAILURE(clickWidget(shop->getWidget(), "btnClose"));
    ASSERT_TRUE(until(shop, DialogWindow::HIDDEN));

    // The map menu leads back to the main menu.
    MapMenuWindow* mapMenu = map()->getMapMenu();
    ASSERT_NO_FATAL_FAILURE(clickWidget(map()->getInterface(), "btnMapMenu"));
    ASSERT_TRUE(until(mapMenu, DialogWindow::SHOWN));
    const testsupport::Image mapMenuScreen = screen("12_map_menu");
    ASSERT_NO_FATAL_FAILURE(clickWidget(mapMenu->getWidget(), "btnClose"));
    ASSERT_TRUE(until(mapMenu, DialogWindow::HIDDEN));
    ASSERT_NO_FATAL_FAILURE(clickWidget(map()->getInterface(), "btnMapMenu"));
    ASSERT_TRUE(until(mapMenu, DialogWindow::SHOWN));
    expectShownAsBefore(mapMenu, mapMenuScreen, screen("12b_map_menu_again"), "the map menu");
    ASSERT_NO_FATAL_FAILURE(clickWidget(mapMenu->getWidget(), "btnMainMenu"));
    ASSERT_TRUE(untilState(MainMenu::kName));
    steps(15);

    // The options, opened from the main menu and closed.
    OptionsWindow* options = OptionsWindow::instancePointer();
    ASSERT_NE(options, nullptr);
    ASSERT_NO_FATAL_FAILURE(clickWidget(menu()->getMenuWidget(), "btnOptions"));
    ASSERT_TRUE(until(options, DialogWindow::SHOWN));
    const testsupport::Image optionsScreen = screen("13_options");
    ASSERT_NO_FATAL_FAILURE(clickWidget(options->getWidget(), "btnClose"));
    ASSERT_TRUE(until(options, DialogWindow::HIDDEN));
    ASSERT_NO_FATAL_FAILURE(clickWidget(menu()->getMenuWidget(), "btnOptions"));
    ASSERT_TRUE(until(options, DialogWindow::SHOWN));
    expectShownAsBefore(options, optionsScreen, screen("13b_options_again"), "the options");
    ASSERT_NO_FATAL_FAILURE(clickWidget(options->getWidget(), "btnClose"));
    ASSERT_TRUE(until(options, DialogWindow::HIDDEN));

    // Exit asks first; accepted, the program ends.
    MainMenu::setExitHandler(&requestExit);
    ConfirmWindow* question = menu()->getExitWindow();
    ASSERT_NO_FATAL_FAILURE(clickWidget(menu()->getMenuWidget(), "btnExit"));
    ASSERT_TRUE(until(question, DialogWindow::SHOWN));
    const testsupport::Image questionScreen = screen("14_exit_question");
    // "No" keeps the game; asked again, the question shows as it did.
    ASSERT_NO_FATAL_FAILURE(clickWidget(question->getWidget(), "btnReject"));
    ASSERT_TRUE(until(question, DialogWindow::HIDDEN));
    EXPECT_EQ(gExitRequests, 0);
    ASSERT_NO_FATAL_FAILURE(clickWidget(menu()->getMenuWidget(), "btnExit"));
    ASSERT_TRUE(until(question, DialogWindow::SHOWN));
    expectShownAsBefore(question, questionScreen, screen("14b_exit_question_again"), "the exit question");
    ASSERT_NO_FATAL_FAILURE(clickWidget(question->getWidget(), "btnAccept"));
    ASSERT_TRUE(until(question, DialogWindow::HIDDEN));
    EXPECT_EQ(gExitRequests, 1);
    expectNoLoggedError();
    const int32_t best = mode()->findLevel(0)->bestScore;
    const int32_t silver = profile->getSilver();
    const int32_t totalStars = profile->getTotalStars();
    closeGame();

    // A second start: no intro, the first level won with its score, the player at the second,
    // which is open, and the balances as they were.
    ASSERT_NO_FATAL_FAILURE(toMainMenuFromLogos("15_second_start_"));
    ASSERT_NO_FATAL_FAILURE(clickWidget(menu()->getMenuWidget(), "btnPlay"));
    ASSERT_TRUE(untilState(MainModeMapState::kName)) << "the second start shows no intro";
    step();
    EXPECT_TRUE(mode()->findLevel(0)->finished);
    EXPECT_EQ(mode()->findLevel(0)->bestScore, best);
    EXPECT_EQ(mode()->getCurrentLevelIndex(), 1);
    profile = GameProperties::getInstance()->getProfile();
    EXPECT_EQ(profile->getSilver(), silver);
    EXPECT_EQ(profile->getTotalStars(), totalStars);
    EXPECT_EQ(map()->getPlayer()->getWorldPosition().x, userOf(0, 1).x);
    EXPECT_FALSE(closed(buttonAt(0, 1)));
    EXPECT_TRUE(closed(buttonAt(0, 2)));
    ASSERT_NO_FATAL_FAILURE(screen("16_second_start_map"));
    expectNoLoggedError();
}

}  // namespace
