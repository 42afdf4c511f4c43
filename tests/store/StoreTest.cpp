// The store: purchases against a real profile that saves to a real folder, the fixed tables,
// timed offers in local calendar time, and the marketing hook.
#include <gtest/gtest.h>

#include <dirent.h>
#include <stdlib.h>
#include <time.h>

#include <cmath>

#include <memory>
#include <string>
#include <vector>

#include "MarketingTools.h"
#include "StdTime.h"
#include "saves/SaveTestSupport.h"
#include "store/Store.h"
#include "support/LogCapture.h"

namespace {

// Runs the store's purchases, tables and timed offers, and ends with a check of the marketing
// hook. Purchases are judged twice: by what the profile shows in memory, and again after the
// profile has been loaded back from its folder. Time is a number the tests set here; it reaches
// the engine only while a CalendarScope is alive, so a test that moves it must hold one first.
// Tests on the StoreTest fixture have a profile, while the others build a bare Store.
int64_t gNow = 0;
int64_t testNow() { return gNow; }

// The calendar clock stopped at a given second, and the local time zone pinned, for a scope.
class CalendarScope {
public:
    // Sets the second before the source is installed, so the first reading already gives the
    // wanted time.
    CalendarScope(int64_t now, const char* zone) {
        gNow = now;
        TK::setTimeSource(testNow);
        const char* old = getenv("TZ");
        mHadZone = old != nullptr;
        // The text is copied before setenv runs, because the pointer from getenv leads into the
        // environment and may not outlive the change. The flag tells a variable that was not set
        // from one that was set but empty.
        if (old)
            mOldZone = old;
        setenv("TZ", zone, 1);
        // The C library keeps its own idea of the zone, and tzset makes it read TZ again. Without
        // it, local dates could still be worked out in the old zone.
        tzset();
    }
    // Takes the test clock out and puts TZ back, removing it if it was not there before. Scopes do
    // not nest: the end of an inner one removes the time source instead of going back to the outer
    // one's.
    ~CalendarScope() {
        TK::setTimeSource(nullptr);
        if (mHadZone)
            setenv("TZ", mOldZone.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    bool mHadZone = false;
    std::string mOldZone;
};

// A store over the game's profile singletons, saving into a folder of the test's own.
class StoreTest : public ::testing::Test {
protected:
    // The order of these members matters. They are built from top to bottom and destroyed in
    // reverse, so the log capture and the save folder are there before the profiles and outlive
    // them, and the store goes first.
    testsupport::LogScope log;
    savetest::SaveFolder folder;
    savetest::Profiles profiles;
    Store store;

    PlayerProfile* profile() { return profiles.profile(); }
    void balances(int32_t silver, int32_t gold) {
        profile()->setSilver(silver);
        profile()->setGold(gold);
    }
};

// Fills in only what a purchase depends on; the other fields keep their defaults. As the cases
// below show, grant kind 1 adds silver, 2 adds gold and 3 adds timed stars, and a price in
// currency 1 is paid in silver and in currency 2 in gold.
StoreProduct product(int32_t grantKind, int32_t amount, float price, int32_t currency) {
    StoreProduct p;
    p.grantKind = grantKind;
    p.amount = amount;
    p.price = price;
    p.priceCurrency = currency;
    return p;
}

}  // namespace

TEST_F(StoreTest, BuyingPaysThenGrantsAndSavesEachChange) {
    CalendarScope calendar(1767225600, "UTC");
    // Each row holds the balances before, the purchase and all that must be true after it. Silver
    // for silver shows the sum: 100 - 60 + 40 = 80. A price of 99.9 costs 99, which leaves 1 of
    // 100. A grant of INT32_MAX on top of the 5 silver left would overflow, so the balance stops
    // at INT32_MAX. In refused rows the balances after equal those before.
    struct Case {
        const char* what;
        int32_t silver, gold;
        StoreProduct product;
        bool bought;
        int32_t silverAfter, goldAfter;
        int32_t timedStars;  // granted as one timed grant at the clock's time
        uint64_t tally;      // gold grant tally after
    } cases[] = {
        {"5 stars for 150 silver, exactly the balance", 150, 20, product(3, 5, 150.0f, 1), true, 0, 20, 5, 0},
        {"5 stars for 150 silver, one short", 149, 20, product(3, 5, 150.0f, 1), false, 149, 20, 0, 0},
        {"gold priced 80.0 with 80 gold", 0, 80, product(1, 30, 80.0f, 2), true, 30, 0, 0, 0},
        {"the fraction of a price is not paid", 100, 0, product(1, 0, 99.9f, 1), true, 1, 0, 0, 0},
        {"buying gold counts 7 in the tally", 500, 3, product(2, 10, 200.0f, 1), true, 300, 13, 0, 7},
        {"silver for silver", 100, 0, product(1, 40, 60.0f, 1), true, 80, 0, 0, 0},
        {"an unknown grant pays and grants nothing", 100, 0, product(9, 40, 60.0f, 1), true, 40, 0, 0, 0},
        {"a free product", 0, 0, product(1, 5, 0.0f, 1), true, 5, 0, 0, 0},
        // Only silver and gold can be paid: another currency is never a gift.
        {"currency 0 at 100500", 100, 5, product(1, 50, 100500.0f, 0), false, 100, 5, 0, 0},
        {"currency 0 at 100501", 100, 5, product(1, 50, 100501.0f, 0), false, 100, 5, 0, 0},
        {"currency 3", 100, 5, product(1, 50, 1.0f, 3), false, 100, 5, 0, 0},
        {"currency -1", 100, 5, product(3, 50, 0.0f, -1), false, 100, 5, 0, 0},
        {"a negative price", 100, 5, product(1, 50, -10.0f, 1), false, 100, 5, 0, 0},
        {"a price that is no number", 100, 5, product(1, 50, std::nanf(""), 2), false, 100, 5, 0, 0},
        {"an endless price", 100, 5, product(1, 50, INFINITY, 2), false, 100, 5, 0, 0},
        {"a grant beyond the largest balance", 10, 0, product(1, INT32_MAX, 5.0f, 1), true, INT32_MAX, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every row starts from a fresh profile. Without this the 5 stars of the first row would
        // still be there in later rows that expect no timed grant.
        profiles.properties()->resetAll();
        profile()->setGoldGrantTally(0);  // kept by a reset
        balances(c.silver, c.gold);
        EXPECT_EQ(store.buy(c.product), c.bought);
        EXPECT_EQ(profile()->getSilver(), c.silverAfter);
        EXPECT_EQ(profile()->getGold(), c.goldAfter);
        EXPECT_EQ(profile()->getGoldGrantTally(), c.tally);
        if (c.timedStars) {
            // An assertion and not an expectation, because the next lines read element 0, which
            // must not happen on an empty list.
            ASSERT_EQ(profile()->getTimedStars().size(), 1u);
            EXPECT_EQ(profile()->getTimedStars()[0].amount, c.timedStars);
            EXPECT_EQ(profile()->getTimedStars()[0].time, 1767225600u);
        } else {
            EXPECT_TRUE(profile()->getTimedStars().empty());
        }
        // What the file holds is what the profile shows.
        ASSERT_TRUE(profiles.properties()->loadProfile(profile()->getId()));
        // These values now come from the file. A purchase that changed the profile but never saved
        // would pass the checks above and fail here.
        EXPECT_EQ(profile()->getSilver(), c.silverAfter);
        EXPECT_EQ(profile()->getGold(), c.goldAfter);
        EXPECT_EQ(profile()->getGoldGrantTally(), c.tally);
        EXPECT_EQ(profile()->getTotalStars(), c.timedStars);
    }
    // Four rows ask for a currency that cannot be paid: 0 twice, 3 and -1. The negative, NaN and
    // infinite prices are in currency 1 or 2 and are refused without this warning.
    EXPECT_EQ(log.lines->count("WARNING: Store: a price in currency"), 4);
}

TEST_F(StoreTest, StarOffersBuyThroughTheTill) {
    CalendarScope calendar(1767225600, "UTC");
    // The argument is the grant kind, so 3 asks for stars. Kinds 0, 1 and 2 have no offers and
    // give an empty list.
    const std::vector<StoreProduct> offers = store.starOffers(3);
    ASSERT_EQ(offers.size(), 4u);
    const int32_t stars[] = {1, 5, 15, 20};
    const float prices[] = {75, 150, 450, 600};
    for (size_t i = 0; i < offers.size(); ++i) {
        EXPECT_EQ(offers[i].grantKind, 3);
        EXPECT_EQ(offers[i].amount, stars[i]);
        EXPECT_FLOAT_EQ(offers[i].price, prices[i]);
        EXPECT_EQ(offers[i].priceCurrency, 1);
        EXPECT_TRUE(offers[i].currencyName.empty());
        EXPECT_TRUE(offers[i].note.empty());
        EXPECT_FALSE(offers[i].profit);
    }
    EXPECT_TRUE(store.starOffers(1).empty());
    EXPECT_TRUE(store.starOffers(2).empty());
    EXPECT_TRUE(store.starOffers(0).empty());

    // Exactly enough for one of each offer: 75 + 150 + 450 + 600 = 1275 silver, for 1 + 5 + 15 +
    // 20 = 41 stars. With nothing left, even the cheapest offer is then refused.
    balances(1275, 0);
    for (const StoreProduct& offer : offers)
        EXPECT_TRUE(store.buy(offer));
    EXPECT_EQ(profile()->getSilver(), 0);
    EXPECT_EQ(profile()->getTotalStars(), 41);
    EXPECT_FALSE(store.buy(offers[0]));
}

TEST(StoreTables, NothingIsBoughtWithoutAProfile) {
    Store store;
    // The profile singleton must be gone, so this fails if an earlier test leaves one behind. The
    // product is free, which means that the refusal cannot come from a lack of silver.
    ASSERT_EQ(GameProperties::instancePointer(), nullptr);
    EXPECT_FALSE(store.buy(product(1, 1, 0.0f, 1)));
}

TEST(StoreTables, FixedPricesAndRewards) {
    Store store;
    // A reward is an amount and a currency. Days count from 1 to 5, and the fifth gives two
    // rewards, 250 silver and 5 gold. Days 0 and 6 give an empty list.
    EXPECT_EQ(store.everydayReward(1), (std::vector<Reward>{{50, 1}}));
    EXPECT_EQ(store.everydayReward(2), (std::vector<Reward>{{100, 1}}));
    EXPECT_EQ(store.everydayReward(3), (std::vector<Reward>{{150, 1}}));
    EXPECT_EQ(store.everydayReward(4), (std::vector<Reward>{{200, 1}}));
    EXPECT_EQ(store.everydayReward(5), (std::vector<Reward>{{250, 1}, {5, 2}}));
    EXPECT_TRUE(store.everydayReward(0).empty());
    EXPECT_TRUE(store.everydayReward(6).empty());

    const int32_t boosters[] = {110, 150, 200, 50, 90};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(store.boosterPrice(i), (Reward{boosters[i], 1}));
    // An index outside the table gives an amount of 0 and does not wrap round or stop at the
    // nearest entry. The same holds for the passive bonuses, which end at index 2.
    EXPECT_EQ(store.boosterPrice(5).amount, 0);
    EXPECT_EQ(store.boosterPrice(-1).amount, 0);
    EXPECT_EQ(store.passiveBonusPrice(0), (Reward{110, 1}));
    EXPECT_EQ(store.passiveBonusPrice(1), (Reward{50, 1}));
    EXPECT_EQ(store.passiveBonusPrice(2), (Reward{75, 1}));
    EXPECT_EQ(store.passiveBonusPrice(3).amount, 0);

    // Price and amount belong together by the flag: false is 250 for 5, true is 4 for 15. Code
    // that asks for both must pass the same flag.
    EXPECT_EQ(store.extensionPrice(false), 250);
    EXPECT_EQ(store.extensionPrice(true), 4);
    EXPECT_EQ(store.extensionAmount(false), 5);
    EXPECT_EQ(store.extensionAmount(true), 15);
    EXPECT_EQ(store.heartPrice(), 11);
    EXPECT_DOUBLE_EQ(store.scoreRewardFactor(), 0.001);
    EXPECT_EQ(store.goldFactor(), 1);
    EXPECT_TRUE(store.isPurchaseAvailable());

    // The result lists indices, not prices. Booster and passive bonus unlocks are separate tables:
    // 5 unlocks booster 3 but no passive bonus, and a number without an unlock gives an empty
    // list.
    EXPECT_EQ(store.boosterUnlocks(5), (std::vector<int>{3}));
    EXPECT_EQ(store.boosterUnlocks(17), (std::vector<int>{4}));
    EXPECT_EQ(store.boosterUnlocks(25), (std::vector<int>{0}));
    EXPECT_EQ(store.boosterUnlocks(33), (std::vector<int>{1}));
    EXPECT_EQ(store.boosterUnlocks(41), (std::vector<int>{2}));
    EXPECT_TRUE(store.boosterUnlocks(6).empty());
    EXPECT_EQ(store.passiveBonusUnlocks(11), (std::vector<int>{1}));
    EXPECT_EQ(store.passiveBonusUnlocks(22), (std::vector<int>{2}));
    EXPECT_EQ(store.passiveBonusUnlocks(36), (std::vector<int>{0}));
    EXPECT_TRUE(store.passiveBonusUnlocks(5).empty());
}

TEST(StoreTables, BlockerStarsOutsideTheTableNeverOpen) {
    testsupport::LogScope log;
    Store store;
    const int32_t stars[] = {0, 40, 85, 135, 180, 220, 260, 320};
    for (int n = 0; n < 8; ++n)
        EXPECT_EQ(store.blockerStars(n), stars[n]);
    EXPECT_EQ(log.lines->count("WARNING:"), 0);
    // 8 is the first index past the table, and INT32_MIN catches a check that negates or subtracts
    // carelessly. The log is cleared on each turn, so a warning from an earlier index cannot count
    // for this one.
    for (int n : {8, -1, 1000, INT32_MIN}) {
        SCOPED_TRACE(n);
        log.lines->clear();
        // The answer is not 0, since 0 is the real requirement of blocker 0 and any player would
        // meet it.
        EXPECT_EQ(store.blockerStars(n), Store::kUnreachableStars);
        EXPECT_TRUE(log.lines->has("WARNING:", "blocker " + std::to_string(n)));
    }
}

TEST(StoreTables, BonusChipRewardTakesTheFirstKnownType) {
    const struct {
        std::vector<int32_t> types;
        int32_t silver;
    } cases[] = {
        {{10}, 4},      {{11}, 5},      {{12}, 5}, {{13}, 5},     {{14}, 6}, {{15}, 7},  {{16}, 8},
        {{17}, 8},      {{18}, 8},      {{20}, 10}, {{21}, 12},   {{19}, 0}, {{1}, 0},   {{}, 0},
        {{1, 19, 14, 10}, 6},           {{21, 10}, 12},           {{24, 28, 29, 30, 31, 22, 9}, 0},
    };
    // The order of the list decides, not the size of the reward. {1, 19, 14, 10} passes over 1 and
    // 19, which pay nothing, and stops at 14 for 6 silver; {21, 10} gives 12 and not the sum of
    // 16. The currency is silver even when the amount is 0.
    for (const auto& c : cases) {
        const Reward reward = Store::bonusChipReward(c.types);
        EXPECT_EQ(reward.amount, c.silver);
        EXPECT_EQ(reward.currency, 1);
    }
}

namespace {

std::tm localDate(int year, int month, int day, int hour, int minute, int second) {
    std::tm t{};
    // std::tm counts years from 1900 and months from 0, so December 2026 becomes year 126 and
    // month 11.
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    // A negative value leaves it to the C library to find out whether summer time applies on that
    // date.
    t.tm_isdst = -1;
    return t;
}

std::unique_ptr<TimedOffer> offer(const std::string& name, int keyKind) {
    auto o = std::make_unique<TimedOffer>();
    o->name = name;
    o->keyKind = keyKind;
    // The shared run of all test offers, from the first second of 20 December to the last of the
    // 31st. Tests that need other dates overwrite them before the store takes the offer.
    o->beginDate = localDate(2026, 12, 20, 0, 0, 0);
    o->endDate = localDate(2026, 12, 31, 23, 59, 59);
    return o;
}

constexpr int64_t kBeginUtc = 1797724800;  // 2026-12-20 00:00:00 UTC
constexpr int64_t kEndUtc = 1798761599;    // 2026-12-31 23:59:59 UTC

}  // namespace

TEST_F(StoreTest, OffersRunBetweenTheirLocalDatesUntilTaken) {
    CalendarScope calendar(kBeginUtc, "UTC");
    std::unique_ptr<TimedOffer> o = offer("holiday", 0);
    const struct {
        int64_t now;
        int64_t left;
    } times[] = {
        {kBeginUtc - 1, 0}, {kBeginUtc, kEndUtc - kBeginUtc}, {kEndUtc - 1, 1}, {kEndUtc, 0}, {kEndUtc + 1, 0},
    };
    // The first second belongs to the offer and the end second does not: one second before the end
    // 1 is left, at the end 0. Before the begin the answer is also 0, not the time still to wait.
    for (const auto& t : times) {
        SCOPED_TRACE(t.now);
        gNow = t.now;
        EXPECT_EQ(store.offerTimeLeft(*o), t.left);
        EXPECT_EQ(store.isOfferActive(*o), t.left > 0);
    }

    // The marker that records an offer as taken, by key kind.
    gNow = kBeginUtc + 100;
    EXPECT_EQ(Store::offerKey(*offer("holiday", 0)), "holiday");
    // Kind 1 adds the year as std::tm counts it, 2026 - 1900 = 126, and kind 2 the month from 0,
    // so December is 11.
    EXPECT_EQ(Store::offerKey(*offer("holiday", 1)), "holiday:126");
    EXPECT_EQ(Store::offerKey(*offer("holiday", 2)), "holiday:11");
    for (int kind : {0, 1, 2}) {
        SCOPED_TRACE(kind);
        std::unique_ptr<TimedOffer> k = offer("gift" + std::to_string(kind), kind);
        // The offer must be running before the marker is set, which proves that the marker alone
        // ends it. Each kind has a name of its own, so no marker can close the offer of another
        // turn.
        EXPECT_GT(store.offerTimeLeft(*k), 0);
        profile()->setMarker(Store::offerKey(*k), "1");
        EXPECT_EQ(store.offerTimeLeft(*k), 0);
    }

    // An offer that ends before it begins never runs.
    std::unique_ptr<TimedOffer> reversed = offer("reversed", 0);
    std::swap(reversed->beginDate, reversed->endDate);
    // The clock stands 100 seconds into 20 December, past the swapped end and before the swapped
    // begin. The result must be 0 and not a negative time.
    EXPECT_EQ(store.offerTimeLeft(*reversed), 0);
}

TEST_F(StoreTest, OfferDatesAreLocalTime) {
    // 2026-12-20 00:00 in UTC+3 is 2026-12-19 21:00 UTC.
    CalendarScope calendar(kBeginUtc - 3 * 3600, "<+03>-3");
    std::unique_ptr<TimedOffer> o = offer("holiday", 0);
    // The POSIX zone text counts the other way round, so -3 means three hours ahead of UTC. Both
    // dates move by the same three hours, which leaves the length of the offer as it was; one
    // second earlier it is still the 19th in local time.
    EXPECT_EQ(store.offerTimeLeft(*o), kEndUtc - kBeginUtc);
    gNow = kBeginUtc - 3 * 3600 - 1;
    EXPECT_EQ(store.offerTimeLeft(*o), 0);
}

TEST_F(StoreTest, FindActiveOfferAndTheListsOwnership) {
    CalendarScope calendar(kBeginUtc + 10, "UTC");
    EXPECT_EQ(store.findActiveOffer(), nullptr);
    std::unique_ptr<TimedOffer> early = offer("early", 0);
    early->endDate = localDate(2026, 12, 19, 0, 0, 0);
    std::unique_ptr<TimedOffer> taken = offer("taken", 0);
    // With key kind 0 the marker is the bare name. The first two offers are thus passed over for
    // different reasons, one for its dates and one for its marker, and the search must go on to
    // the third.
    profile()->setMarker("taken", "1");
    std::unique_ptr<TimedOffer> first = offer("first", 0);
    std::unique_ptr<TimedOffer> second = offer("second", 0);
    // Kept because the move below empties the unique_ptr. The pointer is good only until
    // clearOffers frees the offer.
    TimedOffer* firstRaw = first.get();

    // The contents are freed with their offer.
    static int sAlive = 0;
    struct Contents : StoreItem {
        Contents() { ++sAlive; }
        ~Contents() override { --sAlive; }
    };
    first->contents = std::make_unique<Contents>();
    store.addOffer(std::move(early));
    store.addOffer(std::move(taken));
    store.addOffer(std::move(first));
    store.addOffer(std::move(second));
    store.addOffer(nullptr);
    store.addProduct(std::make_unique<Contents>());
    // One object is inside the first offer and one is a product. Five offers were added but four
    // are held, because a null one is dropped.
    EXPECT_EQ(sAlive, 2);
    EXPECT_EQ(store.getOffers().size(), 4u);
    EXPECT_EQ(store.getProductCount(), 1u);
    EXPECT_EQ(store.findActiveOffer(), firstRaw);

    store.buyOffer(firstRaw);  // nothing on this platform
    EXPECT_EQ(store.findActiveOffer(), firstRaw);

    store.clearOffers();
    // Clearing the offers frees their contents but leaves the products, so one object is still
    // alive.
    EXPECT_EQ(sAlive, 1);
    EXPECT_EQ(store.findActiveOffer(), nullptr);
    store.clearProducts();
    EXPECT_EQ(sAlive, 0);
    {
        // Nothing is cleared by hand here: the end of the scope must free what the second store
        // still holds.
        Store other;
        other.addProduct(std::make_unique<Contents>());
        other.addOffer(offer("x", 0));
        EXPECT_EQ(sAlive, 1);
    }
    EXPECT_EQ(sAlive, 0);
}

TEST(StoreClock, ActionEndTimeIsOneSecondAhead) {
    CalendarScope calendar(1800000000, "UTC");
    Store store;
    EXPECT_EQ(store.actionEndTime(), 1800000001);
    EXPECT_EQ(Store::getInstance(), &store);
}

namespace {

// The count includes the entries for the directory itself and its parent, and the descriptor
// opendir uses. These are the same in every call, so only the difference between two counts means
// anything. It is 0 where the folder cannot be opened.
int openDescriptors() {
    int n = 0;
    if (DIR* dir = opendir("/proc/self/fd")) {
        while (readdir(dir))
            ++n;
        closedir(dir);
    }
    return n;
}

}  // namespace

TEST(Marketing, EventsAreDroppedWithoutOpeningAnything) {
    const int before = openDescriptors();
    {
        // The hook registers itself when built and clears the pointer when destroyed, so the scope
        // must end before the checks below.
        MarketingTools hook;
        EXPECT_EQ(MarketingTools::instancePointer(), &hook);
        for (int number = 0; number <= 16; ++number)
            hook.sendEvent(number, {{"id", "7"}, {"stars", "3"}, {"mt", "2"}});
        hook.sendNamedEvent("OnStartApp");
        hook.update(0.016f);
        EXPECT_FALSE(hook.hasPendingAction());
    }
    EXPECT_EQ(MarketingTools::instancePointer(), nullptr);
    EXPECT_EQ(openDescriptors(), before) << "no socket or file was opened";
}
