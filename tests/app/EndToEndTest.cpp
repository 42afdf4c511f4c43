// The real program, started headless with a frame counter preloaded (see probe/FrameProbe.c).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "RealProgram.h"
#include "platform/SingleInstance.h"

namespace {

namespace fs = std::filesystem;
using apptest::Counts;
using apptest::Program;
using apptest::readCounts;
using apptest::waitFor;

class EndToEnd : public apptest::ProgramHome {};

}  // namespace

TEST_F(EndToEnd, RunsFramesAndEndsCleanlyOnSigint) {
    const std::string probe = home + "/first.txt";
    const std::string logFile = home + "/log.txt";
    Program program(apptest::Start(home, probe, logFile));
    ASSERT_TRUE(program.started());
    ASSERT_TRUE(waitFor([&] { return readCounts(probe).frames >= 30; })) << readCounts(probe).frames;
    EXPECT_EQ(readCounts(probe).windows, 1);
    program.signal(SIGINT);
    EXPECT_EQ(program.waitExit(), 0);

    // The destroy path saved the (empty) social data: the save-file header (byte sum 0, version
    // word of platform 0), then a zero count.
    const std::string saved = home + "/data/Zolvey/Mirathos/facebook_data.dat";
    ASSERT_TRUE(fs::exists(saved));
    std::ifstream in(saved, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes, (std::vector<char>{0, 0, 0, 0, 0x41, 0, 0, 0, 0, 0, 0, 0}));
    // The game's teardown saved the profile.
    EXPECT_TRUE(fs::exists(home + "/data/Zolvey/Mirathos/profile_0.dat"));

    // The start-up wrote its lines in the managers' order, then applied the window.
    std::ifstream log(logFile);
    std::vector<std::string> lines;
    for (std::string line; std::getline(log, line);)
        lines.push_back(line);
    const std::vector<std::string> expected = {
        "Init EngineAllocators ...", "Init LexBindedFunctionManager...", "Init JobManager...",
        "Init TimerManager...",      "Init FileSystem...",               "Init TextManager...",
        "Init ConfigManager...",     "Init RenderSystem...",             "Init SoundManager...",
        "Init ParticleSystem...",    "Init InputManager...",             "Init SpriteManager...",
        "Init TextureManager...",    "Init UIManager...",                "Init UIFontManager...",
        "Init VideoSurfaceStreame...", "Init VideoPlayer...",            "resetWindow, window",
    };
    size_t at = 0;
    for (const std::string& want : expected) {
        while (at < lines.size() && lines[at].find(want) == std::string::npos)
            ++at;
        EXPECT_LT(at, lines.size()) << "missing or out of order: " << want;
    }
}

TEST_F(EndToEnd, SecondStartRaisesTheFirstAndEndsAtOnce) {
    const std::string firstProbe = home + "/first.txt";
    const std::string secondProbe = home + "/second.txt";
    Program first(apptest::Start(home, firstProbe));
    ASSERT_TRUE(first.started());
    ASSERT_TRUE(waitFor([&] { return readCounts(firstProbe).frames >= 1; }));
    EXPECT_EQ(readCounts(firstProbe).raises, 0);

    // The second start opens nothing before it finds the first: no sound device is left open at
    // its exit (OpenAL Soft reports one on standard error).
    const std::string secondErrors = home + "/second_stderr.txt";
    apptest::Start start(home, secondProbe);
    start.errorFile = secondErrors;
    Program second(start);
    ASSERT_TRUE(second.started());
    EXPECT_EQ(second.waitExit(), 0);
    const Counts secondCounts = readCounts(secondProbe);
    EXPECT_EQ(secondCounts.windows, 0);
    EXPECT_EQ(secondCounts.frames, 0);
    const std::string errors = apptest::readText(secondErrors);
    EXPECT_EQ(errors.find("not closed"), std::string::npos) << errors;

    EXPECT_TRUE(waitFor([&] { return readCounts(firstProbe).raises >= 1; }));
    first.signal(SIGTERM);
    EXPECT_EQ(first.waitExit(), 0);
}

namespace {

// As a process forked by the game holds them once the game has ended: a child takes the lock and
// listens at the socket, leaves both to a child of its own and ends. That one holds them for
// holdMs (for ever when 0); its process id is returned, or -1.
pid_t holdLockAndSocketLeftOver(const std::string& lockPath, const std::string& socketPath, int holdMs) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", socketPath.c_str());
    int pids[2];
    if (::pipe2(pids, O_CLOEXEC) != 0)
        return -1;
    const pid_t child = ::fork();
    if (child == 0) {
        const int lock = ::open(lockPath.c_str(), O_RDWR | O_CREAT, 0600);
        const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
        if (lock < 0 || ::flock(lock, LOCK_EX | LOCK_NB) != 0 || listener < 0 ||
            ::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(listener, 8) != 0)
            _exit(1);
        const pid_t leftOver = ::fork();
        if (leftOver == 0) {
            if (holdMs > 0) {
                ::usleep(static_cast<useconds_t>(holdMs) * 1000);
                _exit(0);
            }
            for (;;)
                ::pause();
        }
        _exit(::write(pids[1], &leftOver, sizeof leftOver) == sizeof leftOver ? 0 : 1);
    }
    ::close(pids[1]);
    int status = 0;
    pid_t leftOver = -1;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0 ||
        ::read(pids[0], &leftOver, sizeof leftOver) != sizeof leftOver)
        leftOver = -1;
    ::close(pids[0]);
    return leftOver;
}

class LockHeld : public EndToEnd {
protected:
    void SetUp() override {
        EndToEnd::SetUp();
        const std::string folder = home + "/run/Olvenite";
        fs::create_directories(folder);
        fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace);
        lockPath = folder + "/instance.lock";
        socketPath = folder + "/instance.sock";
    }
    std::string lockPath, socketPath;
};

}  // namespace

// What holds the single-instance lock does not answer the request to come forward: the start says
// so on standard error and in the log, and ends with 1, instead of ending without a word.
TEST_F(LockHeld, StartWhoseLockHolderDoesNotAnswerSaysSo) {
    struct Case {
        const char* holder;
        bool leftOver;  // the lock and the socket of a process that has ended; else the lock alone
        const char* why;
    } const cases[] = {
        {"a process that takes no requests", false, "nothing takes requests at "},
        {"a process left over from the one that listened", true, ") is gone, and another process still holds"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.holder);
        fs::remove(socketPath);
        pid_t holder = -1;
        int heldLock = -1;
        if (c.leftOver) {
            holder = holdLockAndSocketLeftOver(lockPath, socketPath, 0);
            ASSERT_GT(holder, 0);
        } else {
            heldLock = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
            ASSERT_EQ(::flock(heldLock, LOCK_EX | LOCK_NB), 0);
        }
        const std::string logFile = home + "/log.txt";
        const std::string errorFile = home + "/stderr.txt";
        fs::remove(logFile);
        apptest::Start start(home, home + "/probe.txt", logFile);
        start.errorFile = errorFile;
        Program program(start);
        ASSERT_TRUE(program.started());
        EXPECT_EQ(program.waitExit(20), 1);
        const std::string line = "ERROR: The game's lock " + lockPath +
                                 " is held, but what holds it does not answer the request to bring its window forward (";
        for (const std::string& said : {apptest::readText(errorFile), apptest::readText(logFile)}) {
            EXPECT_NE(said.find(line), std::string::npos) << said;
            EXPECT_NE(said.find(c.why), std::string::npos) << said;
        }
        EXPECT_EQ(readCounts(home + "/probe.txt").windows, 0);
        if (heldLock >= 0)
            ::close(heldLock);
        if (holder > 0)
            ::kill(holder, SIGKILL);
    }
}

// The process left holding the lock goes a moment after the start asked (a box's process killed
// as the game ended): the start takes the lock and runs.
TEST_F(LockHeld, StartWhoseLockHolderGoesRuns) {
    const pid_t holder = holdLockAndSocketLeftOver(lockPath, socketPath, 300);
    ASSERT_GT(holder, 0);
    const std::string probe = home + "/probe.txt";
    Program program(apptest::Start(home, probe));
    ASSERT_TRUE(program.started());
    EXPECT_TRUE(waitFor([&] { return readCounts(probe).frames >= 1; }));
    program.signal(SIGTERM);
    EXPECT_EQ(program.waitExit(), 0);
}

// A second start while the first does not answer yet. While the first still starts (its read of
// the save folder held by a slow disk for longer than an answer is waited for) and runs, the second
// waits and ends once the first comes forward. A first that is stopped, while it starts or at its
// menu, is said to be so after the answer's wait and a second more, and that start ends with 1; so
// does a start whose first has passed its first frame and then hangs (running, not stopped): it
// has started, and is waited for no longer than any first.
TEST_F(LockHeld, SecondStartWaitsForAFirstThatStartsButNotForAStoppedOne) {
    using TK::platform::SingleInstance;
    struct Row {
        const char* what;
        bool atMenu;  // the first has shown its menu; otherwise it is held in its start
        bool stopped;
        long hangsAt;  // the idle pass of the first's frame loop that hangs; 0: none
        int code;      // the second start's
    } const rows[] = {
        {"the first still starts", false, false, 0, 0},
        {"the first is stopped while it starts", false, true, 0, 1},
        {"the first is stopped at its menu", true, true, 0, 1},
        {"the first hangs after its first frames", true, false, 3, 1},
    };
    // The rows wait rather than work: they run side by side, all at once, each in a home of its own.
    const auto runRow = [&](size_t index) {
        const Row& row = rows[index];
        const std::string at = homeBeside("second" + std::to_string(index));
        SCOPED_TRACE(row.what);
        const int answer = SingleInstance::kAnswerSeconds;
        apptest::Start firstStart(at, at + "/first.txt", at + "/first_log.txt");
        firstStart.errorFile = at + "/first_stderr.txt";
        if (!row.atMenu)
            firstStart.slowOpen = "last_profile.dat:" + std::to_string((answer + 2) * 1000);
        firstStart.holdAt = row.hangsAt;
        Program first(firstStart);
        ASSERT_TRUE(first.started());
        if (row.atMenu) {
            ASSERT_TRUE(waitFor([&] { return readCounts(firstStart.probeOut).frames >= std::max(row.hangsAt, 1L); }));
        } else {
            // It holds the lock and listens for requests (it answers them from its frame loop)
            // before it opens its log, and it reads the save folder after.
            ASSERT_TRUE(waitFor([&] { return !apptest::readText(firstStart.logFile).empty(); }));
        }
        if (row.stopped)
            first.signal(SIGSTOP);

        apptest::Start secondStart(at, at + "/second.txt", at + "/second_log.txt");
        secondStart.errorFile = at + "/second_stderr.txt";
        const auto asked = std::chrono::steady_clock::now();
        Program second(secondStart);
        ASSERT_TRUE(second.started());
        EXPECT_EQ(second.waitExit(3 * answer), row.code)
            << "the first's log:\n" << apptest::readText(firstStart.logFile) << "\nits standard error:\n"
            << apptest::readText(firstStart.errorFile) << "\nthe second's log:\n"
            << apptest::readText(secondStart.logFile);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - asked).count();
        const std::string errors = apptest::readText(secondStart.errorFile);
        EXPECT_EQ(readCounts(secondStart.probeOut).windows, 0);
        if (row.code != 0) {
            const std::string why = "no answer came within " + std::to_string(answer) + " s";
            const std::string stopped = " (its process " + std::to_string(first.pid()) + " is stopped)";
            EXPECT_NE(errors.find(row.stopped ? why + stopped : why + ")"), std::string::npos) << errors;
            // The answer's wait, and the lock tried a second more.
            EXPECT_GE(seconds, answer + 1);
            EXPECT_LE(seconds, answer + 4);
            first.signal(SIGKILL);
            first.waitExit();
        } else {
            EXPECT_EQ(errors.find("ERROR"), std::string::npos) << errors;
            EXPECT_GT(seconds, answer) << "the first answered before its start was held that long";
            EXPECT_TRUE(waitFor([&] { return readCounts(firstStart.probeOut).raises >= 1; }));
            first.signal(SIGTERM);
            EXPECT_EQ(first.waitExit(), 0);
        }
    };
    apptest::sideBySide(std::size(rows), runRow, std::size(rows));
}

// TK_LOG names a pipe that nobody reads: the start does not wait for a reader; it runs, and standard
// error says why the log file is not written.
TEST_F(EndToEnd, LogPipeWithoutReaderDoesNotHoldTheStart) {
    const std::string pipe = home + "/log.pipe";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const std::string probe = home + "/first.txt";
    apptest::Start start(home, probe, pipe);
    start.errorFile = home + "/stderr.txt";
    Program program(start);
    ASSERT_TRUE(program.started());
    EXPECT_TRUE(waitFor([&] { return readCounts(probe).frames >= 1; })) << "the start waits";
    program.signal(SIGTERM);
    EXPECT_EQ(program.waitExit(), 0);
    const std::string errors = apptest::readText(home + "/stderr.txt");
    EXPECT_NE(errors.find("WARNING: the log file " + pipe + " cannot be opened (a pipe that nobody reads)"),
              std::string::npos)
        << errors;
}

// No thread can be started for the program's own work (too little memory left): the jobs that
// build the main menu run where they were asked for, and the menu is built, with a warning.
TEST_F(EndToEnd, JobsWithoutAThreadStillBuildTheMenu) {
    const std::string probe = home + "/first.txt";
    const std::string logFile = home + "/log.txt";
    apptest::Start start(home, probe, logFile);
    start.failThreads = EAGAIN;
    Program program(start);
    ASSERT_TRUE(program.started());
    // The menu is built on the main thread before the frame that shows it is drawn: both are
    // waited for.
    EXPECT_TRUE(waitFor([&] {
        return apptest::readText(logFile).find("void MainMenu::initialize() -end") != std::string::npos;
    })) << apptest::readText(logFile);
    EXPECT_TRUE(waitFor([&] { return readCounts(probe).frames >= 1; })) << "no frame is drawn after the menu";
    program.signal(SIGTERM);
    EXPECT_EQ(program.waitExit(), 0);
    const std::string log = apptest::readText(logFile);
    EXPECT_NE(log.find(std::string("WARNING: No thread could be started for a job (") + std::strerror(EAGAIN) +
                       "): it runs on the thread that started it"),
              std::string::npos)
        << log;
}

TEST_F(EndToEnd, SingleInstanceWarningReachesTheLog) {
    // The check runs before the log system exists: its warning still reaches the log.
    fs::create_directories(home + "/run/Olvenite");
    fs::permissions(home + "/run/Olvenite", fs::perms::owner_all | fs::perms::group_read | fs::perms::others_read,
                    fs::perm_options::replace);
    const std::string probe = home + "/first.txt";
    const std::string logFile = home + "/log.txt";
    Program program(apptest::Start(home, probe, logFile));
    ASSERT_TRUE(program.started());
    ASSERT_TRUE(waitFor([&] { return readCounts(probe).frames >= 1; }));
    program.signal(SIGTERM);
    EXPECT_EQ(program.waitExit(), 0);
    const std::string log = apptest::readText(logFile);
    EXPECT_NE(log.find("WARNING: single-instance folder " + home + "/run/Olvenite is not a private folder"),
              std::string::npos)
        << log.substr(0, 2000);
}

// Started with standard input, output and error closed (`<&- >&- 2>&-`): the three are /dev/null,
// open for reading and for writing as they would be, so that what the game prints goes nowhere and
// no file of its own (its lock, its log, its content, a save) takes their numbers; it runs and
// closes as ever.
TEST_F(EndToEnd, StartedWithItsStandardStreamsClosedItRunsAndPrintsNowhere) {
    const std::string probe = home + "/first.txt";
    const std::string logFile = home + "/log.txt";
    apptest::Start start(home, probe, logFile);
    start.streamsClosed = true;
    Program program(start);
    ASSERT_TRUE(program.started());
    ASSERT_TRUE(waitFor([&] { return readCounts(probe).frames >= 30; })) << apptest::readText(logFile);
    const std::string streams = "/proc/" + std::to_string(program.pid());
    for (const int stream : {0, 1, 2}) {
        SCOPED_TRACE("descriptor " + std::to_string(stream));
        std::error_code error;
        EXPECT_EQ(fs::read_symlink(streams + "/fd/" + std::to_string(stream), error), "/dev/null");
        // The line "flags:\t<octal>" of the descriptor's information.
        std::istringstream info(apptest::readText(streams + "/fdinfo/" + std::to_string(stream)));
        int flags = -1;
        for (std::string key; info >> key;)
            if (key == "flags:")
                info >> std::oct >> flags;
        EXPECT_EQ(flags & O_ACCMODE, stream == 0 ? O_RDONLY : O_WRONLY) << std::oct << flags;
    }
    program.signal(SIGTERM);
    EXPECT_EQ(program.waitExit(), 0);
    EXPECT_TRUE(fs::exists(home + "/data/Zolvey/Mirathos/profile_0.dat"));
    EXPECT_NE(apptest::readText(logFile).find("Init VideoPlayer..."), std::string::npos);
}
