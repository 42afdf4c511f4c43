// The currency shop, buy lives, daily reward, help, holiday offer and passive-bonus info windows
// built from the bundled content on the real device: filled, shown, bought from, and closed with
// their results; the profile they charge and grant.
#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>

#include "ShopDialogTest.h"
#include "SaveStream.h"
#include "TranslatedFormat.h"
#include "animationeditor/SpriteSceneNode.h"
#include "dialogs/BuyHeartWindow.h"
#include "dialogs/BuyValutaWindow.h"
#include "dialogs/EverydayBonusWindow.h"
#include "dialogs/HelpWindow.h"
#include "dialogs/HolidayPurchaseWindow.h"
#include "dialogs/InfoPassiveBonusWindow.h"
#include "modes/MainMode.h"
#include "ui/UISceneList.h"

using namespace dialogtest;

namespace {

// Shared base of the tests below. They build real windows, advance them with frame() and settle(),
// and read back scene nodes, the profile's balances and the listener journal. Windows made with
// new are released by markForDeletion(), which takes effect on a later frame.
class ShopWindows : public ShopDialogTest {
protected:
    // A null node gives "(none)" too, since dynamic_cast of a null pointer yields null. A node
    // that findNode does not find therefore shows up as a failed string comparison and not as a
    // crash.
    static std::string spriteOf(AE::ISceneNode* node) {
        auto* sprite = dynamic_cast<AE::SpriteSceneNode*>(node);
        return sprite ? sprite->getResourceName() : "(none)";
    }
};

// ---- descriptions and texts

TEST_F(ShopWindows, EveryWindowBuildsFromItsBundledDescription) {
    // The hearts window keeps a pointer to this mode. The frame() at the end of each round frees
    // the window while the mode is still alive.
    MainMode mode("");
    struct Case {
        const char* what;
        // A factory instead of a ready window, so that construction happens inside the loop, after
        // the log lines are cleared, and an error logged there belongs to the window named by the
        // trace.
        std::function<DialogWindow*()> make;
        std::vector<const char*> buttons;
        std::vector<const char*> nodes;
    };
    const Case cases[] = {
        {"shop", [] { return new BuyValutaWindow(); }, {"btnClose", "list"}, {"#title", "#action_strip", "#action_time_text"}},
        {"hearts", [&] { return new BuyHeartWindow(&mode); }, {"btnBuy", "btnClose", "btnAskFriends"},
         {"btnBuy", "#timeText", "#timeTextTitle", "#heart_price"}},
        {"daily reward", [] { return new EverydayBonusWindow(); }, {"btnOk"},
         {"#day_1", "#day_5", "#award", "#today_panel_1", "#today_panel_2", "#today_1", "#today_2:silver", "#today_2:gold"}},
        {"help", [] { return new HelpWindow(); }, {"btnClose"}, {}},
        {"holiday", [] { return new HolidayPurchaseWindow(); }, {"btnBuy", "btnClose"},
         {"#item0", "#item1", "#item2", "#price", "#price_valuta", "#image"}},
        {"info", [] { return new InfoPassiveBonusWindow(); }, {"btnBuy", "btnClose"},
         {"root_group", "#icon", "#title", "#desc", "#price", "#priceIcon"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        lines->clear();
        DialogWindow* window = c.make();
        EXPECT_EQ(lines->count("ERROR:"), 0) << (lines->lines().empty() ? "" : lines->lines().front());
        // Fatal, because the node lookups below go through this scene.
        ASSERT_NE(window->getScene(), nullptr);
        for (const char* button : c.buttons)
            EXPECT_NE(window->getWidget()->findChild(button), nullptr) << button;
        for (const char* node : c.nodes)
            EXPECT_NE(window->getScene()->findNode(node), nullptr) << node;
        // Building a window must not open it: it stays hidden until something shows or fills it.
        EXPECT_EQ(window->getState(), DialogWindow::HIDDEN);
        window->markForDeletion();
        frame();
    }
}

TEST_F(ShopWindows, EveryKeyOfTheWindowsHasAnEnglishAndARussianText) {
    // This list is kept by hand, so a text key used by a window is checked here once it has been
    // added.
    const char* keys[] = {"WINDOW_SHOPPING_STARS_TITLE", "WINDOW_SHOPPING_CURRENCY_TITLE", "ACTION_LEFT_TIME",
                          "ASK_FOR_LIFES_REQUEST_TEXT", "BUY", "BUY_HEART_TITLE", "NEXT_HEART_IN", "ASK_FRIENDS",
                          "EVERYDAY_BONUS_TITLE", "EVERYDAY_BONUS_TODAY", "DAY_1", "DAY_5", "OK", "MENU_TITLE",
                          "SOUND_VOLUME", "MUSIC_VOLUME", "HELP", "TO_MAP", "MAIN_MENU", "AUTHORS", "ACCEPT",
                          "OPTIONS_TITLE", "FULL_SCREEN", "GAME_CURSOR", "RESET_PROGRESS",
                          "FACEBOOK_BTN_TEXT_CONNECT", "RESET_TITLE", "RESET_TEXT", "HOLD_TO_RESET", "HELP_TITLE",
                          "HELP_TEXT", "HOLIDAY_TITLE", "PASSIVE_BONUS_COLOR_TITLE", "PASSIVE_BONUS_COLOR_DESC",
                          "PASSIVE_BONUS_TIME_TITLE", "PASSIVE_BONUS_TIME_DESC", "PASSIVE_BONUS_MOVES_TITLE",
                          "PASSIVE_BONUS_MOVES_DESC", "BOOM_BONUS_TITLE", "BOOM_BONUS_DESC"};
    for (const char* language : {"en", "ru"}) {
        SCOPED_TRACE(language);
        pugi::xml_document document;
        // The path is relative, so the test has to run from the directory that holds media. A file
        // that does not load ends the test, as there would be nothing to look up.
        ASSERT_TRUE(document.load_file((std::string("./media/strings/") + language + "/strings0.xml").c_str()));
        std::map<std::string, std::string> texts;
        // The file pairs a key in "text" with its wording in "translate". Assigning through the
        // map means that a repeated key keeps its last translation.
        for (pugi::xml_node entry : document.child("root").children("string"))
            texts[entry.child("text").text().get()] = entry.child("translate").text().get();
        for (const char* key : keys) {
            // Asked before texts[key], because operator[] would insert an empty entry and blur an
            // absent key with one whose translation is blank.
            ASSERT_TRUE(texts.count(key)) << key;
            EXPECT_FALSE(texts[key].empty()) << key;
        }
        // The countdown's format takes the three numbers the shop gives it.
        std::string filled;
        const FormatArg args[] = {1, 2, 5};
        // The numbers 1, 2 and 5 must come out as 01:02:05, so both languages have to pad to two
        // digits and keep the order. The result is searched for the digits because the words
        // around them differ by language.
        EXPECT_TRUE(formatChecked(texts["ACTION_LEFT_TIME"], args, filled)) << texts["ACTION_LEFT_TIME"];
        EXPECT_NE(filled.find("01:02:05"), std::string::npos) << filled;
    }
}

// ---- the shop

TEST_F(ShopWindows, TheStarsPageListsTheStoresOffersAndTheCurrencyPagesShowNothing) {
    BuyValutaWindow shop;
    RecordingListener caller(&journal, "caller");
    shop.addListener(&caller);
    // Both currency pages are empty here. The window still remembers which page was asked for, but
    // it stays hidden and tells its listener nothing.
    for (int32_t kind : {BuyValutaWindow::kSilverPage, BuyValutaWindow::kGoldPage}) {
        SCOPED_TRACE(kind);
        shop.fillOffers(kind, true);
        frames(2);
        EXPECT_EQ(shop.getState(), DialogWindow::HIDDEN);
        EXPECT_TRUE(shop.getRows().empty());
        EXPECT_EQ(shop.getLastPage(), kind);
    }
    EXPECT_TRUE(journal.empty()) << "a listener of an empty page waits for nothing";

    shop.fillOffers(BuyValutaWindow::kStarsPage, false);
    EXPECT_EQ(textOf(&shop, "#title"), "WINDOW_SHOPPING_STARS_TITLE");  // translated when drawn
    EXPECT_FALSE(enabled(shop.getScene(), "#action_strip"));
    EXPECT_FALSE(enabled(shop.getScene(), "#action_time"));
    // The expected rows come from the store itself, so a change to the offers' amounts or prices
    // does not break this test.
    const std::vector<StoreProduct> offers = store->starOffers(3);
    // Fatal, since the loop below uses the offers' index to reach into the rows.
    ASSERT_EQ(shop.getRows().size(), offers.size());
    ASSERT_EQ(shop.getList()->getItemCount(), int32_t(offers.size()));
    for (size_t i = 0; i < offers.size(); ++i) {
        SCOPED_TRACE(i);
        const ValutaPurchaseItem* row = shop.getRows()[i];
        AE::ISceneNode* scene = row->getItem()->getNode();
        // Ids go by pairs: rows 0 and 1 are both "item:0", rows 2 and 3 both "item:1". An id does
        // not single out a row, so the tests reach rows through getRows().
        EXPECT_EQ(row->getItem()->getId(), "item:" + std::to_string(i / 2));
        EXPECT_EQ(textIn(scene, "#amount"), std::to_string(offers[i].amount));
        EXPECT_EQ(textIn(scene, "#price"), TK::formatString("%.0f", double(offers[i].price)));
        EXPECT_EQ(spriteOf(scene->findNode("#icon")), "s_star_valuta_sale_" + std::to_string(i + 1));
        EXPECT_EQ(spriteOf(scene->findNode("#btnIcon")), "s_Layer_4_panel_valuta_psd");  // priced in silver
        EXPECT_EQ(textIn(scene, "#old_amount"), "") << "no sale: the scene's own text";
    }
    settle({&shop});
    EXPECT_EQ(shop.getState(), DialogWindow::SHOWN);
    // A second fill replaces the rows instead of adding to them.
    shop.fillOffers(BuyValutaWindow::kStarsPage, false);
    EXPECT_EQ(shop.getList()->getItemCount(), int32_t(offers.size()));
    // The listener was declared after the shop and is destroyed before it, so it is taken off
    // while both still exist.
    shop.removeListener(&caller);
}

TEST_F(ShopWindows, ARowShowsItsOfferByIndexCurrencyAndMultiplier) {
    BuyValutaWindow page;
    struct Case {
        int32_t index, grantKind, currency, multiplier;
        float price;
        const char* icon;
        const char* btnIcon;  // "" when hidden
        const char* price_text;
        const char* amount;
        const char* oldAmount;
        bool profit;  // the offer is a good deal: its mark shows
    };
    // The icon number is the index plus one and stops at 6, so index 9 still gives 6. Currencies 1
    // to 3 show a mark and a price without decimals (12.4 reads "12"). Currency 0 shows no mark
    // but the price with its currency name, "4.99 EUR". The unknown currency 7 shows neither mark
    // nor price. A multiplier of 3 turns 5 into 15 and puts the 5 in the old amount.
    const Case cases[] = {
        {0, 3, 1, 1, 75.0f, "s_star_valuta_sale_1", "s_Layer_4_panel_valuta_psd", "75", "5", "", false},
        {4, 1, 2, 1, 12.4f, "s_silver_valuta_sale_5", "s_Layer_3_panel_valuta_psd", "12", "5", "", true},
        {5, 2, 3, 1, 3.0f, "s_gold_valuta_sale_6", "s_Layer_5_panel_valuta_psd", "3", "5", "", false},
        {9, 2, 1, 3, 10.0f, "s_gold_valuta_sale_6", "s_Layer_4_panel_valuta_psd", "10", "15", "5", true},
        {1, 1, 0, 2, 4.99f, "s_silver_valuta_sale_2", "", "4.99 EUR", "10", "5", false},
        {2, 3, 7, 1, 1.0f, "s_star_valuta_sale_3", "", "", "5", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        StoreProduct offer;
        offer.grantKind = c.grantKind;
        // The same amount in each case, so any other number in "#amount" can only come from the
        // multiplier.
        offer.amount = 5;
        offer.price = c.price;
        offer.priceCurrency = c.currency;
        offer.currencyName = "EUR";
        offer.profit = c.profit;
        // The test owns this item and deletes it at the end of the round. The row only works on
        // it, and a row that freed it as well would delete it twice.
        auto* item = new TK::UISceneListItem("valuta_purchase_item_xml", "row");
        ValutaPurchaseItem row(item, offer, c.index, c.multiplier, &page);
        AE::ISceneNode* scene = item->getNode();
        EXPECT_EQ(spriteOf(scene->findNode("#icon")), c.icon);
        EXPECT_EQ(enabled(scene, "#btnIcon"), std::string(c.btnIcon) != "");
        if (std::string(c.btnIcon) != "") {
            EXPECT_EQ(spriteOf(scene->findNode("#btnIcon")), c.btnIcon);
        }
        EXPECT_EQ(textIn(scene, "#price"), c.price_text);
        EXPECT_EQ(textIn(scene, "#amount"), c.amount);
        EXPECT_EQ(textIn(scene, "#old_amount"), c.oldAmount);
        scene->setEnabled(true);  // as the list shows a row: its whole tree
        // Runs the tree once without advancing time, before the colours below are read.
        scene->update(0.0f);
        AE::ISceneNode* mark = scene->findNode("profitMark");
        ASSERT_NE(mark, nullptr);
        // Being enabled is not enough to be seen, because enabling the whole tree above also
        // switches the marks on. A mark that should stay hidden can do so through zero alpha, so
        // both are checked.
        EXPECT_EQ(mark->isEnabled() && mark->getDerivedColor().getAlpha() > 0, c.profit);
        AE::ISceneNode* currency = scene->findNode("#btnIcon");
        EXPECT_EQ(currency->isEnabled() && currency->getDerivedColor().getAlpha() > 0, std::string(c.btnIcon) != "")
            << "a row without a currency mark keeps it hidden when the list shows the row";
        delete item;
    }
}

TEST_F(ShopWindows, BuyingStarsPaysTheirSilverAndClosesThePageWithResultZero) {
    BuyValutaWindow shop;
    RecordingListener caller(&journal, "caller");
    shop.addListener(&caller);
    // A leftover from an earlier use. The result 0 expected at the end therefore has to be set by
    // the window and cannot be a default that was never touched.
    shop.setResult(7);
    shop.fillOffers(BuyValutaWindow::kStarsPage, false);
    ValutaPurchaseItem* five = shop.getRows()[1];  // 5 stars for 150 silver
    // An event that arrives during the opening animation must not buy, otherwise an early click
    // would charge 150 and leave 200.
    five->onEvent(five->getItem(), "purchaseItem");  // still showing: nothing
    EXPECT_EQ(profile->getSilver(), 350);
    settle({&shop});

    // A real click on the row's button.
    AE::ISceneNode* button = five->getItem()->getNode()->findNode("#btn:purchaseItem");
    ASSERT_NE(button, nullptr);
    // The offset moves the point away from the node's own position and into the button's area.
    const int x = int(button->getWorldPosition().x) + 40, y = int(button->getWorldPosition().y) + 20;
    // Here a frame passes between press and release, as in an ordinary click. The next test covers
    // press and release without a frame in between.
    press(x, y);
    frame();
    release(x, y);
    // Read before settle(): the 150 silver is taken on release (350 - 150 = 200), not when the
    // closing animation ends.
    EXPECT_EQ(profile->getSilver(), 200);
    EXPECT_EQ(profile->getTotalStars(), 5);
    settle({&shop});
    EXPECT_EQ(journal.back(), "caller hidden window result 0");

    // The saved profile holds the purchase.
    profile->reset();  // forgets the balances without saving
    // Shows that the reset really put the starting balance back. The 200 found after loading can
    // then only come from the saved profile, not from values still in memory.
    ASSERT_EQ(profile->getSilver(), 350);
    ASSERT_TRUE(properties->loadProfile(profile->getId()));
    EXPECT_EQ(properties->getProfile()->getSilver(), 200);
    EXPECT_EQ(properties->getProfile()->getTotalStars(), 5);
    shop.removeListener(&caller);
}

// Every row of every shop page buys with a tap made right where the pointer has just arrived
// (moved, pressed and let go before the next frame: a touch screen's tap, a quick click at the end
// of a fast move), from a pointer that rested outside the list or on the row before it: the page
// closes with result 0 and the goods are there.
TEST_F(ShopWindows, EveryRowBuysWithATapWhereThePointerArrives) {
    int tapped = 0;
    for (int32_t kind : {BuyValutaWindow::kStarsPage, BuyValutaWindow::kSilverPage, BuyValutaWindow::kGoldPage}) {
        // The loop has no bound of its own, because the number of rows is known only after a fill.
        // It ends when the index reaches the row count, so an empty page ends at once. A fresh
        // shop is built for each row because a purchase closes the page.
        for (size_t i = 0;; ++i) {
            BuyValutaWindow shop;
            shop.fillOffers(kind, false);
            if (i >= shop.getRows().size())
                break;
            SCOPED_TRACE("page " + std::to_string(kind) + ", row " + std::to_string(i));
            RecordingListener caller(&journal, "caller");
            shop.addListener(&caller);
            // Topped up for each row, so that no price sends the tap to a currency page instead of
            // a purchase.
            profile->setSilver(100000);
            profile->setGold(100000);
            const int32_t stars = profile->getTotalStars();
            settle({&shop});
            ASSERT_EQ(shop.getState(), DialogWindow::SHOWN);
            auto buttonPoint = [&](size_t row) {
                AE::ISceneNode* button = shop.getRows()[row]->getItem()->getNode()->findNode("#btn:purchaseItem");
                return std::pair<int, int>{int(button->getWorldPosition().x) + 40, int(button->getWorldPosition().y) + 20};
            };
            // Row 0 has no row before it, so the pointer rests at (20, 20), outside the list.
            // Later rows start from the button of the row above, which makes the pointer cross
            // from one row to the next.
            const auto [restX, restY] = i == 0 ? std::pair<int, int>{20, 20} : buttonPoint(i - 1);
            moveTo(restX, restY);
            frame();
            const auto [x, y] = buttonPoint(i);
            // No frame runs between the move to the button and the press, so the list has to find
            // the row under the pointer at the tap itself and cannot rely on a hover noticed in an
            // earlier frame.
            tap(x, y);
            settle({&shop});
            EXPECT_EQ(shop.getState(), DialogWindow::HIDDEN);
            ASSERT_FALSE(journal.empty());
            EXPECT_EQ(journal.back(), "caller hidden window result 0");
            if (kind == BuyValutaWindow::kStarsPage) {
                // Only the stars page has its goods counted. For the other kinds the closing
                // result is the check.
                EXPECT_EQ(profile->getTotalStars(), stars + shop.getRows()[i]->getOffer().amount);
            }
            shop.removeListener(&caller);
            ++tapped;
        }
    }
    // Keeps the test from passing without a single tap if all pages came up empty.
    EXPECT_GT(tapped, 0);
}

TEST_F(ShopWindows, WithTooLittleSilverARowOpensItsOwnSilverPageAndChangesNothing) {
    // Less than the price of the row used below, so a purchase has to be refused.
    profile->setSilver(100);
    BuyValutaWindow shop;
    shop.fillOffers(BuyValutaWindow::kStarsPage, false);
    settle({&shop});
    ValutaPurchaseItem* twenty = shop.getRows()[3];
    for (int click = 0; click < 2; ++click) {
        twenty->onEvent(twenty->getItem(), "purchaseItem");
        ASSERT_NE(twenty->getSubShop(), nullptr);
        EXPECT_EQ(twenty->getSubShop()->getLastPage(), BuyValutaWindow::kSilverPage);
        // The count goes 1, then 2, which shows that the row keeps one sub-shop and asks it again.
        // A new window for each click would start over and report 1 the second time.
        EXPECT_EQ(twenty->getSubShop()->getRequestCount(), click + 1) << "the same page asked again";
        // There are no silver offers: the page does not open and this one stays.
        EXPECT_EQ(twenty->getSubShop()->getState(), DialogWindow::HIDDEN);
    }
    // The row reacts to the name of the event: any name but "purchaseItem" leaves the request
    // count at 2.
    twenty->onEvent(twenty->getItem(), "otherButton");
    EXPECT_EQ(twenty->getSubShop()->getRequestCount(), 2);
    EXPECT_EQ(profile->getSilver(), 100);
    EXPECT_EQ(profile->getTotalStars(), 0);
    EXPECT_EQ(shop.getState(), DialogWindow::SHOWN);
    // The row's page goes with the row when the shop is refilled.
    shop.fillOffers(BuyValutaWindow::kStarsPage, false);
    // Windows are removed on a frame, not at once. After it the shop itself is the one window
    // left.
    frame();
    EXPECT_EQ(mDialogs->getWindows().size(), 1u);
}

TEST_F(ShopWindows, TheSaleCountsDownOnTheCalendarClockAndClosesThePageAtTheEnd) {
    BuyValutaWindow shop;
    shop.fillOffers(BuyValutaWindow::kStarsPage, false);
    settle({&shop});
    // Only a gold page with a multiplier other than 1 has a sale.
    shop.showSale(BuyValutaWindow::kStarsPage, 2, sNow + 100);
    EXPECT_FALSE(shop.isSaleShown());
    shop.showSale(BuyValutaWindow::kGoldPage, 1, sNow + 100);
    EXPECT_FALSE(shop.isSaleShown());
    // 3725 seconds is 1 hour, 2 minutes and 5 seconds, which gives the first text below, 01:02:05.
    shop.showSale(BuyValutaWindow::kGoldPage, 3, sNow + 3725);
    EXPECT_TRUE(shop.isSaleShown());
    EXPECT_TRUE(enabled(shop.getScene(), "#action_strip"));
    EXPECT_TRUE(enabled(shop.getScene(), "#action_time_text"));
    EXPECT_EQ(textOf(&shop, "#action_title"), "x3");
    // Each advance is added to the clock left by the step before. After 65 seconds 3660 remain
    // (01:01:00), after 3659 more 1 remains, and the last second brings it to 0, where the page
    // begins to hide. The order of the steps therefore matters.
    const struct {
        int64_t advance;
        const char* text;
        int state;
    } steps[] = {
        {0, "Sale ends in 01:02:05", DialogWindow::SHOWN},
        {65, "Sale ends in 01:01:00", DialogWindow::SHOWN},
        {3659, "Sale ends in 00:00:01", DialogWindow::SHOWN},
        {1, "Sale ends in 00:00:00", DialogWindow::HIDING},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.text);
        sNow += step.advance;
        frame();
        EXPECT_EQ(textOf(&shop, "#action_time_text"), step.text);
        EXPECT_EQ(shop.getState(), step.state);
    }
}

TEST_F(ShopWindows, TheSharedShopServesTheBlockerAndIsFoundThroughItsSingleton) {
    // Made with new so that its end can be observed: the constructor registers the instance and
    // the destructor must clear it, or later lookups would get a dangling pointer.
    auto* shared = new BuyValutaWindowSingleton();
    EXPECT_EQ(BuyValutaWindowSingleton::instancePointer(), shared);
    shared->fillOffers(BuyValutaWindow::kStarsPage, true);
    frame();
    settle({shared});
    EXPECT_EQ(shared->getState(), DialogWindow::SHOWN);
    EXPECT_EQ(shared->getRows().size(), 4u);
    click(shared, "btnClose");
    settle({shared});
    EXPECT_EQ(shared->getState(), DialogWindow::HIDDEN);
    delete shared;
    EXPECT_EQ(BuyValutaWindowSingleton::instancePointer(), nullptr);
}

// ---- buy lives

TEST_F(ShopWindows, BuyingAHeartTakesElevenGoldOrOpensTheGoldPage) {
    MainMode mode("");
    // The hearts window is given only the mode, so it reaches this shop through the singleton. The
    // shop has to exist before the click that runs short of gold.
    BuyValutaWindowSingleton shop;
    struct Case {
        int32_t gold;
        uint32_t heartsAfter;
        int32_t goldAfter;
        int state;  // of the hearts window after the click
        int32_t shopRequests;
    };
    // The price is 11 gold. With 10 the purchase is refused and the gold page asked for, 11 is
    // just enough and leaves 0, and 40 leaves 29. The window stays open only in the refused case.
    const Case cases[] = {
        {10, 0, 10, DialogWindow::SHOWN, 1},
        {11, 1, 0, DialogWindow::HIDING, 0},
        {40, 1, 29, DialogWindow::HIDING, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gold);
        // No hearts, with the wait for the next one begun 100 seconds ago, so a heart found after
        // the click is the bought one.
        setHearts(mode, 0, sNow - 100);
        profile->setGold(c.gold);
        // One shop serves all the cases and its counter keeps growing, so the requests of a case
        // are measured as a difference.
        const int32_t requests = shop.getRequestCount();
        auto* hearts = new BuyHeartWindow(&mode);
        EXPECT_EQ(textOf(hearts, "#heart_price"), "-11");
        hearts->show(false);
        frame();
        hearts->buyClicked();  // still showing: nothing
        EXPECT_EQ(profile->getGold(), c.gold);
        settle({hearts});
        click(hearts, "btnBuy");
        EXPECT_EQ(mode.getHearts(), c.heartsAfter);
        EXPECT_EQ(profile->getGold(), c.goldAfter);
        // No settle() after the click, so a successful purchase is caught while the window is
        // still closing.
        EXPECT_EQ(hearts->getState(), c.state);
        EXPECT_EQ(shop.getRequestCount() - requests, c.shopRequests);
        if (c.shopRequests) {
            EXPECT_EQ(shop.getLastPage(), BuyValutaWindow::kGoldPage);
        }
        hearts->markForDeletion();
        frame();
    }
}

TEST_F(ShopWindows, TheHeartsWindowCountsDownAndClosesItselfOnceAHeartIsThere) {
    MainMode mode("");
    auto* hearts = new BuyHeartWindow(&mode);
    // The last argument is the time the wait began. Starting it kHeartSeconds - 125 seconds ago
    // leaves 125 seconds, shown as 02:05.
    setHearts(mode, 0, sNow - (MainMode::kHeartSeconds - 125));
    hearts->show(false);
    frame();
    EXPECT_EQ(textOf(hearts, "#timeText"), "02:05");
    EXPECT_TRUE(enabled(hearts->getScene(), "#timeText"));
    EXPECT_TRUE(enabled(hearts->getScene(), "#timeTextTitle"));
    // Kept for the checks after the heart arrives. The pointer stays valid because the window is
    // not freed before the end of the test.
    TK::UIWidget* buy = hearts->getWidget()->findChild("btnBuy");
    EXPECT_TRUE(buy->isEnabled()) << "usable with no heart, even while showing";
    EXPECT_TRUE(buy->getParent()->isVisible());
    settle({hearts});
    // 125 - 65 leaves 60 seconds, so the minute must read 01:00 and not 00:60.
    sNow += 65;
    frame();
    EXPECT_EQ(textOf(hearts, "#timeText"), "01:00");
    EXPECT_EQ(hearts->getState(), DialogWindow::SHOWN);
    // The heart's time comes: the window hides on the next frame.
    sNow += 60;
    frame();
    EXPECT_EQ(mode.getHearts(), 1u);
    EXPECT_EQ(hearts->getState(), DialogWindow::HIDING);
    EXPECT_FALSE(buy->isEnabled());
    EXPECT_FALSE(buy->getParent()->isVisible());
    settle({hearts});

    // With every heart the time is not drawn, and the window closes as soon as it has shown.
    setHearts(mode, 5, sNow);
    hearts->show(false);
    frame();
    EXPECT_FALSE(enabled(hearts->getScene(), "#timeText"));
    EXPECT_FALSE(enabled(hearts->getScene(), "#timeTextTitle"));
    // The first settle() finishes the opening, the frame lets the window notice that there are
    // hearts and start closing, and the second settle() finishes that.
    settle({hearts});
    frame();
    settle({hearts});
    EXPECT_EQ(hearts->getState(), DialogWindow::HIDDEN);
    hearts->markForDeletion();
    frame();  // freed while the mode it reads still lives
}

TEST_F(ShopWindows, TheHeartsTimeReadsAsMinutesAndSeconds) {
    // Minutes and seconds are padded to two digits, but minutes do not roll over into hours: 6000
    // seconds read 100:00.
    const std::pair<int64_t, const char*> cases[] = {{0, "00:00"}, {59, "00:59"}, {60, "01:00"},
                                                     {125, "02:05"}, {1200, "20:00"}, {6000, "100:00"}};
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(BuyHeartWindow::formatTime(seconds), text) << seconds;
}

TEST_F(ShopWindows, AskingFriendsForAHeartKeepsTheWindowOpen) {
    MainMode mode("");
    // The wait starts now, so no heart can arrive during the test and the count must still be 0
    // after asking.
    setHearts(mode, 0, sNow);
    auto* hearts = new BuyHeartWindow(&mode);
    hearts->show(false);
    settle({hearts});
    click(hearts, "btnAskFriends");
    EXPECT_EQ(hearts->getState(), DialogWindow::SHOWN);
    EXPECT_EQ(mode.getHearts(), 0u);
    EXPECT_EQ(lines->count("ERROR:"), 0);
    hearts->markForDeletion();
    frame();  // freed while the mode it reads still lives
}

// ---- daily reward

TEST_F(ShopWindows, TheDailyRewardTicksTheTakenDaysAndShowsTodaysReward) {
    auto* daily = new EverydayBonusWindow();
    const char* silver[] = {"50", "100", "150", "200", "250"};
    for (int d = 1; d <= 5; ++d) {
        AE::ISceneNode* panel = daily->getScene()->findNode("#day_" + std::to_string(d));
        EXPECT_EQ(textIn(panel, "#amount_s"), silver[d - 1]) << d;
        // Only the fifth day carries gold. The other panels have an empty gold text, and the coin
        // check below skips them.
        EXPECT_EQ(textIn(panel, "#amount_g"), d == 5 ? "5" : "") << d;
        // A gold amount is no bare number: a gold coin stands on its line (the amount is centred
        // down on a line through the coin).
        if (textIn(panel, "#amount_g").empty())
            continue;
        const float line = panel->findNode("#amount_g")->getPosition().y;
        const auto& children = panel->getChildren();
        // Looks among the panel's direct children for an enabled coin whose span, from its top to
        // its top plus its scaled height, contains the y of the amount. Both positions are local,
        // not world coordinates.
        EXPECT_TRUE(std::any_of(children.begin(), children.end(), [&](AE::ISceneNode* child) {
            const float top = child->getPosition().y;
            return child->isEnabled() && spriteOf(child) == "coin_gold" && line >= top &&
                   line <= top + child->getSize().y * child->getScaleY();
        })) << "day " << d << " shows its gold without a gold coin";
    }
    struct Case {
        uint32_t count;
        int taken;
        bool award;
        int panel;  // 0 none, 1 or 2 items
        const char* today1;
        const char* todaySilver;
        const char* todayGold;
    };
    // One window goes through all the cases, so their order matters. A panel that is not in use
    // keeps its old text: with count 5 the first panel still reads 150 from count 3, and with
    // count 1 the second still reads 250 and 5 from count 5.
    const Case cases[] = {
        {0, 0, false, 0, "", "", ""},
        {3, 3, true, 1, "150", "", ""},
        {5, 5, true, 2, "150", "250", "5"},
        {1, 1, true, 1, "50", "250", "5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        profile->setDailyRewardCount(c.count);
        // Takes the count from the profile, fills the panels and opens the window: no show() is
        // called, yet it reaches SHOWN below. Calling it again after btnOk reopens the same
        // window.
        daily->setup();
        for (int d = 1; d <= 5; ++d) {
            AE::ISceneNode* panel = daily->getScene()->findNode("#day_" + std::to_string(d));
            // Days up to the count show the tick and the current background, later ones their
            // silver and the next background, so two of these four nodes must be on and the other
            // two off.
            const bool taken = d <= c.taken;
            EXPECT_EQ(enabled(panel, "#check"), taken) << d;
            EXPECT_EQ(enabled(panel, "#sub_current"), taken) << d;
            EXPECT_EQ(enabled(panel, "#silver"), !taken) << d;
            EXPECT_EQ(enabled(panel, "#sub_next"), !taken) << d;
        }
        EXPECT_EQ(enabled(daily->getScene(), "#award"), c.award);
        EXPECT_EQ(enabled(daily->getScene(), "#today_panel_1"), c.panel == 1);
        EXPECT_EQ(enabled(daily->getScene(), "#today_panel_2"), c.panel == 2);
        EXPECT_EQ(textOf(daily, "#today_1"), c.today1);
        EXPECT_EQ(textOf(daily, "#today_2:silver"), c.todaySilver);
        EXPECT_EQ(textOf(daily, "#today_2:gold"), c.todayGold);
        settle({daily});
        EXPECT_EQ(daily->getState(), DialogWindow::SHOWN);
        click(daily, "btnOk");
        settle({daily});
        EXPECT_EQ(daily->getState(), DialogWindow::HIDDEN);
    }
    daily->markForDeletion();
}

TEST_F(ShopWindows, ADayCountBeyondTheTrackShowsTheLastDay) {
    auto* daily = new EverydayBonusWindow();
    // Counts above five are held to day five, and a negative one ticks nothing. The negative count
    // runs last, so the window also has to take back the tick and the panel that the large ones
    // switched on.
    for (int32_t day : {6, 4'000'000, -3}) {
        SCOPED_TRACE(day);
        daily->fill(day);
        const bool last = day > 0;
        EXPECT_EQ(enabled(daily->getScene()->findNode("#day_5"), "#check"), last);
        EXPECT_EQ(enabled(daily->getScene(), "#today_panel_2"), last);
    }
    EXPECT_EQ(lines->count("ERROR:"), 0);
    daily->markForDeletion();
}

// ---- help and holiday

TEST_F(ShopWindows, HelpOpensAndCloses) {
    // The help tells the game's own move: a click on a group of one colour, not a swap of two pieces.
    const std::string text = TK::wideToUtf8(TK::TextManager::getInstance()->translate("HELP_TEXT"));
    // rfind with position 0 can match only at the very start, so this is a "begins with" test.
    EXPECT_EQ(text.rfind("Click a group", 0), 0u) << text;
    // Leaving out the first letter catches "Swap" as well as "swap".
    EXPECT_EQ(text.find("wap"), std::string::npos) << text;
    auto* help = new HelpWindow();
    help->open();
    settle({help});
    EXPECT_EQ(help->getState(), DialogWindow::SHOWN);
    click(help, "btnClose");
    settle({help});
    EXPECT_EQ(help->getState(), DialogWindow::HIDDEN);
    help->markForDeletion();
}

TEST_F(ShopWindows, TheHolidayWindowShowsOnlyARunningOfferAndItsBuyTakesNothing) {
    auto* holiday = new HolidayPurchaseWindow();
    holiday->show(false);
    frame();
    EXPECT_EQ(holiday->getState(), DialogWindow::HIDDEN) << "no offer runs";

    struct Case {
        size_t items;
        std::vector<bool> panels;
    };
    // Four items fill the three panels and the fourth is dropped. The empty offer comes last, so
    // panels switched on in the round before have to be switched off again.
    const Case cases[] = {{1, {true, false, false}}, {4, {true, true, true}}, {0, {false, false, false}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.items);
        store->clearOffers();
        auto offer = std::make_unique<TimedOffer>();
        offer->name = "holiday";
        // Begins an hour before the test's clock and ends 3650 days after the system's, so the
        // offer cannot run out while the test is running.
        std::time_t begin = std::time_t(sNow) - 3600, end = std::time_t(std::time(nullptr)) + 86400 * 3650;
        // The result is copied at once because std::localtime may return the same internal buffer
        // on each call, and the second call would then overwrite the first date.
        offer->beginDate = *std::localtime(&begin);
        offer->endDate = *std::localtime(&end);
        auto contents = std::make_unique<HolidayOfferContents>();
        // Four kinds, enough for the largest case. More items in a case would need a longer array.
        // The amounts grow as 100, 200, 300, 400, so each panel's number shows which item it took.
        const int32_t kinds[] = {1, 2, 3, 1};
        for (size_t i = 0; i < c.items; ++i)
            contents->items.push_back({kinds[i], int32_t(100 * (i + 1))});
        contents->price = "4.99";
        contents->priceCurrency = "EUR";
        contents->picture = mSprites->createSpriteFromScript("shop_sprites", "coin_gold", "default");
        offer->contents = std::move(contents);
        // Ownership of the offer and its contents passes to the store, so from here on the offer
        // is reached through findActiveOffer().
        store->addOffer(std::move(offer));
        ASSERT_NE(store->findActiveOffer(), nullptr);

        holiday->show(false);
        for (int i = 0; i < 3; ++i) {
            AE::ISceneNode* panel = holiday->getScene()->findNode("#item" + std::to_string(i));
            EXPECT_EQ(panel->isEnabled(), c.panels[size_t(i)]) << i;
            if (c.panels[size_t(i)]) {
                EXPECT_EQ(textIn(panel, "#amount"), std::to_string(100 * (i + 1)));
            }
        }
        if (c.items >= 2) {
            // The second item is of kind 2 and uses the same picture as currency 2 in the shop's
            // rows.
            EXPECT_EQ(spriteOf(holiday->getScene()->findNode("#item1")->findNode("#icon")), "s_Layer_3_panel_valuta_psd");
        }
        EXPECT_EQ(textOf(holiday, "#price"), "4.99");
        EXPECT_EQ(textOf(holiday, "#price_valuta"), "EUR");
        auto* image = dynamic_cast<AE::SpriteSceneNode*>(holiday->getScene()->findNode("#image"));
        EXPECT_NE(image->getSprite(), store->findActiveOffer() ? nullptr : image->getSprite());
        settle({holiday});
        // Read just before the click: the buy button closes the window but must leave both
        // balances as they were.
        const int32_t silver = profile->getSilver(), gold = profile->getGold();
        click(holiday, "btnBuy");
        settle({holiday});
        EXPECT_EQ(holiday->getState(), DialogWindow::HIDDEN);
        EXPECT_EQ(profile->getSilver(), silver);
        EXPECT_EQ(profile->getGold(), gold);
    }
    holiday->markForDeletion();
}

// ---- passive-bonus info

TEST_F(ShopWindows, TheInfoWindowShowsTheBonusByKindAndLimit) {
    auto* info = new InfoPassiveBonusWindow();
    struct Case {
        int32_t kind;
        bool timeLimited;
        const char* icon;
        const char* title;
    };
    // Only for kind 1 does the time limit choose between two looks, extra time or extra moves. The
    // unknown kind 9 keeps the icon and title of the case before it, so it has to follow the kind
    // 2 case.
    const Case cases[] = {
        {0, false, "s_bonus_minus_tsvet_pass_window_bonus_aktiv_psd", "PASSIVE_BONUS_COLOR_TITLE"},
        {1, true, "s_bonus_plus_time_pass_window_bonus_aktiv_psd", "PASSIVE_BONUS_TIME_TITLE"},
        {1, false, "s_bonus_plus_step_pass_window_bonus_aktiv_psd", "PASSIVE_BONUS_MOVES_TITLE"},
        {2, true, "s_bonus_plus_bonus_pass_window_bonus_aktiv_psd", "BOOM_BONUS_TITLE"},
        {9, false, "s_bonus_plus_bonus_pass_window_bonus_aktiv_psd", "BOOM_BONUS_TITLE"},  // unchanged
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        info->setTimeLimited(c.timeLimited);
        // Fills the window and starts showing it. The limit is set beforehand because it decides
        // which icon and title kind 1 gets.
        info->setBonus(c.kind, "center");
        EXPECT_EQ(info->getState(), DialogWindow::SHOWING);
        EXPECT_EQ(spriteOf(info->getScene()->findNode("#icon")), c.icon);
        EXPECT_EQ(TK::wideToUtf8(dynamic_cast<AE::TextSceneNode*>(info->getScene()->findNode("#title"))->getText()),
                  c.title);
        EXPECT_EQ(textOf(info, "#price"), std::to_string(store->passiveBonusPrice(c.kind).amount));
        EXPECT_EQ(spriteOf(info->getScene()->findNode("#priceIcon")), "s_bonus_valuta_silver_ui_p_psd");
        EXPECT_EQ(info->getPlacement(), "center");
        settle({info});
        // The price stands between the description and the buttons, not under the buttons.
        float buttonsTop = float(kHeight);
        // Screen y grows downward, so the smaller value is the higher button, and the price has to
        // end above it.
        for (const char* button : {"btnBuy", "btnClose"})
            buttonsTop = std::min(buttonsTop, info->getWidget()->findChild(button)->getAbsolutePosition().y);
        AE::ISceneNode* priceIcon = info->getScene()->findNode("#priceIcon");
        EXPECT_LE(priceIcon->getWorldPosition().y + priceIcon->getSize().y * priceIcon->getScaleY(), buttonsTop);
        EXPECT_LE(info->getScene()->findNode("#price")->getWorldPosition().y + 20.0f, buttonsTop);
        click(info, "btnClose");
        settle({info});
        // Closing without buying reports 0, whereas a purchase reports 1.
        EXPECT_EQ(info->getResult(), 0);
    }
    info->setOrigin({300.0f, 500.0f});
    EXPECT_FLOAT_EQ(info->getScene()->findNode("root_group")->getWorldPosition().x, 300.0f);
    EXPECT_FLOAT_EQ(info->getScene()->findNode("root_group")->getWorldPosition().y, 500.0f);
    // Shown, the pointer is an arrow rising to the slot from below: the origin is the top of the
    // slot's picture, whose frame ends 72 below it; the tip stands just under the frame and the
    // arrow widens downward.
    info->setBonus(1, "center");
    settle({info});
    info->setOrigin({300.0f, 300.0f});  // the arrow above the panel, on the dimmed backdrop
    frame();
    // With the origin at y 300 the slot's frame ends at 372. Row 371 is the last one over the
    // frame and must be empty, 378 crosses the tip, 384 the middle and 390 the wider part of the
    // arrow.
    const testsupport::Image shown = drawFrame();
    // Counts the bright pixels of a row in a band of 80 columns centred on the origin's x of 300.
    // The threshold of 150 on the first channel separates the arrow from the dimmed backdrop.
    const auto drawnWidth = [&](int y) {
        int count = 0;
        for (int x = 260; x < 340; ++x)
            count += shown.at(x, y)[0] > 150;
        return count;
    };
    EXPECT_GT(drawnWidth(390), drawnWidth(378)) << "wide below, narrow at the tip";
    EXPECT_GT(drawnWidth(378), 0) << "the tip rises to just under the slot's frame";
    EXPECT_EQ(drawnWidth(371), 0) << "nothing over the slot's frame";
    int sum = 0, lit = 0;
    for (int x = 260; x < 340; ++x)
        if (shown.at(x, 384)[0] > 150) {
            sum += x;
            ++lit;
        }
    // Stops before the division below when the row has no bright pixel.
    ASSERT_GT(lit, 0);
    // The mean x of the bright pixels is the arrow's centre in that row. Three pixels of tolerance
    // leave room for soft or uneven edges.
    EXPECT_NEAR(double(sum) / lit, 300.0, 3.0) << "the arrow stands over the origin";
    info->hide();
    settle({info});
    info->markForDeletion();
}

TEST_F(ShopWindows, TheInfoWindowSellsTheBonusOnlyForEnoughSilver) {
    // The info window is not handed a shop, so this instance has to exist for the silver page to
    // be asked for.
    BuyValutaWindowSingleton shop;
    auto* info = new InfoPassiveBonusWindow();
    RecordingListener start(&journal, "start");
    info->addListener(&start);
    const int32_t price = store->passiveBonusPrice(1).amount;
    // A price of zero would make price - 1 negative and leave nothing to refuse.
    ASSERT_GT(price, 0);
    // One short: the silver page is asked for (it has no offers), nothing changes.
    profile->setSilver(price - 1);
    info->setBonus(1, "right");
    settle({info});
    click(info, "btnBuy");
    EXPECT_EQ(shop.getRequestCount(), 1);
    EXPECT_EQ(shop.getLastPage(), BuyValutaWindow::kSilverPage);
    EXPECT_EQ(info->getState(), DialogWindow::SHOWN);
    EXPECT_FALSE(profile->isPassiveBonusActive(1));
    EXPECT_EQ(profile->getSilver(), price - 1);
    // Enough: taken for the next level, paid, result 1.
    profile->setSilver(price + 5);
    // The same open window is used again: a refused purchase leaves it ready for another try once
    // there is enough silver.
    click(info, "btnBuy");
    settle({info});
    EXPECT_TRUE(profile->isPassiveBonusActive(1));
    EXPECT_EQ(profile->getSilver(), 5);
    // The whole journal is compared, so the refused attempt must have told the listener nothing
    // and the window must have opened and closed exactly once.
    EXPECT_EQ(journal, (std::vector<std::string>{"start shown window", "start hidden window result 1"}));
    // The listener is local and ends with the test, while the window is freed on a later frame, so
    // it must not keep a pointer to it.
    info->removeListener(&start);
    info->markForDeletion();
}

}  // namespace
