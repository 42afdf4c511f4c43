/*
 * Runs code that ends the process inside child processes and checks how each child dies.
 * EXPECT_EXIT compares the child's exit status or signal and its error output with a pattern;
 * several tests then read the TK.dmp the child left behind. That works because parent and child
 * share one temporary directory: the fixture makes it first, the child forks and changes into it,
 * and the parent reads the file once the child is gone. The assertion tests need no directory and
 * run their child as a fresh process instead. The last test calls the signal mapping directly,
 * without a child.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <stdexcept>
#include <string>

#include "Assert.h"
#include "CoreTestSupport.h"
#include "LogSystem.h"
#include "Thread.h"
#include "platform/CrashHandler.h"

// In the sanitizer build the sanitizers catch a deliberate null write or division by zero first
// and report it their own way, so the tests that fault on purpose do not apply there.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TK_TESTS_UNDER_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(TK_TESTS_UNDER_ASAN)
// GTEST_SKIP returns from the function it stands in, so this has to be used in the test body
// itself, ahead of the death test.
#define SKIP_WHERE_SANITIZERS_OWN_FAULTS() GTEST_SKIP() << "the sanitizers report deliberate faults themselves"
#else
#define SKIP_WHERE_SANITIZERS_OWN_FAULTS() static_cast<void>(0)
#endif

namespace {

[[gnu::noinline]] void writeThroughNull() {
    // Both the pointer and what it points to are volatile: the pointer is read at run time, so the
    // compiler can't see that it is null, and the store can't be dropped.
    volatile int* volatile target = nullptr;
    *target = 42;
}

[[gnu::noinline]] int divideByZero(int divisor) {
    // The volatile copy forces a real division at run time instead of one folded or removed
    // because the divisor is known.
    volatile int value = divisor;
    return 10 / value;
}

// Stays true. Being volatile, it is read again on each call, so the compiler can't conclude that
// the recursion has no end.
volatile bool gKeepRecursing = true;

[[gnu::noinline]] int recurseForever(int depth) {
    volatile char frame[256];
    frame[depth % 256] = static_cast<char>(depth);
    if (!gKeepRecursing)
        return 0;
    // The addition after the call keeps this from being a tail call, which could become a loop
    // that uses no more stack. Each level therefore costs at least the 256 bytes of the frame.
    return recurseForever(depth + 1) + frame[(depth + 1) % 256];
}

[[gnu::noinline]] void throwSomething() { throw std::runtime_error("nobody catches this"); }

[[gnu::noinline]] void throwWhereNobodyCatches() noexcept {
    // noexcept turns the escaping exception into std::terminate, as an uncaught one would.
    throwSomething();
}

class CrashDeathTest : public ::testing::Test {
protected:
    // The child forks from here and sees the directory made by this process.
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "fast"); }
    // A child ends by a signal or an exit call, neither of which destroys the fixture, so the
    // directory is still there for the parent, whose copy removes it.
    coretest::TempDir dir;
};

// In the child: work in the test's directory so TK.dmp lands there.
void enter(const std::filesystem::path& dir) {
    // Without the change of directory the dump would land elsewhere. Status 99 is no death by
    // signal, so the surrounding EXPECT_EXIT fails; _exit also skips the exit handlers copied from
    // the parent.
    if (chdir(dir.c_str()) != 0)
        _exit(99);
}

}  // namespace

// An exit status keeps only the low eight bits, so -1 arrives as 255. The pattern's (.|\n)*
// bridges whatever stands between the logged text and the message box text, which must come in
// that order.
TEST(AssertDeathTest, HeadlessAssertionEndsWithMinusOneAndShowsTheText) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            TK::LogSystem log;
            TK::reportAssert("TK", "Something is missing", "some_source", 123);
        },
        ::testing::ExitedWithCode(255),
        "ERROR: Assert occured\n Name:\n  TK\n\nDescription:\n  Something is missing\n\nFile:\n  some_source"
        "\n\nLine:\n  123(.|\n)*An error was occured\nName:\n  TK\n\nDescription:\n  Something is missing");
}

// If the macro let control pass, the child would exit with 0 and miss the expected 255. The line
// number is matched as any digits, so edits above don't break the test.
TEST(AssertDeathTest, MacroNamesThisFileAndLineAndNothingBehindItRuns) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            TK_ASSERT(1 + 1 == 3, "arithmetic broke");
            std::fprintf(stderr, "continued past the assertion\n");
            std::exit(0);
        },
        ::testing::ExitedWithCode(255), "Description:\n  arithmetic broke\n\nFile:\n  .*CrashTest.cpp\n\nLine:\n  [0-9]+");
}

// This child creates no LogSystem, so logf itself runs into the missing singleton, and the report
// has to reach its end with no log to write to.
TEST(AssertDeathTest, MissingLogDoesNotReportItselfAgain) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(TK::logf("no log yet %d", 1), ::testing::ExitedWithCode(255),
                "Singleton not initialized: class TK::LogSystem\n\nFile:\n  singleton\n\nLine:\n  40");
}

TEST_F(CrashDeathTest, SegmentationFaultWritesTheDumpWithMessageAndBacktrace) {
    SKIP_WHERE_SANITIZERS_OWN_FAULTS();
    EXPECT_EXIT(
        {
            enter(dir.path());
            TK::CrashHandler::install();
            writeThroughNull();
        },
        ::testing::KilledBySignal(SIGSEGV),
        "Unhandled exception at 0x[0-9A-F]{16}\\. Exception code 0x00000000C0000005");

    // EXPECT_EXIT has waited for the child by now, so the file is in its final state.
    std::string dump = coretest::readFile(dir.path() / "TK.dmp");
    ASSERT_FALSE(dump.empty());
    EXPECT_TRUE(std::regex_search(dump, std::regex("^Unhandled exception at 0x[0-9A-F]{16}\\. Exception code "
                                                   "0x00000000C0000005\n")))
        << dump.substr(0, 200);
    for (const char* part : {"* ERROR: Unhandled exception occured! *", "ExceptionCode:                 00000000C0000005",
                             "ExceptionAddress (0x00400000): 0x", "Registers:\nEDI: ", "Backtrace:\n",
                             "Stack (top: 0x", "Modules: \n", "test_core Handle (0x"})
        EXPECT_NE(dump.find(part), std::string::npos) << part;
    EXPECT_EQ(dump.find("0x0x"), std::string::npos) << "pointers carry one prefix";
    EXPECT_EQ(dump.find("ERROR: Failed to dump stack"), std::string::npos);
    // Stack lines: seven words each, the last line the remainder.
    EXPECT_TRUE(std::regex_search(dump, std::regex("\n0x[0-9A-F]{16}:( 0x[0-9a-f]{8}){7}\n")));
}

// The handler can't run on the stack that has just been used up. The result goes to std::exit so
// that the recursion counts as used.
TEST_F(CrashDeathTest, StackOverflowIsReportedFromTheAlternateStack) {
    EXPECT_EXIT(
        {
            enter(dir.path());
            TK::CrashHandler::install();
            TK::Thread thread;  // a job-sized stack overflows quickly
            thread.start([](void*) { std::exit(recurseForever(0)); }, nullptr);
            thread.join();
        },
        ::testing::KilledBySignal(SIGSEGV), "Exception code 0x00000000C0000005");
    std::string dump = coretest::readFile(dir.path() / "TK.dmp");
    EXPECT_NE(dump.find("Modules: "), std::string::npos) << "the report was completed";
}

TEST_F(CrashDeathTest, DivisionByZeroHasItsOwnCode) {
    SKIP_WHERE_SANITIZERS_OWN_FAULTS();
    EXPECT_EXIT(
        {
            enter(dir.path());
            TK::CrashHandler::install();
            std::exit(divideByZero(0));
        },
        ::testing::KilledBySignal(SIGFPE), "Exception code 0x00000000C0000094");
}

// The signal kills the whole process, so join isn't expected to return and the parent sees SIGSEGV
// just as for a fault on the main thread.
TEST_F(CrashDeathTest, FaultOnAJobThreadIsReportedWithThatThreadsStack) {
    SKIP_WHERE_SANITIZERS_OWN_FAULTS();
    EXPECT_EXIT(
        {
            enter(dir.path());
            TK::CrashHandler::install();
            TK::Thread thread;
            thread.start([](void*) { writeThroughNull(); }, nullptr);
            thread.join();
        },
        ::testing::KilledBySignal(SIGSEGV), "Exception code 0x00000000C0000005");
    std::string dump = coretest::readFile(dir.path() / "TK.dmp");
    EXPECT_NE(dump.find("Stack (top: 0x"), std::string::npos);
    EXPECT_EQ(dump.find("ERROR: Failed to dump stack"), std::string::npos) << "job threads know their stack";
}

// The answer comes from the environment, set in the child alone. The handler isn't installed here,
// yet a full report is expected, ending in SIGTRAP rather than in status 255.
TEST_F(CrashDeathTest, AssertionAnsweredOkEndsThroughTheCrashReport) {
    EXPECT_EXIT(
        {
            enter(dir.path());
            setenv("TK_MESSAGEBOX_ANSWER", "ok", 1);
            TK::reportAssert("TK", "answered ok", "ok_source", 7);
        },
        ::testing::KilledBySignal(SIGTRAP),
        "An error was occured\nName:\n  TK(.|\n)*Dump\nUnhandled exception at 0x[0-9A-F]{16}\\. Exception code "
        "0x0000000080000003");
    std::string dump = coretest::readFile(dir.path() / "TK.dmp");
    EXPECT_NE(dump.find("Exception code 0x0000000080000003"), std::string::npos);
}

// The process dies by SIGABRT, but the report carries 0xE06D7363, not the 0x40000015 that a plain
// SIGABRT maps to.
TEST_F(CrashDeathTest, UncaughtExceptionIsReported) {
    EXPECT_EXIT(
        {
            enter(dir.path());
            TK::CrashHandler::install();
            throwWhereNobodyCatches();
        },
        ::testing::KilledBySignal(SIGABRT),
        "ERROR: Uncaught exception: nobody catches this(.|\n)*Exception code 0x00000000E06D7363");
}

// What stands at the dump's name is never followed, written into or waited on: the report still
// goes to standard output, the program still ends by its fault, and the thing stays as it was.
TEST_F(CrashDeathTest, TheDumpIsWrittenOnlyIntoAFileOfItsOwn) {
    SKIP_WHERE_SANITIZERS_OWN_FAULTS();
    namespace fs = std::filesystem;
    const fs::path dump = dir.path() / "TK.dmp";
    const fs::path victim = dir.path() / "victim.txt";
    struct Standing {
        const char* what;
        std::function<void()> make;
        fs::file_type type;  // what stands at the name afterwards
    };
    // The lambdas hold dump and victim by reference and run in the parent, before the fork, so the
    // child finds the name already taken.
    const Standing standings[] = {
        {"a link to another file", [&] { fs::create_symlink(victim, dump); }, fs::file_type::symlink},
        {"a pipe nobody reads", [&] { ASSERT_EQ(mkfifo(dump.c_str(), 0600), 0); }, fs::file_type::fifo},
        {"a folder", [&] { fs::create_directory(dump); }, fs::file_type::directory},
        // The name is made anew for the report: the other name keeps its bytes.
        {"another name of another file", [&] { fs::create_hard_link(victim, dump); }, fs::file_type::regular},
    };
    for (const Standing& standing : standings) {
        SCOPED_TRACE(standing.what);
        {
            // The inner scope closes the stream, so the bytes are on file before anything links to
            // them or reads them back.
            std::ofstream out(victim);
            out << "precious";
        }
        standing.make();
        EXPECT_EXIT(
            {
                enter(dir.path());
                alarm(20);  // a crash report that waits ends otherwise, by SIGALRM
                TK::CrashHandler::install();
                writeThroughNull();
            },
            ::testing::KilledBySignal(SIGSEGV), "Unhandled exception at 0x");
        // symlink_status looks at the link itself; status would follow it and report the victim's
        // regular file.
        EXPECT_EQ(fs::symlink_status(dump).type(), standing.type);
        EXPECT_EQ(coretest::readFile(victim), "precious");
        if (standing.type == fs::file_type::regular) {
            // rfind with position 0 matches only at the start, so this asks whether the dump
            // begins with the report.
            EXPECT_EQ(coretest::readFile(dump).rfind("Unhandled exception at 0x", 0), 0u);
            // The hard link gave the file two names. A count of 1 shows that the dump is now a
            // separate file and no longer shares the victim's.
            EXPECT_EQ(fs::hard_link_count(dump), 1u);
        }
        // Frees the name for the next case, whose make would fail on an existing entry. A link is
        // removed without its target, and a folder only if it is still empty.
        fs::remove(dump);
    }
}

// SIGFPE appears twice because the signal alone doesn't decide: FPE_INTDIV gives 0xC0000094 and
// FPE_FLTINV gives 0xC0000090. SIGSEGV and SIGBUS share one code.
TEST(CrashHandler, SignalsMapToExceptionCodes) {
    struct Case {
        int signal;
        int code;
        uint32_t expected;
    } cases[] = {
        {SIGSEGV, SEGV_MAPERR, 0xC0000005u}, {SIGBUS, BUS_ADRERR, 0xC0000005u},
        {SIGILL, ILL_ILLOPC, 0xC000001Du},   {SIGFPE, FPE_INTDIV, 0xC0000094u},
        {SIGFPE, FPE_FLTINV, 0xC0000090u},   {SIGTRAP, 0, 0x80000003u},
        {SIGABRT, 0, 0x40000015u},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TK::CrashHandler::exceptionCodeForSignal(c.signal, c.code), c.expected) << c.signal;
}
