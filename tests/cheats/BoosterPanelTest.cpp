// The booster panel in the whole application on the bundled content: the tester entry plays the
// comet level with all five boosters on the panel; the panel's buttons and the buy window's
// buttons are clicked with the mouse. Buying pays silver through the store and reaches the profile
// file; with too little silver the shop's page is asked for and nothing is charged; a booster held
// is fired by its button and spent.
#include "GameField.h"
#include "platform/Events.h"
#include "GameProperties.h"
#include "InputManager.h"
#include "PlatformConfig.h"
#include "PlayerProfile.h"
#include "Random.h"
#include "SaveStream.h"
#include "StringUtils.h"
#include "TaskManager.h"
#include "animationeditor/SceneNode.h"
#include "animationeditor/TextSceneNode.h"
#include "app/GameApplicationFixture.h"
#include "dialogs/BuyBonusWindow.h"
#include "dialogs/BuyMovesTimeWindow.h"
#include "dialogs/BuyValutaWindow.h"
#include "dialogs/IngameMenuWindow.h"
#include "game_helpers/Bonus.h"
#include "game_helpers/BonusGoldHelper.h"
#include "game_helpers/LimitHelper.h"
#include "game_level/GameLevel.h"
#include "game_level/LevelTester.h"
#include "modes/MainMode.h"
#include "store/Store.h"
#include "support/ScriptedInput.h"
#include "support/TesterLevelFixture.h"
#include "ui/UIWidget.h"

using namespace gameapp;

namespace {

// Drives the application frame by frame under a clock the fixture moves itself. Input helpers hand
// one translated SDL event to the InputManager and then run one frame, so a press and its release
// land in different updates. A test calls startLevel first, since the helpers that read the panel
// or the profile use the pointers it fills.
class BoosterPanel : public GameApplicationTest {
public:
    // Game seconds per step; the frame counts in the tests are measured in it, so 30 steps make
    // one second and the 600 that until allows make twenty.
    static constexpr double kStep = 1.0 / 30.0;

    // The seed and the level choice are set here, ahead of the application's start in startLevel.
    // The arguments are writable arrays because argv takes char*, and the closing null is not
    // counted in the 3.
    void SetUp() override {
        GameApplicationTest::SetUp();
        TK::setFixedRandomSeed(5);
        char program[] = "Pelloran_cheats";
        char option[] = "--level";
        char name[] = "booster_comet";
        char* argv[] = {program, option, name, nullptr};
        LevelTester::parseCommandLine(3, argv);
    }
    // Undoes the setup once the base fixture has torn down. The PlatformConfig was created with a
    // bare new in startLevel and no pointer was kept, so it is fetched through its instance
    // pointer to be deleted. Parsing a command line with the program name alone follows, and the
    // random seed is released last.
    void TearDown() override {
        GameApplicationTest::TearDown();
        delete PlatformConfig::instancePointer();
        char program[] = "Pelloran_cheats";
        char* argv[] = {program, nullptr};
        LevelTester::parseCommandLine(1, argv);
        TK::clearFixedRandomSeed();
    }

    // Starts the application, steps it until the level begins and fills the four pointers. An
    // ASSERT in a helper returns from that helper alone, so tests wrap this call in
    // ASSERT_NO_FATAL_FAILURE; without it they would run on with null pointers.
    void startLevel() {
        start([] { new PlatformConfig(); });
        ASSERT_TRUE(untilLevelBegins(testsupport::TesterLevelFixture::begun, [this] { step(); }));
        level = GameLevel::current();
        mode = dynamic_cast<MainMode*>(level->getMode());
        ASSERT_NE(mode, nullptr);
        panel = mode->getBoosterPanel();
        ASSERT_NE(panel, nullptr);
        // The mode hands out the panel by its own getter and by helper id; both have to lead to
        // the same object.
        ASSERT_EQ(mode->getHelper(kHelperBoosterPanel), panel);
        profile = GameProperties::getInstance()->getProfile();
    }
    void step() {
        // The clock moves before the update, so the update runs at the new time. The step is
        // converted to counter ticks and truncated: at a frequency of 1000000 it adds 33333.
        gClock += int64_t(kStep * double(TK::TimerManager::getPerformanceFrequency()));
        app->update();
    }
    // The event is zeroed and then given a type and a scancode, the only key data a test supplies.
    // The frame run at the end means a key down and its key up are handled in separate updates.
    void key(uint32_t type, SDL_Scancode scancode) {
        SDL_Event event{};
        event.type = type;
        event.key.keysym.scancode = scancode;
        TK::InputManager::getInstance()->handleEvent(TK::platform::translateEvent(event));
        step();
    }
    void mouse(uint32_t type, int x, int y) {
        const SDL_Event event =
            type == SDL_MOUSEMOTION ? testsupport::mouseMotionEvent(x, y) : testsupport::mouseButtonEvent(type, x, y);
        TK::InputManager::getInstance()->handleEvent(TK::platform::translateEvent(event));
        step();
    }
    // Four events, hence four frames: a click moves the game on by about 0.13 seconds before the
    // caller's next check.
    void clickAt(int x, int y) {
        mouse(SDL_MOUSEMOTION, x, y);
        mouse(SDL_MOUSEBUTTONDOWN, x, y);
        mouse(SDL_MOUSEBUTTONUP, x, y);
        mouse(SDL_MOUSEMOTION, 5, 5);  // away, so that the button goes back to regular
    }
    // The booster's button on the panel, clicked at its centre.
    void clickBooster(int32_t type) {
        // A centre with x at zero or below is taken as no button to click. The failed assertion
        // leaves this helper before any mouse event is sent, but the calling test continues.
        const TK::Vector2<float> centre = panel->getButtonCenter(type);
        ASSERT_GT(centre.x, 0.0f) << "type " << type;
        clickAt(int(centre.x), int(centre.y));
    }
    void clickButton(DialogWindow* window, const std::string& button) { clickButton(window->getWidget(), button); }
    // A null tree is reported like a missing child, as a failure carrying the button's name. The
    // content rectangle is relative to the widget, so its middle is added to the absolute
    // position: at x 100 with left 10 and right 50, the click goes to 130.
    void clickButton(TK::UIWidget* tree, const std::string& button) {
        TK::UIWidget* widget = tree ? tree->findChild(button) : nullptr;
        ASSERT_NE(widget, nullptr) << button;
        const TK::Vector2<float> at = widget->getAbsolutePosition();
        const TK::Rect& area = widget->getCustomContentRect();
        clickAt(int(at.x + (area.left + area.right) / 2), int(at.y + (area.top + area.bottom) / 2));
    }
    // The condition is tested before each step, so no frame runs if it already holds. Running out
    // of frames is not reported, which is why callers check the awaited state again afterwards.
    void until(const std::function<bool()>& done, int frames = 600) {
        for (int i = 0; i < frames && !done(); ++i)
            step();
    }
    std::string countText(int32_t type) {
        // dynamic_cast gives null both for a missing node and for one that is not text, so either
        // case reads as "(none)" instead of crashing.
        auto* text = dynamic_cast<AE::TextSceneNode*>(panel->getButtonNode(type)->findNode("#count"));
        return text ? TK::wideToUtf8(text->getText()) : "(none)";
    }
    // A node that is not found counts as not enabled.
    bool enabled(int32_t type, const char* node) {
        AE::ISceneNode* n = panel->getButtonNode(type)->findNode(node);
        return n && n->isEnabled();
    }
    // The profile as the profile file holds it now.
    std::unique_ptr<PlayerProfile> savedProfile() {
        // Read into a separate PlayerProfile, so the live one stays untouched and a test can
        // compare the two.
        const std::vector<uint8_t> block = savedProfileBlock("profile");
        SaveReader in(block);
        auto saved = std::make_unique<PlayerProfile>();
        EXPECT_TRUE(saved->read(in));
        return saved;
    }

    // Borrowed pointers, null until startLevel has run; the fixture does not delete them.
    GameLevel* level = nullptr;
    MainMode* mode = nullptr;
    BonusGoldHelper* panel = nullptr;
    PlayerProfile* profile = nullptr;
};

TEST_F(BoosterPanel, BuyingABoosterAtItsButtonPaysSilverAndFiringItSpendsIt) {
    ASSERT_NO_FATAL_FAILURE(startLevel());
    // The tester's panel: the five boosters in unlock order, none held.
    ASSERT_EQ(panel->getFilledSlots(), 5);
    for (int32_t type = 0; type < Bonus::kTypeCount; ++type) {
        // The slot number equals the booster type here, which is what lets one loop variable serve
        // for both.
        EXPECT_EQ(panel->findSlot(type), type);
        EXPECT_TRUE(enabled(type, "#buy"));
        EXPECT_FALSE(enabled(type, "#count"));
    }
    // Balance and price are taken before the click, so the later checks compare against the
    // difference and do not depend on what the store charges.
    const int32_t silver = profile->getSilver();
    const Reward price = Store::getInstance()->boosterPrice(Bonus::kComet);
    ASSERT_EQ(price.currency, Store::kSilver);
    ASSERT_GE(silver, price.amount);

    // None held: the click opens the buy window at the button.
    clickBooster(Bonus::kComet);
    BuyBonusWindow* buy = mode->getBoosterBuyWindow();
    until([&] { return buy->getState() == DialogWindow::SHOWN; });
    ASSERT_EQ(buy->getState(), DialogWindow::SHOWN);
    EXPECT_EQ(buy->getBonus(), Bonus::kComet);
    // The origin tells which panel button the window was opened from: bonus0 for the comet here,
    // bonus2 for kLight in the next test.
    EXPECT_EQ(buy->getOriginName(), "bonus0");
    EXPECT_FALSE(buy->isCloseHidden());
    EXPECT_TRUE(level->isInputLocked());
    auto* title = dynamic_cast<AE::TextSceneNode*>(buy->getScene()->findNode("#title"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(TK::wideToUtf8(title->getText()), "BONUS_GEFEST_TITLE");

    clickButton(buy, "btnBuy");
    // The window needs frames to close, so its result is read once it is hidden. Result 1 stands
    // for a purchase; leaving by the close button gives 2, as the next test checks.
    until([&] { return buy->getState() == DialogWindow::HIDDEN; });
    EXPECT_EQ(buy->getResult(), 1);
    EXPECT_EQ(profile->getBoosterCount(Bonus::kComet), 1);
    EXPECT_EQ(profile->getSilver(), silver - price.amount);
    const std::unique_ptr<PlayerProfile> saved = savedProfile();
    EXPECT_EQ(saved->getSilver(), silver - price.amount) << "the purchase is saved at once";
    EXPECT_EQ(saved->getBoosterCount(Bonus::kComet), 1);
    EXPECT_FALSE(level->isInputLocked());
    EXPECT_EQ(countText(Bonus::kComet), "1");
    EXPECT_TRUE(enabled(Bonus::kComet, "#count"));
    EXPECT_FALSE(enabled(Bonus::kComet, "#buy"));

    // One held: the click fires the comet, which holds the board until its meteors have passed.
    until([&] { return !level->getField()->isSettling() && !level->getField()->hasFallingChips(); });
    clickBooster(Bonus::kComet);
    // The booster is already spent when the click's frames are over, while the board is still
    // locked, so the count does not wait for the effect to end.
    EXPECT_EQ(profile->getBoosterCount(Bonus::kComet), 0);
    EXPECT_TRUE(level->isInputLocked());
    EXPECT_FALSE(panel->isEnabled());
    // The input lock and the panel's enabled state are separate, and a new click on the panel
    // needs both to be back.
    until([&] { return !level->isInputLocked() && panel->isEnabled(); });
    EXPECT_FALSE(level->isInputLocked());
    EXPECT_TRUE(enabled(Bonus::kComet, "#buy"));
    EXPECT_EQ(buy->getState(), DialogWindow::HIDDEN) << "firing opens no window";
}

TEST_F(BoosterPanel, WithTooLittleSilverTheBuyAsksForTheShopPageAndChargesNothing) {
    ASSERT_NO_FATAL_FAILURE(startLevel());
    const Reward price = Store::getInstance()->boosterPrice(Bonus::kLight);
    // One silver below the price is the tightest refusal: at a price of 100 the player holds 99.
    profile->setSilver(price.amount - 1);
    BuyValutaWindowSingleton* shop = BuyValutaWindowSingleton::instancePointer();
    ASSERT_NE(shop, nullptr);
    // The shop's counter is compared against this starting value, so requests made earlier do not
    // matter.
    const int32_t requests = shop->getRequestCount();

    clickBooster(Bonus::kLight);
    BuyBonusWindow* buy = mode->getBoosterBuyWindow();
    until([&] { return buy->getState() == DialogWindow::SHOWN; });
    ASSERT_EQ(buy->getBonus(), Bonus::kLight);
    EXPECT_EQ(buy->getOriginName(), "bonus2");
    // The second press shows that a refusal leaves the window usable: the counter goes to requests
    // + 1, then requests + 2, with the window shown both times.
    for (int press = 1; press <= 2; ++press) {
        clickButton(buy, "btnBuy");
        EXPECT_EQ(shop->getRequestCount(), requests + press);
        EXPECT_EQ(shop->getLastPage(), BuyValutaWindow::kSilverPage);
        EXPECT_EQ(buy->getState(), DialogWindow::SHOWN) << "the window stays, listening to the shop";
        EXPECT_TRUE(shop->hasListener(buy));
    }
    EXPECT_EQ(profile->getSilver(), price.amount - 1);
    EXPECT_EQ(profile->getBoosterCount(Bonus::kLight), 0);

    clickButton(buy, "btnClose");
    until([&] { return buy->getState() == DialogWindow::HIDDEN; });
    EXPECT_EQ(buy->getResult(), 2);
    EXPECT_FALSE(level->isInputLocked());
}

TEST_F(BoosterPanel, TheLessonsBuyWindowHidesItsCloseButton) {
    ASSERT_NO_FATAL_FAILURE(startLevel());
    // Opened directly and not by a click on the panel; this route hides the close button, whereas
    // the window opened by a click in the first test keeps it.
    panel->openBuyWindow(Bonus::kArrow);
    BuyBonusWindow* buy = mode->getBoosterBuyWindow();
    until([&] { return buy->getState() == DialogWindow::SHOWN; });
    ASSERT_EQ(buy->getBonus(), Bonus::kArrow);
    EXPECT_TRUE(buy->isCloseHidden());
    EXPECT_FALSE(buy->getScene()->findNode("btnClose")->isEnabled());
    // The widget can still be found and clicked although its scene node is disabled, so the click
    // really lands on the button's area.
    clickButton(buy, "btnClose");
    step();
    EXPECT_EQ(buy->getState(), DialogWindow::SHOWN) << "its area does nothing";
}

// Held on a button of the level (a booster's on the panel, the move counter's buy button), Escape
// opens the in-game menu over it; the release under the menu is nobody's: no booster fires, no offer
// to buy comes (not even once the menu has gone), and the menu stays.
TEST_F(BoosterPanel, AButtonHeldWhenEscapeOpensTheMenuTakesNoReleaseUnderIt) {
    ASSERT_NO_FATAL_FAILURE(startLevel());
    // With one comet held, a release that wrongly counted as a click would fire it and drop the
    // count to 0. The change is made on the profile directly, so the panel is refreshed by hand.
    profile->changeBoosterCount(Bonus::kComet, true);
    panel->refresh();
    until([&] { return !level->getField()->isSettling() && !level->getField()->hasFallingChips(); });
    IngameMenuWindow* menu = mode->getIngameMenu();
    BuyMovesTimeWindow* buy = mode->getLimitBuyWindow();
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(buy, nullptr);
    const TK::Vector2<float> comet = panel->getButtonCenter(Bonus::kComet);
    ASSERT_GT(comet.x, 0.0f);
    TK::UIWidget* buyButton = mode->getMoveLimitHelper()->getWindow()->findChild("btnBuy");
    ASSERT_NE(buyButton, nullptr);
    const TK::Vector2<float> corner = buyButton->getAbsolutePosition();
    const TK::Rect& area = buyButton->getCustomContentRect();
    // Screen points are worked out before the menu opens, because press and release are sent
    // separately with the menu coming up in between; clickAt would release at once.
    const struct {
        const char* name;
        int x, y;
    } held[] = {
        {"the comet's button", int(comet.x), int(comet.y)},
        {"the move counter's buy button", int(corner.x + (area.left + area.right) / 2),
         int(corner.y + (area.top + area.bottom) / 2)},
    };
    for (const auto& button : held) {
        SCOPED_TRACE(button.name);
        mouse(SDL_MOUSEMOTION, button.x, button.y);
        mouse(SDL_MOUSEBUTTONDOWN, button.x, button.y);
        step();
        key(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE);
        key(SDL_KEYUP, SDL_SCANCODE_ESCAPE);
        until([&] { return menu->getState() == DialogWindow::SHOWN; });
        ASSERT_EQ(menu->getState(), DialogWindow::SHOWN);
        mouse(SDL_MOUSEBUTTONUP, button.x, button.y);
        // Ten frames, a third of a second, leave time for a delayed reaction to the release to
        // show.
        for (int i = 0; i < 10; ++i)
            step();
        EXPECT_EQ(profile->getBoosterCount(Bonus::kComet), 1);
        EXPECT_EQ(menu->getState(), DialogWindow::SHOWN);
        // Closing by a real click also proves that the menu still takes input after the stray
        // release.
        clickButton(menu, "btnClose");
        until([&] { return menu->getState() == DialogWindow::HIDDEN; });
        ASSERT_EQ(menu->getState(), DialogWindow::HIDDEN);
        // A full second after the menu has gone, so that an offer held back until then would be
        // seen.
        for (int i = 0; i < 30; ++i)
            step();
        EXPECT_EQ(buy->getState(), DialogWindow::HIDDEN) << "no offer to buy moves";
        EXPECT_FALSE(level->isInputLocked());
    }
    // Back in the level, a click of the player's own fires the booster.
    clickBooster(Bonus::kComet);
    // The count falls from 1 to 0, so the button was working all along and the earlier unchanged
    // counts came from the ignored release.
    EXPECT_EQ(profile->getBoosterCount(Bonus::kComet), 0);
}

// The limit's own buy button sells five moves for 250 gold: with too little gold the gold page is
// asked for; with enough the moves are announced and added.
TEST_F(BoosterPanel, TheLimitsBuyButtonSellsFiveMovesForGold) {
    ASSERT_NO_FATAL_FAILURE(startLevel());
    MoveLimitHelper* moves = mode->getMoveLimitHelper();
    ASSERT_NE(moves, nullptr);
    const int32_t left = moves->getMovesLeft();
    BuyMovesTimeWindow* buy = mode->getLimitBuyWindow();
    BuyValutaWindowSingleton* shop = BuyValutaWindowSingleton::instancePointer();
    const int32_t requests = shop->getRequestCount();
    // One gold short of the 250 price, which the window itself confirms below.
    profile->setGold(249);
    // The counter's window is shown and its button takes the click.
    ASSERT_TRUE(moves->getWindow()->isShown());
    clickButton(moves->getWindow(), "btnBuy");
    until([&] { return buy->getState() == DialogWindow::SHOWN; });
    ASSERT_EQ(buy->getState(), DialogWindow::SHOWN);
    EXPECT_EQ(buy->getKind(), BuyMovesTimeWindow::kMoves);
    EXPECT_EQ(buy->getPriceAmount(), 250);
    clickButton(buy, "btnBuy");
    EXPECT_EQ(shop->getRequestCount(), requests + 1);
    EXPECT_EQ(shop->getLastPage(), BuyValutaWindow::kGoldPage);
    EXPECT_EQ(profile->getGold(), 249);

    // The window is still open from the refused press, so the same button is clicked again. Paying
    // 250 out of 260 leaves 10, which tells a correct charge from an emptied purse.
    profile->setGold(260);
    clickButton(buy, "btnBuy");
    until([&] { return buy->getState() == DialogWindow::HIDDEN; });
    EXPECT_EQ(buy->getResult(), 1);
    EXPECT_EQ(profile->getGold(), 10);
    EXPECT_EQ(savedProfile()->getGold(), 10);
    // The moves are not expected as soon as the window hides: the wait covers the helper's state
    // as well as the count. The check after it reports the actual number if the wait runs out.
    until([&] { return moves->getState() == 2 && moves->getMovesLeft() == left + 5; });
    EXPECT_EQ(moves->getMovesLeft(), left + 5);
}

}  // namespace
