// Damaged profile files (from the save tool) give a fresh profile and never stop the game.
#include <filesystem>

#include "SaveStream.h"
#include "SaveTestSupport.h"

namespace fs = std::filesystem;
using savetest::Profiles;
using savetest::runTool;
using savetest::SaveFolder;

namespace {

void expectFresh(const PlayerProfile* p) {
    EXPECT_EQ(p->getGold(), 20);
    EXPECT_EQ(p->getSilver(), 350);
    EXPECT_EQ(p->getStars(), 0);
    EXPECT_TRUE(p->getTimedStars().empty());
    EXPECT_TRUE(p->getUnlockedBoosters().empty());
    EXPECT_TRUE(p->getMarkers().empty());
    EXPECT_NE(p->getCreatedAt(), 1600000000u);
    EXPECT_EQ(p->getGoldGrantTally(), 0u);
    EXPECT_EQ(p->getStartCount(), 0u);
}

}  // namespace

TEST(DamagedProfile, EveryDamageGivesAFreshProfile) {
    const char* const kinds[] = {"flip",       "platform",   "short",     "cut",        "long",
                                 "empty",      "huge",       "blockcount", "blocksize", "noname",
                                 "noprofile",  "profilecut", "profilecount", "markerstring"};
    for (const char* kind : kinds) {
        SCOPED_TRACE(kind);
        SaveFolder folder;
        int code = 0;
        const std::string good = folder.file("good.dat");
        runTool({"profile", good, "gold=999", "stars=4", "createdAt=1600000000", "tally=3", "startCount=6",
                 "unlockedBoosters=1", "timedStars=1@5", "marker=a:b"},
                &code);
        ASSERT_EQ(code, 0);
        const std::string damaged = runTool({"damage", good, folder.file("profile_0.dat"), kind}, &code);
        ASSERT_EQ(code, 0) << damaged;
        runTool({"last", folder.file("last_profile.dat"), "0"});
        Profiles profiles;
        expectFresh(profiles.profile());
        EXPECT_FALSE(profiles.properties()->loadProfile(0));
        expectFresh(profiles.profile());
    }
}

TEST(DamagedProfile, UndamagedCopyOfTheFixtureLoads) {
    // The same fixture without damage loads: the table above fails for the damage alone.
    SaveFolder folder;
    runTool({"profile", folder.file("profile_0.dat"), "gold=999", "marker=a:b"});
    runTool({"last", folder.file("last_profile.dat"), "0"});
    Profiles profiles;
    EXPECT_EQ(profiles.profile()->getGold(), 999);
    EXPECT_TRUE(profiles.properties()->loadProfile(0));
}

TEST(DamagedProfile, IndicesAndRunsFromTheFileAreKeptInRange) {
    SaveFolder folder;
    runTool({"profile", folder.file("profile_0.dat"), "unlockedBoosters=0,4,5,4,4000000000",
             "unlockedPassive=2,3,1,2", "dailyCount=4000000000"});
    runTool({"last", folder.file("last_profile.dat"), "0"});
    Profiles profiles;
    EXPECT_EQ(profiles.profile()->getUnlockedBoosters(), (std::vector<uint32_t>{0, 4}));
    EXPECT_EQ(profiles.profile()->getUnlockedPassiveBonuses(), (std::vector<uint32_t>{2, 1}));
    EXPECT_EQ(profiles.profile()->getDailyRewardCount(), PlayerProfile::kMaxDailyRewardCount);
}

TEST(DamagedProfile, DamagedLastProfileFileMeansProfileZero) {
    SaveFolder folder;
    runTool({"profile", folder.file("profile_0.dat"), "gold=555"});
    runTool({"last", folder.file("last_profile.dat"), "7"});
    runTool({"damage", folder.file("last_profile.dat"), folder.file("last_profile.dat"), "flip"});
    {
        Profiles profiles;
        EXPECT_EQ(profiles.profile()->getGold(), 555);
    }
    // Without the file, no profile is looked for.
    fs::remove(folder.file("last_profile.dat"));
    Profiles profiles;
    EXPECT_EQ(profiles.profile()->getGold(), 20);
}

TEST(DamagedProfile, NegativeLayoutReadsNothing) {
    std::vector<uint8_t> block = {0xff, 0xff, 0xff, 0xff};
    PlayerProfile profile;
    profile.setMarker("k", "v");
    SaveReader in(block);
    EXPECT_TRUE(profile.read(in));
    EXPECT_EQ(profile.getGold(), 20);
    EXPECT_TRUE(profile.getMarkers().empty());
}
