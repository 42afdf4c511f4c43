// The real program in a real X window on a virtual X server of the test's own, which then goes
// away as a crashed display server or a closed remote session does.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "RealProgram.h"
#include "SaveFile.h"
#include "VirtualDisplay.h"
#include "platform/X11DisplayLoss.h"

namespace {

namespace fs = std::filesystem;
using apptest::Program;
using apptest::readCounts;
using apptest::Start;
using apptest::waitFor;

class DisplayLoss : public apptest::ProgramHome {};

}  // namespace

TEST_F(DisplayLoss, LostDisplayEndsTheGameAndKeepsItsSave) {
    if (!apptest::VirtualDisplay::installed())
        GTEST_SKIP() << "needs Xvfb (scripts/deps.sh installs the xvfb package)";
    const std::string saves = home + "/data/Zolvey/Mirathos/";
    {
        // A game played before and ended as usual leaves its profile.
        Program earlier(Start(home, home + "/earlier.txt"));
        ASSERT_TRUE(earlier.started());
        ASSERT_TRUE(waitFor([&] { return readCounts(home + "/earlier.txt").frames >= 30; }));
        earlier.signal(SIGINT);
        ASSERT_EQ(earlier.waitExit(), 0);
        ASSERT_TRUE(fs::exists(saves + "profile_0.dat"));
    }

    apptest::VirtualDisplay display;
    ASSERT_TRUE(display.running()) << "Xvfb did not start";
    const std::string probe = home + "/probe.txt";
    Start start(home, probe, home + "/log.txt");
    start.display = display.name();
    Program program(start);
    ASSERT_TRUE(program.started());
    ASSERT_TRUE(waitFor([&] { return readCounts(probe).frames >= 30; })) << readCounts(probe).frames;
    EXPECT_EQ(readCounts(probe).windows, 1);

    display.kill();
    // Gone within seconds, not spinning on the dead connection (the destructor kills it
    // otherwise).
    EXPECT_EQ(program.waitExit(10), TK::platform::kDisplayLostExitCode);
    const std::string log = apptest::readText(home + "/log.txt");
    const std::string line = "ERROR: The connection to the X display " + display.name() + " was lost: the game ends";
    EXPECT_NE(log.find(line), std::string::npos) << log.substr(log.size() > 2000 ? log.size() - 2000 : 0);

    // The last save is whole and nothing was left half written.
    std::vector<uint8_t> data;
    EXPECT_TRUE(readSaveFileDataFrom(saves, "profile_0.dat", saveVersionWord(), data));
    EXPECT_FALSE(fs::exists(saves + "profile_0.dat.tmp"));
}
