#pragma once
// The real program (build/Pelloran) in a process of its own, with its per-user folders under a
// test's folder and a frame counter preloaded (see probe/FrameProbe.c).
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "support/SideBySide.h"
#include "support/TempDir.h"

extern char** environ;

namespace apptest {

// What the probe counted: idle passes of the frame loop, window raises and windows made.
struct Counts {
    long frames = 0, raises = 0, windows = 0;
};

inline Counts readCounts(const std::string& path) {
    Counts c;
    std::ifstream in(path);
    in >> c.frames >> c.raises >> c.windows;
    return c;
}

inline bool waitFor(const std::function<bool()>& condition, int seconds = 30) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < end) {
        if (condition())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return condition();
}

inline std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// How the program is started.
struct Start {
    Start(std::string home, std::string probeOut, std::string logFile = "off")
        : home(std::move(home)), probeOut(std::move(probeOut)), logFile(std::move(logFile)) {}

    std::string home;             // $XDG_RUNTIME_DIR is <home>/run, $XDG_DATA_HOME <home>/data
    std::string probeOut;         // where the probe writes its counts
    std::string logFile;          // $TK_LOG
    std::string display;          // an X display (SDL's x11 driver); empty: the offscreen driver
    bool sdlChoosesDriver = false;  // with a display: SDL_VIDEODRIVER unset, as in a player's session
    std::string folder;           // the working folder; empty: the test's own
    std::string errorFile;        // where its standard error goes; empty: the test's own
    std::string failOpen;         // "<file name>:<errno>[:<n>],...": every (the n-th) open of such a name fails so
    std::string failLink;         // "<file name>:<errno>,...": a hard link to such a name fails so
    std::string killAfterRename;  // "<file name>,...": a rename to such a name kills the program
    std::string killAfterLink;    // "<file name>,...": a hard link made at such a name kills the program
    std::string holdOpen;         // "<file name>,...": an open of such a name never returns
    std::string slowOpen;         // "<file name>:<ms>,...": an open of such a name takes that long
    std::string slowFsync;        // "<file name>:<ms>,...": an fsync of such a file takes that long
    long closeAt = 0;             // the window is closed at this idle pass of the frame loop; 0: never
    long holdAt = 0;              // the frame loop hangs (not stopped) at this idle pass; 0: never
    int failThreads = 0;          // an errno: every thread of the program's own code fails to start so
    int openFiles = 0;            // the most files it may hold open (RLIMIT_NOFILE); 0: as the test
    long addressSpaceKb = 0;      // the most memory it may map, in KiB (RLIMIT_AS, as `ulimit -v`); 0: as the test
    bool hangUpIgnored = false;   // started with SIGHUP ignored, as `nohup` starts it
    bool streamsClosed = false;   // started with standard input, output and error closed (`<&- >&- 2>&-`)
};

class Program {
public:
    explicit Program(const Start& start) {
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e) {
            const std::string entry = *e;
            if (entry.rfind("XDG_RUNTIME_DIR=", 0) && entry.rfind("XDG_DATA_HOME=", 0) &&
                entry.rfind("LD_PRELOAD=", 0) && entry.rfind("TK_LOG=", 0) && entry.rfind("DISPLAY=", 0) &&
                entry.rfind("SDL_VIDEODRIVER=", 0) && entry.rfind("FRAME_PROBE_FAIL_OPEN=", 0) &&
                entry.rfind("FRAME_PROBE_HOLD_OPEN=", 0) && entry.rfind("FRAME_PROBE_SLOW_OPEN=", 0) &&
                entry.rfind("FRAME_PROBE_SLOW_FSYNC=", 0) && entry.rfind("FRAME_PROBE_CLOSE_AT=", 0) &&
                entry.rfind("FRAME_PROBE_HOLD_AT=", 0) && entry.rfind("FRAME_PROBE_FAIL_THREADS=", 0))
                env.push_back(entry);
        }
        env.push_back("XDG_RUNTIME_DIR=" + start.home + "/run");
        env.push_back("XDG_DATA_HOME=" + start.home + "/data");
        env.push_back("LD_PRELOAD=" FRAME_PROBE_PATH);
        env.push_back("FRAME_PROBE_OUT=" + start.probeOut);
        if (start.display.empty()) {
            env.push_back("SDL_VIDEODRIVER=offscreen");
        } else {
            if (!start.sdlChoosesDriver)
                env.push_back("SDL_VIDEODRIVER=x11");
            env.push_back("DISPLAY=" + start.display);
        }
        env.push_back("TK_LOG=" + start.logFile);
        if (!start.failOpen.empty())
            env.push_back("FRAME_PROBE_FAIL_OPEN=" + start.failOpen);
        if (!start.failLink.empty())
            env.push_back("FRAME_PROBE_FAIL_LINK=" + start.failLink);
        if (!start.killAfterRename.empty())
            env.push_back("FRAME_PROBE_KILL_AFTER_RENAME=" + start.killAfterRename);
        if (!start.killAfterLink.empty())
            env.push_back("FRAME_PROBE_KILL_AFTER_LINK=" + start.killAfterLink);
        if (!start.holdOpen.empty())
            env.push_back("FRAME_PROBE_HOLD_OPEN=" + start.holdOpen);
        if (!start.slowOpen.empty())
            env.push_back("FRAME_PROBE_SLOW_OPEN=" + start.slowOpen);
        if (!start.slowFsync.empty())
            env.push_back("FRAME_PROBE_SLOW_FSYNC=" + start.slowFsync);
        if (start.closeAt > 0)
            env.push_back("FRAME_PROBE_CLOSE_AT=" + std::to_string(start.closeAt));
        if (start.holdAt > 0)
            env.push_back("FRAME_PROBE_HOLD_AT=" + std::to_string(start.holdAt));
        if (start.failThreads != 0)
            env.push_back("FRAME_PROBE_FAIL_THREADS=" + std::to_string(start.failThreads));
        std::vector<char*> envp;
        for (std::string& s : env)
            envp.push_back(s.data());
        envp.push_back(nullptr);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // With a limit on open files, the program starts with standard input, output and error
        // alone open, and the limit is the test's own for the moment of the start.
        if (start.openFiles > 0)
            posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
        if (!start.folder.empty())
            posix_spawn_file_actions_addchdir_np(&actions, start.folder.c_str());
        if (!start.errorFile.empty())
            posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, start.errorFile.c_str(),
                                             O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (start.streamsClosed)
            for (const int stream : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO})
                posix_spawn_file_actions_addclose(&actions, stream);
        rlimit testLimit{};
        getrlimit(RLIMIT_NOFILE, &testLimit);
        if (start.openFiles > 0) {
            rlimit limit = testLimit;
            limit.rlim_cur = std::min<rlim_t>(static_cast<rlim_t>(start.openFiles), testLimit.rlim_max);
            setrlimit(RLIMIT_NOFILE, &limit);
        }
        std::string program = PELLORAN_BINARY_DIR "/Pelloran";
        // A limit on memory, and an ignored SIGHUP, are set by a shell that then becomes the program
        // (the test's own process maps more than the limit allows, and could not start it under
        // that limit; its threads take signals of their own).
        std::string shell = "/bin/sh";
        std::string commandOption = "-c";
        std::string command;
        if (start.addressSpaceKb > 0)
            command += "ulimit -v " + std::to_string(start.addressSpaceKb) + " && ";
        if (start.hangUpIgnored)
            command += "trap '' HUP && ";
        command += "exec \"$0\"";
        char* argv[] = {program.data(), nullptr};
        char* shellArgv[] = {shell.data(), commandOption.data(), command.data(), program.data(), nullptr};
        if (start.addressSpaceKb > 0 || start.hangUpIgnored)
            mStarted = posix_spawn(&mPid, shell.c_str(), &actions, nullptr, shellArgv, envp.data()) == 0;
        else
            mStarted = posix_spawn(&mPid, program.c_str(), &actions, nullptr, argv, envp.data()) == 0;
        if (start.openFiles > 0)
            setrlimit(RLIMIT_NOFILE, &testLimit);
        posix_spawn_file_actions_destroy(&actions);
    }
    ~Program() {
        if (mStarted && !mExited) {
            kill(mPid, SIGKILL);
            waitpid(mPid, nullptr, 0);
        }
    }
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    bool started() const { return mStarted; }
    pid_t pid() const { return mPid; }
    void signal(int number) { kill(mPid, number); }
    // The exit status (minus the signal's number when a signal ended it), or -1000 when the
    // program did not end in time.
    int waitExit(int seconds = 30) {
        int status = 0;
        const bool ended = waitFor([&] { return waitpid(mPid, &status, WNOHANG) == mPid; }, seconds);
        if (!ended)
            return -1000;
        mExited = true;
        if (WIFEXITED(status))
            return WEXITSTATUS(status);
        return -WTERMSIG(status);
    }
    // What the program is doing, for the message of a test that it did not run or end in time: the
    // signals that wait for it, and each thread's name, state (R runs, S waits, D waits in the
    // kernel and takes no signal, T stopped), blocked signals and where it waits in the kernel.
    std::string threads() const {
        const std::string process = "/proc/" + std::to_string(mPid);
        // The value of a line "<name>:\t<value>" of a status file.
        const auto field = [](const std::string& status, const std::string& name) {
            const size_t at = status.find("\n" + name + ":\t");
            if (at == std::string::npos)
                return std::string("?");
            const size_t from = at + name.size() + 3;
            return status.substr(from, status.find('\n', from) - from);
        };
        std::string text = "signals waiting for the process: " + field(readText(process + "/status"), "ShdPnd") + "\n";
        std::error_code error;
        for (const auto& task : std::filesystem::directory_iterator(process + "/task", error)) {
            const std::string at = task.path().string();
            std::string name = readText(at + "/comm");
            if (!name.empty() && name.back() == '\n')
                name.pop_back();
            const std::string status = readText(at + "/status");
            text += task.path().filename().string() + " " + name + " " + field(status, "State") + ", blocked " +
                    field(status, "SigBlk") + ", waits in " + readText(at + "/wchan") + "\n";
            if (field(status, "State").rfind("D", 0) == 0)
                text += readText(at + "/stack");
        }
        return text;
    }

private:
    pid_t mPid = 0;
    bool mStarted = false;
    bool mExited = false;
};

// The rows of a table that wait on the program (its frames, its disk, its bounds) more than they
// work run side by side (support/SideBySide.h), each in a home of its own
// (ProgramHome::homeBeside); not starts with Start::openFiles, which sets the test's own limit for
// the moment of the start. An ASSERT that fails ends its own row, and so does an exception, as a
// failure of the row.
using testsupport::sideBySide;

// A test with a folder of its own to hold the program's per-user folders (its home).
class ProgramHome : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.ok()) << dir.path();
        home = dir.path().string();
        std::filesystem::create_directories(home + "/run");
        std::filesystem::permissions(home + "/run", std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::replace);
    }
    // A home of its own inside the test's, for a run beside others (its own save folder, and its
    // own instance lock, so that no start asks another's to come forward).
    std::string homeBeside(const std::string& name) const {
        const std::string at = home + "/" + name;
        std::filesystem::create_directories(at + "/run");
        std::filesystem::permissions(at + "/run", std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::replace);
        return at;
    }
    // Below /tmp rather than $TMPDIR: the instance socket's path under it must fit in 108 bytes.
    testsupport::TempDir dir{"pelloran_e2e", "/tmp"};
    std::string home;
};

}  // namespace apptest
