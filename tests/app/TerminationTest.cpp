// SIGTERM, SIGINT and SIGHUP end the real program at once while it starts, also when the thread
// that would act on them waits on a file that never answers; a SIGHUP that the program was started
// to ignore stays ignored. (The close that a signal asks for, and its bound: ExitSaveTest.cpp.)
#include <gtest/gtest.h>

#include <signal.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "RealProgram.h"

namespace {

using apptest::Program;
using apptest::Start;
using apptest::waitFor;

// Short against a program that never ends.
constexpr int kPromptSeconds = 10;

class Termination : public apptest::ProgramHome {
protected:
    Start startHere() {
        Start start(home, home + "/probe.txt", home + "/log.txt");
        start.folder = PELLORAN_SOURCE_DIR;
        start.errorFile = home + "/stderr.txt";
        return start;
    }
    Start startHolding(const std::string& fileName) {
        Start start = startHere();
        start.holdOpen = fileName;
        return start;
    }
    std::string log() const { return apptest::readText(home + "/log.txt"); }
};

}  // namespace

// Waiting on its content archive before the window exists: nothing would ever look at a request
// to end, so the signal ends the program itself, at once.
TEST_F(Termination, SignalWhileTheStartWaitsOnAFileEndsTheProgram) {
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(strsignal(signal));
        std::filesystem::remove(home + "/log.txt");
        Program program(startHolding("data.tkp"));
        ASSERT_TRUE(program.started());
        ASSERT_TRUE(waitFor([&] { return log().find("Init FileSystem") != std::string::npos; })) << log();
        program.signal(signal);
        // Ended by the signal, as a program that does not handle it.
        EXPECT_EQ(program.waitExit(kPromptSeconds), -signal);
    }
}

// Started to outlive its terminal (nohup: SIGHUP ignored), the game leaves a hang-up ignored: one
// that comes while it starts and one at its menu change nothing, and SIGTERM then closes it.
TEST_F(Termination, AHangUpTheProgramWasStartedToIgnoreStaysIgnored) {
    // Its read of the save folder takes two seconds: the first hang-up comes while it starts.
    Start start = startHere();
    start.slowOpen = "last_profile.dat:2000";
    start.hangUpIgnored = true;
    Program program(start);
    ASSERT_TRUE(program.started());
    ASSERT_TRUE(waitFor([&] { return log().find("Init FileSystem") != std::string::npos; })) << log();
    program.signal(SIGHUP);
    ASSERT_TRUE(waitFor([&] { return apptest::readCounts(start.probeOut).frames >= 30; }))
        << "ended with " << program.waitExit(0) << "\n" << log();
    program.signal(SIGHUP);
    const long frames = apptest::readCounts(start.probeOut).frames;
    EXPECT_TRUE(waitFor([&] { return apptest::readCounts(start.probeOut).frames >= frames + 30; }))
        << "ended with " << program.waitExit(0) << "\n" << log();
    program.signal(SIGTERM);
    EXPECT_EQ(program.waitExit(), 0) << log();
}
