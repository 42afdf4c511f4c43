// The real program's exit save, whatever stands at its files' temporary names and whatever signals
// come while it writes: the profile and the pointer that names it are both written whole, the
// program ends, and the next start shows the player's progress.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/syscall.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "RealProgram.h"
#include "Termination.h"
#include "saves/SaveTestSupport.h"

namespace {

namespace fs = std::filesystem;
using apptest::Program;
using apptest::readCounts;
using apptest::readText;
using apptest::waitFor;

// Signals the process again and again, as fast as it can, until it has ended (it is not reaped
// meanwhile: the signals go to that process alone).
class SignalStorm {
public:
    SignalStorm(const Program& program, int number) : mFd(int(syscall(SYS_pidfd_open, program.pid(), 0))) {
        mThread = std::thread([this, number] {
            while (!mStop.load() && syscall(SYS_pidfd_send_signal, mFd, number, nullptr, 0) == 0) {
            }
        });
    }
    ~SignalStorm() {
        mStop = true;
        mThread.join();
        if (mFd >= 0)
            ::close(mFd);
    }
    SignalStorm(const SignalStorm&) = delete;
    SignalStorm& operator=(const SignalStorm&) = delete;

private:
    int mFd;
    std::atomic<bool> mStop{false};
    std::thread mThread;
};

class ExitSave : public apptest::ProgramHome {
protected:
    // The files of the runs made at a home: the test's own, or one of homeBeside's.
    static std::string savesAt(const std::string& at) { return at + "/data/Zolvey/Mirathos/"; }
    static std::string profileAt(const std::string& at) { return savesAt(at) + "profile_7.dat"; }
    static std::string pointerAt(const std::string& at) { return savesAt(at) + "last_profile.dat"; }
    std::string saves() const { return savesAt(home); }

    // The player's profile 7 (silver 167, 7 stars, started twice) and the pointer to it.
    static void writeProgressAt(const std::string& at) {
        fs::create_directories(savesAt(at));
        int code = 0;
        savetest::runTool(
            {"profile", profileAt(at), "id=7", "silver=167", "stars=7", "startCount=2", "createdAt=1600000000"}, &code);
        ASSERT_EQ(code, 0);
        savetest::runTool({"last", pointerAt(at), "7"}, &code);
        ASSERT_EQ(code, 0);
    }
    void writeProgress() const { writeProgressAt(home); }
    static apptest::Start startAt(const std::string& at, const std::string& name) {
        return apptest::Start(at, at + "/probe_" + name + ".txt", at + "/log_" + name + ".txt");
    }
    apptest::Start startNamed(const std::string& name) const { return startAt(home, name); }
    // Starts the program and waits for the main menu's first frames.
    static void untilRunning(Program& program, const apptest::Start& start) {
        ASSERT_TRUE(program.started());
        ASSERT_TRUE(waitFor([&] { return readCounts(start.probeOut).frames >= 30; }))
            << readCounts(start.probeOut).frames;
    }
    // Started, ended by SIGTERM: its exit status and log.
    int run(const apptest::Start& start, std::string& log) {
        Program program(start);
        untilRunning(program, start);
        program.signal(SIGTERM);
        const int code = program.waitExit();
        log = readText(start.logFile);
        return code;
    }
    // The profile that the pointer names, as the save tool reads it (empty when either does not
    // read).
    static std::map<std::string, std::string> shownProfileAt(const std::string& at) {
        const std::map<std::string, std::string> last = savetest::dumpFields(pointerAt(at));
        if (!last.count("lastProfile"))
            return {};
        return savetest::dumpFields(savesAt(at) + "profile_" + last.at("lastProfile") + ".dat");
    }
    std::map<std::string, std::string> shownProfile() const { return shownProfileAt(home); }
    static bool isFile(const std::string& path) {
        struct stat info;
        return ::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
    }
};

}  // namespace

// A link, a pipe or a folder at the temporary name of the profile or of the pointer: the exit save
// neither writes through the link nor waits on the pipe, both files are written whole, and the next
// start shows the progress, counting both starts.
TEST_F(ExitSave, WhatStandsAtATemporaryNameCostsNothing) {
    struct Thing {
        const char* what;
        std::function<void(const std::string& temporary, const std::string& save)> make;
        bool stays;  // it stays at the temporary name after the save
    };
    const Thing things[] = {
        {"a link to the save itself",
         [](const std::string& temporary, const std::string& save) {
             fs::create_symlink(fs::path(save).filename(), temporary);
         },
         false},
        {"a pipe", [](const std::string& temporary, const std::string&) { ASSERT_EQ(::mkfifo(temporary.c_str(), 0600), 0); },
         false},
        {"a folder", [](const std::string& temporary, const std::string&) { fs::create_directory(temporary); }, true},
    };
    const char* const files[] = {"profile_7.dat", "last_profile.dat"};
    // The runs wait on the program's frames and ends more than they work: the cases run side by
    // side, each in a home of its own.
    const auto runCase = [&](size_t index) {
        const char* file = files[index / std::size(things)];
        const Thing& thing = things[index % std::size(things)];
        SCOPED_TRACE(std::string(thing.what) + " at " + file + ".tmp");
        const std::string at = homeBeside("case" + std::to_string(index));
        ASSERT_NO_FATAL_FAILURE(writeProgressAt(at));
        const std::string save = savesAt(at) + file;
        const std::string temporary = save + ".tmp";
        ASSERT_NO_FATAL_FAILURE(thing.make(temporary, save));

        std::string first, second;
        EXPECT_EQ(run(startAt(at, "a"), first), 0) << "ended by its close, in time";
        EXPECT_EQ(first.find("ERROR"), std::string::npos) << first;
        EXPECT_TRUE(isFile(profileAt(at))) << first;
        EXPECT_TRUE(isFile(pointerAt(at))) << first;
        std::map<std::string, std::string> shown = shownProfileAt(at);
        EXPECT_EQ(shown["silver"], "167") << first;
        EXPECT_EQ(shown["stars"], "7");
        EXPECT_EQ(shown["startCount"], "3") << "the exit save of the first start";
        EXPECT_EQ(fs::exists(fs::symlink_status(temporary)), thing.stays);

        EXPECT_EQ(run(startAt(at, "b"), second), 0);
        EXPECT_EQ(second.find("ERROR"), std::string::npos) << second;
        shown = shownProfileAt(at);
        EXPECT_EQ(shown["silver"], "167") << second;
        EXPECT_EQ(shown["startCount"], "4") << "the next start read the progress";
    };
    apptest::sideBySide(std::size(files) * std::size(things), runCase);
}

// SIGTERM again and again, as fast as it can be sent, from the first one that asks for the close
// to the program's end: the exit save writes both files, whether the folder held the player's
// progress or nothing yet, and then the program ends by the signal.
TEST_F(ExitSave, SignalsAsFastAsTheyComeWaitForTheWholeExitSave) {
    for (const bool fresh : {true, false}) {
        SCOPED_TRACE(fresh ? "a fresh folder" : "the player's progress");
        fs::remove_all(home + "/data");
        if (!fresh) {
            ASSERT_NO_FATAL_FAILURE(writeProgress());
        }
        const apptest::Start start = startNamed(fresh ? "fresh" : "progress");
        {
            Program program(start);
            untilRunning(program, start);
            SignalStorm storm(program, SIGTERM);
            EXPECT_EQ(program.waitExit(), -SIGTERM);
        }
        const std::string log = readText(start.logFile);
        EXPECT_EQ(log.find("ERROR"), std::string::npos) << log;
        std::map<std::string, std::string> shown = shownProfile();
        EXPECT_EQ(shown["id"], fresh ? "0" : "7") << log;
        EXPECT_EQ(shown["startCount"], fresh ? "1" : "3") << log;
        if (!fresh) {
            EXPECT_EQ(shown["silver"], "167");
        }
        for (const fs::directory_entry& entry : fs::directory_iterator(saves()))
            EXPECT_EQ(entry.path().string().find(".tmp"), std::string::npos) << entry.path();
    }
}

// However the close is asked for and whatever the disk does, the program ends within the close's
// bound. A slow disk (opens of 6 s, an fsync of 20 s) still gets the exit save written whole, and a
// signal sent while it writes waits for it. A disk that stops answering at an open of a save's
// temporary file is ended by SIGTERM when the bound runs out, and not before, whatever signals
// came meanwhile; with the profile in place and its pointer hanging, the pointer still names a
// whole profile. SIGHUP (the terminal closed under the game) is a close as SIGTERM is.
TEST_F(ExitSave, EveryCloseEndsWithinItsBound) {
    struct Row {
        const char* what;
        bool progress;             // the folder holds the player's progress; otherwise it is fresh
        std::string hold;          // an open of this name never returns
        std::string slowOpen;      // Start::slowOpen
        std::string slowFsync;     // Start::slowFsync
        bool windowClose;          // the window is closed; otherwise the first signal asks for the close
        std::vector<int> signals;  // sent a second apart
        int code;                  // how the program ends
        const char* startCount;    // the start count of the profile the pointer names then ("": none)
    };
    const Row rows[] = {
        {"the fresh profile's open hangs, one SIGTERM", false, "profile_0.dat.tmp", "", "", false, {SIGTERM},
         -SIGTERM, ""},
        {"the pointer's open hangs, SIGTERM, SIGINT and SIGTERM", true, "last_profile.dat.tmp", "", "", false,
         {SIGTERM, SIGINT, SIGTERM}, -SIGTERM, "3"},
        {"the social data's open hangs, one SIGTERM", true, "facebook_data.dat.tmp", "", "", false, {SIGTERM},
         -SIGTERM, "2"},
        {"the social data's open hangs, the window's close", true, "facebook_data.dat.tmp", "", "", true, {},
         -SIGTERM, "2"},
        {"the profile's open takes 6 s", true, "", "profile_7.dat.tmp:6000", "", false, {SIGTERM}, 0, "3"},
        {"the profile's open takes 6 s, a second signal", true, "", "profile_7.dat.tmp:6000", "", false,
         {SIGTERM, SIGTERM}, -SIGTERM, "3"},
        {"every save's open takes 6 s, a second signal", true, "",
         "facebook_data.dat.tmp:6000,profile_7.dat.tmp:6000,last_profile.dat.tmp:6000", "", false,
         {SIGTERM, SIGTERM}, -SIGTERM, "3"},
        {"the profile's fsync takes 20 s", true, "", "", "profile_7.dat.tmp:20000", false, {SIGTERM}, 0, "3"},
        {"one SIGHUP, as a terminal closed under the game", true, "", "", "", false, {SIGHUP}, 0, "3"},
        {"the profile's fsync takes 6 s, SIGTERM then SIGHUP", true, "", "", "profile_7.dat.tmp:6000", false,
         {SIGTERM, SIGHUP}, -SIGHUP, "3"},
    };
    // How far from the bound a close that hangs may end: the window's close is seen a little after
    // it is made, and an end is seen a little after it comes on two busy processors.
    constexpr double kBoundSeconds = TK::shell::kCloseBoundSeconds;
    constexpr double kEarlySeconds = 1;
    constexpr double kLateSeconds = 3;
    // The rows wait on the disk rather than work: they run side by side, all at once, each in a home
    // of its own.
    const auto runRow = [&](size_t index) {
        const Row& row = rows[index];
        const std::string at = homeBeside("close" + std::to_string(index));
        SCOPED_TRACE(row.what);
        if (row.progress) {
            ASSERT_NO_FATAL_FAILURE(writeProgressAt(at));
        }
        apptest::Start start = startAt(at, "run");
        start.holdOpen = row.hold;
        start.slowOpen = row.slowOpen;
        start.slowFsync = row.slowFsync;
        // Once the main menu has drawn its first frames (untilRunning).
        start.closeAt = row.windowClose ? 40 : 0;
        Program program(start);
        untilRunning(program, start);
        // From the close's ask: the first signal's sending, or the pass of the frame loop that
        // finds the window's close (seen a moment after it).
        if (row.windowClose) {
            ASSERT_TRUE(waitFor([&] { return readCounts(start.probeOut).frames >= start.closeAt; }));
        }
        const auto asked = std::chrono::steady_clock::now();
        for (size_t i = 0; i < row.signals.size(); ++i) {
            if (i > 0)
                std::this_thread::sleep_for(std::chrono::seconds(1));
            program.signal(row.signals[i]);
        }
        EXPECT_EQ(program.waitExit(int(TK::shell::kCloseBoundSeconds) + 15), row.code);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - asked).count();
        if (!row.hold.empty()) {
            EXPECT_GE(seconds, kBoundSeconds - kEarlySeconds) << "ended before the bound";
            EXPECT_LE(seconds, kBoundSeconds + kLateSeconds) << "ended after the bound";
        } else {
            EXPECT_LT(seconds, kBoundSeconds - kEarlySeconds) << "the save's end waited for the bound";
        }
        const std::string log = readText(start.logFile);
        if (row.hold.empty()) {
            EXPECT_EQ(log.find("ERROR"), std::string::npos) << log;
        }
        std::map<std::string, std::string> shown = shownProfileAt(at);
        EXPECT_EQ(shown["startCount"], row.startCount) << log;
        if (row.progress) {
            EXPECT_EQ(shown["silver"], "167") << log;
        }
    };
    apptest::sideBySide(std::size(rows), runRow, std::size(rows));
}
