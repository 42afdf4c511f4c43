// SIGTERM and SIGINT end the real program promptly wherever it stands: while it starts, while its
// window runs and while it closes, also when the thread that would act on them waits on a file
// that never answers.
#include <gtest/gtest.h>

#include <signal.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "RealProgram.h"
#include "Termination.h"

namespace {

using apptest::Program;
using apptest::Start;
using apptest::waitFor;

// Long enough for a close that saves, short against a program that never ends.
constexpr int kPromptSeconds = 10;
// The close's limit and the grace it gives a save that has not put its first file in place.
constexpr int kLimitSeconds = int(TK::shell::kCloseSeconds + TK::shell::kSaveGraceSeconds);

class Termination : public apptest::ProgramHome {
protected:
    Start startHolding(const std::string& fileName) {
        Start start(home, home + "/probe.txt", home + "/log.txt");
        start.folder = PELLORAN_SOURCE_DIR;
        start.errorFile = home + "/stderr.txt";
        start.holdOpen = fileName;
        return start;
    }
    std::string log() const { return apptest::readText(home + "/log.txt"); }
};

}  // namespace

// Waiting on its content archive before the window exists: nothing would ever look at a request
// to end, so the signal ends the program itself, at once.
TEST_F(Termination, SignalWhileTheStartWaitsOnAFileEndsTheProgram) {
    for (int signal : {SIGTERM, SIGINT}) {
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

// Running, it closes as its window's close does, and that close waits on the social data file
// that never opens: the program still ends, by the signal, once the close's limit and the grace
// it gives the save have run out; nothing of that save had replaced anything.
TEST_F(Termination, SignalWhileTheCloseWaitsOnAFileEndsTheProgram) {
    Program program(startHolding("facebook_data.dat.tmp"));
    ASSERT_TRUE(program.started());
    ASSERT_TRUE(waitFor([&] { return apptest::readCounts(home + "/probe.txt").frames >= 5; }));
    program.signal(SIGTERM);
    EXPECT_EQ(program.waitExit(kLimitSeconds + kPromptSeconds), -SIGTERM);
}
