// The level's own dialogs in the whole game application on the bundled content: the in-game menu
// opened from the level's menu button and with Escape, and what each of its buttons leads to (the
// volumes dragged with the pointer reaching the sound groups, put back or kept and saved; help;
// the question before leaving for the map); the buy-hearts window when the start dialog's play
// finds no heart, and at four and five hearts; a passive bonus bought in the level start dialog
// through its info window, with enough and too little silver.
#include "animationeditor/TextSceneNode.h"
#include "course/CourseFixture.h"
#include "dialogs/BuyHeartWindow.h"
#include "dialogs/ConfirmWindow.h"
#include "dialogs/HelpWindow.h"
#include "dialogs/InfoPassiveBonusWindow.h"
#include "dialogs/IngameMenuWindow.h"
#include "dialogs/ScrollBar.h"
#include "sound_system/SoundManager.h"

using namespace coursetest;

namespace {

constexpr int64_t kNow = 1'800'000'000;
int64_t calendarNow() { return kNow; }

class CourseMenus : public CourseFixture {
public:
    void SetUp() override {
        CourseFixture::SetUp();
        MainMode::setCalendarClock(calendarNow);
    }
    void TearDown() override {
        CourseFixture::TearDown();
        MainMode::setCalendarClock(nullptr);
    }

    PlayerProfile* profile() const { return GameProperties::getInstance()->getProfile(); }
    void clickMenuButton() {
        ASSERT_NE(level->getInterface(), nullptr);
        clickWidget(level->getInterface()->findChild("btnMenu"));
    }
    // The hearts as a saved block gives them, the next one due in 1075 s.
    void setHearts(uint32_t hearts) {
        std::vector<uint8_t> block = modeBytes();
        for (int i = 0; i < 4; ++i)
            block[4 + i] = uint8_t(hearts >> (8 * i));
        const int64_t last = kNow - 125;
        for (int i = 0; i < 8; ++i)
            block[8 + i] = uint8_t(uint64_t(last) >> (8 * i));
        SaveReader in(block);
        ASSERT_TRUE(mode->load(in));
        ASSERT_EQ(mode->getHearts(), hearts);
    }
    // The first level lost (its moves spent, more moves refused) and played again from the fail
    // dialog: the start dialog shows over the level, as the mode opens it.
    void loseAndReplay() {
        spendMovesOnSmallGroups();
        NomovesLevelWindow* nomoves = mode->getNomovesWindow();
        ASSERT_TRUE(until(nomoves, DialogWindow::SHOWN, 2000));
        click(nomoves, "btnEndLevel");
        FailLevelWindow* fail = mode->getFailWindow();
        ASSERT_TRUE(until(fail, DialogWindow::SHOWN));
        click(fail, "btnReplay");
        ASSERT_TRUE(until(mode->getPlayLevelWindow(), DialogWindow::SHOWN));
    }
    static uint32_t savedHearts() {
        const std::vector<uint8_t> block = savedProfileBlock("MainMode");
        return block.size() < 8 ? 0xFFFFFFFF : uint32_t(block[4] | block[5] << 8 | block[6] << 16 | block[7] << 24);
    }
    // The profile as its file gives it.
    PlayerProfile* reloadedProfile() {
        const uint64_t id = profile()->getId();
        profile()->reset();
        EXPECT_TRUE(GameProperties::getInstance()->loadProfile(id));
        return profile();
    }
    // Drags the bar from its first end to the share of its 300-pixel track, frame by frame.
    void dragBar(ScrollBar& bar, float share) {
        const TK::Vector2<float> origin = bar.getRoot()->getWorldPosition();
        const int x = int(origin.x), y = int(origin.y), to = int(origin.x + 300.0f * share);
        mouse(SDL_MOUSEMOTION, x, y);
        mouse(SDL_MOUSEBUTTONDOWN, x, y);
        for (int at = x; at != to;) {
            at += std::clamp(to - at, -40, 40);
            mouse(SDL_MOUSEMOTION, at, y);
        }
        mouse(SDL_MOUSEBUTTONUP, to, y);
    }
    void buyMovesBonusWith(int32_t silver, bool bought);
    static float groupVolume(int group) { return TK::SoundManager::getInstance()->getGroupVolume(group); }
    static std::string text(DialogWindow* window, const char* node) {
        auto* t = dynamic_cast<AE::TextSceneNode*>(window->getScene()->findNode(node));
        return t ? std::string(t->getText().begin(), t->getText().end()) : "(none)";
    }
};

TEST_F(CourseMenus, TheMenuButtonAndEscapeOpenTheInGameMenuOnlyWhileTheLevelIsPlayed) {
    ASSERT_NO_FATAL_FAILURE(startCourse());
    IngameMenuWindow* menu = mode->getIngameMenu();
    ASSERT_NE(menu, nullptr);
    // Before a level's start has been announced the menu does not open.
    mode->showIngameMenu();
    steps(10);
    EXPECT_EQ(menu->getState(), DialogWindow::HIDDEN);
    ASSERT_NO_FATAL_FAILURE(playFromStartDialog());

    // The menu button: the menu shows on top; closing it leaves the level as it was.
    clickMenuButton();
    ASSERT_TRUE(until(menu, DialogWindow::SHOWN));
    EXPECT_TRUE(menu->isTopmost());
    EXPECT_EQ(menu->getResult(), 1);
    click(menu, "btnClose");
    ASSERT_TRUE(until(menu, DialogWindow::HIDDEN));
    steps(30);
    EXPECT_EQ(currentState(), GameLevel::kStateName);
    EXPECT_EQ(mode->getMoveLimitHelper()->getMovesLeft(), 18) << "the menu's clicks stay off the board";

    // Escape does the same; pressed again while the menu is up it changes nothing.
    key(SDL_SCANCODE_ESCAPE);
    ASSERT_TRUE(until(menu, DialogWindow::SHOWN));
    key(SDL_SCANCODE_ESCAPE);
    steps(10);
    EXPECT_EQ(menu->getState(), DialogWindow::SHOWN);
    EXPECT_TRUE(menu->isTopmost());
    click(menu, "btnClose");
    ASSERT_TRUE(until(menu, DialogWindow::HIDDEN));

    // Once the moves are spent the offer of more moves is not pushed aside by the menu.
    spendMovesOnSmallGroups();
    NomovesLevelWindow* nomoves = mode->getNomovesWindow();
    ASSERT_TRUE(until(nomoves, DialogWindow::SHOWN, 2000));
    mode->showIngameMenu();
    key(SDL_SCANCODE_ESCAPE);
    steps(30);
    EXPECT_EQ(menu->getState(), DialogWindow::HIDDEN);
    EXPECT_EQ(nomoves->getState(), DialogWindow::SHOWN);
    EXPECT_TRUE(nomoves->isTopmost());
}

TEST_F(CourseMenus, TheInGameMenusVolumesReachTheSoundGroupsAndAreKeptOnlyByAccept) {
    ASSERT_NO_FATAL_FAILURE(startCourse());
    profile()->setSoundVolume(0.8f);
    profile()->setMusicVolume(0.6f);
    ASSERT_NO_FATAL_FAILURE(playFromStartDialog());
    IngameMenuWindow* menu = mode->getIngameMenu();

    struct Case {
        const char* button;
        float sound, music;  // after the button
    };
    const Case cases[] = {{"btnClose", 0.8f, 0.6f}, {"btnAccept", 0.25f, 0.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        clickMenuButton();
        ASSERT_TRUE(until(menu, DialogWindow::SHOWN));
        dragBar(menu->getBars().getSoundBar(), 0.25f);
        dragBar(menu->getBars().getMusicBar(), 0.5f);
        // Live while dragged: the profile and the sound groups (effects 0, music 1 and 2).
        EXPECT_NEAR(profile()->getEffectsVolume(), 0.25f, 0.02f);
        EXPECT_NEAR(profile()->getMusicVolume(), 0.5f, 0.02f);
        EXPECT_NEAR(groupVolume(0), 0.25f, 0.02f);
        EXPECT_NEAR(groupVolume(1), 0.5f, 0.02f);
        EXPECT_NEAR(groupVolume(2), 0.5f, 0.02f);
        click(menu, c.button);
        ASSERT_TRUE(until(menu, DialogWindow::HIDDEN));
        EXPECT_EQ(menu->getResult(), 1);
        EXPECT_EQ(currentState(), GameLevel::kStateName) << "the level goes on";
        EXPECT_NEAR(profile()->getEffectsVolume(), c.sound, 0.02f);
        EXPECT_NEAR(profile()->getMusicVolume(), c.music, 0.02f);
        EXPECT_NEAR(groupVolume(0), c.sound, 0.02f);
        EXPECT_NEAR(groupVolume(1), c.music, 0.02f);
        EXPECT_NEAR(groupVolume(2), c.music, 0.02f);
    }
    // The accepted volumes are in the profile's file.
    const float sound = profile()->getEffectsVolume(), music = profile()->getMusicVolume();
    PlayerProfile* stored = reloadedProfile();
    EXPECT_FLOAT_EQ(stored->getEffectsVolume(), sound);
    EXPECT_FLOAT_EQ(stored->getMusicVolume(), music);
}

TEST_F(CourseMenus, TheInGameMenuShowsHelpAndLeavesForTheMapOnlyWhenTheQuestionIsAccepted) {
    ASSERT_NO_FATAL_FAILURE(startCourse());
    const std::vector<uint8_t> before = modeBytes();
    ASSERT_NO_FATAL_FAILURE(playFromStartDialog());
    IngameMenuWindow* menu = mode->getIngameMenu();
    clickMenuButton();
    ASSERT_TRUE(until(menu, DialogWindow::SHOWN));

    // Help opens over the menu and closes back to it.
    click(menu, "btnHelp");
    HelpWindow* help = menu->getHelpWindow();
    ASSERT_TRUE(until(help, DialogWindow::SHOWN));
    EXPECT_TRUE(help->isTopmost());
    click(help, "btnClose");
    ASSERT_TRUE(until(help, DialogWindow::HIDDEN));
    EXPECT_TRUE(menu->isTopmost());

    // The map button asks first: rejected, the menu stays with result 1 and the level goes on.
    ConfirmWindow* question = menu->getConfirmWindow();
    click(menu, "btnMap");
    ASSERT_TRUE(until(question, DialogWindow::SHOWN));
    click(question, "btnReject");
    ASSERT_TRUE(until(question, DialogWindow::HIDDEN));
    steps(10);
    EXPECT_EQ(menu->getState(), DialogWindow::SHOWN);
    EXPECT_EQ(menu->getResult(), 1);
    EXPECT_EQ(currentState(), GameLevel::kStateName);

    // Accepted: the menu closes with result 0 and the game goes to the map; nothing was booked.
    journal.clear();
    click(menu, "btnMap");
    ASSERT_TRUE(until(question, DialogWindow::SHOWN));
    click(question, "btnAccept");
    ASSERT_TRUE(until(menu, DialogWindow::HIDDEN));
    EXPECT_EQ(menu->getResult(), 0);
    for (int i = 0; i < 100 && currentState() != MainMode::kMapState; ++i)
        step();
    EXPECT_EQ(currentState(), MainMode::kMapState);
    EXPECT_EQ(journal, (Lines{"map shown"}));
    EXPECT_EQ(mode->getOutcome(), MainMode::Outcome::kNone);
    EXPECT_EQ(modeBytes(), before);
}

TEST_F(CourseMenus, PlayWithNoHeartOpensBuyHeartsWhoseHeartIsSavedAndLeadsBackToTheStartDialog) {
    ASSERT_NO_FATAL_FAILURE(startCourse());
    ASSERT_NO_FATAL_FAILURE(playFromStartDialog());
    ASSERT_NO_FATAL_FAILURE(setHearts(0));
    profile()->setGold(10);
    ASSERT_NO_FATAL_FAILURE(loseAndReplay());

    // The start dialog's play finds no heart: buy hearts instead of the level.
    PlayLevelWindow* start = mode->getPlayLevelWindow();
    click(start, "btnPlay");
    BuyHeartWindow* buy = mode->getBuyHeartWindow();
    ASSERT_TRUE(until(buy, DialogWindow::SHOWN));
    EXPECT_EQ(start->getState(), DialogWindow::HIDDEN);
    EXPECT_EQ(text(buy, "#timeText"), "17:55");
    EXPECT_TRUE(buy->getScene()->findNode("#timeText")->isEnabled());
    EXPECT_EQ(mode->getOutcome(), MainMode::Outcome::kFailed) << "the lost level stays";

    // 10 gold, the price 11: the gold page of the shop, nothing paid.
    BuyValutaWindowSingleton* shop = BuyValutaWindowSingleton::instancePointer();
    const int32_t requests = shop->getRequestCount();
    click(buy, "btnBuy");
    steps(5);
    EXPECT_EQ(shop->getRequestCount(), requests + 1);
    EXPECT_EQ(shop->getLastPage(), BuyValutaWindow::kGoldPage);
    EXPECT_EQ(profile()->getGold(), 10);
    EXPECT_EQ(mode->getHearts(), 0u);
    EXPECT_EQ(buy->getState(), DialogWindow::SHOWN) << "the window stays open";

    // 11 gold: one heart, saved with the payment; the start dialog comes back and plays the level.
    profile()->setGold(11);
    click(buy, "btnBuy");
    ASSERT_TRUE(until(start, DialogWindow::SHOWN));
    EXPECT_EQ(buy->getState(), DialogWindow::HIDDEN);
    EXPECT_EQ(mode->getHearts(), 1u);
    EXPECT_EQ(profile()->getGold(), 0);
    EXPECT_EQ(savedHearts(), 1u);
    EXPECT_FALSE(buy->hasListener(mode)) << "the mode hears the window only when it opened it";
    click(start, "btnPlay");
    ASSERT_TRUE(untilBegun());
    EXPECT_EQ(mode->getOutcome(), MainMode::Outcome::kNone);
    EXPECT_EQ(mode->getMoveLimitHelper()->getMovesLeft(), 18);
    EXPECT_EQ(reloadedProfile()->getGold(), 0);

    // With no heart again, closing the window without a purchase leads to the map.
    ASSERT_NO_FATAL_FAILURE(setHearts(0));
    ASSERT_NO_FATAL_FAILURE(loseAndReplay());
    click(start, "btnPlay");
    ASSERT_TRUE(until(buy, DialogWindow::SHOWN));
    journal.clear();
    click(buy, "btnClose");
    ASSERT_TRUE(until(buy, DialogWindow::HIDDEN));
    for (int i = 0; i < 100 && currentState() != MainMode::kMapState; ++i)
        step();
    EXPECT_EQ(currentState(), MainMode::kMapState);
    EXPECT_EQ(journal, (Lines{"map shown"}));
    EXPECT_EQ(mode->getHearts(), 0u);
}

TEST_F(CourseMenus, AtFourAndFiveHeartsPlayStartsTheLevelAndBuyHeartsClosesWithoutCharging) {
    struct Case {
        uint32_t hearts;
        bool countdown;  // the time to the next heart is drawn
    };
    const Case cases[] = {{4, true}, {5, false}};
    ASSERT_NO_FATAL_FAILURE(startCourse());
    ASSERT_NO_FATAL_FAILURE(playFromStartDialog());
    profile()->setGold(40);
    PlayLevelWindow* start = mode->getPlayLevelWindow();
    BuyHeartWindow* buy = mode->getBuyHeartWindow();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hearts);
        ASSERT_NO_FATAL_FAILURE(setHearts(c.hearts));
        ASSERT_NO_FATAL_FAILURE(loseAndReplay());
        click(start, "btnPlay");
        ASSERT_TRUE(untilBegun());
        EXPECT_EQ(buy->getState(), DialogWindow::HIDDEN) << "a heart is there: no purchase is offered";
        EXPECT_EQ(mode->getOutcome(), MainMode::Outcome::kNone);

        // Opened anyway, the window shows the countdown (or not), offers nothing and closes itself.
        buy->show(true);
        step();
        EXPECT_EQ(buy->getScene()->findNode("#timeText")->isEnabled(), c.countdown);
        EXPECT_EQ(buy->getScene()->findNode("#timeTextTitle")->isEnabled(), c.countdown);
        if (c.countdown) {
            EXPECT_EQ(text(buy, "#timeText"), "17:55");
        }
        TK::UIWidget* button = buy->getWidget()->findChild("btnBuy");
        EXPECT_FALSE(button->isEnabled());
        EXPECT_FALSE(button->getParent()->isVisible());
        ASSERT_TRUE(until(buy, DialogWindow::HIDDEN));
        buy->buyClicked();
        EXPECT_EQ(profile()->getGold(), 40);
        EXPECT_EQ(mode->getHearts(), c.hearts);
        EXPECT_EQ(currentState(), GameLevel::kStateName);
    }
}

// The start dialog as the map opens it, with the moves bonus (50 silver) to take: its slot opens
// the info window, whose buy pays and takes the bonus or asks the shop for silver. The purchase
// is in the file and the level is played with it.
void CourseMenus::buyMovesBonusWith(int32_t silver, bool bought) {
    ASSERT_NO_FATAL_FAILURE(startCourse());
    profile()->unlockPassiveBonus(1);
    profile()->setSilver(silver);
    PlayLevelWindow* start = mode->getPlayLevelWindow();
    start->loadLevelInfo(mode->findLevel(0), false);
    ASSERT_TRUE(until(start, DialogWindow::SHOWN));
    ASSERT_EQ(start->getSlotKind(0), 1);

    click(start, "btnBonusBuy1");
    InfoPassiveBonusWindow* info = start->getInfoWindow();
    ASSERT_TRUE(until(info, DialogWindow::SHOWN));
    EXPECT_EQ(info->getKind(), 1);
    EXPECT_TRUE(info->isTopmost());
    BuyValutaWindowSingleton* shop = BuyValutaWindowSingleton::instancePointer();
    const int32_t requests = shop->getRequestCount();
    click(info, "btnBuy");
    steps(30);
    if (bought) {
        EXPECT_EQ(info->getState(), DialogWindow::HIDDEN);
        EXPECT_EQ(info->getResult(), 1);
        EXPECT_EQ(profile()->getSilver(), silver - 50);
        EXPECT_TRUE(profile()->isPassiveBonusActive(1));
        EXPECT_EQ(shop->getRequestCount(), requests);
    } else {
        EXPECT_EQ(info->getState(), DialogWindow::SHOWN) << "the window waits for the silver";
        EXPECT_EQ(shop->getRequestCount(), requests + 1);
        EXPECT_EQ(shop->getLastPage(), BuyValutaWindow::kSilverPage);
        EXPECT_EQ(profile()->getSilver(), silver);
        EXPECT_FALSE(profile()->isPassiveBonusActive(1));
        click(info, "btnClose");
        ASSERT_TRUE(until(info, DialogWindow::HIDDEN));
        EXPECT_EQ(info->getResult(), 0);
    }
    EXPECT_EQ(start->getState(), DialogWindow::SHOWN) << "the start dialog stays";

    PlayerProfile* stored = reloadedProfile();
    EXPECT_EQ(stored->getSilver(), bought ? silver - 50 : silver);
    EXPECT_EQ(bool(stored->isPassiveBonusActive(1)), bought);
    click(start, "btnPlay");
    ASSERT_TRUE(untilBegun());
    for (int i = 0; i < 300 && bought && mode->getMoveLimitHelper()->getMovesLeft() == 18; ++i)
        step();
    EXPECT_EQ(mode->getMoveLimitHelper()->getMovesLeft(), bought ? 23 : 18);
}

TEST_F(CourseMenus, APassiveBonusIsBoughtInTheStartDialogThroughItsInfoWindow) { buyMovesBonusWith(50, true); }

TEST_F(CourseMenus, APassiveBonusWithTooLittleSilverAsksTheShopAndIsNotTaken) { buyMovesBonusWith(49, false); }

}  // namespace
