// The main mode sells what its level's helpers offer through its own buy windows: the limit's moves
// or seconds for gold and the booster panel's boosters for silver, on a real board with a profile,
// the store and the dialog manager (the windows have no UI description, so they show and hide at
// once). The clock of a time level waits while the window shows; a window showing when the level
// is left goes with its helper, and the next level's offers reach the next level's helpers.
#include <functional>
#include <memory>
#include <string>

#include "GameProperties.h"
#include "PlayerProfile.h"
#include "SaveFile.h"
#include "dialogs/BuyBonusWindow.h"
#include "dialogs/BuyMovesTimeWindow.h"
#include "dialogs/DialogWindowManager.h"
#include "game_helpers/Bonus.h"
#include "game_helpers/BonusGoldHelper.h"
#include "game_helpers/LimitHelper.h"
#include "levelplay/LevelPlaySupport.h"
#include "store/Store.h"
#include "support/TempDir.h"

namespace {

using namespace levelplaytest;

class Purchases : public LevelPlay {
protected:
    void SetUp() override {
        LevelPlay::SetUp();
        addScene(BonusGoldHelper::kScene, helpertest::boosterPanelScene());
        for (const std::string& name : helpertest::boosterButtonSceneNames())
            addScene(name, helpertest::boosterButtonScene());
        saves = std::make_unique<testsupport::TempDir>("pelloran_purchases");
        setSaveFolder(saves->path().string() + "/");
        properties = std::make_unique<GameProperties>();
        store = std::make_unique<Store>();
        dialogs = std::make_unique<DialogWindowManager>();
    }
    void TearDown() override {
        LevelPlay::TearDown();
        dialogs.reset();
        store.reset();
        properties.reset();
        setSaveFolder("");
        saves.reset();
    }

    // One frame of the game: the dialogs, then the level.
    void step() {
        dialogs->updateDialogs(kFrame);
        frame();
    }
    // Frames until the limit counts again (an announcement has arrived).
    void untilCounting() {
        for (int i = 0; i < 300 && mode.getLimitHelper()->getState() != 2; ++i)
            step();
        ASSERT_EQ(mode.getLimitHelper()->getState(), 2);
    }
    // The amount the limit holds: moves, or whole seconds.
    int32_t limitLeft() const {
        if (TimerHelper* timer = mode.getTimerHelper())
            return static_cast<int32_t>(timer->getSecondsLeft());
        return mode.getMoveLimitHelper()->getMovesLeft();
    }
    void clickBooster(int32_t type) {
        BonusGoldHelper* panel = mode.getBoosterPanel();
        panel->onButtonClicked(panel->getButton(panel->findSlot(type)));
    }
    PlayerProfile* profile() const { return properties->getProfile(); }

    std::unique_ptr<testsupport::TempDir> saves;
    std::unique_ptr<GameProperties> properties;
    std::unique_ptr<Store> store;
    std::unique_ptr<DialogWindowManager> dialogs;
};

TEST_F(Purchases, TheLimitsBuyButtonSellsMovesOrSecondsForGoldThroughTheModesWindow) {
    struct Case {
        const char* limit;
        int32_t kind;
        int32_t left;
        int32_t bought;
    };
    const Case cases[] = {
        {"LevelLimit = 3", BuyMovesTimeWindow::kMoves, 3, MoveLimitHelper::kBoughtMoves},
        {"LevelLimit = 20, LevelLimitType = 1", BuyMovesTimeWindow::kTime, 20,
         static_cast<int32_t>(TimerHelper::kBoughtSeconds)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.limit);
        play(levelText(kWallInCorner, std::string(c.limit) + ", LevelGoals = { 1, 0 }"));
        const int32_t price = store->extensionPrice(c.kind == BuyMovesTimeWindow::kTime);
        profile()->setGold(price + 10);
        LimitHelper* limit = mode.getLimitHelper();
        BuyMovesTimeWindow* buy = mode.getLimitBuyWindow();
        ASSERT_NE(buy, nullptr);
        if (TimerHelper* timer = mode.getTimerHelper())
            timer->startClock();

        // Closed: nothing is paid or added.
        limit->onBuyClicked();
        ASSERT_EQ(buy->getState(), DialogWindow::SHOWN);
        EXPECT_EQ(buy->getKind(), c.kind);
        EXPECT_EQ(buy->getPriceAmount(), price);
        EXPECT_EQ(buy->getPriceCurrency(), Store::kGold);
        for (int i = 0; i < 90; ++i)
            step();
        EXPECT_EQ(limitLeft(), c.left) << "the clock waits while the window shows";
        buy->closeClicked();
        EXPECT_EQ(buy->getState(), DialogWindow::HIDDEN);
        EXPECT_EQ(buy->getResult(), 2);
        EXPECT_EQ(limit->getState(), 2) << "nothing announced";
        EXPECT_EQ(profile()->getGold(), price + 10);
        if (mode.getTimerHelper()) {
            for (int i = 0; i < 90; ++i)
                step();
            EXPECT_LT(limitLeft(), c.left) << "the clock runs once the window has gone";
        }
        const int32_t left = limitLeft();

        // Bought: the gold is paid and the purchase announced, then counted.
        limit->onBuyClicked();
        ASSERT_EQ(buy->getState(), DialogWindow::SHOWN);
        buy->buyClicked();
        EXPECT_EQ(buy->getResult(), 1);
        EXPECT_EQ(buy->getState(), DialogWindow::HIDDEN);
        EXPECT_EQ(profile()->getGold(), 10);
        EXPECT_EQ(limit->getState(), 0) << "the purchase is announced";
        ASSERT_NO_FATAL_FAILURE(untilCounting());
        EXPECT_GE(limitLeft(), left + c.bought - 1);
        EXPECT_LE(limitLeft(), left + c.bought);
    }
}

TEST_F(Purchases, ABoosterIsSoldAtItsButtonThroughTheModesWindow) {
    profile()->unlockBooster(Bonus::kComet);
    profile()->unlockBooster(Bonus::kArrow);
    play(levelText(kWallInCorner, "LevelLimit = 5, LevelGoals = { 1, 0 }"));
    const Reward price = store->boosterPrice(Bonus::kArrow);
    profile()->setSilver(price.amount + 5);
    BonusGoldHelper* panel = mode.getBoosterPanel();
    BuyBonusWindow* buy = mode.getBoosterBuyWindow();
    ASSERT_NE(buy, nullptr);
    ASSERT_EQ(panel->getFilledSlots(), 2);

    clickBooster(Bonus::kArrow);
    ASSERT_EQ(buy->getState(), DialogWindow::SHOWN);
    EXPECT_EQ(buy->getBonus(), Bonus::kArrow);
    EXPECT_EQ(buy->getOriginName(), "bonus1");
    EXPECT_FALSE(buy->isCloseHidden());
    EXPECT_TRUE(level->isInputLocked());
    buy->buyClicked();
    EXPECT_EQ(buy->getResult(), 1);
    EXPECT_EQ(profile()->getBoosterCount(Bonus::kArrow), 1);
    EXPECT_EQ(profile()->getSilver(), 5);
    EXPECT_FALSE(level->isInputLocked());
    EXPECT_TRUE(helpertest::hasPlayed(panel->getButtonNode(Bonus::kArrow), "buy"));

    // The lesson's offer: the close button is hidden; closed another way, the input comes back.
    panel->openBuyWindow(Bonus::kComet);
    ASSERT_EQ(buy->getState(), DialogWindow::SHOWN);
    EXPECT_EQ(buy->getBonus(), Bonus::kComet);
    EXPECT_TRUE(buy->isCloseHidden());
    buy->closeClicked();
    EXPECT_EQ(buy->getState(), DialogWindow::SHOWN) << "no close while it is hidden";
    buy->resultAndHide2();
    EXPECT_FALSE(level->isInputLocked());
    EXPECT_EQ(profile()->getBoosterCount(Bonus::kComet), 0);
}

TEST_F(Purchases, AWindowShowingWhenTheLevelIsLeftGoesWithItsHelper) {
    profile()->unlockBooster(Bonus::kComet);
    struct Case {
        const char* name;
        std::function<DialogWindow*(MainMode&)> open;
    };
    const Case cases[] = {
        {"the limit's window",
         [](MainMode& m) {
             m.getLimitHelper()->onBuyClicked();
             return m.getLimitBuyWindow();
         }},
        {"the booster's window",
         [](MainMode& m) {
             m.getBoosterPanel()->openBuyWindow(Bonus::kComet);
             return m.getBoosterBuyWindow();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        play(levelText(kWallInCorner, "LevelLimit = 5, LevelGoals = { 1, 0 }"));
        DialogWindow* window = c.open(mode);
        ASSERT_EQ(window->getState(), DialogWindow::SHOWN);
        leave();
        EXPECT_EQ(mode.getLimitBuyWindow(), nullptr);
        EXPECT_EQ(mode.getBoosterBuyWindow(), nullptr);
        // Marked, no longer heard by the mode; the manager frees it at its next update.
        ASSERT_TRUE(dialogs->isRegistered(window));
        EXPECT_TRUE(window->isMarkedForDeletion());
        EXPECT_FALSE(window->hasListener(&mode));
        dialogs->updateDialogs(kFrame);
        EXPECT_FALSE(dialogs->isRegistered(window));
        EXPECT_FALSE(dialogs->isBusy());
    }

    // The next level has its own windows, and its purchases reach its own limit.
    play(levelText(kWallInCorner, "LevelLimit = 4, LevelGoals = { 1, 0 }"));
    profile()->setGold(store->extensionPrice(false));
    mode.getLimitHelper()->onBuyClicked();
    mode.getLimitBuyWindow()->buyClicked();
    ASSERT_NO_FATAL_FAILURE(untilCounting());
    EXPECT_EQ(limitLeft(), 4 + MoveLimitHelper::kBoughtMoves);
}

}  // namespace
