#pragma once
// The game's price book and till: what boosters, passive bonuses, level extensions, hearts and
// blockers cost, what daily rewards, bonus chips and the stars page give, what a won level
// unlocks, and the purchase itself against the current profile's balances. It also keeps the
// time-limited offers that the holiday window shows.
//
// Currencies: 1 silver, 2 gold. Shop pages: 1 silver, 2 gold, 3 stars. The tables are fixed and
// computed on each call.
#include <cstdint>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "Singleton.h"

class Chip;

// What the till takes, and what the shop rows show.
struct StoreProduct {
    int32_t grantKind = 0;      // 1 silver, 2 gold, 3 timed stars
    int32_t amount = 0;
    float price = 0.0f;
    int32_t priceCurrency = 0;  // 1 silver, 2 gold
    std::string currencyName;   // shown after a price in money
    bool profit = false;        // the row shows its "profit" look
    std::string note;
};

// An amount of a currency: a price or a reward.
struct Reward {
    int32_t amount = 0;
    int32_t currency = 0;
    bool operator==(const Reward&) const = default;
};

// Base of what an offer holds and of the store's products.
class StoreItem {
public:
    virtual ~StoreItem() = default;
};

// An offer that runs between two local calendar times and counts as taken once the profile holds
// its marker.
struct TimedOffer {
    std::unique_ptr<StoreItem> contents;
    std::string name;
    std::string title;
    std::string description;
    int32_t keyKind = 0;  // the marker: 0 the name, 1 "name:<years since 1900>", 2 "name:<month 0..11>"
    std::tm beginDate{};
    std::tm endDate{};
};

class Store : public TK::Singleton<Store> {
public:
    static constexpr int32_t kSilver = 1;
    static constexpr int32_t kGold = 2;
    static constexpr int32_t kStarsPage = 3;
    // The stars of a blocker number outside the table: more than anyone can collect.
    static constexpr int32_t kUnreachableStars = INT32_MAX;

    Store();
    ~Store() override;

    // Pays the price from the current profile's balance of the price currency, then grants the
    // product; each balance change is saved at once. False (nothing changes) when the balance is
    // short, when the currency is neither silver nor gold, or when the price is not a finite,
    // non-negative number.
    bool buy(const StoreProduct& product);

    // Day 1..5 of the daily-reward run; none for another day.
    std::vector<Reward> everydayReward(int day) const;
    // Stars that open blocker 0..7; another number gives kUnreachableStars and a "WARNING:" line.
    int32_t blockerStars(int blocker) const;
    std::vector<StoreProduct> starOffers(int page) const;
    // Booster 0..4; another index costs 0.
    Reward boosterPrice(int index) const;
    // Passive bonus 0 (colour), 1 (moves or time), 2 (boom); another kind costs 0.
    Reward passiveBonusPrice(int kind) const;
    // The caller names the currency.
    int32_t extensionPrice(bool isTime) const { return isTime ? 4 : 250; }
    // Moves (false) or seconds (true) one extension adds.
    int32_t extensionAmount(bool isTime) const { return isTime ? 15 : 5; }
    // Silver for destroying a bonus chip: by the first of its behavior types that the table knows.
    Reward bonusChipReward(const Chip& chip) const;
    static Reward bonusChipReward(const std::vector<int32_t>& behaviorTypes);
    // Indices unlocked by winning the level with that running number.
    std::vector<int> boosterUnlocks(int levelId) const;
    std::vector<int> passiveBonusUnlocks(int levelId) const;
    // Gold for one heart.
    int32_t heartPrice() const { return 11; }
    double scoreRewardFactor() const { return 0.001; }
    int32_t goldFactor() const { return 1; }
    bool isPurchaseAvailable() const { return true; }
    // The end of the shop's sale: one second from now (seconds since 1970).
    int64_t actionEndTime() const;

    // Seconds left of a running offer that the profile has not taken; 0 otherwise.
    int64_t offerTimeLeft(const TimedOffer& offer) const;
    bool isOfferActive(const TimedOffer& offer) const { return offerTimeLeft(offer) > 0; }
    // The first active offer, or null.
    TimedOffer* findActiveOffer() const;
    // Offers cannot be bought on this platform.
    void buyOffer(TimedOffer* offer) { (void)offer; }
    // The profile marker that records an offer as taken.
    static std::string offerKey(const TimedOffer& offer);

    // Where offers and products would come from; nothing in the game adds any yet.
    void addOffer(std::unique_ptr<TimedOffer> offer);
    void addProduct(std::unique_ptr<StoreItem> product);
    const std::vector<std::unique_ptr<TimedOffer>>& getOffers() const { return mOffers; }
    size_t getProductCount() const { return mProducts.size(); }
    void clearOffers() { mOffers.clear(); }
    void clearProducts() { mProducts.clear(); }

private:
    std::vector<std::unique_ptr<TimedOffer>> mOffers;
    std::vector<std::unique_ptr<StoreItem>> mProducts;
};
