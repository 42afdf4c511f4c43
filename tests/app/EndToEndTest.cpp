// The real program, started headless with a frame counter preloaded (see probe/FrameProbe.c).
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "support/TempDir.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct Counts {
    long frames = 0, raises = 0, windows = 0;
};

Counts readCounts(const std::string& path) {
    Counts c;
    std::ifstream in(path);
    in >> c.frames >> c.raises >> c.windows;
    return c;
}

bool waitFor(const std::function<bool()>& condition, int seconds = 30) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < end) {
        if (condition())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return condition();
}

class Program {
public:
    // Starts build/Pelloran with its per-user folders under `home` and the probe writing to
    // `probeOut`.
    Program(const std::string& home, const std::string& probeOut, const std::string& logFile = "off") {
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e) {
            const std::string entry = *e;
            if (entry.rfind("XDG_RUNTIME_DIR=", 0) && entry.rfind("XDG_DATA_HOME=", 0) &&
                entry.rfind("LD_PRELOAD=", 0) && entry.rfind("TK_LOG=", 0))
                env.push_back(entry);
        }
        env.push_back("XDG_RUNTIME_DIR=" + home + "/run");
        env.push_back("XDG_DATA_HOME=" + home + "/data");
        env.push_back("LD_PRELOAD=" FRAME_PROBE_PATH);
        env.push_back("FRAME_PROBE_OUT=" + probeOut);
        env.push_back("SDL_VIDEODRIVER=offscreen");
        env.push_back("TK_LOG=" + logFile);
        std::vector<char*> envp;
        for (std::string& s : env)
            envp.push_back(s.data());
        envp.push_back(nullptr);
        std::string program = PELLORAN_BINARY_DIR "/Pelloran";
        char* argv[] = {program.data(), nullptr};
        mStarted = posix_spawn(&mPid, program.c_str(), nullptr, nullptr, argv, envp.data()) == 0;
    }
    ~Program() {
        if (mStarted && !mExited) {
            kill(mPid, SIGKILL);
            waitpid(mPid, nullptr, 0);
        }
    }
    bool started() const { return mStarted; }
    void signal(int number) { kill(mPid, number); }
    // The exit status, or -1000 when the program did not end in time.
    int waitExit(int seconds = 30) {
        int status = 0;
        const bool ended = waitFor(
            [&] {
                return waitpid(mPid, &status, WNOHANG) == mPid;
            },
            seconds);
        if (!ended)
            return -1000;
        mExited = true;
        if (WIFEXITED(status))
            return WEXITSTATUS(status);
        return -WTERMSIG(status);
    }

private:
    pid_t mPid = 0;
    bool mStarted = false;
    bool mExited = false;
};

class EndToEnd : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.ok()) << dir.path();
        home = dir.path().string();
        fs::create_directories(home + "/run");
        fs::permissions(home + "/run", fs::perms::owner_all, fs::perm_options::replace);
    }
    // Below /tmp rather than $TMPDIR: the instance socket's path under it must fit in 108 bytes.
    testsupport::TempDir dir{"pelloran_e2e", "/tmp"};
    std::string home;
};

}  // namespace

TEST_F(EndToEnd, RunsFramesAndEndsCleanlyOnSigint) {
    const std::string probe = home + "/first.txt";
    const std::string logFile = home + "/log.txt";
    Program program(home, probe, logFile);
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
    Program first(home, firstProbe);
    ASSERT_TRUE(first.started());
    ASSERT_TRUE(waitFor([&] { return readCounts(firstProbe).frames >= 1; }));
    EXPECT_EQ(readCounts(firstProbe).raises, 0);

    Program second(home, secondProbe);
    ASSERT_TRUE(second.started());
    EXPECT_EQ(second.waitExit(), 0);
    const Counts secondCounts = readCounts(secondProbe);
    EXPECT_EQ(secondCounts.windows, 0);
    EXPECT_EQ(secondCounts.frames, 0);

    EXPECT_TRUE(waitFor([&] { return readCounts(firstProbe).raises >= 1; }));
    first.signal(SIGTERM);
    EXPECT_EQ(first.waitExit(), 0);
}
