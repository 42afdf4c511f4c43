// The real program, started headless with a frame counter preloaded (see probe/FrameProbe.c).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "RealProgram.h"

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
