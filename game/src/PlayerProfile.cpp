/*
 * Holds a player's currency, stars, bonuses, boosters, settings and daily reward data, and turns
 * them into a versioned byte record and back. Game code changes the profile through its setters,
 * some of which save at once through ProgressSaver or pass the value on to the sound manager or
 * the window. write puts out the newest layout, while read also accepts older ones and brings
 * indices and the reward count into range at the end. Creation and purchase times come from now(),
 * which a replaceable clock can feed.
 */
#include "PlayerProfile.h"

#include <algorithm>
#include <ctime>

#include "Application.h"
#include "ProgressSaver.h"
#include "SaveStream.h"
#include "sound_system/SoundManager.h"

namespace {

PlayerProfile::Clock gClock = nullptr;

constexpr int64_t kDay = 86400;
constexpr uint64_t kOldDailyRewardDayLimit = 1000000;

// Midnight at or before t, in UTC seconds. The double modulo handles times before 1970, where %
// gives a negative rest: 90000 gives 86400, and -1 gives -86400 rather than 0.
int64_t dayStart(int64_t t) { return t - ((t % kDay) + kDay) % kDay; }

// Takes 16 bytes: 4 for the value, 4 of zeros and 8 for the time. readRecord has to match it.
void writeRecord(SaveWriter& out, int32_t value, uint64_t time) {
    out.writeI32(value);
    out.writeU32(0);
    out.writeU64(time);
}

// A record: i32, 4 bytes of padding, u64.
void readRecord(SaveReader& in, int32_t& value, uint64_t& time) {
    value = in.readI32();
    in.skip(4);
    time = in.readU64();
}

// Keeps the indices below limit, each once, in their order.
void keepValid(std::vector<uint32_t>& list, uint32_t limit) {
    // With limit 5, the list 2, 9, 2, 0 becomes 2, 0.
    std::vector<uint32_t> kept;
    for (uint32_t index : list)
        if (index < limit && std::find(kept.begin(), kept.end(), index) == kept.end())
            kept.push_back(index);
    list.swap(kept);
}

}  // namespace

void PlayerProfile::setClock(Clock clock) { gClock = clock; }

int64_t PlayerProfile::now() { return gClock ? gClock() : static_cast<int64_t>(std::time(nullptr)); }

PlayerProfile::PlayerProfile() {
    // reset leaves the creation time and the gold grant tally alone, so they get their values
    // here. The full-screen and cursor flags are set after it because it clears them to 0.
    mCreatedAt = static_cast<uint64_t>(now());
    mGoldGrantTally = 0;
    reset();
    mFullScreen = 1;
    mGameCursor = 1;
}

PlayerProfile::~PlayerProfile() = default;

// Does not touch the id, the creation time, the gold grant tally or the markers. The volumes are
// stored directly, so the sound manager hears nothing until a setter runs.
void PlayerProfile::reset() {
    mProgressResetFlag = 0;
    mGold = 20;
    mSilver = 350;
    mStars = 0;
    mTimedStars.clear();
    std::fill(std::begin(mPassiveBonusActive), std::end(mPassiveBonusActive), 0);
    std::fill(std::begin(mBoosterCount), std::end(mBoosterCount), 0);
    mHasFinishedLevel = 0;
    mUnlockedBoosters.clear();
    mUnlockedPassiveBonuses.clear();
    mFullScreen = 0;
    mGameCursor = 0;
    mMusicVolume = 0.8f;
    mEffectsVolume = 0.8f;
    mFriends.clear();
    mReserved2 = 0;
    mDailyRewardDay = 0;
    mDailyRewardCount = 0;
    mStartCount = 0;
    mPassiveBonusUnlockedFlag = 0;
    std::fill(std::begin(mPassiveBonusPurchases), std::end(mPassiveBonusPurchases), PurchaseRecord());
    std::fill(std::begin(mBoosterPurchases), std::end(mBoosterPurchases), PurchaseRecord());
}

// Gold, silver, timed stars, purchase records and settings survive. The flag is raised only for a
// profile with a nonzero id, and the daily reward day becomes today's midnight, where reset uses
// 0.
void PlayerProfile::resetProgress() {
    if (mId != 0)
        mProgressResetFlag = 1;
    mStars = 0;
    std::fill(std::begin(mPassiveBonusActive), std::end(mPassiveBonusActive), 0);
    for (int i = 0; i < 3; ++i)
        mBoosterCount[i] = 0;
    mHasFinishedLevel = 0;
    mUnlockedBoosters.clear();
    mUnlockedPassiveBonuses.clear();
    mDailyRewardDay = static_cast<uint64_t>(dayStart(now()));
    mDailyRewardCount = 0;
    mPassiveBonusUnlockedFlag = 0;
}

void PlayerProfile::saveProgress() {
    if (ProgressSaver* saver = ProgressSaver::instancePointer())
        saver->saveProgress();
}

void PlayerProfile::setGold(int32_t value) {
    // Negative amounts are stored as 0, and each call asks for a save, even when the value is
    // unchanged.
    mGold = std::max(0, value);
    saveProgress();
}

void PlayerProfile::setSilver(int32_t value) {
    mSilver = std::max(0, value);
    saveProgress();
}

void PlayerProfile::addStars(int32_t amount, uint64_t time) {
    // Time 0 means stars without a time: they merge into mStars and no save is asked for here.
    // Others stay separate entries; a time already present is not turned away, so a caller that
    // wants each grant once has to ask hasTimedStars first.
    if (time == 0) {
        mStars += amount;
        return;
    }
    mTimedStars.push_back({amount, time});
    saveProgress();
}

int32_t PlayerProfile::getTotalStars() const {
    // Summed in 64 bits and limited at the end, so large grants cannot wrap the 32-bit result.
    int64_t total = mStars;
    for (const TimedGrant& grant : mTimedStars)
        total += grant.amount;
    return static_cast<int32_t>(std::clamp<int64_t>(total, INT32_MIN, INT32_MAX));
}

bool PlayerProfile::hasTimedStars(uint64_t time) const {
    return std::any_of(mTimedStars.begin(), mTimedStars.end(), [time](const TimedGrant& g) { return g.time == time; });
}

uint8_t PlayerProfile::isPassiveBonusActive(int index) const {
    return index >= 0 && index < kPassiveBonusCount ? mPassiveBonusActive[index] : 0;
}

int32_t PlayerProfile::getBoosterCount(int index) const {
    return index >= 0 && index < kBoosterCount ? mBoosterCount[index] : 0;
}

const PlayerProfile::PurchaseRecord& PlayerProfile::getPassiveBonusPurchase(int index) const {
    // Static, so the reference returned for an index out of range stays valid.
    static const PurchaseRecord none;
    return index >= 0 && index < kPassiveBonusCount ? mPassiveBonusPurchases[index] : none;
}

const PlayerProfile::PurchaseRecord& PlayerProfile::getBoosterPurchase(int index) const {
    static const PurchaseRecord none;
    return index >= 0 && index < kBoosterCount ? mBoosterPurchases[index] : none;
}

void PlayerProfile::changePassiveBonus(int index, bool activated, bool deactivated) {
    if (index < 0 || index >= kPassiveBonusCount)
        return;
    PurchaseRecord& record = mPassiveBonusPurchases[index];
    // Activation counts a purchase and stamps it; deactivation takes one off and keeps the time.
    // With both flags set the count ends where it began, the time is new and the bonus is active;
    // with neither, only the active flag is cleared.
    if (activated) {
        record.count += 1;
        record.time = static_cast<uint64_t>(now());
    }
    if (deactivated)
        record.count -= 1;
    mPassiveBonusActive[index] = activated ? 1 : 0;
}

void PlayerProfile::changeBoosterCount(int index, bool increase) {
    if (index < 0 || index >= kBoosterCount)
        return;
    // Gaining a booster raises both the purchase record and the number held. Spending one lowers
    // only the number held, so the record keeps its count and time.
    if (increase) {
        mBoosterPurchases[index].count += 1;
        mBoosterPurchases[index].time = static_cast<uint64_t>(now());
        mBoosterCount[index] += 1;
    } else {
        mBoosterCount[index] -= 1;
    }
}

void PlayerProfile::resetBoosterPurchases(int index) {
    if (index >= 0 && index < kBoosterCount)
        mBoosterPurchases[index].count = 1;
}

void PlayerProfile::unlockBooster(uint32_t index) {
    if (!isBoosterUnlocked(index))
        mUnlockedBoosters.push_back(index);
}

bool PlayerProfile::isBoosterUnlocked(uint32_t index) const {
    return std::find(mUnlockedBoosters.begin(), mUnlockedBoosters.end(), index) != mUnlockedBoosters.end();
}

void PlayerProfile::unlockPassiveBonus(uint32_t index) {
    if (isPassiveBonusUnlocked(index))
        return;
    mUnlockedPassiveBonuses.push_back(index);
    mPassiveBonusUnlockedFlag = 1;
}

bool PlayerProfile::isPassiveBonusUnlocked(uint32_t index) const {
    return std::find(mUnlockedPassiveBonuses.begin(), mUnlockedPassiveBonuses.end(), index) !=
           mUnlockedPassiveBonuses.end();
}

int64_t PlayerProfile::daysSinceCreated() const {
    const int64_t today = dayStart(now());
    // A creation time beyond the signed range is cut to INT64_MAX before the cast. Whole days are
    // compared: created at 23:59 and asked at 00:01 counts as 1 day, and a creation day after
    // today as 0.
    const int64_t created = dayStart(static_cast<int64_t>(std::min<uint64_t>(mCreatedAt, INT64_MAX)));
    return created > today ? 0 : (today - created) / kDay;
}

void PlayerProfile::setDailyRewardCount(uint32_t count) { mDailyRewardCount = std::min(count, kMaxDailyRewardCount); }

void PlayerProfile::setFullScreen(uint8_t on) {
    if (on != mFullScreen)
        mFullScreen = on;
}

void PlayerProfile::setGameCursor(uint8_t on) {
    if (on == mGameCursor)
        return;
    mGameCursor = on;
    if (gApplication && gApplication->getWindowInfo())
        gApplication->getWindowInfo()->gameCursor = on ? 1 : 0;
}

void PlayerProfile::setMusicVolume(float v) {
    mMusicVolume = v;
    // Groups 1 and 2 follow this volume, group 0 the one in setSoundVolume. Without a sound
    // manager the value is only stored.
    if (TK::SoundManager* sound = TK::SoundManager::instancePointer()) {
        sound->setGroupVolume(1, v);
        sound->setGroupVolume(2, v);
    }
}

void PlayerProfile::setSoundVolume(float v) {
    mEffectsVolume = v;
    if (TK::SoundManager* sound = TK::SoundManager::instancePointer())
        sound->setGroupVolume(0, v);
}

void PlayerProfile::setMarker(const std::string& key, const std::string& value) { mMarkers[key] = value; }

bool PlayerProfile::hasMarker(const std::string& key) const { return mMarkers.count(key) != 0; }

ProfileFriend* PlayerProfile::findFriend(uint64_t id) const {
    for (const std::unique_ptr<ProfileFriend>& entry : mFriends)
        if (entry && entry->id == id)
            return entry.get();
    return nullptr;
}

int32_t PlayerProfile::recordVersion(const uint8_t* bytes, size_t size) { return SaveReader(bytes, size).readI32(); }

void PlayerProfile::write(SaveWriter& out) const {
    // The version comes first because recordVersion and read both start with it. The fields below
    // have a fixed order: a new one goes at the end, with a higher version and a matching check in
    // read. Friends are not written.
    out.writeU32(kVersion);
    out.writeU64(mId);
    out.writeByte(mFullScreen);
    out.writeByte(mGameCursor);
    out.writeFloat(mMusicVolume);
    out.writeFloat(mEffectsVolume);
    out.writeI32(mGold);
    out.writeI32(mSilver);
    out.writeI32(mStars);
    out.writeU32(kPassiveBonusCount);
    out.writeBytes(mPassiveBonusActive, kPassiveBonusCount);
    out.writeU32(kBoosterCount);
    for (int32_t count : mBoosterCount)
        out.writeI32(count);
    out.writeByte(mHasFinishedLevel);
    out.writeVector(mUnlockedBoosters);
    out.writeVector(mUnlockedPassiveBonuses);
    out.writeU32(static_cast<uint32_t>(mTimedStars.size()));
    for (const TimedGrant& grant : mTimedStars)
        writeRecord(out, grant.amount, grant.time);
    out.writeByte(mProgressResetFlag);
    out.writeU64(mCreatedAt);
    out.writeU64(mDailyRewardDay);
    out.writeU32(mDailyRewardCount);
    out.writeU32(mStartCount);
    out.writeByte(mPassiveBonusUnlockedFlag);
    out.writeU32(kPassiveBonusCount);
    for (const PurchaseRecord& record : mPassiveBonusPurchases)
        writeRecord(out, record.count, record.time);
    out.writeU32(kBoosterCount);
    for (const PurchaseRecord& record : mBoosterPurchases)
        writeRecord(out, record.count, record.time);
    out.writeU64(mGoldGrantTally);
    out.writeU32(static_cast<uint32_t>(mMarkers.size()));
    for (const auto& [key, value] : mMarkers) {
        out.writeString(key);
        out.writeString(value);
    }
    out.writeU64(mReserved2);
}

bool PlayerProfile::read(SaveReader& in) {
    const int32_t version = in.readI32();
    // The version checks add up: a version 3 record holds the base block and the fields of
    // versions 1 to 3. What it lacks keeps the value the profile had, except the markers.
    if (version >= 0) {
        mId = in.readU64();
        mFullScreen = in.readByte();
        mGameCursor = in.readByte();
        const float music = in.readFloat();
        const float effects = in.readFloat();
        setMusicVolume(music);
        setSoundVolume(effects);
        mGold = in.readI32();
        mSilver = in.readI32();
        mStars = in.readI32();
        if (version >= 10) {
            const uint32_t flags = in.readCount(1);
            for (uint32_t i = 0; i < flags; ++i) {
                // Read even when past the table, so the next field starts at the right byte; a
                // shorter list leaves the remaining entries as they were.
                const uint8_t flag = in.readByte();
                if (i < kPassiveBonusCount)
                    mPassiveBonusActive[i] = flag;
            }
            const uint32_t boosters = in.readCount(4);
            for (uint32_t i = 0; i < boosters; ++i) {
                const int32_t count = in.readI32();
                if (i < kBoosterCount)
                    mBoosterCount[i] = count;
            }
        } else {
            // Older layouts: a byte group of two flags and one of three held/not-held boosters,
            // each group led by a byte that is not used.
            in.skip(1);
            mPassiveBonusActive[0] = in.readByte();
            mPassiveBonusActive[1] = in.readByte();
            in.skip(1);
            // These layouts knew only held or not held, so a nonzero byte becomes a count of 1.
            for (int i = 0; i < 3; ++i)
                mBoosterCount[i] = in.readByte() != 0 ? 1 : 0;
        }
        mHasFinishedLevel = in.readByte();
        in.readVector(mUnlockedBoosters);
        in.readVector(mUnlockedPassiveBonuses);
        mTimedStars.clear();
        const uint32_t grants = in.readCount(16);
        for (uint32_t i = 0; i < grants; ++i) {
            TimedGrant grant;
            readRecord(in, grant.amount, grant.time);
            mTimedStars.push_back(grant);
        }
    }
    if (version >= 1)
        mProgressResetFlag = in.readByte();
    if (version >= 2)
        mCreatedAt = in.readU64();
    if (version >= 3) {
        // A stored day number 19000 becomes 19000 * 86400 = 1641600000 seconds; 0 stays 0.
        mDailyRewardDay = in.readU64();
        mDailyRewardCount = in.readU32();
        // Earlier versions of the game stored the day's number instead of the seconds of its
        // midnight. No midnight after 12 January 1970 is below this in seconds, and no day number
        // reaches it before the year 4700: read such a value as a day so that a run goes on.
        if (mDailyRewardDay < kOldDailyRewardDayLimit)
            mDailyRewardDay *= kDay;
    }
    if (version >= 4)
        mStartCount = in.readU32();
    if (version >= 5)
        mPassiveBonusUnlockedFlag = in.readByte();
    if (version >= 6) {
        const uint32_t passive = in.readCount(16);
        for (uint32_t i = 0; i < passive; ++i) {
            PurchaseRecord record;
            readRecord(in, record.count, record.time);
            if (i < kPassiveBonusCount)
                mPassiveBonusPurchases[i] = record;
        }
        const uint32_t boosters = in.readCount(16);
        for (uint32_t i = 0; i < boosters; ++i) {
            PurchaseRecord record;
            readRecord(in, record.count, record.time);
            if (i < kBoosterCount)
                mBoosterPurchases[i] = record;
        }
    }
    if (version >= 7)
        mGoldGrantTally = in.readU64();
    // Cleared for every version, so a record older than 8 leaves no markers.
    mMarkers.clear();
    if (version >= 8) {
        const uint32_t markers = in.readCount(2);
        for (uint32_t i = 0; i < markers && !in.failed(); ++i) {
            std::string key = in.readString();
            std::string value = in.readString();
            // A pair whose reading failed is not stored, and the loop ends.
            if (!in.failed())
                setMarker(key, value);
        }
    }
    if (version >= 9)
        mReserved2 = in.readU64();

    // Indices from the file index fixed tables: keep them in range.
    keepValid(mUnlockedBoosters, kBoosterCount);
    keepValid(mUnlockedPassiveBonuses, kPassiveBonusCount);
    mDailyRewardCount = std::min(mDailyRewardCount, kMaxDailyRewardCount);
    // On false the fields read so far have already been replaced, so the caller must not take the
    // profile as unchanged.
    return !in.failed();
}
