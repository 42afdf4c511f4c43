// Profiles of every stored layout, written by the save tool, load into the game; what the game
// writes, the tool reads back field by field.
#include "SaveStream.h"
#include "SaveTestSupport.h"

using savetest::dumpFields;
using savetest::Profiles;
using savetest::runTool;
using savetest::SaveFolder;

namespace {

// Values unlike every default, in the tool's key=value form.
const std::vector<std::string> kRichFields = {
    "id=0",
    "gold=1234",
    "silver=77",
    "stars=19",
    "fullscreen=0",
    "cursor=0",
    "music=0.25",
    "effects=0.5",
    "active=1,0,1",
    "boosters=3,0,2,4,5",
    "finished=1",
    "unlockedBoosters=4,1",
    "unlockedPassive=2",
    "timedStars=5@1700000000,2@1700000100",
    "resetFlag=1",
    "createdAt=1600000000",
    "dailyDay=1699920000",
    "dailyCount=3",
    "startCount=42",
    "passiveFlag=1",
    "passivePurchases=2@11,3@12,4@13",
    "boosterPurchases=5@21,6@22,7@23,8@24,9@25",
    "tally=14",
    "marker=MoneyHasBeenIssued:yes",
    "marker=sale:2",
    "reserved2=99",
};

void writeProfile(const SaveFolder& folder, int version, std::vector<std::string> fields) {
    std::vector<std::string> args = {"profile", folder.file("profile_0.dat"), "--version", std::to_string(version)};
    args.insert(args.end(), fields.begin(), fields.end());
    int code = 0;
    const std::string output = runTool(args, &code);
    ASSERT_EQ(code, 0) << output;
    ASSERT_EQ(runTool({"last", folder.file("last_profile.dat"), "0"}, &code), "");
}

}  // namespace

TEST(ProfileVersions, EveryLayoutLoadsWhatItCarries) {
    for (int version = 0; version <= 10; ++version) {
        SCOPED_TRACE("layout " + std::to_string(version));
        SaveFolder folder;
        writeProfile(folder, version, kRichFields);
        Profiles profiles;
        const PlayerProfile* p = profiles.profile();
        const PlayerProfile fresh;

        // Every layout carries the first group.
        EXPECT_EQ(p->getGold(), 1234);
        EXPECT_EQ(p->getSilver(), 77);
        EXPECT_EQ(p->getStars(), 19);
        EXPECT_EQ(p->isFullScreen(), 0);
        EXPECT_EQ(p->isGameCursor(), 0);
        EXPECT_FLOAT_EQ(p->getMusicVolume(), 0.25f);
        EXPECT_FLOAT_EQ(p->getEffectsVolume(), 0.5f);
        EXPECT_EQ(p->getHasFinishedLevel(), 1);
        EXPECT_EQ(p->getUnlockedBoosters(), (std::vector<uint32_t>{4, 1}));
        EXPECT_EQ(p->getUnlockedPassiveBonuses(), (std::vector<uint32_t>{2}));
        ASSERT_EQ(p->getTimedStars().size(), 2u);
        EXPECT_EQ(p->getTimedStars()[1].time, 1700000100u);
        EXPECT_EQ(p->getTotalStars(), 26);
        if (version >= 10) {
            EXPECT_EQ(p->isPassiveBonusActive(2), 1);
            EXPECT_EQ(p->getBoosterCount(0), 3);
            EXPECT_EQ(p->getBoosterCount(4), 5);
        } else {
            // Two flags and three held-or-not boosters.
            EXPECT_EQ(p->isPassiveBonusActive(0), 1);
            EXPECT_EQ(p->isPassiveBonusActive(2), 0);
            EXPECT_EQ(p->getBoosterCount(0), 1);
            EXPECT_EQ(p->getBoosterCount(1), 0);
            EXPECT_EQ(p->getBoosterCount(2), 1);
            EXPECT_EQ(p->getBoosterCount(3), 0);
        }
        EXPECT_EQ(p->getProgressResetFlag(), version >= 1 ? 1 : 0);
        // The creation time of a layout without it is the running profile's.
        if (version >= 2)
            EXPECT_EQ(p->getCreatedAt(), 1600000000u);
        else
            EXPECT_NE(p->getCreatedAt(), 1600000000u);
        EXPECT_EQ(p->getDailyRewardDay(), version >= 3 ? 1699920000u : 0u);
        EXPECT_EQ(p->getDailyRewardCount(), version >= 3 ? 3u : 0u);
        EXPECT_EQ(p->getStartCount(), version >= 4 ? 42u : 0u);
        EXPECT_EQ(p->getPassiveBonusUnlockedFlag(), version >= 5 ? 1 : 0);
        if (version >= 6) {
            EXPECT_EQ(p->getPassiveBonusPurchase(2), (PlayerProfile::PurchaseRecord{4, 13}));
            EXPECT_EQ(p->getBoosterPurchase(4), (PlayerProfile::PurchaseRecord{9, 25}));
        } else {
            EXPECT_EQ(p->getPassiveBonusPurchase(2), fresh.getPassiveBonusPurchase(2));
            EXPECT_EQ(p->getBoosterPurchase(4), fresh.getBoosterPurchase(4));
        }
        EXPECT_EQ(p->getGoldGrantTally(), version >= 7 ? 14u : 0u);
        EXPECT_EQ(p->hasMarker("MoneyHasBeenIssued"), version >= 8);
        EXPECT_EQ(p->getMarkers().size(), version >= 8 ? 2u : 0u);
        EXPECT_EQ(p->getReserved2(), version >= 9 ? 99u : 0u);
    }
}

TEST(ProfileVersions, WhatTheGameWritesTheToolReadsBack) {
    SaveFolder folder;
    writeProfile(folder, 10, kRichFields);
    {
        Profiles profiles;
        // Saving goes through the progress saver.
        ProgressSaver::getInstance()->saveProgress();
    }
    std::map<std::string, std::string> fields = dumpFields(folder.file("profile_0.dat"));
    EXPECT_EQ(fields["checksum"].find("wrong"), std::string::npos);
    EXPECT_EQ(fields["versionWord"], "0x41");
    EXPECT_EQ(fields["block"], "profile:334");
    EXPECT_EQ(fields["version"], "10");
    for (const std::string& field : kRichFields) {
        const size_t eq = field.find('=');
        const std::string key = field.substr(0, eq);
        std::string expected = field.substr(eq + 1);
        if (key == "marker")
            expected = "MoneyHasBeenIssued:yes;sale:2";
        EXPECT_EQ(fields[key], expected) << key;
    }
    EXPECT_EQ(fields.count("trailing"), 0u);
    EXPECT_EQ(dumpFields(folder.file("last_profile.dat"))["lastProfile"], "0");

    // And the game loads its own file to the same record again.
    Profiles again;
    EXPECT_EQ(again.profile()->getGold(), 1234);
    EXPECT_EQ(again.profile()->getMarkers().size(), 2u);
    EXPECT_TRUE(again.profile()->getFriends().empty());
}

TEST(ProfileVersions, NewProfileBlockIsTheFixedLayout) {
    SaveFolder folder;
    {
        Profiles profiles;
        // No file yet: a new profile, which the first save writes.
        EXPECT_EQ(profiles.profile()->getGold(), 20);
        EXPECT_EQ(profiles.profile()->getSilver(), 350);
        EXPECT_EQ(profiles.profile()->isFullScreen(), 1);
        EXPECT_TRUE(profiles.properties()->saveProfile());
    }
    std::map<std::string, std::string> fields = dumpFields(folder.file("profile_0.dat"));
    EXPECT_EQ(fields["block"], "profile:260");
    EXPECT_EQ(fields["music"], "0.800000012");
    EXPECT_EQ(fields["passivePurchases"], "1@0,1@0,1@0");
    std::map<std::string, std::string> last = dumpFields(folder.file("last_profile.dat"));
    EXPECT_EQ(last["size"], "8");
    EXPECT_EQ(last["lastProfile"], "0");
}

TEST(ProfileVersions, LongerGroupsOfTheCurrentLayoutAreSkippedInStep) {
    // Four passive-bonus flags and six booster counts: the extra ones are skipped and the fields
    // after them still read right.
    SaveFolder folder;
    writeProfile(folder, 10, {"active=0,1,0,1", "boosters=1,2,3,4,5,6", "finished=1", "startCount=8", "reserved2=5"});
    Profiles profiles;
    EXPECT_EQ(profiles.profile()->isPassiveBonusActive(1), 1);
    EXPECT_EQ(profiles.profile()->getBoosterCount(4), 5);
    EXPECT_EQ(profiles.profile()->getHasFinishedLevel(), 1);
    EXPECT_EQ(profiles.profile()->getStartCount(), 8u);
    EXPECT_EQ(profiles.profile()->getReserved2(), 5u);
}

TEST(ProfileVersions, OlderGroupsSkipTheirLeadingByte) {
    // Layout 9 with the flag group 1 0 1 and the booster group 9 1 0 1, written by hand.
    std::vector<uint8_t> block = {9, 0, 0, 0};
    block.resize(block.size() + 8 + 2 + 8 + 12, 0);
    const uint8_t groups[] = {1, 0, 1, 9, 1, 0, 1};
    block.insert(block.end(), groups, groups + 7);
    block.push_back(0);                              // finished
    block.resize(block.size() + 12, 0);              // two empty lists, no timed stars
    block.push_back(0);                              // reset flag
    block.resize(block.size() + 8 + 8 + 4 + 4, 0);  // created, daily day and count, starts
    block.push_back(0);                              // passive flag
    block.resize(block.size() + 8 + 8 + 4 + 8, 0);  // no records, tally, no markers, reserved
    PlayerProfile profile;
    SaveReader in(block);
    ASSERT_TRUE(profile.read(in));
    EXPECT_EQ(in.remaining(), 0u);
    EXPECT_EQ(profile.isPassiveBonusActive(0), 0);
    EXPECT_EQ(profile.isPassiveBonusActive(1), 1);
    EXPECT_EQ(profile.getBoosterCount(0), 1);
    EXPECT_EQ(profile.getBoosterCount(1), 0);
    EXPECT_EQ(profile.getBoosterCount(2), 1);
}

TEST(ProfileVersions, ADailyRewardDayNumberOfAnEarlierGameIsReadAsItsMidnight) {
    struct Case {
        const char* stored;
        uint64_t read;
    };
    const Case cases[] = {
        {"0", 0},                            // never taken
        {"20000", 20000ull * 86400},         // a day number of an earlier game
        {"999999", 999999ull * 86400},       // the largest number read as a day
        {"1000000", 1000000},                // seconds from here on
        {"1728000000", 1728000000},          // a midnight, as this game stores it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        SaveFolder folder;
        writeProfile(folder, 10, {std::string("dailyDay=") + c.stored, "dailyCount=3"});
        Profiles profiles;
        EXPECT_EQ(profiles.profile()->getDailyRewardDay(), c.read);
        EXPECT_EQ(profiles.profile()->getDailyRewardCount(), 3u);
    }
}
