// The fatal message box of the real program, started from a folder without the game's content or
// unable to open it: what the log says before it, and how the program ends while it waits.
#include <gtest/gtest.h>

#include <signal.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

#include "RealProgram.h"
#include "VirtualDisplay.h"

namespace {

using apptest::Program;
using apptest::Start;
using apptest::waitFor;

constexpr char kBoxTitle[] = "An error was occured";

class FatalBox : public apptest::ProgramHome {
protected:
    // A start from a folder of its own that holds no media/.
    Start startElsewhere(const std::string& display) {
        Start start(home, home + "/probe.txt", home + "/log.txt");
        start.display = display;
        start.folder = elsewhere.path().string();
        start.errorFile = home + "/stderr.txt";
        return start;
    }
    testsupport::TempDir elsewhere{"pelloran_elsewhere", "/tmp"};
};

}  // namespace

TEST_F(FatalBox, LogNamesTheContentFolderItLookedIn) {
    ASSERT_TRUE(elsewhere.ok());
    Program program(startElsewhere(""));
    ASSERT_TRUE(program.started());
    EXPECT_GT(program.waitExit(), 0);
    const std::string log = apptest::readText(home + "/log.txt");
    const std::string folder = std::filesystem::canonical(elsewhere.path()).string() + "/media/";
    const size_t line = log.find("ERROR: Cannot load the configuration from the content folder " + folder +
                                 ": start the game from the folder that holds media/");
    EXPECT_NE(line, std::string::npos) << log;
    // Before the fatal report and its box.
    EXPECT_LT(line, log.find("ERROR: Assert occured")) << log;
}

// Started from the right folder, but with no file to spare when it opens its content archive (too
// many open files): the log tells that the archive could not be opened and why, not that the game
// was started from the wrong folder.
TEST_F(FatalBox, LogSaysWhyTheArchiveOfTheContentFolderCouldNotBeOpened) {
    Start start(home, home + "/probe.txt", home + "/log.txt");
    start.folder = PELLORAN_SOURCE_DIR;
    start.errorFile = home + "/stderr.txt";
    const std::string tooMany = std::to_string(EMFILE);
    start.failOpen = "data.tkp:" + tooMany + ",data.zip:" + tooMany + ",config.lua:" + tooMany;
    Program program(start);
    ASSERT_TRUE(program.started());
    EXPECT_GT(program.waitExit(), 0);
    const std::string log = apptest::readText(home + "/log.txt");
    const std::string archive = std::filesystem::canonical(PELLORAN_SOURCE_DIR).string() + "/media/data.tkp";
    EXPECT_NE(log.find("its archive " + archive + " could not be opened: " + std::strerror(EMFILE)),
              std::string::npos)
        << log;
    EXPECT_EQ(log.find("start the game from the folder that holds media/"), std::string::npos) << log;
}

TEST_F(FatalBox, TerminationSignalWhileTheBoxWaitsEndsTheProgramAsCancelDoes) {
    if (!apptest::VirtualDisplay::installed())
        GTEST_SKIP() << "needs Xvfb (scripts/deps.sh installs the xvfb package)";
    ASSERT_TRUE(elsewhere.ok());
    // Without a display the box is answered Cancel at once: Cancel's exit code.
    int cancelCode = 0;
    {
        Program headless(startElsewhere(""));
        ASSERT_TRUE(headless.started());
        cancelCode = headless.waitExit();
        ASSERT_GT(cancelCode, 0);
    }
    for (int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(strsignal(signal));
        apptest::VirtualDisplay display;
        ASSERT_TRUE(display.running()) << "Xvfb did not start";
        Program program(startElsewhere(display.name()));
        ASSERT_TRUE(program.started());
        ASSERT_TRUE(waitFor([&] { return display.showsWindow(kBoxTitle); }))
            << "no box shown (its text needs the X server's fonts: xfonts-base, which scripts/deps.sh installs)\n"
            << apptest::readText(home + "/stderr.txt");
        program.signal(signal);
        // Ended at once with Cancel's code (the destructor kills it otherwise), its box with it, where
        // the kernel keeps no list of a thread's child processes too (the probe hides those lists).
        EXPECT_EQ(program.waitExit(10), cancelCode);
        EXPECT_TRUE(waitFor([&] { return !display.showsWindow(kBoxTitle); }, 10));
    }
}
