/*
 * Answers price and reward questions from fixed tables and settles a purchase against the current
 * profile. buy() makes its refusals before it touches a balance, then takes the price and hands
 * out the grant, so a refused purchase leaves the profile as it was. Whether a timed offer runs is
 * worked out on each question from the clock and the profile's markers; nothing stores an "active"
 * flag. Lookups outside a table answer with a fallback value rather than fail.
 */
#include "store/Store.h"

#include <climits>
#include <cmath>
#include <iterator>

#include "Chip.h"
#include "GameProperties.h"
#include "LogSystem.h"
#include "PlayerProfile.h"
#include "StdTime.h"
#include "StringUtils.h"

namespace {

constexpr int32_t kBlockerStars[] = {0, 40, 85, 135, 180, 220, 260, 320};
// Indexed by booster number. The bonus lesson pays its gift out of this same table, so a changed
// price changes that gift too.
constexpr int32_t kBoosterPrices[] = {110, 150, 200, 50, 90};
constexpr int32_t kPassiveBonusPrices[] = {110, 50, 75};

// The sum, kept to the range of a balance.
int32_t addClamped(int32_t balance, int64_t amount) {
    // The sum is formed in 64 bits so that it cannot wrap: 2147483000 plus 1000 gives 2147484000,
    // which comes back as 2147483647 and not as a negative balance.
    const int64_t sum = int64_t(balance) + amount;
    return sum > INT32_MAX ? INT32_MAX : sum < INT32_MIN ? INT32_MIN : int32_t(sum);
}

// Local calendar time to seconds since 1970; false when it cannot be represented.
bool toSeconds(const std::tm& date, int64_t& seconds) {
    std::tm copy = date;  // mktime normalises its argument
    const std::time_t t = std::mktime(&copy);
    // mktime reports failure with -1; offerTimeLeft() then treats the offer as not running.
    if (t == std::time_t(-1))
        return false;
    seconds = int64_t(t);
    return true;
}

}  // namespace

Store::Store() = default;

Store::~Store() {
    clearOffers();
    clearProducts();
}

bool Store::buy(const StoreProduct& p) {
    PlayerProfile* profile = currentProfile();
    if (!profile)
        return false;
    if (p.priceCurrency != kSilver && p.priceCurrency != kGold) {
        // Only the two in-game currencies can be paid here: anything else would be a gift.
        TK::logLine(TK::formatString("WARNING: Store: a price in currency %d cannot be paid; nothing bought",
                                     p.priceCurrency)
                        .c_str());
        return false;
    }
    // NaN has to be caught here, because the comparison with the balance below is false for it and
    // would let it through. A negative price would raise the balance instead of lowering it.
    if (!std::isfinite(p.price) || p.price < 0.0f)
        return false;
    const int32_t balance = p.priceCurrency == kSilver ? profile->getSilver() : profile->getGold();
    if (p.price > float(balance))
        return false;

    // price <= balance, so the whole part fits a balance.
    const int32_t cost = static_cast<int32_t>(p.price);
    if (p.priceCurrency == kSilver)
        profile->setSilver(profile->getSilver() - cost);
    else
        profile->setGold(profile->getGold() - cost);

    switch (p.grantKind) {
        case 1:
            // The balance is read again after the payment. With 500 silver, a price of 100 and an
            // amount of 50 it goes to 400 and then to 450.
            profile->setSilver(addClamped(profile->getSilver(), p.amount));
            break;
        case 2: {
            // At factor 1 the tally rises by 7 for each gold grant, whatever its amount; at
            // another factor it stays as it is.
            const int32_t factor = goldFactor();
            if (factor == 1)
                profile->setGoldGrantTally(profile->getGoldGrantTally() + 7);
            // Widened before the multiplication, so a large amount times the factor reaches
            // addClamped() intact.
            profile->setGold(addClamped(profile->getGold(), int64_t(p.amount) * factor));
            break;
        }
        case 3:
            profile->addStars(p.amount, static_cast<uint64_t>(TK::stdTimeNow()));
            break;
        default:
            break;
    }
    return true;
}

std::vector<Reward> Store::everydayReward(int day) const {
    switch (day) {
        case 1: return {{50, kSilver}};
        case 2: return {{100, kSilver}};
        case 3: return {{150, kSilver}};
        case 4: return {{200, kSilver}};
        // Day 5 pays in two currencies, so a caller has to go through the whole list and not just
        // read its first entry.
        case 5: return {{250, kSilver}, {5, kGold}};
        default: return {};
    }
}

int32_t Store::blockerStars(int blocker) const {
    if (blocker < 0 || blocker >= int(std::size(kBlockerStars))) {
        TK::logLine(
            TK::formatString("WARNING: Store: no blocker %d (0..7); it never opens", blocker).c_str());
        return kUnreachableStars;
    }
    return kBlockerStars[blocker];
}

std::vector<StoreProduct> Store::starOffers(int page) const {
    if (page != kStarsPage)
        return {};
    std::vector<StoreProduct> offers;
    // One star costs 75 silver; the larger packs come to 30 a star (150 / 5, 450 / 15, 600 / 20).
    const struct {
        int32_t stars;
        float price;
    } table[] = {{1, 75.0f}, {5, 150.0f}, {15, 450.0f}, {20, 600.0f}};
    for (const auto& row : table) {
        StoreProduct product;
        // Kind 3 is what makes buy() call addStars() with the amount.
        product.grantKind = 3;
        product.amount = row.stars;
        product.price = row.price;
        product.priceCurrency = kSilver;
        offers.push_back(product);
    }
    return offers;
}

Reward Store::boosterPrice(int index) const {
    if (index < 0 || index >= int(std::size(kBoosterPrices)))
        return {0, kSilver};
    return {kBoosterPrices[index], kSilver};
}

Reward Store::passiveBonusPrice(int kind) const {
    if (kind < 0 || kind >= int(std::size(kPassiveBonusPrices)))
        return {0, kSilver};
    return {kPassiveBonusPrices[kind], kSilver};
}

Reward Store::bonusChipReward(const Chip& chip) const { return bonusChipReward(chip.behaviors.types()); }

Reward Store::bonusChipReward(const std::vector<int32_t>& behaviorTypes) {
    // The first known type in list order decides, not the dearest: {19, 14, 21} gives 6, since 19
    // only leaves the switch, 14 returns and 21 is not reached.
    for (int32_t type : behaviorTypes) {
        switch (type) {
            case 10: return {4, kSilver};
            case 11:
            case 12:
            case 13: return {5, kSilver};
            case 14: return {6, kSilver};
            case 15: return {7, kSilver};
            case 16:
            case 17:
            case 18: return {8, kSilver};
            case 20: return {10, kSilver};
            case 21: return {12, kSilver};
            default: break;  // 19 and the rest are passed over
        }
    }
    return {0, kSilver};
}

std::vector<int> Store::boosterUnlocks(int levelId) const {
    // Boosters do not open in index order: 3 comes first, then 4, 0, 1 and 2.
    switch (levelId) {
        case 5: return {3};
        case 17: return {4};
        case 25: return {0};
        case 33: return {1};
        case 41: return {2};
        default: return {};
    }
}

std::vector<int> Store::passiveBonusUnlocks(int levelId) const {
    switch (levelId) {
        case 11: return {1};
        case 22: return {2};
        case 36: return {0};
        default: return {};
    }
}

int64_t Store::actionEndTime() const { return TK::stdTimeNow() + 1; }

// The fields are used as they were filled in, since toSeconds() normalises only a copy. An offer
// "sale" that begins in March 2024 has the key "sale:124" for kind 1 and "sale:2" for kind 2.
std::string Store::offerKey(const TimedOffer& offer) {
    switch (offer.keyKind) {
        case 1: return offer.name + ":" + std::to_string(offer.beginDate.tm_year);
        case 2: return offer.name + ":" + std::to_string(offer.beginDate.tm_mon);
        default: return offer.name;
    }
}

int64_t Store::offerTimeLeft(const TimedOffer& offer) const {
    const int64_t now = TK::stdTimeNow();
    int64_t begin = 0;
    int64_t end = 0;
    if (!toSeconds(offer.beginDate, begin) || !toSeconds(offer.endDate, end))
        return 0;
    // Both ends belong to the range, but in the last second end - now is 0, so the offer no longer
    // counts as active.
    if (now < begin || now > end)
        return 0;
    const PlayerProfile* profile = currentProfile();
    // Without a profile nothing can be marked as taken, and the dates alone decide.
    if (profile && profile->hasMarker(offerKey(offer)))
        return 0;
    return end - now;
}

// When offers overlap, the one added first wins. The store keeps ownership: the pointer survives
// further addOffer() calls but not clearOffers().
TimedOffer* Store::findActiveOffer() const {
    for (const std::unique_ptr<TimedOffer>& offer : mOffers)
        if (offerTimeLeft(*offer) > 0)
            return offer.get();
    return nullptr;
}

void Store::addOffer(std::unique_ptr<TimedOffer> offer) {
    // Null is dropped here because findActiveOffer() dereferences each entry without a check.
    if (offer)
        mOffers.push_back(std::move(offer));
}

void Store::addProduct(std::unique_ptr<StoreItem> product) {
    if (product)
        mProducts.push_back(std::move(product));
}
