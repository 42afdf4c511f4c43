// No save writes over a profile file that the run has not read: when "last_profile.dat" does not
// lead to it, the game starts a new profile as before, but the save that writes that profile's name
// moves the file that stands there aside. A refused "last_profile.dat" stays until the save that
// replaces it. A file that cannot be read for a failure of the moment is neither refused nor
// written over, and nothing else is written in that run.
#include <sys/resource.h>
#include <sys/stat.h>
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <set>

#include "FileCallFaults.h"
#include "SaveTestSupport.h"
#include "support/LogCapture.h"

namespace fs = std::filesystem;
using savetest::Profiles;
using savetest::runTool;
using savetest::bindSocketAt;
using savetest::standing;
using savetest::SaveFolder;
using savetest::bytesOf;
using savetest::folderNames;
using savetest::warningLines;

namespace unreadprofile {

// Profile 0 with progress (silver 400, its own creation time, started 6 times) and a
// "last_profile.dat" naming it.
void writeProgress(const SaveFolder& folder) {
    int code = 0;
    runTool({"profile", folder.file("profile_0.dat"), "silver=400", "gold=77", "createdAt=1600000000",
             "startCount=6"},
            &code);
    ASSERT_EQ(code, 0);
    runTool({"last", folder.file("last_profile.dat"), "0"}, &code);
    ASSERT_EQ(code, 0);
}

struct LastProfile {
    const char* what;
    std::function<void(const SaveFolder&)> make;  // turns the good "last_profile.dat" into this
    const char* told;                             // in the warning
    bool namesNoProfile = false;                  // something stands there, but no profile's number
};

}  // namespace unreadprofile

using namespace unreadprofile;

// Each way "last_profile.dat" can fail to lead to profile 0: the game starts a new profile, and its
// first save moves the player's profile 0 aside, byte for byte, with one warning that says why,
// before it writes the new one; a pointer that stood there but named no profile is kept beside the
// same way, with a warning of its own. Later saves write the names without another word; a later
// refusal of the new file keeps its own copy beside the first.
TEST(UnreadProfile, AProfileThatLastProfileDoesNotLeadToIsMovedAsideBeforeTheFirstSave) {
    const LastProfile cases[] = {
        {"missing", [](const SaveFolder& f) { fs::remove(f.file("last_profile.dat")); }, "last_profile.dat is missing"},
        {"empty", [](const SaveFolder& f) { fs::resize_file(f.file("last_profile.dat"), 0); }, "shorter than", true},
        {"5 bytes", [](const SaveFolder& f) { fs::resize_file(f.file("last_profile.dat"), 5); }, "shorter than", true},
        {"5 data bytes", [](const SaveFolder& f) {
             const uint8_t five[5] = {0, 0, 0, 0, 0};
             ASSERT_EQ(writeSaveFileTo(f.folder(), "last_profile.dat", five, 5, saveVersionWord()), 0);
         }, "holds 5 data bytes", true},
        {"cut to 15 bytes, its byte sum right", [](const SaveFolder& f) {
             int code = 0;
             runTool({"damage", f.file("last_profile.dat"), f.file("last_profile.dat"), "cut"}, &code);
             ASSERT_EQ(code, 0);
             ASSERT_EQ(fs::file_size(f.file("last_profile.dat")), 15u);
         }, "holds 7 data bytes", true},
        {"a link to nothing", [](const SaveFolder& f) {
             fs::remove(f.file("last_profile.dat"));
             fs::create_symlink("nowhere.dat", f.file("last_profile.dat"));
         }, "link to nothing", true},
        {"naming profile 7, which has no file", [](const SaveFolder& f) {
             int code = 0;
             runTool({"last", f.file("last_profile.dat"), "7"}, &code);
             ASSERT_EQ(code, 0);
         }, "names profile 7"},
    };
    for (const LastProfile& c : cases) {
        SCOPED_TRACE(c.what);
        SaveFolder folder;
        ASSERT_NO_FATAL_FAILURE(writeProgress(folder));
        ASSERT_NO_FATAL_FAILURE(c.make(folder));
        const std::string path = folder.file("profile_0.dat");
        const std::string last = folder.file("last_profile.dat");
        const std::vector<uint8_t> progress = bytesOf(path);
        const std::string pointer = standing(last);

        testsupport::LogScope log;
        Profiles profiles;
        EXPECT_EQ(profiles.profile()->getSilver(), 350) << "a new profile, as before";
        EXPECT_TRUE(warningLines(*log.lines).empty()) << "nothing is moved before a save";
        EXPECT_EQ(bytesOf(path), progress);
        EXPECT_EQ(standing(last), pointer);

        profiles.profile()->setSilver(360);
        std::vector<std::string> warnings = warningLines(*log.lines);
        ASSERT_EQ(warnings.size(), c.namesNoProfile ? 2u : 1u) << ::testing::PrintToString(log.lines->lines());
        if (c.namesNoProfile) {
            const auto told = std::find_if(warnings.begin(), warnings.end(), [&](const std::string& line) {
                return line.find(last + " names no profile") != std::string::npos;
            });
            ASSERT_NE(told, warnings.end()) << ::testing::PrintToString(warnings);
            EXPECT_NE(told->find(c.told), std::string::npos) << *told;
            EXPECT_NE(told->find("moved to " + last + ".damaged"), std::string::npos) << *told;
            EXPECT_EQ(standing(last + ".damaged"), pointer);
            warnings.erase(told);
        }
        EXPECT_EQ(savetest::dumpFields(last)["lastProfile"], "0");
        EXPECT_NE(warnings[0].find(path + " was not read"), std::string::npos) << warnings[0];
        EXPECT_NE(warnings[0].find(c.told), std::string::npos) << warnings[0];
        EXPECT_NE(warnings[0].find("moved to " + path + ".damaged"), std::string::npos) << warnings[0];
        EXPECT_EQ(bytesOf(path + ".damaged"), progress);
        EXPECT_FALSE(profiles.properties()->hasLastSaveFailed());
        std::map<std::string, std::string> saved = savetest::dumpFields(path);
        EXPECT_EQ(saved["silver"], "360");
        EXPECT_EQ(saved["startCount"], "0");

        profiles.profile()->setSilver(370);
        EXPECT_EQ(warningLines(*log.lines).size(), c.namesNoProfile ? 2u : 1u);
        EXPECT_EQ(savetest::dumpFields(path)["silver"], "370");
        EXPECT_EQ(bytesOf(path + ".damaged"), progress);
        EXPECT_EQ(savetest::dumpFields(path + ".damaged")["createdAt"], "1600000000");
        EXPECT_EQ(folderNames(folder).count("profile_0.dat.damaged.1"), 0u);
    }
}

// A profile that the run did read is saved over without a word, and so is a name at which nothing
// stood: neither the ordinary start nor the first start moves anything.
TEST(UnreadProfile, AProfileReadOrAbsentIsSavedWithoutAWord) {
    for (const bool first : {false, true}) {
        SCOPED_TRACE(first ? "the first start" : "profile 0 read");
        SaveFolder folder;
        if (!first) {
            ASSERT_NO_FATAL_FAILURE(writeProgress(folder));
        }
        testsupport::LogScope log;
        Profiles profiles;
        EXPECT_EQ(profiles.profile()->getSilver(), first ? 350 : 400);
        profiles.profile()->setSilver(410);
        EXPECT_TRUE(warningLines(*log.lines).empty()) << ::testing::PrintToString(log.lines->lines());
        EXPECT_EQ(folderNames(folder), (std::set<std::string>{"last_profile.dat", "profile_0.dat"}));
        EXPECT_EQ(savetest::dumpFields(folder.file("profile_0.dat"))["silver"], "410");
    }
}

namespace unreadprofile {

// While it lives, the process has no free file descriptor (the table is filled up to a limit
// lowered for the purpose); both are given back at its end.
class NoFreeDescriptors {
public:
    NoFreeDescriptors() {
        if (::getrlimit(RLIMIT_NOFILE, &mLimit) != 0)
            return;
        rlimit lowered = mLimit;
        lowered.rlim_cur = std::min<rlim_t>(mLimit.rlim_cur, 256);
        if (::setrlimit(RLIMIT_NOFILE, &lowered) != 0)
            return;
        for (;;) {
            const int fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
            if (fd < 0) {
                mFull = errno == EMFILE;
                break;
            }
            mFilled.push_back(fd);
        }
    }
    ~NoFreeDescriptors() { giveBack(); }
    NoFreeDescriptors(const NoFreeDescriptors&) = delete;
    NoFreeDescriptors& operator=(const NoFreeDescriptors&) = delete;

    bool full() const { return mFull; }
    void giveBack() {
        for (const int fd : mFilled)
            ::close(fd);
        mFilled.clear();
        ::setrlimit(RLIMIT_NOFILE, &mLimit);
    }

private:
    rlimit mLimit{};
    std::vector<int> mFilled;
    bool mFull = false;
};

}  // namespace unreadprofile

namespace unreadprofile {

// The start of AFileThatCannotBeOpenedForAFailureOfTheMomentIsLeftAndNotSavedOver, with the player's
// progress in the profile of that identifier.
void expectNothingWrittenAfterAFailureOfTheMoment(const char* id) {
    SCOPED_TRACE(std::string("profile ") + id);
    SaveFolder folder;
    ASSERT_NO_FATAL_FAILURE(writeProgress(folder));
    const std::string profile = folder.file(std::string("profile_") + id + ".dat");
    if (std::string(id) != "0") {
        fs::rename(folder.file("profile_0.dat"), profile);
        int code = 0;
        runTool({"last", folder.file("last_profile.dat"), id}, &code);
        ASSERT_EQ(code, 0);
    }
    const std::set<std::string> names = folderNames(folder);
    const std::vector<uint8_t> progress = bytesOf(profile);
    const std::vector<uint8_t> last = bytesOf(folder.file("last_profile.dat"));
    {
        testsupport::LogScope log;
        std::unique_ptr<Profiles> profiles;
        {
            NoFreeDescriptors full;
            ASSERT_TRUE(full.full()) << "the descriptor table could not be filled";
            profiles = std::make_unique<Profiles>();
            full.giveBack();
        }
        EXPECT_EQ(profiles->profile()->getSilver(), 350) << "read as missing";
        const std::vector<std::string> warnings = warningLines(*log.lines);
        ASSERT_FALSE(warnings.empty());
        for (const std::string& warning : warnings) {
            EXPECT_NE(warning.find("Too many open files"), std::string::npos) << warning;
            EXPECT_NE(warning.find("left where it is"), std::string::npos) << warning;
        }
        EXPECT_EQ(folderNames(folder), names);

        profiles->profile()->setSilver(360);
        EXPECT_TRUE(profiles->properties()->hasLastSaveFailed());
        EXPECT_FALSE(profiles->properties()->saveProfile());
        EXPECT_EQ(bytesOf(profile), progress);
        EXPECT_EQ(bytesOf(folder.file("last_profile.dat")), last);
        EXPECT_EQ(folderNames(folder), names);
        int told = 0;
        for (const std::string& line : log.lines->lines())
            told += line.find("Progress not saved") != std::string::npos;
        EXPECT_EQ(told, 1) << ::testing::PrintToString(log.lines->lines());
    }
    Profiles next;
    EXPECT_EQ(next.profile()->getSilver(), 400);
    EXPECT_EQ(next.profile()->getCreatedAt(), 1600000000u);
}

}  // namespace unreadprofile

// A start made while no file can be opened (too many open files) is a failure of the moment, not
// of the files: the player's "last_profile.dat" and profile file stay where they are, byte for
// byte, nothing is moved aside, and no save of the run writes anything, even once files can be
// opened again; the save says it failed ("Progress not saved", once). The next start reads them:
// profile 0, and profile 7, to which the run left the pointer leading.
TEST(UnreadProfile, AFileThatCannotBeOpenedForAFailureOfTheMomentIsLeftAndNotSavedOver) {
    for (const char* id : {"0", "7"})
        expectNothingWrittenAfterAFailureOfTheMoment(id);
}

// A refused "last_profile.dat" gives profile 0, as before, but stays where it is until a save
// writes the pointer to profile 0 in its place: a start that ends before it saves (killed, the
// display lost) leaves the folder as it found it, and the next start reads profile 0 again rather
// than taking the missing pointer for a new player's and moving the progress aside. The save moves
// the refused file to its kept name in the same step as it puts the new pointer in place.
TEST(UnreadProfile, ARefusedLastProfileStaysUntilTheSaveThatReplacesIt) {
    const LastProfile cases[] = {
        {"a flipped byte", [](const SaveFolder& f) {
             int code = 0;
             runTool({"damage", f.file("last_profile.dat"), f.file("last_profile.dat"), "flip"}, &code);
             ASSERT_EQ(code, 0);
         }, "checksum"},
        {"a link to itself", [](const SaveFolder& f) {
             fs::remove(f.file("last_profile.dat"));
             fs::create_symlink("last_profile.dat", f.file("last_profile.dat"));
         }, "cannot be opened"},
        {"a folder", [](const SaveFolder& f) {
             fs::remove(f.file("last_profile.dat"));
             fs::create_directory(f.file("last_profile.dat"));
         }, "not a regular file"},
        {"a socket", [](const SaveFolder& f) {
             fs::remove(f.file("last_profile.dat"));
             bindSocketAt(f.file("last_profile.dat"));
         }, "not a regular file"},
        {"a pipe", [](const SaveFolder& f) {
             fs::remove(f.file("last_profile.dat"));
             ASSERT_EQ(::mkfifo(f.file("last_profile.dat").c_str(), 0600), 0);
         }, "not a regular file"},
    };
    for (const LastProfile& c : cases) {
        SCOPED_TRACE(c.what);
        SaveFolder folder;
        ASSERT_NO_FATAL_FAILURE(writeProgress(folder));
        ASSERT_NO_FATAL_FAILURE(c.make(folder));
        const std::string last = folder.file("last_profile.dat");
        const std::string before = standing(last);
        const std::vector<uint8_t> progress = bytesOf(folder.file("profile_0.dat"));

        // Two starts that end before they save: each reads the player's profile 0.
        for (int start = 0; start < 2; ++start) {
            testsupport::LogScope log;
            Profiles profiles;
            EXPECT_EQ(profiles.profile()->getSilver(), 400);
            const std::vector<std::string> warnings = warningLines(*log.lines);
            ASSERT_EQ(warnings.size(), 1u) << ::testing::PrintToString(log.lines->lines());
            EXPECT_NE(warnings[0].find(last + " is refused"), std::string::npos) << warnings[0];
            EXPECT_NE(warnings[0].find(c.told), std::string::npos) << warnings[0];
            EXPECT_EQ(standing(last), before);
            EXPECT_EQ(bytesOf(folder.file("profile_0.dat")), progress);
            EXPECT_EQ(folderNames(folder), (std::set<std::string>{"last_profile.dat", "profile_0.dat"}));
        }
        {
            testsupport::LogScope log;
            Profiles profiles;
            profiles.profile()->setSilver(410);
            EXPECT_FALSE(profiles.properties()->hasLastSaveFailed());
            EXPECT_EQ(standing(last + ".damaged"), before);
            EXPECT_EQ(savetest::dumpFields(last)["lastProfile"], "0");
            EXPECT_TRUE(log.lines->has("The save file ", last + " is moved to " + last + ".damaged"))
                << ::testing::PrintToString(log.lines->lines());
            EXPECT_EQ(warningLines(*log.lines).size(), 1u);
        }
        testsupport::LogScope log;
        Profiles next;
        EXPECT_EQ(next.profile()->getSilver(), 410);
        EXPECT_EQ(next.profile()->getCreatedAt(), 1600000000u);
        EXPECT_TRUE(warningLines(*log.lines).empty()) << ::testing::PrintToString(log.lines->lines());
    }
}

// When the save cannot move the refused pointer (the file system can neither give it a second name
// nor exchange two names), the pointer is not written: the save fails and says so, the refused file
// stays as it is with no kept copy, and the profile it leads to holds the progress. A later save,
// once the refused file can be moved, moves it and writes both.
TEST(UnreadProfile, ARefusedLastProfileThatItsSaveCannotMoveStaysAndTheSaveFails) {
    SaveFolder folder;
    ASSERT_NO_FATAL_FAILURE(writeProgress(folder));
    const std::string last = folder.file("last_profile.dat");
    int code = 0;
    runTool({"damage", last, last, "flip"}, &code);
    ASSERT_EQ(code, 0);
    const std::vector<uint8_t> refused = bytesOf(last);

    testsupport::LogScope log;
    Profiles profiles;
    {
        savetest::FileCallFaults faults;
        faults.failLinks(EPERM);
        faults.failExchanges(EINVAL);
        profiles.profile()->setSilver(410);
    }
    EXPECT_TRUE(profiles.properties()->hasLastSaveFailed());
    EXPECT_TRUE(log.lines->has("ERROR: Failed to write save file (what stands at its name could not be moved aside",
                               last))
        << ::testing::PrintToString(log.lines->lines());
    EXPECT_EQ(bytesOf(last), refused);
    EXPECT_EQ(savetest::dumpFields(folder.file("profile_0.dat"))["silver"], "410");
    EXPECT_EQ(folderNames(folder), (std::set<std::string>{"last_profile.dat", "profile_0.dat"}));

    EXPECT_TRUE(profiles.properties()->saveProfile());
    EXPECT_FALSE(profiles.properties()->hasLastSaveFailed());
    EXPECT_EQ(bytesOf(last + ".damaged"), refused);
    EXPECT_EQ(savetest::dumpFields(last)["lastProfile"], "0");
    EXPECT_EQ(savetest::dumpFields(folder.file("profile_0.dat"))["silver"], "410");
}
