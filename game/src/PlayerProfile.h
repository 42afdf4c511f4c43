#pragma once
// One player's profile: options, the two currencies, stars, passive bonuses and boosters with their
// purchase records, unlock lists, daily-reward bookkeeping, counters and named markers. It is stored
// as the block "profile" of the profile file; write() gives the current layout (version 10) and
// read() takes every older one as well.
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class SaveReader;
class SaveWriter;

// A social entry of the player (the social layer fills the list; it is never saved).
struct ProfileFriend {
    uint64_t id = 0;
    int64_t time = 0;  // when a life was last sent to this friend, seconds since 1970 (UTC)
};

class PlayerProfile {
public:
    static constexpr uint32_t kVersion = 10;
    static constexpr int kPassiveBonusCount = 3;
    static constexpr int kBoosterCount = 5;
    // The longest run of daily rewards.
    static constexpr uint32_t kMaxDailyRewardCount = 5;

    struct TimedGrant {
        int32_t amount = 0;
        uint64_t time = 0;
        bool operator==(const TimedGrant&) const = default;
    };
    struct PurchaseRecord {
        int32_t count = 1;
        uint64_t time = 0;
        bool operator==(const PurchaseRecord&) const = default;
    };

    PlayerProfile();
    ~PlayerProfile();
    PlayerProfile(const PlayerProfile&) = delete;
    PlayerProfile& operator=(const PlayerProfile&) = delete;

    // The clock, seconds since 1970 (UTC); tests may replace it (null: the system clock).
    using Clock = int64_t (*)();
    static void setClock(Clock clock);
    static int64_t now();

    // Every field back to its new-profile value except id, createdAt, goldGrantTally and markers;
    // full screen and the game cursor off; the friends deleted.
    void reset();
    // Takes back the progress: stars, active passive bonuses, the first three booster counts, the
    // finished-level flag, the unlock lists and the daily reward run. Currencies, timed stars,
    // options, purchase records and markers stay.
    void resetProgress();

    uint64_t getId() const { return mId; }
    void setId(uint64_t id) { mId = id; }
    uint8_t getProgressResetFlag() const { return mProgressResetFlag; }
    void setProgressResetFlag(uint8_t flag) { mProgressResetFlag = flag; }

    int32_t getGold() const { return mGold; }
    int32_t getSilver() const { return mSilver; }
    // The balance := max(0, value), then the progress is saved.
    void setGold(int32_t value);
    void setSilver(int32_t value);

    int32_t getStars() const { return mStars; }
    // Time 0: permanent stars (not saved here); otherwise a timed grant, saved at once.
    void addStars(int32_t amount, uint64_t time);
    int32_t getTotalStars() const;
    bool hasTimedStars(uint64_t time) const;
    const std::vector<TimedGrant>& getTimedStars() const { return mTimedStars; }

    uint8_t isPassiveBonusActive(int index) const;
    int32_t getBoosterCount(int index) const;
    const PurchaseRecord& getPassiveBonusPurchase(int index) const;
    const PurchaseRecord& getBoosterPurchase(int index) const;
    // Index 0..2; other indices are ignored.
    void changePassiveBonus(int index, bool activated, bool deactivated);
    // Index 0..4; other indices are ignored.
    void changeBoosterCount(int index, bool increase);
    void resetBoosterPurchases(int index);

    void unlockBooster(uint32_t index);
    bool isBoosterUnlocked(uint32_t index) const;
    const std::vector<uint32_t>& getUnlockedBoosters() const { return mUnlockedBoosters; }
    void unlockPassiveBonus(uint32_t index);
    bool isPassiveBonusUnlocked(uint32_t index) const;
    const std::vector<uint32_t>& getUnlockedPassiveBonuses() const { return mUnlockedPassiveBonuses; }
    uint8_t getPassiveBonusUnlockedFlag() const { return mPassiveBonusUnlockedFlag; }
    void setPassiveBonusUnlockedFlag(uint8_t flag) { mPassiveBonusUnlockedFlag = flag; }

    uint8_t getHasFinishedLevel() const { return mHasFinishedLevel; }
    void setHasFinishedLevel() { mHasFinishedLevel = 1; }

    uint64_t getCreatedAt() const { return mCreatedAt; }
    // Whole UTC days from the day of createdAt to today; 0 when createdAt lies in a later day.
    int64_t daysSinceCreated() const;
    uint64_t getGoldGrantTally() const { return mGoldGrantTally; }
    void setGoldGrantTally(uint64_t tally) { mGoldGrantTally = tally; }
    uint64_t getReserved2() const { return mReserved2; }
    uint64_t getDailyRewardDay() const { return mDailyRewardDay; }
    void setDailyRewardDay(uint64_t day) { mDailyRewardDay = day; }
    uint32_t getDailyRewardCount() const { return mDailyRewardCount; }
    void setDailyRewardCount(uint32_t count);
    uint32_t getStartCount() const { return mStartCount; }
    void setStartCount(uint32_t count) { mStartCount = count; }

    // Non-zero: full screen (the frame loop applies the window mode when it sees a change).
    uint8_t isFullScreen() const { return mFullScreen; }
    void setFullScreen(uint8_t on);
    uint8_t isGameCursor() const { return mGameCursor; }
    // When the option changes: stores it and writes it (0 or 1) into the application's
    // game-cursor flag.
    void setGameCursor(uint8_t on);
    float getMusicVolume() const { return mMusicVolume; }
    float getEffectsVolume() const { return mEffectsVolume; }
    // The music volume also goes to sound groups 1 and 2, the effects volume to group 0.
    void setMusicVolume(float v);
    void setSoundVolume(float v);

    void setMarker(const std::string& key, const std::string& value);
    bool hasMarker(const std::string& key) const;
    const std::map<std::string, std::string>& getMarkers() const { return mMarkers; }

    std::vector<std::unique_ptr<ProfileFriend>>& getFriends() { return mFriends; }
    ProfileFriend* findFriend(uint64_t id) const;
    void clearFriends() { mFriends.clear(); }

    // The version a record begins with (0 when its bytes end before it).
    static int32_t recordVersion(const uint8_t* bytes, size_t size);
    // Version 10.
    void write(SaveWriter& out) const;
    // Any version 0..10; fields a version lacks keep their values. Unlock lists are kept to their
    // valid indices without repeats and the daily reward run to its longest. False when the bytes
    // end early or hold a count larger than what follows (the caller then treats the file as
    // damaged).
    bool read(SaveReader& in);

private:
    void saveProgress();

    uint8_t mProgressResetFlag = 0;
    uint64_t mId = 0;
    int32_t mGold = 20;
    int32_t mSilver = 350;
    int32_t mStars = 0;
    std::vector<TimedGrant> mTimedStars;
    uint8_t mPassiveBonusActive[kPassiveBonusCount] = {};
    int32_t mBoosterCount[kBoosterCount] = {};
    uint8_t mHasFinishedLevel = 0;
    std::vector<uint32_t> mUnlockedBoosters;
    std::vector<uint32_t> mUnlockedPassiveBonuses;
    uint8_t mFullScreen = 1;
    uint8_t mGameCursor = 1;
    float mMusicVolume = 0.8f;
    float mEffectsVolume = 0.8f;
    std::vector<std::unique_ptr<ProfileFriend>> mFriends;
    uint64_t mCreatedAt = 0;
    uint64_t mGoldGrantTally = 0;
    uint64_t mReserved2 = 0;
    uint64_t mDailyRewardDay = 0;
    uint32_t mDailyRewardCount = 0;
    uint32_t mStartCount = 0;
    uint8_t mPassiveBonusUnlockedFlag = 0;
    PurchaseRecord mPassiveBonusPurchases[kPassiveBonusCount];
    PurchaseRecord mBoosterPurchases[kBoosterCount];
    std::map<std::string, std::string> mMarkers;
};
