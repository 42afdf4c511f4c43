// Damaged profile files (from the save tool) give a fresh profile and never stop the game.
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <set>

#include "SaveStream.h"
#include "facebook/FacebookDataSaver.h"
#include "FileCallFaults.h"
#include "SaveTestSupport.h"
#include "support/FileRights.h"
#include "support/LogCapture.h"

namespace fs = std::filesystem;
using savetest::Profiles;
using savetest::runTool;
using savetest::standing;
using savetest::SaveFolder;
using savetest::bytesOf;
using savetest::folderNames;
using savetest::warningLines;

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

namespace {

// A profile file of more than 200 bytes with gold 999, as profile 0 of the folder.
void writeGoodProfile(SaveFolder& folder) {
    int code = 0;
    runTool({"profile", folder.file("profile_0.dat"), "gold=999", "stars=4", "marker=first:" + std::string(120, 'a'),
             "marker=second:" + std::string(120, 'b')},
            &code);
    ASSERT_EQ(code, 0);
    runTool({"last", folder.file("last_profile.dat"), "0"}, &code);
    ASSERT_EQ(code, 0);
    ASSERT_GT(fs::file_size(folder.file("profile_0.dat")), 200u);
}

}  // namespace

// A refused profile still gives a fresh start, but not silently: one warning names the file and
// why. The file stays where it is until the first save, which moves it to "<name>.damaged" as it
// writes the fresh profile under its name.
TEST(DamagedProfile, ARefusedProfileIsReportedOnceAndKeptBesideByTheFirstSave) {
    struct Damage {
        const char* name;
        std::function<void(const std::string&)> apply;
        const char* reason;
    };
    const auto tool = [](const char* kind) {
        return [kind](const std::string& path) {
            int code = 0;
            runTool({"damage", path, path, kind}, &code);
            ASSERT_EQ(code, 0) << kind;
        };
    };
    const Damage damages[] = {
        {"a flipped bit", [](const std::string& path) {
             std::vector<uint8_t> bytes = bytesOf(path);
             bytes[bytes.size() / 2] ^= 0x10;
             testsupport::writeFile(path, bytes);
         }, "checksum"},
        {"cut to 200 bytes", [](const std::string& path) { fs::resize_file(path, 200); }, "checksum"},
        {"random bytes", [](const std::string& path) {
             std::mt19937 random(64003);
             std::vector<uint8_t> bytes(300);
             for (uint8_t& b : bytes)
                 b = uint8_t(random());
             testsupport::writeFile(path, bytes);
         }, "version"},
        {"another platform's version word", tool("platform"), "version"},
        {"cut inside the header", tool("short"), "size"},
        {"over the largest size", tool("huge"), "size"},
        {"a profile record cut short", tool("profilecut"), "parse"},
    };
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.name);
        SaveFolder folder;
        ASSERT_NO_FATAL_FAILURE(writeGoodProfile(folder));
        const std::string path = folder.file("profile_0.dat");
        ASSERT_NO_FATAL_FAILURE(damage.apply(path));
        const std::vector<uint8_t> damaged = bytesOf(path);

        testsupport::LogScope log;
        Profiles profiles;
        expectFresh(profiles.profile());
        const std::vector<std::string> warnings = warningLines(*log.lines);
        ASSERT_EQ(warnings.size(), 1u) << ::testing::PrintToString(log.lines->lines());
        EXPECT_NE(warnings[0].find(path), std::string::npos) << warnings[0];
        EXPECT_NE(warnings[0].find(damage.reason), std::string::npos) << warnings[0];
        EXPECT_NE(warnings[0].find("stays where it is until the next save"), std::string::npos) << warnings[0];
        EXPECT_EQ(bytesOf(path), damaged);
        EXPECT_EQ(folderNames(folder), (std::set<std::string>{"last_profile.dat", "profile_0.dat"}));

        // The fresh profile's first save writes the file and keeps the refused one beside.
        profiles.profile()->setSilver(400);
        EXPECT_TRUE(log.lines->has("The save file ", path + " is moved to " + path + ".damaged"))
            << ::testing::PrintToString(log.lines->lines());
        EXPECT_EQ(bytesOf(path + ".damaged"), damaged);
        EXPECT_EQ(savetest::dumpFields(path)["silver"], "400");
        EXPECT_EQ(warningLines(*log.lines).size(), 1u);
        EXPECT_EQ(folderNames(folder),
                  (std::set<std::string>{"last_profile.dat", "profile_0.dat", "profile_0.dat.damaged"}));
    }
}

TEST(DamagedProfile, AGoodOrMissingProfileIsNotMovedAndEachRefusalKeepsACopyOfItsOwn) {
    SaveFolder folder;
    ASSERT_NO_FATAL_FAILURE(writeGoodProfile(folder));
    const std::string path = folder.file("profile_0.dat");
    {
        testsupport::LogScope log;
        Profiles profiles;
        EXPECT_EQ(profiles.profile()->getGold(), 999);
        EXPECT_TRUE(warningLines(*log.lines).empty());
    }
    fs::remove(path);
    {
        testsupport::LogScope log;
        Profiles profiles;
        expectFresh(profiles.profile());
        EXPECT_TRUE(warningLines(*log.lines).empty()) << "a missing file is no damage";
    }
    EXPECT_FALSE(fs::exists(path + ".damaged"));

    // Refusals in a row: each file is kept under a name of its own, and none replaces another.
    const char* const damages[] = {"flip", "platform", "cut"};
    const char* const asides[] = {".damaged", ".damaged.1", ".damaged.2"};
    std::vector<std::vector<uint8_t>> refused;
    for (size_t i = 0; i < std::size(damages); ++i) {
        SCOPED_TRACE(damages[i]);
        ASSERT_NO_FATAL_FAILURE(writeGoodProfile(folder));
        runTool({"damage", path, path, damages[i]});
        refused.push_back(bytesOf(path));
        testsupport::LogScope log;
        Profiles profiles;
        expectFresh(profiles.profile());
        ASSERT_EQ(warningLines(*log.lines).size(), 1u);
        EXPECT_TRUE(profiles.properties()->saveProfile());
        EXPECT_TRUE(log.lines->has("The save file ", "moved to " + path + asides[i]))
            << ::testing::PrintToString(log.lines->lines());
        for (size_t kept = 0; kept <= i; ++kept)
            EXPECT_EQ(bytesOf(path + asides[kept]), refused[kept]) << asides[kept];
    }
    EXPECT_EQ(folderNames(folder), (std::set<std::string>{"last_profile.dat", "profile_0.dat", "profile_0.dat.damaged",
                                                          "profile_0.dat.damaged.1", "profile_0.dat.damaged.2"}));
}

// "last_profile.dat" and the social data file keep each refused copy too, under the same names, each
// moved by the save that replaces it.
TEST(DamagedProfile, EveryRefusalOfTheOtherSaveFilesKeepsACopyOfItsOwn) {
    struct File {
        const char* name;
        std::function<void(SaveFolder&)> read;
    };
    const File files[] = {
        {"last_profile.dat", [](SaveFolder&) {
             Profiles profiles;
             EXPECT_TRUE(profiles.properties()->saveProfile());
         }},
        {"facebook_data.dat", [](SaveFolder& folder) {
             testsupport::LogScope log;
             FacebookDataSaver saver;
             saver.setFolder(folder.folder());
             EXPECT_FALSE(saver.load());
             EXPECT_TRUE(saver.save());
         }},
    };
    for (const File& file : files) {
        SCOPED_TRACE(file.name);
        SaveFolder folder;
        const std::string path = folder.file(file.name);
        std::vector<std::vector<uint8_t>> refused;
        for (uint8_t round = 0; round < 3; ++round) {
            ASSERT_NO_FATAL_FAILURE(writeGoodProfile(folder));
            const uint8_t data[8] = {0, 0, 0, 0, 0, 0, 0, 0};
            ASSERT_EQ(writeSaveFile(file.name, data, sizeof data), 0);
            std::vector<uint8_t> bytes = bytesOf(path);
            bytes.back() ^= uint8_t(1 + round);
            testsupport::writeFile(path, bytes);
            refused.push_back(bytes);
            ASSERT_NO_FATAL_FAILURE(file.read(folder));
        }
        EXPECT_EQ(bytesOf(path + ".damaged"), refused[0]);
        EXPECT_EQ(bytesOf(path + ".damaged.1"), refused[1]);
        EXPECT_EQ(bytesOf(path + ".damaged.2"), refused[2]);
    }
}

// A profile that is a link to a file too large for a save is refused, and the first save moves the
// link itself aside: its target is neither copied nor changed, and nothing large is written beside
// the saves.
TEST(DamagedProfile, ARefusedLinkIsMovedAsideAndItsTargetLeftAlone) {
    SaveFolder folder;
    ASSERT_NO_FATAL_FAILURE(writeGoodProfile(folder));
    testsupport::TempDir elsewhere("pelloran_link_target", savetest::fastTempBase());
    const std::string target = elsewhere.file("large.bin");
    std::vector<uint8_t> large(4 * kMaxSaveDataSize);
    for (size_t i = 0; i < large.size(); ++i)
        large[i] = uint8_t(i * 7 + i / 251);
    testsupport::writeFile(target, large);
    const std::string path = folder.file("profile_0.dat");
    fs::remove(path);
    fs::create_symlink(target, path);
    const fs::file_time_type written = fs::last_write_time(target);

    testsupport::LogScope log;
    Profiles profiles;
    expectFresh(profiles.profile());
    const std::vector<std::string> warnings = warningLines(*log.lines);
    ASSERT_EQ(warnings.size(), 1u) << ::testing::PrintToString(log.lines->lines());
    EXPECT_NE(warnings[0].find("size"), std::string::npos) << warnings[0];
    EXPECT_EQ(fs::read_symlink(path), fs::path(target));

    // The first save writes a file of its own under the name; the target stays as it was.
    profiles.profile()->setSilver(400);
    ASSERT_TRUE(fs::is_symlink(path + ".damaged"));
    EXPECT_FALSE(fs::is_symlink(path));
    EXPECT_EQ(folderNames(folder), (std::set<std::string>{"last_profile.dat", "profile_0.dat", "profile_0.dat.damaged"}));
    EXPECT_EQ(savetest::dumpFields(path)["silver"], "400");
    EXPECT_EQ(bytesOf(target), large);
    EXPECT_EQ(fs::last_write_time(target), written);
    EXPECT_EQ(fs::read_symlink(path + ".damaged"), fs::path(target));
}

// When the save cannot move the refused profile aside (the file system can neither give it a second
// name nor exchange two names), the profile file is not written: the save fails and says so, the
// refused file stays as it is, and no kept name or temporary file is left. The next save that can
// move it keeps it beside and writes the name.
TEST(DamagedProfile, ARefusedFileThatItsSaveCannotMoveStaysAndTheSaveFails) {
    SaveFolder folder;
    ASSERT_NO_FATAL_FAILURE(writeGoodProfile(folder));
    const std::string path = folder.file("profile_0.dat");
    runTool({"damage", path, path, "flip"});
    const std::vector<uint8_t> damaged = bytesOf(path);

    testsupport::LogScope log;
    Profiles profiles;
    ASSERT_EQ(warningLines(*log.lines).size(), 1u) << ::testing::PrintToString(log.lines->lines());
    {
        savetest::FileCallFaults faults;
        faults.failLinks(EPERM);
        faults.failExchanges(EINVAL);
        profiles.profile()->setSilver(400);
        EXPECT_TRUE(profiles.properties()->hasLastSaveFailed());
        EXPECT_TRUE(log.lines->has("ERROR:", path)) << ::testing::PrintToString(log.lines->lines());
        EXPECT_FALSE(profiles.properties()->saveProfile());
    }
    EXPECT_EQ(bytesOf(path), damaged);
    EXPECT_EQ(folderNames(folder), (std::set<std::string>{"last_profile.dat", "profile_0.dat"}));

    EXPECT_TRUE(profiles.properties()->saveProfile());
    EXPECT_FALSE(profiles.properties()->hasLastSaveFailed());
    EXPECT_EQ(bytesOf(path + ".damaged"), damaged);
    EXPECT_EQ(savetest::dumpFields(path)["silver"], "400");
    EXPECT_EQ(folderNames(folder), (std::set<std::string>{"last_profile.dat", "profile_0.dat", "profile_0.dat.damaged"}));
}

namespace {

// Profile 0 of the save folder with gold 999 as the game writes it, but with the record's version
// replaced and bytes added after the record; with a block "Vanishing" when asked.
void writeProfileOfVersion(int32_t version, size_t extra, bool vanishing = false) {
    std::vector<uint8_t> record;
    {
        PlayerProfile profile;
        profile.setGold(999);
        SaveWriter out(record);
        profile.write(out);
    }
    std::vector<uint8_t> versionBytes;
    SaveWriter(versionBytes).writeI32(version);
    std::copy(versionBytes.begin(), versionBytes.end(), record.begin());
    for (size_t i = 0; i < extra; ++i)
        record.push_back(uint8_t(0xA0 + i));
    std::vector<uint8_t> data;
    SaveWriter out(data);
    out.writeU32(vanishing ? 2 : 1);
    if (vanishing) {
        out.writeString("Vanishing");
        out.writeU32(1);
        out.writeByte(7);
    }
    out.writeString("profile");
    out.writeU32(static_cast<uint32_t>(record.size()));
    out.writeBytes(record.data(), record.size());
    ASSERT_EQ(writeSaveFile("profile_0.dat", data.data(), data.size()), 0);
}

// A component whose block, as it is read, takes the profile file away and is then found damaged:
// the file's refusal comes when nothing stands at its name any more.
class VanishingComponent : public ProfileComponent {
public:
    explicit VanishingComponent(std::string file) : mFile(std::move(file)) {}
    std::string getComponentName() const override { return "Vanishing"; }
    void save(SaveWriter&) const override {}
    bool load(SaveReader&) override {
        fs::remove(mFile);
        return false;
    }

private:
    std::string mFile;
};

// A save file the game cannot read whole, made in a folder that holds profile 0 (gold 999) and a
// "last_profile.dat" naming it.
struct Unread {
    const char* what;
    const char* file;  // the file it makes
    std::function<void(SaveFolder&)> make;
    const char* told;   // in the warning line
    int32_t gold;       // the profile's gold after the start
    bool gone = false;  // nothing stands at the name when it is refused
};

// What stands at the first kept name: nothing, or a folder (holding a file of the player's: the
// file goes to "<name>.damaged.1" and the folder is left as it is).
enum class Aside { Free, FolderThere };

// The game starts on the folder's files and saves once. The file stays where it is, told by one
// warning, until the save moves it aside as it writes its name. A file gone by its refusal is told
// as gone by the save, and keeps no name.
void expectUnreadFileKept(const Unread& c, Aside how) {
    SCOPED_TRACE(std::string(c.what) + (how == Aside::FolderThere ? ", a folder at its .damaged name" : ""));
    SaveFolder folder;
    ASSERT_NO_FATAL_FAILURE(writeGoodProfile(folder));
    ASSERT_NO_FATAL_FAILURE(c.make(folder));
    const std::string path = folder.file(c.file);
    const std::string taken = path + ".damaged";
    const std::string aside = how == Aside::FolderThere ? path + ".damaged.1" : taken;
    const std::string before = standing(path);
    if (how == Aside::FolderThere) {
        fs::create_directory(taken);
        testsupport::writeFile(taken + "/note.txt", std::string("the player's own"));
    }

    testsupport::LogScope log;
    std::vector<std::unique_ptr<ProfileComponent>> components;
    components.push_back(std::make_unique<VanishingComponent>(folder.file("profile_0.dat")));
    Profiles profiles(std::move(components));
    EXPECT_EQ(profiles.profile()->getGold(), c.gold);
    std::vector<std::string> warnings = warningLines(*log.lines);
    ASSERT_EQ(warnings.size(), 1u) << ::testing::PrintToString(log.lines->lines());
    EXPECT_NE(warnings[0].find(path + " "), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find(c.told), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find("stays where it is until the next save"), std::string::npos) << warnings[0];
    EXPECT_EQ(standing(aside), "nothing");
    if (!c.gone) {
        EXPECT_EQ(standing(path), before);
    }

    profiles.profile()->setSilver(400);
    EXPECT_FALSE(profiles.properties()->hasLastSaveFailed());
    if (c.gone) {
        EXPECT_TRUE(log.lines->has("The save file ", path + " was gone before the save could move it aside"))
            << ::testing::PrintToString(log.lines->lines());
        EXPECT_EQ(standing(aside), "nothing");
    } else {
        EXPECT_EQ(standing(aside), before);
        EXPECT_TRUE(log.lines->has("The save file ", path + " is moved to " + aside))
            << ::testing::PrintToString(log.lines->lines());
    }
    if (how == Aside::FolderThere) {
        const std::vector<uint8_t> note = bytesOf(taken + "/note.txt");
        EXPECT_EQ(std::string(note.begin(), note.end()), "the player's own");
    }
    std::map<std::string, std::string> saved = savetest::dumpFields(folder.file("profile_0.dat"));
    EXPECT_EQ(saved["version"], "10");
    EXPECT_EQ(saved["gold"], std::to_string(c.gold));
    EXPECT_EQ(saved["silver"], "400");
    EXPECT_EQ(warningLines(*log.lines).size(), 1u);
}

void expectUnreadFileKeptEveryWay(const Unread& c) {
    expectUnreadFileKept(c, Aside::Free);
    expectUnreadFileKept(c, Aside::FolderThere);
}

}  // namespace

// A profile the game cannot read whole is never written over: one of a record version below 0
// (it holds nothing the game reads), one of a later version (read as far as the game knows it),
// a file that stands but cannot be opened (a link to itself, here; a file without the right to
// read it below). The profile file and "last_profile.dat" alike. A file gone by its refusal is
// told as gone, and its name is saved.
TEST(DamagedProfile, AFileTheGameCannotReadWholeIsMovedAsideBeforeASave) {
    const auto linkToItself = [](const char* name) {
        return [name](SaveFolder& folder) {
            fs::remove(folder.file(name));
            fs::create_symlink(name, folder.file(name));
        };
    };
    const Unread cases[] = {
        {"a profile record of version -1", "profile_0.dat",
         [](SaveFolder&) { writeProfileOfVersion(-1, 0); }, "version -1", 20},
        {"a profile record of version 11, 16 bytes longer", "profile_0.dat",
         [](SaveFolder&) { writeProfileOfVersion(11, 16); }, "version 11", 999},
        {"a profile that links to itself", "profile_0.dat", linkToItself("profile_0.dat"), "cannot be opened", 20},
        // Profile 0 is then read, as with a damaged "last_profile.dat", not saved over unread.
        {"a last_profile.dat that links to itself", "last_profile.dat", linkToItself("last_profile.dat"),
         "cannot be opened", 999},
        {"a profile gone by its refusal", "profile_0.dat",
         [](SaveFolder&) { writeProfileOfVersion(10, 0, true); }, "does not parse", 20, true},
    };
    for (const Unread& c : cases)
        expectUnreadFileKeptEveryWay(c);
}

TEST(DamagedProfile, AFileWithoutTheRightToReadItIsMovedAsideBeforeASave) {
    testsupport::OrdinaryFileRights rights;
    if (!rights.ok())
        GTEST_SKIP() << "run as root whose capabilities could not be lowered, this test reads a file of mode "
                        "000: a file without the right to read it cannot be made";
    const auto unreadable = [](const char* name) {
        return [name](SaveFolder& folder) { fs::permissions(folder.file(name), fs::perms::none); };
    };
    const Unread cases[] = {
        {"a profile of mode 000", "profile_0.dat", unreadable("profile_0.dat"), "cannot be opened", 20},
        {"a last_profile.dat of mode 000", "last_profile.dat", unreadable("last_profile.dat"), "cannot be opened",
         999},
    };
    for (const Unread& c : cases)
        expectUnreadFileKeptEveryWay(c);
}
