/*
 * Checks which log lines reach registered outputs, standard error and the file named by TK_LOG.
 * Tests set or clear that variable before they construct a LogSystem, log through it or through
 * the free functions, and compare the text that arrives. The variable belongs to the whole
 * process, so tests that depend on it set it themselves.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "CoreTestSupport.h"
#include "LogSystem.h"
#include "platform/PlatformLog.h"

namespace {

// Keeps its results outside itself, because the log system deletes the output while the test still
// has to read them. Both targets must outlive the log system.
struct Recording : TK::LogOutput {
    std::vector<std::string>* lines;
    bool* deleted;
    Recording(std::vector<std::string>* l, bool* d) : lines(l), deleted(d) {}
    ~Recording() override { *deleted = true; }
    void write(const char* text, unsigned) override { lines->push_back(text); }
};

// Sets an environment variable for one scope.
struct ScopedEnv {
    std::string name;
    ScopedEnv(const char* n, const char* value) : name(n) { setenv(n, value, 1); }
    // Removes the variable instead of restoring an earlier value, so a TK_LOG given to the whole
    // test run is gone after the first use.
    ~ScopedEnv() { unsetenv(name.c_str()); }
};

}  // namespace

TEST(LogSystem, OutputsReceiveEveryLineAndAreOwned) {
    std::vector<std::string> lines;
    bool deleted = false;
    {
        ScopedEnv quiet("TK_LOG", "off");
        TK::LogSystem log;
        log.addOutput(new Recording(&lines, &deleted));
        log.log("first", 0);
        // The free functions take no log object, yet their lines reach the output of the living
        // LogSystem, in order with those logged directly.
        TK::logf("value %d of %s", 7, "seven");
        TK::logLine("third");
        EXPECT_FALSE(deleted);
    }
    EXPECT_TRUE(deleted) << "the log system deletes its outputs";
    EXPECT_EQ(lines, (std::vector<std::string>{"first", "value 7 of seven", "third"}));
}

TEST(LogSystem, RemovedOutputGetsNothingMore) {
    std::vector<std::string> lines;
    bool deleted = false;
    ScopedEnv quiet("TK_LOG", "off");
    TK::LogSystem log;
    auto* output = new Recording(&lines, &deleted);
    log.addOutput(output);
    log.log("seen", 0);
    // Removing an output also deletes it, so the pointer must not be used after this.
    log.removeOutput(output);
    EXPECT_TRUE(deleted);
    log.log("unseen", 0);
    EXPECT_EQ(lines, (std::vector<std::string>{"seen"}));
}

TEST(LogSystem, ByDefaultOnlyErrorsAndWarningsReachStandardError) {
    unsetenv("TK_LOG");
    TK::LogSystem log;
    testing::internal::CaptureStderr();
    log.log("an ordinary line", 0);
    log.log("ERROR: broken thing", 0);
    log.log("WARNING: odd thing", 0);
    log.log("void GameLevel::initializeAsync() -begin", 0);
    std::string out = testing::internal::GetCapturedStderr();
    // Two of the four lines carry a recognised prefix and pass; each gets a line end that its text
    // did not have.
    EXPECT_EQ(out, "ERROR: broken thing\nWARNING: odd thing\n");
}

TEST(LogSystem, PlatformLinesAfterTheLogSystemIsGoneTakeTheOrdinaryPath) {
    unsetenv("TK_LOG");
    { TK::LogSystem log; }
    // A display lost during shut-down, after the log system went.
    testing::internal::CaptureStderr();
    // No log system is alive here, yet the same filter must hold: the ordinary line is dropped and
    // the other two are written.
    TK::platform::logLine("ERROR: The connection to the X display :9 was lost: the game ends");
    TK::platform::logLine("an ordinary line");
    TK::platform::logLine("WARNING: a late warning");
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "ERROR: The connection to the X display :9 was lost: the game ends\nWARNING: a late warning\n");
}

TEST(LogSystem, EnvironmentSelectsAFileForEveryLine) {
    coretest::TempDir dir;
    std::string path = (dir.path() / "run.log").string();
    {
        ScopedEnv file("TK_LOG", path.c_str());
        TK::LogSystem log;
        testing::internal::CaptureStderr();
        log.log("start-up line", 0);
        // This text brings its own line end, and the expected output has just one: a line end is
        // added only where it is missing.
        log.log("ERROR: visible twice\n", 0);
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(err, "ERROR: visible twice\n");
    }
    // Read after the block has destroyed the log system. The file holds both lines, while standard
    // error got the error alone.
    EXPECT_EQ(coretest::readFile(path), "start-up line\nERROR: visible twice\n");
}

// A log file that cannot be opened (a missing folder; too many open files): standard error says
// so and why, and still gets the errors.
TEST(LogSystem, ALogFileThatCannotBeOpenedIsToldOnStandardError) {
    coretest::TempDir dir;
    // The folder in between is never created, so opening the file fails with ENOENT, the reason
    // the warning must quote.
    std::string path = (dir.path() / "missing" / "run.log").string();
    ScopedEnv file("TK_LOG", path.c_str());
    // Capturing starts before the log system is built, so a warning given during construction is
    // caught too.
    testing::internal::CaptureStderr();
    {
        TK::LogSystem log;
        log.log("an ordinary line", 0);
        log.log("ERROR: broken thing", 0);
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "WARNING: the log file " + path + " cannot be opened (" + std::strerror(ENOENT) +
                  "): only errors and warnings are written, to standard error\nERROR: broken thing\n");
}

TEST(LogSystem, ErrorAndWarningRecognition) {
    // The cases pin down the rule: the prefix is case-sensitive and may follow white space, as in
    // "\n ERROR:", but not other text, as in "* ERROR:".
    struct Case {
        const char* text;
        bool expected;
    } cases[] = {
        {"ERROR: x", true}, {"WARNING: y", true}, {"\n ERROR: Assert occured", true},
        {"error: lower case", false}, {"Failed to allocate 64", false}, {"", false},
        {"* ERROR: in a banner", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TK::LogSystem::isErrorOrWarning(c.text), c.expected) << c.text;
}

TEST(LogSystem, ConcurrentLoggingLosesNoLine) {
    std::vector<std::string> lines;
    bool deleted = false;
    ScopedEnv quiet("TK_LOG", "off");
    TK::LogSystem log;
    // Recording does no locking, so the result also depends on the log system passing lines to it
    // one at a time.
    log.addOutput(new Recording(&lines, &deleted));
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([] {
            for (int i = 0; i < 250; ++i)
                TK::logf("line %d", i);
        });
    for (auto& thread : threads)
        thread.join();
    // 4 threads with 250 lines each make 1000.
    EXPECT_EQ(lines.size(), 1000u);
}
