// The buy booster and buy moves or time windows on the bundled description, with the store, the
// profile over a temporary save folder and the shared currency shop: prices and looks, a purchase
// with the balance (saved at once), the shop's page asked for without it, the shop's listeners
// left when the shop hides or the window dies, and the hidden close button.
#include <pugixml.hpp>

#include <set>

#include "ShopDialogTest.h"

#include "animationeditor/SceneNode.h"
#include "animationeditor/SpriteSceneNode.h"
#include "dialogs/BuyBonusWindow.h"
#include "dialogs/BuyMovesTimeWindow.h"
#include "dialogs/BuyValutaWindow.h"

using namespace dialogtest;

namespace {

// Adds two helpers to the shared shop fixture, which supplies the store, the profile, the log
// lines and the calls that advance frames.
class BuyWindows : public ShopDialogTest {
protected:
    // Gives "(none)" both when the node is missing and when it is not a sprite, so a wrong scene
    // shows up as a failed comparison and not as a crash.
    static std::string spriteOf(DialogWindow* window, const std::string& node) {
        auto* sprite = dynamic_cast<AE::SpriteSceneNode*>(window->getScene()->findNode(node));
        return sprite ? sprite->getResourceName() : "(none)";
    }
    // The saved profile, read back after the live one forgot its balances.
    PlayerProfile* reloaded() {
        // Clearing the live profile first means that any balance seen afterwards must have come
        // from the file. The fixture's pointer is fetched again after loading, so later code in
        // the test works on the reloaded profile.
        profile->reset();
        EXPECT_TRUE(properties->loadProfile(profile->getId()));
        profile = properties->getProfile();
        return profile;
    }
};

TEST_F(BuyWindows, BothWindowsBuildFromTheOneDescription) {
    // Drops earlier log lines, so the count below covers only the building of these two windows.
    lines->clear();
    auto* bonus = new BuyBonusWindow();
    auto* moves = new BuyMovesTimeWindow();
    EXPECT_EQ(lines->count("ERROR:"), 0) << (lines->lines().empty() ? "" : lines->lines().front());
    // The casts give both entries one type, which the braced list needs.
    for (DialogWindow* window : {static_cast<DialogWindow*>(bonus), static_cast<DialogWindow*>(moves)}) {
        ASSERT_NE(window->getScene(), nullptr);
        // A button exists twice, as a widget that takes the clicks and as a scene node that is
        // drawn, so btnClose is looked for in both trees.
        for (const char* button : {"btnBuy", "btnClose"})
            EXPECT_NE(window->getWidget()->findChild(button), nullptr) << button;
        for (const char* node : {"root_group", "#icon", "#title", "#desc", "#priceIcon", "#price", "#silver", "btnClose"})
            EXPECT_NE(window->getScene()->findNode(node), nullptr) << node;
        for (const char* marker : {"bonus0h", "bonus4h", "bonus0v", "bonus4v", "center_h", "center_v"})
            EXPECT_NE(window->getScene()->findMarker(marker), nullptr) << marker;
    }
    // These windows are on the heap and are not deleted directly: marking them lets the next frame
    // dispose of them.
    bonus->markForDeletion();
    moves->markForDeletion();
    frame();
}

TEST_F(BuyWindows, EveryKeyHasAnEnglishAndARussianText) {
    const char* keys[] = {"BONUS_GEFEST_TITLE", "BONUS_GEFEST_DESC", "BONUS_AFRODITA_TITLE", "BONUS_AFRODITA_DESC",
                          "BONUS_ZEUS_TITLE", "BONUS_ZEUS_DESC", "BONUS_ARTEMIDA_TITLE", "BONUS_ARTEMIDA_DESC",
                          "BONUS_ARES_TITLE", "BONUS_ARES_DESC", "BUY_MOVES_TITLE", "BUY_MOVES_DESC",
                          "BUY_TIME_TITLE", "BUY_TIME_DESC"};
    for (const char* language : {"en", "ru"}) {
        // The path is relative, so the test must run from the directory that contains media.
        const std::string path = std::string("media/strings/") + language + "/strings0.xml";
        pugi::xml_document document;
        ASSERT_TRUE(document.load_file(path.c_str())) << path;
        // A set holds each key once, so a count of 1 means that the key is present; it does not
        // show that the file has no duplicates.
        std::set<std::string> ids;
        for (pugi::xml_node string : document.child("root").children("string"))
            ids.insert(string.child_value("text"));
        for (const char* key : keys)
            EXPECT_EQ(ids.count(key), 1u) << language << " " << key;
    }
}

// A booster bought with exactly its price: the balance goes to 0, one more booster, result 1, and
// the profile file holds both.
TEST_F(BuyWindows, ABoosterBoughtWithExactlyItsPriceLeavesNoSilverAndIsSaved) {
    // One window serves all five boosters, so each round also shows that it can be opened again
    // after a purchase has hidden it.
    BuyBonusWindow buy;
    RecordingListener owner(&journal, "panel");
    buy.addListener(&owner);
    for (int32_t index = 0; index < 5; ++index) {
        SCOPED_TRACE(index);
        // The price is taken from the store, so the test keeps working when prices change. It only
        // insists that boosters cost silver.
        const Reward price = store->boosterPrice(index);
        ASSERT_EQ(price.currency, Store::kSilver);
        profile->setSilver(price.amount);
        // Remembered before the purchase, so the later check is for one more and not for a fixed
        // total.
        const int32_t held = profile->getBoosterCount(index);
        buy.setBonus(index, "bonus" + std::to_string(index), false);
        settle({&buy});
        ASSERT_EQ(buy.getState(), DialogWindow::SHOWN);
        EXPECT_EQ(textOf(&buy, "#price"), std::to_string(price.amount));
        EXPECT_EQ(spriteOf(&buy, "#priceIcon"), "s_bonus_valuta_silver_ui_p_psd");
        // The window plays the marker made of the given slot name and an h, for example bonus2h
        // for slot bonus2.
        EXPECT_TRUE(hasPlayed(&buy, "bonus" + std::to_string(index) + "h"));
        EXPECT_TRUE(buy.getScene()->findNode("btnClose")->isEnabled());
        frame();
        EXPECT_EQ(textOf(&buy, "#silver"), std::to_string(price.amount));
        click(&buy, "btnBuy");
        settle({&buy});
        EXPECT_EQ(buy.getState(), DialogWindow::HIDDEN);
        // The result tells the owner how the window ended: 1 after a purchase, 2 after the close
        // button, and 0 while neither has happened.
        EXPECT_EQ(buy.getResult(), 1);
        EXPECT_EQ(profile->getSilver(), 0);
        EXPECT_EQ(profile->getBoosterCount(index), held + 1);
        EXPECT_EQ(journal.back(), "panel hidden window result 1");
    }
    PlayerProfile* saved = reloaded();
    EXPECT_EQ(saved->getSilver(), 0);
    // Each booster was bought once, and a count of exactly 1 also shows that the profile started
    // with none.
    for (int32_t index = 0; index < 5; ++index)
        EXPECT_EQ(saved->getBoosterCount(index), 1) << index;
    // The listener is declared after the window and so is destroyed before it. Without this call
    // the window would keep a pointer to a dead object.
    buy.removeListener(&owner);
}

// One silver short: nothing is charged and the silver page is asked for, again at every press;
// the window stays shown and listens to the shop. When the shop hides (here its stars page, the
// only page with offers) the window stops listening.
TEST_F(BuyWindows, OneSilverShortAsksForTheSilverPageAtEveryPressAndChargesNothing) {
    BuyValutaWindowSingleton shop;
    BuyBonusWindow buy;
    const Reward price = store->boosterPrice(3);
    profile->setSilver(price.amount - 1);
    // The slot name is independent of the booster: booster 3 is shown here at the place of bonus1.
    buy.setBonus(3, "bonus1", false);
    settle({&buy});
    // The second press shows that asking once does not block asking again, and that the window
    // still reacts to its button.
    for (int press = 1; press <= 2; ++press) {
        click(&buy, "btnBuy");
        EXPECT_EQ(shop.getRequestCount(), press);
        EXPECT_EQ(shop.getLastPage(), BuyValutaWindow::kSilverPage);
        EXPECT_FALSE(shop.getLastReplace());
        EXPECT_EQ(shop.getState(), DialogWindow::HIDDEN) << "no silver offers: the page never opens";
        EXPECT_EQ(buy.getState(), DialogWindow::SHOWN);
        EXPECT_EQ(buy.getResult(), 0);
    }
    // The failed purchase made the window a listener of the shop, and the second press did not end
    // that.
    EXPECT_TRUE(shop.hasListener(&buy));
    EXPECT_EQ(profile->getSilver(), price.amount - 1);
    EXPECT_EQ(profile->getBoosterCount(3), 0);

    shop.fillOffers(BuyValutaWindow::kStarsPage, false);
    settle({&shop});
    // Stands in for silver gained in the shop. The window must show the new 777 once the shop has
    // hidden, although nothing touches the window itself.
    profile->setSilver(777);
    shop.hide();
    settle({&shop});
    EXPECT_FALSE(shop.hasListener(&buy));
    EXPECT_EQ(textOf(&buy, "#silver"), "777");
    // Closing after the failed purchase ends with 2, so the owner can tell it from a purchase.
    click(&buy, "btnClose");
    settle({&buy});
    EXPECT_EQ(buy.getResult(), 2);
}

TEST_F(BuyWindows, AWindowThatDiesLeavesTheShopsListeners) {
    BuyValutaWindowSingleton shop;
    auto* buy = new BuyMovesTimeWindow();
    // With no gold the press below cannot buy, which is what makes the window register with the
    // shop.
    profile->setGold(0);
    buy->open(BuyMovesTimeWindow::kTime);
    settle({buy});
    click(buy, "btnBuy");
    // Guards the rest of the test: if the window had never registered, its absence from the
    // listeners later would prove nothing.
    ASSERT_TRUE(shop.hasListener(buy));
    buy->markForDeletion();
    // The window is destroyed during this frame. Afterwards buy is only compared as an address and
    // must not be dereferenced.
    frame();
    EXPECT_FALSE(shop.hasListener(buy));
    // The shop hides later without a dangling listener.
    shop.fillOffers(BuyValutaWindow::kStarsPage, false);
    settle({&shop});
    shop.hide();
    settle({&shop});
    EXPECT_EQ(shop.getState(), DialogWindow::HIDDEN);
}

TEST_F(BuyWindows, ExtraMovesCostTwoHundredFiftyGoldAndExtraTimeFour) {
    BuyValutaWindowSingleton shop;
    BuyMovesTimeWindow buy;
    // One row per attempt: the gold held before, the expected look, and the result and gold
    // afterwards.
    struct Case {
        int32_t kind;
        int32_t gold;
        int32_t price;
        const char* icon;
        const char* title;
        int32_t result;
        int32_t goldAfter;
    };
    // Each kind is tried with enough gold and with one piece too few. With 20 gold the time costs
    // 4 and leaves 16; with 3 the purchase is refused and the 3 remain.
    const Case cases[] = {
        {BuyMovesTimeWindow::kMoves, 250, 250, "s_bonus_plus_step_pass_window_bonus_aktiv_psd", "BUY_MOVES_TITLE", 1, 0},
        {BuyMovesTimeWindow::kMoves, 249, 250, "s_bonus_plus_step_pass_window_bonus_aktiv_psd", "BUY_MOVES_TITLE", 0, 249},
        {BuyMovesTimeWindow::kTime, 20, 4, "s_plus_15_time_icon_select_ui_p_psd", "BUY_TIME_TITLE", 1, 16},
        {BuyMovesTimeWindow::kTime, 3, 4, "s_plus_15_time_icon_select_ui_p_psd", "BUY_TIME_TITLE", 0, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.kind) + " with " + std::to_string(c.gold));
        profile->setGold(c.gold);
        const int32_t silver = profile->getSilver();
        // The shop lives through all rows, so its counter is compared with the value at the start
        // of the row.
        const int32_t requests = shop.getRequestCount();
        buy.open(c.kind);
        settle({&buy});
        ASSERT_EQ(buy.getState(), DialogWindow::SHOWN);
        // This window always plays the centre marker, where the booster window is given a slot.
        EXPECT_TRUE(hasPlayed(&buy, "center_h"));
        EXPECT_EQ(textOf(&buy, "#price"), std::to_string(c.price));
        EXPECT_EQ(spriteOf(&buy, "#priceIcon"), "s_bonus_valuta_gold_ui_p_psd");
        EXPECT_EQ(spriteOf(&buy, "#icon"), c.icon);
        // The text shown in the test is the string key itself, not a translation.
        EXPECT_EQ(textOf(&buy, "#title"), c.title);
        click(&buy, "btnBuy");
        settle({&buy});
        // A refused row expects 0 even straight after a successful one, so opening the window
        // clears the previous result.
        EXPECT_EQ(buy.getResult(), c.result);
        EXPECT_EQ(profile->getGold(), c.goldAfter);
        EXPECT_EQ(profile->getSilver(), silver) << "extensions are paid in gold here";
        if (c.result == 1) {
            EXPECT_EQ(buy.getState(), DialogWindow::HIDDEN);
            // This also replaces the live profile with the saved one, so the next row continues
            // from what was read from the file.
            EXPECT_EQ(reloaded()->getGold(), c.goldAfter);
        } else {
            EXPECT_EQ(shop.getRequestCount(), requests + 1);
            EXPECT_EQ(shop.getLastPage(), BuyValutaWindow::kGoldPage);
            click(&buy, "btnClose");
            settle({&buy});
            EXPECT_EQ(buy.getResult(), 2);
        }
    }
}

TEST_F(BuyWindows, WithTheCloseButtonHiddenItsAreaDoesNothingAndAnUnknownBoosterKeepsTheTexts) {
    BuyBonusWindow buy;
    // The last argument hides the close button.
    buy.setBonus(2, "bonus0", true);
    settle({&buy});
    EXPECT_TRUE(buy.isCloseHidden());
    EXPECT_FALSE(buy.getScene()->findNode("btnClose")->isEnabled());
    // The click lands where the button would be. Several frames pass, so that a hide started by
    // mistake would have time to show.
    click(&buy, "btnClose");
    frames(10);
    EXPECT_EQ(buy.getState(), DialogWindow::SHOWN);
    EXPECT_EQ(textOf(&buy, "#title"), "BONUS_ZEUS_TITLE");
    // The origin moves the window's group, set off beside the button by the marker of the
    // button's slot; the buttons go with the window: the close button's area stays over its face.
    buy.setOrigin(TK::Vector2<float>(300.0f, 200.0f));
    EXPECT_FLOAT_EQ(buy.getScene()->findNode("root_group")->getPosition().x, 300.0f);
    // Both origins lie far to the right and differ in height. In each case the window has to open
    // to the left of its origin, with the clickable area within half a unit of the drawn button.
    for (const TK::Vector2<float>& origin : {TK::Vector2<float>(1130.0f, 200.0f), TK::Vector2<float>(1130.0f, 504.0f)}) {
        buy.setOrigin(origin);
        const TK::Vector2<float> face = buy.getScene()->findNode("btnClose")->getWorldPosition();
        const TK::Vector2<float> area = buy.getWidget()->findChild("btnClose")->getAbsolutePosition();
        EXPECT_NEAR(area.x, face.x, 0.5f);
        EXPECT_NEAR(area.y, face.y, 0.5f);
        EXPECT_LT(buy.getScene()->findNode("window")->getWorldPosition().x, origin.x) << "left of the button";
    }
    buy.hide();
    settle({&buy});
    // Boosters run from 0 to 4, so 9 matches none. The window still opens and keeps the title of
    // booster 2, while the close button, hidden before, is enabled again.
    buy.setBonus(9, "bonus0", false);
    settle({&buy});
    EXPECT_EQ(textOf(&buy, "#title"), "BONUS_ZEUS_TITLE");
    EXPECT_TRUE(buy.getScene()->findNode("btnClose")->isEnabled());
    click(&buy, "btnClose");
    settle({&buy});
    EXPECT_EQ(buy.getResult(), 2);
}

TEST_F(BuyWindows, OpeningWhileAnotherWindowIsVisibleHidesThatOneFirst) {
    BuyBonusWindow first;
    BuyMovesTimeWindow second;
    first.setBonus(0, "bonus0", false);
    settle({&first});
    second.open(BuyMovesTimeWindow::kMoves);
    // Checked before any frame runs: the first window has to start leaving within the call to
    // open. Only after settling is it fully hidden and the second one shown.
    EXPECT_NE(first.getState(), DialogWindow::SHOWN);
    settle({&first, &second});
    EXPECT_EQ(first.getState(), DialogWindow::HIDDEN);
    EXPECT_EQ(second.getState(), DialogWindow::SHOWN);
}

}  // namespace
