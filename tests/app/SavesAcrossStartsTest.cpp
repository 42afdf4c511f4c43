// The real program, started on a save folder holding the player's progress beside a save file it
// refuses or cannot read (every open, or a single one, failing for a moment), and ended at once:
// killed before it saves anything, killed in the middle of a save, or by a termination signal,
// whose end saves. However the run ended, the next start shows the player's progress, and its own
// end saves that progress where the start after it finds it.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "PlayerProfile.h"
#include "RealProgram.h"
#include "SaveFile.h"
#include "SaveStream.h"
#include "saves/SaveTestSupport.h"

namespace {

namespace fs = std::filesystem;
using apptest::Program;
using apptest::readCounts;
using apptest::readText;
using apptest::waitFor;

int64_t progressClock() { return 1600000000; }

// The probe's order that the open of that name fails with the error: every open (which 0), or the
// which-th alone.
std::string failing(const char* name, int error, int which) {
    std::string order = std::string(name) + ":" + std::to_string(error);
    return which > 0 ? order + ":" + std::to_string(which) : order;
}

// The social data with an entry, as a player's earlier run left it.
void writeSocialData(const std::string& saves) {
    int code = 0;
    savetest::runTool({"social", saves + "facebook_data.dat", "5:6"}, &code);
    ASSERT_EQ(code, 0);
}

// The player's profile 0 (silver 167, 7 stars) as the game writes it, but of record version 11 and
// 16 bytes longer, as a later game writes it.
void writeLaterProfile(const std::string& folder) {
    std::vector<uint8_t> record;
    {
        PlayerProfile::setClock(progressClock);
        PlayerProfile profile;
        PlayerProfile::setClock(nullptr);
        profile.setSilver(167);
        profile.addStars(7, 0);
        SaveWriter out(record);
        profile.write(out);
    }
    std::vector<uint8_t> version;
    SaveWriter(version).writeI32(11);
    std::copy(version.begin(), version.end(), record.begin());
    for (int i = 0; i < 16; ++i)
        record.push_back(uint8_t(0xA0 + i));
    std::vector<uint8_t> data;
    SaveWriter out(data);
    out.writeU32(1);
    out.writeString("profile");
    out.writeU32(static_cast<uint32_t>(record.size()));
    out.writeBytes(record.data(), record.size());
    ASSERT_EQ(writeSaveFileTo(folder, "profile_0.dat", data.data(), data.size(), saveVersionWord()), 0);
}

struct Case {
    const char* what;
    uint64_t profile;                             // the profile that holds the progress
    std::function<void(const std::string&)> make;  // spoils the folder (given with its '/')
    std::string failOpen;                          // the failures of the moment the first start meets
    bool firstKilled;                              // else ended by a termination signal, which saves
    bool nothingWritten;                           // the first start writes nothing at all
};

// The runs are made at a home: the test's own, or one of ProgramHome::homeBeside's (a table's rows
// run side by side).
class SavesAcrossStarts : public apptest::ProgramHome {
protected:
    static std::string savesAt(const std::string& at) { return at + "/data/Zolvey/Mirathos/"; }
    std::string saves() const { return savesAt(home); }

    // Starts the program, lets it show the main menu's first frames, ends it; its log.
    static std::string runAt(const std::string& at, const std::string& failOpen, int endSignal, const char* name) {
        apptest::Start start = startAt(at, name);
        start.failOpen = failOpen;
        return run(start, endSignal, endSignal == SIGKILL ? -SIGKILL : 0);
    }
    std::string run(const std::string& failOpen, int endSignal, const char* name) const {
        return runAt(home, failOpen, endSignal, name);
    }
    static std::string run(const apptest::Start& start, int endSignal, int exitCode) {
        Program program(start);
        EXPECT_TRUE(program.started());
        EXPECT_TRUE(waitFor([&] { return readCounts(start.probeOut).frames >= 30; }))
            << readCounts(start.probeOut).frames << " frames\n" << program.threads();
        program.signal(endSignal);
        EXPECT_EQ(program.waitExit(), exitCode) << program.threads();
        return readText(start.logFile);
    }
    static apptest::Start startAt(const std::string& at, const char* name) {
        return apptest::Start(at, at + "/probe_" + name + ".txt", at + "/log_" + name + ".txt");
    }
    apptest::Start startNamed(const char* name) const { return startAt(home, name); }

    // Every name in the save folder with what stands there.
    std::map<std::string, std::string> folderContents() const { return folderContentsAt(home); }
    static std::map<std::string, std::string> folderContentsAt(const std::string& at) {
        std::map<std::string, std::string> contents;
        for (const fs::directory_entry& entry : fs::directory_iterator(savesAt(at))) {
            const fs::file_status status = fs::symlink_status(entry.path());
            contents[entry.path().filename().string()] =
                fs::is_regular_file(status) ? readText(entry.path().string())
                                            : "type " + std::to_string(int(status.type()));
        }
        return contents;
    }
};

}  // namespace

TEST_F(SavesAcrossStarts, TheNextStartShowsThePlayersProgressHoweverTheRunEnded) {
    const Case cases[] = {
        {"last_profile.dat with a flipped byte", 0,
         [](const std::string& saves) {
             int code = 0;
             savetest::runTool({"damage", saves + "last_profile.dat", saves + "last_profile.dat", "flip"}, &code);
             ASSERT_EQ(code, 0);
         },
         "", true, false},
        {"last_profile.dat a link to itself", 0,
         [](const std::string& saves) {
             fs::remove(saves + "last_profile.dat");
             fs::create_symlink("last_profile.dat", saves + "last_profile.dat");
         },
         "", true, false},
        {"last_profile.dat a folder", 0,
         [](const std::string& saves) {
             fs::remove(saves + "last_profile.dat");
             fs::create_directory(saves + "last_profile.dat");
         },
         "", true, false},
        {"profile 0 of a later game's record version", 0, [](const std::string& saves) { writeLaterProfile(saves); },
         "", true, false},
        // Each save file whose every open, or its first or second alone, fails for a moment: one read
        // decides, and a read that failed holds every save file of the run.
        {"profile 7, whose first open fails (input/output error)", 7, nullptr, failing("profile_7.dat", EIO, 1),
         false, true},
        {"profile 7, whose second open fails (input/output error)", 7, nullptr, failing("profile_7.dat", EIO, 2),
         false, false},
        {"profile 7, which cannot be opened now (too many open files)", 7, nullptr,
         failing("profile_7.dat", EMFILE, 0), false, true},
        {"last_profile.dat, which cannot be opened now", 7, nullptr, failing("last_profile.dat", EIO, 0), false,
         true},
        {"last_profile.dat, whose first open fails (input/output error)", 7, nullptr,
         failing("last_profile.dat", EIO, 1), false, true},
        {"last_profile.dat, whose first open fails (too many open files)", 7, nullptr,
         failing("last_profile.dat", EMFILE, 1), false, true},
        {"last_profile.dat, whose second open fails (too many open files)", 7, nullptr,
         failing("last_profile.dat", EMFILE, 2), false, false},
        {"the social data, whose first open fails (input/output error)", 7, writeSocialData,
         failing("facebook_data.dat", EIO, 1), false, true},
        {"the social data, whose second open fails (too many open files)", 7, writeSocialData,
         failing("facebook_data.dat", EMFILE, 2), false, false},
        {"a socket at profile 0's name beside the pointer to it", 0,
         [](const std::string& saves) {
             fs::remove(saves + "profile_0.dat");
             savetest::bindSocketAt(saves + "profile_0.dat");
         },
         "", false, false},
    };
    // The runs wait on the program's frames and ends more than they work: the cases run side by
    // side, each in a home of its own.
    const auto runCase = [&](size_t index) {
        const Case& c = cases[index];
        SCOPED_TRACE(c.what);
        const std::string at = homeBeside("case" + std::to_string(index));
        const std::string saves = savesAt(at);
        fs::create_directories(saves);
        const std::string profile = saves + "profile_" + std::to_string(c.profile) + ".dat";
        int code = 0;
        savetest::runTool(
            {"profile", profile, "id=" + std::to_string(c.profile), "silver=167", "stars=7", "createdAt=1600000000"},
            &code);
        ASSERT_EQ(code, 0);
        savetest::runTool({"last", saves + "last_profile.dat", std::to_string(c.profile)}, &code);
        ASSERT_EQ(code, 0);
        if (c.make) {
            ASSERT_NO_FATAL_FAILURE(c.make(saves));
        }
        const std::map<std::string, std::string> before = folderContentsAt(at);
        const bool socket = std::string(c.what).find("socket") != std::string::npos;

        const std::string first = runAt(at, c.failOpen, c.firstKilled ? SIGKILL : SIGTERM, "a");
        if (c.firstKilled || c.nothingWritten) {
            EXPECT_EQ(folderContentsAt(at), before) << first;
        }
        if (c.nothingWritten) {
            EXPECT_NE(first.find("Progress not saved"), std::string::npos) << first;
            EXPECT_EQ(first.find("damaged"), std::string::npos) << first;
        } else if (!c.firstKilled) {
            EXPECT_EQ(first.find("ERROR"), std::string::npos) << first;
        }

        const std::string second = runAt(at, "", SIGTERM, "b");
        EXPECT_EQ(second.find("ERROR"), std::string::npos) << second;
        const std::map<std::string, std::string> last = savetest::dumpFields(saves + "last_profile.dat");
        ASSERT_TRUE(last.count("lastProfile")) << second;
        const std::string shown = saves + "profile_" + last.at("lastProfile") + ".dat";
        const std::map<std::string, std::string> saved = savetest::dumpFields(shown);
        ASSERT_TRUE(saved.count("silver")) << shown << "\n" << second;
        if (socket) {
            // Refused by the first start, which began a new profile in its place.
            EXPECT_TRUE(fs::is_socket(saves + "profile_0.dat.damaged"));
            EXPECT_EQ(saved.at("silver"), "350") << second;
            return;
        }
        EXPECT_EQ(last.at("lastProfile"), std::to_string(c.profile)) << second;
        EXPECT_EQ(saved.at("silver"), "167") << shown << "\n" << first << second;
        EXPECT_EQ(saved.at("stars"), "7") << shown;
        EXPECT_EQ(saved.at("createdAt"), "1600000000") << shown;
        EXPECT_EQ(saved.at("version"), "10") << shown;
        // What the first start could not read whole is kept beside, byte for byte.
        const std::map<std::string, std::string> after = folderContentsAt(at);
        for (const auto& [file, bytes] : before) {
            if (after.count(file + ".damaged")) {
                EXPECT_EQ(after.at(file + ".damaged"), bytes) << file;
            }
        }
    };
    apptest::sideBySide(std::size(cases), runCase);
}

// The social data file is read as the game starts: a damaged one (its checksum, or data that does
// not parse behind a good header) is refused and kept beside, byte for byte, by the window's close,
// which writes the empty list in its place.
TEST_F(SavesAcrossStarts, ADamagedSocialDataFileIsKeptBesideTheOneTheGameWrites) {
    struct Damage {
        const char* what;
        std::function<void(const std::string&)> make;
        const char* told;
    };
    const Damage damages[] = {
        {"a flipped byte",
         [](const std::string& social) {
             int code = 0;
             savetest::runTool({"damage", social, social, "flip"}, &code);
             ASSERT_EQ(code, 0);
         },
         "checksum"},
        {"five entries counted, none there",
         [](const std::string& social) {
             const uint8_t count[4] = {5, 0, 0, 0};
             const fs::path path(social);
             ASSERT_EQ(writeSaveFileTo(path.parent_path().string() + "/", "facebook_data.dat", count, sizeof count,
                                       saveVersionWord()),
                       0);
         },
         "does not parse"},
    };
    const auto runDamage = [&](size_t index) {
        const Damage& damage = damages[index];
        SCOPED_TRACE(damage.what);
        const std::string at = homeBeside("social" + std::to_string(index));
        const std::string saves = savesAt(at);
        fs::create_directories(saves);
        const std::string social = saves + "facebook_data.dat";
        ASSERT_NO_FATAL_FAILURE(writeSocialData(saves));
        ASSERT_NO_FATAL_FAILURE(damage.make(social));
        const std::string damaged = readText(social);

        const std::string log = runAt(at, "", SIGTERM, "run");
        EXPECT_NE(log.find("WARNING: The save file " + social + " is refused"), std::string::npos) << log;
        EXPECT_NE(log.find(damage.told), std::string::npos) << log;
        EXPECT_EQ(log.find("ERROR"), std::string::npos) << log;
        EXPECT_EQ(readText(social + ".damaged"), damaged);
        std::vector<uint8_t> data;
        EXPECT_TRUE(readSaveFileDataFrom(saves, "facebook_data.dat", saveVersionWord(), data)) << log;
        EXPECT_EQ(data, (std::vector<uint8_t>{0, 0, 0, 0}));
    };
    apptest::sideBySide(std::size(damages), runDamage);
}

// A refused pointer on a file system without hard links: the save that replaces it gives the new
// pointer the kept name, then exchanges the two names. Killed between the two steps, the run
// leaves the refused pointer at its name; the next start reads profile 0 again, as does the one
// after it, and every pointer that stood is kept.
TEST_F(SavesAcrossStarts, AStartKilledInTheMiddleOfASaveWithoutHardLinksLosesNothing) {
    fs::create_directories(saves());
    int code = 0;
    savetest::runTool({"profile", saves() + "profile_0.dat", "silver=167", "stars=7", "createdAt=1600000000"},
                      &code);
    ASSERT_EQ(code, 0);
    const std::string last = saves() + "last_profile.dat";
    savetest::runTool({"last", last, "0"}, &code);
    ASSERT_EQ(code, 0);
    savetest::runTool({"damage", last, last, "flip"}, &code);
    ASSERT_EQ(code, 0);
    const std::string refused = readText(last);

    apptest::Start start = startNamed("cut");
    start.failLink = "last_profile.dat:" + std::to_string(EPERM);
    start.killAfterRename = "last_profile.dat.damaged";
    const std::string first = run(start, SIGTERM, -SIGKILL);
    EXPECT_EQ(readText(last), refused) << first;

    for (const char* name : {"after", "third"}) {
        SCOPED_TRACE(name);
        const std::string log = run("", SIGTERM, name);
        EXPECT_EQ(log.find("ERROR"), std::string::npos) << log;
        EXPECT_EQ(savetest::dumpFields(last).at("lastProfile"), "0") << log;
        const std::map<std::string, std::string> saved = savetest::dumpFields(saves() + "profile_0.dat");
        EXPECT_EQ(saved.at("silver"), "167") << first << log;
        EXPECT_EQ(saved.at("stars"), "7");
    }
    bool kept = false;
    for (const auto& [file, bytes] : folderContents())
        kept = kept || (file.rfind("last_profile.dat.damaged", 0) == 0 && bytes == refused);
    EXPECT_TRUE(kept) << ::testing::PrintToString(folderContents());
}

// A damaged social data file, with a start killed right after the close's save has kept it under a
// kept name (with hard links: its second name; without: the whole new file, which the exchange of
// the two names has yet to put in place), again by the next start should that save take a further
// kept name. The next start's save takes the kept name the killed one left, so the damaged file is
// kept once, at "facebook_data.dat.damaged", and the game's file stands at its name.
TEST_F(SavesAcrossStarts, ARefusedFileIsKeptOnceAfterAStartKilledWhileKeepingIt) {
    struct Way {
        const char* what;
        std::string failLink;
        bool byLink;  // the killed step: the second name, else the new file's rename to a kept name
    };
    const Way ways[] = {
        {"with hard links", "", true},
        {"without hard links", "facebook_data.dat:" + std::to_string(EPERM), false},
    };
    const std::string kept = "facebook_data.dat.damaged,facebook_data.dat.damaged.1";
    const auto runWay = [&](size_t index) {
        const Way& way = ways[index];
        SCOPED_TRACE(way.what);
        const std::string at = homeBeside("way" + std::to_string(index));
        const std::string saves = savesAt(at);
        fs::create_directories(saves);
        const std::string social = saves + "facebook_data.dat";
        ASSERT_NO_FATAL_FAILURE(writeSocialData(saves));
        int code = 0;
        savetest::runTool({"damage", social, social, "flip"}, &code);
        ASSERT_EQ(code, 0);
        const std::string damaged = readText(social);

        std::string logs;
        for (const std::string which : {"killed", "next"}) {
            const std::string name = which + (way.byLink ? "_link" : "_exchange");
            apptest::Start start = startAt(at, name.c_str());
            start.failLink = way.failLink;
            (way.byLink ? start.killAfterLink : start.killAfterRename) = kept;
            logs += run(start, SIGTERM, which == "killed" ? -SIGKILL : 0);
        }
        std::set<std::string> names;
        for (const auto& [file, bytes] : folderContentsAt(at))
            if (file.rfind("facebook_data.dat", 0) == 0)
                names.insert(file);
        EXPECT_EQ(names, (std::set<std::string>{"facebook_data.dat", "facebook_data.dat.damaged"})) << logs;
        EXPECT_EQ(readText(social + ".damaged"), damaged);
        std::vector<uint8_t> data;
        EXPECT_TRUE(readSaveFileDataFrom(saves, "facebook_data.dat", saveVersionWord(), data)) << logs;
        EXPECT_EQ(data, (std::vector<uint8_t>{0, 0, 0, 0}));
    };
    apptest::sideBySide(std::size(ways), runWay);
}

// The save folder a link to itself: the start says once that the folder cannot be opened, and
// why, rather than a word of each save file, of which nothing can be told; the game plays on a new
// profile, and the close's save says that nothing is saved. The link is left as it was.
TEST_F(SavesAcrossStarts, ASaveFolderThatIsALoopOfLinksIsToldOnceAndNothingIsSaved) {
    const std::string folder = saves().substr(0, saves().size() - 1);
    fs::create_directories(fs::path(folder).parent_path());
    fs::create_symlink("Mirathos", folder);
    const std::string log = run("", SIGTERM, "loop");
    const std::string told = "WARNING: The save folder " + saves() + " cannot be opened (Too many levels of "
                             "symbolic links); every save file is read as missing";
    size_t count = 0;
    for (size_t at = log.find("The save folder"); at != std::string::npos; at = log.find("The save folder", at + 1))
        ++count;
    EXPECT_EQ(count, 1u) << log;
    EXPECT_NE(log.find(told), std::string::npos) << log;
    EXPECT_EQ(log.find("The save file"), std::string::npos) << log;
    EXPECT_NE(log.find("ERROR: Progress not saved while the game runs: the save folder " + saves() + " cannot be "
                       "opened (Too many levels of symbolic links)"),
              std::string::npos)
        << log;
    EXPECT_TRUE(fs::is_symlink(folder));
    EXPECT_EQ(fs::read_symlink(folder), "Mirathos");
}
