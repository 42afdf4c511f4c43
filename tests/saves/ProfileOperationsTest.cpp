// What the profile's operations change, which of them save at once, and the profile file's blocks.
#include <filesystem>

#include "SaveStream.h"
#include "facebook/FacebookDataSaver.h"
#include "SaveTestSupport.h"

namespace fs = std::filesystem;
using savetest::dumpFields;
using savetest::Profiles;
using savetest::runTool;
using savetest::SaveFolder;

namespace {

int64_t gNow = 0;
int64_t testClock() { return gNow; }

// Fixes the profile's clock for one scope and takes testClock out again at its end, so that a test
// cannot leave its time to the next one. gNow may still be moved while the scope lives.
struct ClockScope {
    explicit ClockScope(int64_t now) {
        gNow = now;
        PlayerProfile::setClock(testClock);
    }
    ~ClockScope() { PlayerProfile::setClock(nullptr); }
};

// A component that stores one number, and counts its resets.
class CounterComponent : public ProfileComponent {
public:
    explicit CounterComponent(std::string name) : mName(std::move(name)) {}
    std::string getComponentName() const override { return mName; }
    void save(SaveWriter& out) const override { out.writeU32(value); }
    // The value is assigned before a failure is known, so a failed load can leave it changed.
    bool load(SaveReader& in) override {
        value = in.readU32();
        return !in.failed();
    }
    void resetProgress(int kind) override {
        value = 0;
        lastResetKind = kind;
    }
    uint32_t value = 0;
    // -1 means not reset yet, which keeps that state apart from the kinds 0 and 1 the tests look
    // for.
    int lastResetKind = -1;

private:
    std::string mName;
};

bool exists(const SaveFolder& folder, const char* name) { return fs::exists(folder.file(name)); }

}  // namespace

TEST(ProfileOperations, BalancesAndTimedStarsSaveAtOnce) {
    SaveFolder folder;
    Profiles profiles;
    PlayerProfile* p = profiles.profile();

    // A time of 0 adds plain stars, and these alone write no file. The first file appears with the
    // gold below.
    p->addStars(3, 0);
    EXPECT_EQ(p->getStars(), 3);
    EXPECT_FALSE(exists(folder, "profile_0.dat"));

    // A negative balance is raised to 0, and the save still happens, writing the pointer file
    // along with the profile.
    p->setGold(-5);
    EXPECT_EQ(p->getGold(), 0);
    ASSERT_TRUE(exists(folder, "profile_0.dat"));
    EXPECT_TRUE(exists(folder, "last_profile.dat"));
    EXPECT_EQ(dumpFields(folder.file("profile_0.dat"))["gold"], "0");

    p->setSilver(12);
    EXPECT_EQ(dumpFields(folder.file("profile_0.dat"))["silver"], "12");

    // Stars with a time are kept apart from the plain ones but join the total: 3 plain and 3 timed
    // give 6. Asking for a time one second later finds nothing.
    p->addStars(3, 1700000000);
    EXPECT_EQ(dumpFields(folder.file("profile_0.dat"))["timedStars"], "3@1700000000");
    EXPECT_EQ(p->getTotalStars(), 6);
    EXPECT_TRUE(p->hasTimedStars(1700000000));
    EXPECT_FALSE(p->hasTimedStars(1700000001));
}

TEST(ProfileOperations, BonusesBoostersAndUnlocks) {
    ClockScope clock(1700000000);
    PlayerProfile p;
    // The purchase count rests at 1, not 0: this call brings it to 2 and records the clock's time,
    // and the opposite call below brings it back to 1.
    p.changePassiveBonus(1, true, false);
    EXPECT_EQ(p.isPassiveBonusActive(1), 1);
    EXPECT_EQ(p.getPassiveBonusPurchase(1), (PlayerProfile::PurchaseRecord{2, 1700000000}));
    p.changePassiveBonus(1, false, true);
    EXPECT_EQ(p.isPassiveBonusActive(1), 0);
    EXPECT_EQ(p.getPassiveBonusPurchase(1).count, 1);

    p.changeBoosterCount(4, true);
    EXPECT_EQ(p.getBoosterCount(4), 1);
    EXPECT_EQ(p.getBoosterPurchase(4), (PlayerProfile::PurchaseRecord{2, 1700000000}));
    // Booster counts have no floor at zero, unlike gold: two removals from 1 give -1.
    p.changeBoosterCount(4, false);
    p.changeBoosterCount(4, false);
    EXPECT_EQ(p.getBoosterCount(4), -1);
    p.resetBoosterPurchases(4);
    EXPECT_EQ(p.getBoosterPurchase(4).count, 1);
    // Indices outside the tables change nothing.
    p.changePassiveBonus(3, true, false);
    p.changeBoosterCount(-1, true);
    p.changeBoosterCount(5, true);
    EXPECT_EQ(p.isPassiveBonusActive(3), 0);
    EXPECT_EQ(p.getBoosterCount(5), 0);

    p.unlockBooster(2);
    p.unlockBooster(2);
    EXPECT_EQ(p.getUnlockedBoosters(), (std::vector<uint32_t>{2}));
    p.unlockPassiveBonus(1);
    EXPECT_EQ(p.getPassiveBonusUnlockedFlag(), 1);
    // The flag is cleared by hand to show that unlocking a bonus already in the list neither adds
    // it twice nor raises the flag again.
    p.setPassiveBonusUnlockedFlag(0);
    p.unlockPassiveBonus(1);
    EXPECT_EQ(p.getUnlockedPassiveBonuses(), (std::vector<uint32_t>{1}));
    EXPECT_EQ(p.getPassiveBonusUnlockedFlag(), 0);
}

TEST(ProfileOperations, ResetAndResetProgressKeepTheirFields) {
    // 1700000000 is 80000 seconds into its UTC day. An hour more makes 83600, still below 86400,
    // so the day start expected further down, 1699920000, is the same for both times.
    ClockScope clock(1700000000 + 3600);
    PlayerProfile p;
    p.setId(9);
    p.setGoldGrantTally(7);
    p.setMarker("m", "1");
    p.setDailyRewardCount(2);
    p.addStars(4, 0);
    p.unlockBooster(1);
    p.changeBoosterCount(0, true);
    p.changeBoosterCount(4, true);
    p.changePassiveBonus(0, true, false);
    p.getFriends().push_back(std::make_unique<ProfileFriend>(ProfileFriend{33}));
    EXPECT_NE(p.findFriend(33), nullptr);
    EXPECT_EQ(p.findFriend(34), nullptr);

    // Progress goes back to its start, but not everything does: booster 4 keeps its count while
    // booster 0 loses its own, and the purchase count of passive bonus 0 stays at 2 although the
    // bonus is no longer active.
    p.resetProgress();
    EXPECT_EQ(p.getProgressResetFlag(), 1);
    EXPECT_EQ(p.getStars(), 0);
    EXPECT_EQ(p.getBoosterCount(0), 0);
    EXPECT_EQ(p.getBoosterCount(4), 1);
    EXPECT_EQ(p.isPassiveBonusActive(0), 0);
    EXPECT_EQ(p.getPassiveBonusPurchase(0).count, 2);
    EXPECT_TRUE(p.getUnlockedBoosters().empty());
    EXPECT_EQ(p.getDailyRewardDay(), 1700000000u - 1700000000u % 86400);
    EXPECT_EQ(p.getDailyRewardCount(), 0u);
    EXPECT_EQ(p.getGold(), 20);

    // Moves gold off its default of 20, so that the 20 after the reset proves it was put back.
    // This wider reset also clears the friends, the purchase counts and the reset flag, but keeps
    // the identifier, the grant tally and the markers.
    p.setGold(50);
    p.reset();
    EXPECT_EQ(p.getId(), 9u);
    EXPECT_EQ(p.getGoldGrantTally(), 7u);
    EXPECT_TRUE(p.hasMarker("m"));
    EXPECT_EQ(p.getGold(), 20);
    EXPECT_EQ(p.isFullScreen(), 0);
    EXPECT_EQ(p.isGameCursor(), 0);
    EXPECT_EQ(p.getProgressResetFlag(), 0);
    EXPECT_EQ(p.getBoosterPurchase(0).count, 1);
    EXPECT_TRUE(p.getFriends().empty());

    // A profile without an identifier does not flag its reset.
    PlayerProfile anonymous;
    anonymous.resetProgress();
    EXPECT_EQ(anonymous.getProgressResetFlag(), 0);
}

TEST(ProfileOperations, DaysSinceCreatedCountsWholeUtcDays) {
    struct Case {
        int64_t created, now, days;
    };
    // Day numbers are compared, not elapsed seconds: the first case goes from day 100 to day 101
    // and gives 1. The last would give -10 and is held at 0.
    const Case cases[] = {
        {86400 * 100 + 86399, 86400 * 101, 1},   // a second apart, across midnight
        {86400 * 100, 86400 * 100 + 86399, 0},   // the same day
        {86400 * 100 + 5, 86400 * 110 + 4, 10},  // ten days, less a second
        {86400 * 120, 86400 * 110, 0},           // created in a later day
    };
    for (const Case& c : cases) {
        ClockScope clock(c.created);
        PlayerProfile p;
        // The profile takes its creation time from the clock when it is constructed, so the clock
        // moves only after that.
        gNow = c.now;
        EXPECT_EQ(p.daysSinceCreated(), c.days) << c.created << " " << c.now;
    }
}

TEST(ProfileOperations, BlocksOfComponentsInAnyOrder) {
    SaveFolder folder;
    // The blocks out of order, an unknown one, and the tool's profile block last.
    runTool({"profile", folder.file("profile_0.dat"), "gold=31", "block=tutorial:05000000", "block=Zeta:01",
             "block=MainMode:07000000"});
    runTool({"last", folder.file("last_profile.dat"), "0"});
    // Built after the files are written, but before any component is registered, so the blocks
    // reach the components only through the explicit load further down.
    Profiles profiles;
    GameProperties* properties = profiles.properties();
    auto mode = std::make_unique<CounterComponent>("MainMode");
    // Ownership passes to the properties on registration, so the plain pointer is taken before the
    // move.
    CounterComponent* main = mode.get();
    properties->registerComponent(std::move(mode));
    // A second component under a taken name does not replace the first: the lookup below still
    // returns main.
    properties->registerComponent(std::make_unique<CounterComponent>("MainMode"));
    auto other = std::make_unique<CounterComponent>("OtherMode");
    CounterComponent* otherMode = other.get();
    properties->registerComponent(std::move(other));
    // Lives on the stack and is not owned by the properties. It is destroyed before profiles, so
    // the pointer to it is cleared at the end of the test.
    CounterComponent tutorial("tutorial");
    properties->setTutorial(&tutorial);
    EXPECT_EQ(properties->getComponent("MainMode"), main);
    EXPECT_EQ(properties->getComponent("Zeta"), nullptr);

    // A value other than 0 makes the reset during the load visible.
    otherMode->value = 99;
    ASSERT_TRUE(properties->loadProfile(0));
    EXPECT_EQ(profiles.profile()->getGold(), 31);
    // The block's bytes 07 00 00 00 are read with the lowest byte first, giving 7.
    EXPECT_EQ(main->value, 7u);
    EXPECT_EQ(tutorial.value, 5u);
    // A registered component without a block keeps the defaults of its reset.
    EXPECT_EQ(otherMode->value, 0u);
    EXPECT_EQ(otherMode->lastResetKind, 0);

    // The writer sorts the blocks by name.
    ASSERT_TRUE(properties->saveProfile());
    // Each counter writes one 32-bit number, hence the size 4. Zeta has no component and is gone
    // after the save, MainMode appears once despite the second registration, and capitals sort
    // before small letters.
    EXPECT_EQ(dumpFields(folder.file("profile_0.dat"))["block"], "MainMode:4;OtherMode:4;profile:260;tutorial:4");

    // An explicit reset passes kind 1, where the load passed kind 0.
    properties->resetComponents();
    EXPECT_EQ(main->lastResetKind, 1);
    properties->setTutorial(nullptr);
}

TEST(ProfileOperations, DamagedComponentBlockDamagesTheFile) {
    SaveFolder folder;
    runTool({"profile", folder.file("profile_0.dat"), "gold=31", "block=MainMode:07"});
    runTool({"last", folder.file("last_profile.dat"), "0"});
    Profiles profiles;
    auto mode = std::make_unique<CounterComponent>("MainMode");
    CounterComponent* main = mode.get();
    profiles.properties()->registerComponent(std::move(mode));
    // One byte is too short for the 32-bit number the component reads, and that fails the whole
    // load: gold is at the default 20, not the 31 in the file's own profile block, and the
    // component is back at 0.
    EXPECT_FALSE(profiles.properties()->loadProfile(0));
    EXPECT_EQ(profiles.profile()->getGold(), 20);
    EXPECT_EQ(main->value, 0u);
}

TEST(ProgressSaverAndStorage, SavingChangesNoFieldAndTheStorageStoresNothing) {
    SaveFolder folder;
    Profiles profiles;
    profiles.profile()->addStars(2, 0);
    // The serialized profile is taken before and after the save, so a change to any stored field
    // would show as a difference.
    std::vector<uint8_t> before = profiles.properties()->buildProfileData();
    ProgressSaver::getInstance()->saveProgress();
    EXPECT_EQ(profiles.properties()->buildProfileData(), before);
    EXPECT_TRUE(exists(folder, "profile_0.dat"));
    EXPECT_TRUE(exists(folder, "last_profile.dat"));

    RemoteStorage* storage = RemoteStorage::getInstance();
    storage->addListener(ProgressSaver::getInstance());
    // Adding the same listener again has no effect, so the list holds one.
    storage->addListener(ProgressSaver::getInstance());
    EXPECT_EQ(storage->getListeners().size(), 1u);
    EXPECT_FALSE(storage->isAvailable());
    EXPECT_TRUE(storage->getLevelResults(0).empty());
    EXPECT_TRUE(storage->getStarPurchases().empty());
    EXPECT_TRUE(storage->getFriendsResults("level_1_lua").empty());
    // Both objects are reached through getInstance() and outlive this test, so the listener is
    // taken out again.
    storage->removeListener(ProgressSaver::getInstance());
}

TEST(SocialDataFile, WrittenAsASaveFileWithAnEmptyList) {
    SaveFolder folder;
    FacebookDataSaver saver;
    ASSERT_TRUE(saver.save());
    // The second save has to replace the file that the first one left.
    ASSERT_TRUE(saver.save());
    std::map<std::string, std::string> fields = dumpFields(folder.file("facebook_data.dat"));
    EXPECT_EQ(fields["size"], "4");
    EXPECT_EQ(fields["checksum"], "0");
    EXPECT_EQ(fields["entries"], "0");
    // Eight bytes of header and the four-byte entry count. With no entries the count's bytes are
    // all zero, so their checksum is 0 as well.
    EXPECT_EQ(fs::file_size(folder.file("facebook_data.dat")), 12u);
    std::vector<uint8_t> data;
    EXPECT_TRUE(readSaveFileData("facebook_data.dat", data));
}

// The profile file is written first and the pointer then names it: a profile file that could not be
// written (no temporary name is free: folders stand at all of them) is not named, and the pointer
// keeps naming the profile that is whole on disk.
TEST(ProfileOperations, ThePointerNamesOnlyAProfileFileThatWasWritten) {
    SaveFolder folder;
    runTool({"profile", folder.file("profile_3.dat"), "id=3", "silver=30"});
    runTool({"last", folder.file("last_profile.dat"), "3"});
    Profiles profiles;
    // Constructing Profiles has already loaded the profile that the pointer file names.
    ASSERT_EQ(profiles.profile()->getId(), 3u);

    // The plain temporary name and the numbers 1 to 99 make 100 names. Leaving one of them free
    // would let the save succeed.
    std::vector<std::string> blocked{folder.file("profile_5.dat.tmp")};
    for (int number = 1; number < 100; ++number)
        blocked.push_back(folder.file("profile_5.dat.tmp." + std::to_string(number)));
    for (const std::string& name : blocked)
        fs::create_directory(name);
    // The player's other profile, which has no file yet.
    EXPECT_FALSE(profiles.properties()->loadProfile(5));
    // The failed load does not stop the game from going on as profile 5, so the save below aims at
    // profile_5.dat while the pointer still says 3.
    profiles.profile()->setId(5);
    EXPECT_FALSE(profiles.properties()->saveProfile());
    EXPECT_TRUE(profiles.properties()->hasLastSaveFailed());
    EXPECT_FALSE(exists(folder, "profile_5.dat"));
    EXPECT_EQ(dumpFields(folder.file("last_profile.dat"))["lastProfile"], "3");
    EXPECT_EQ(dumpFields(folder.file("profile_3.dat"))["silver"], "30");

    // One free temporary name is enough. The same save now succeeds, clears the failure state and
    // moves the pointer to 5.
    fs::remove(blocked.front());
    EXPECT_TRUE(profiles.properties()->saveProfile());
    EXPECT_FALSE(profiles.properties()->hasLastSaveFailed());
    EXPECT_TRUE(exists(folder, "profile_5.dat"));
    EXPECT_EQ(dumpFields(folder.file("last_profile.dat"))["lastProfile"], "5");
}
