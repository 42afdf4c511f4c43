// The fatal message box of the real program, started from a folder without the game's content or
// unable to open it: what it and the log before it say, and how the program ends while it waits.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

#include "RealProgram.h"
#include "VirtualDisplay.h"
#include "platform/X11DisplayLoss.h"

namespace {

using apptest::Program;
using apptest::Start;
using apptest::waitFor;

constexpr char kBoxTitle[] = "An error was occured";

// The description in the box's text, which standard error carries whether the box shows or not
// (empty when no box's text is there).
std::string boxDescription(const std::string& errors) {
    const std::string opening = std::string(kBoxTitle) + "\nName:\n  TK\n\nDescription:\n  ";
    const size_t start = errors.find(opening);
    if (start == std::string::npos)
        return {};
    const size_t from = start + opening.size();
    return errors.substr(from, errors.find("\n\nFile:\n", from) - from);
}

// Why the content of the repository's media/ cannot be loaded with no file to spare.
std::string archiveNotOpened() {
    return "the archive " + std::filesystem::canonical(PELLORAN_SOURCE_DIR).string() +
           "/media/data.tkp could not be opened: " + std::strerror(EMFILE);
}

class FatalBox : public apptest::ProgramHome {
protected:
    // A start from the folder, its log and its standard error in the test's home.
    Start startFrom(const std::string& folder, const std::string& display = "") {
        Start start(home, home + "/probe.txt", home + "/log.txt");
        start.display = display;
        start.folder = folder;
        start.errorFile = home + "/stderr.txt";
        return start;
    }
    // A start from a folder of its own that holds no media/.
    Start startElsewhere(const std::string& display) { return startFrom(elsewhere.path().string(), display); }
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
    // Before the fatal report and its box, which has no reason to give.
    EXPECT_LT(line, log.find("ERROR: Assert occured")) << log;
    EXPECT_EQ(boxDescription(apptest::readText(home + "/stderr.txt")), "Failed to load config file");
}

// Started from the right folder, but with no file to spare when it opens its content (too many open
// files): the box and the log tell that the archive could not be opened and why, not that the game
// was started from the wrong folder.
TEST_F(FatalBox, BoxSaysWhyTheArchiveOfTheContentFolderCouldNotBeOpened) {
    Start start = startFrom(PELLORAN_SOURCE_DIR);
    const std::string tooMany = std::to_string(EMFILE);
    start.failOpen = "data.tkp:" + tooMany + ",data.zip:" + tooMany + ",config.lua:" + tooMany;
    Program program(start);
    ASSERT_TRUE(program.started());
    EXPECT_GT(program.waitExit(), 0);
    const std::string why = archiveNotOpened();
    EXPECT_EQ(boxDescription(apptest::readText(home + "/stderr.txt")), "Failed to load config file\n  " + why);
    const std::string log = apptest::readText(home + "/log.txt");
    const std::string folder = std::filesystem::canonical(PELLORAN_SOURCE_DIR).string() + "/media/";
    EXPECT_NE(log.find("ERROR: Cannot load the configuration from the content folder " + folder + ": " + why),
              std::string::npos)
        << log;
    EXPECT_EQ(log.find("start the game from the folder that holds media/"), std::string::npos) << log;
}

// With few files allowed (RLIMIT_NOFILE), the start fails at one step or another as the limit
// grows, until the game runs: where it is the configuration that cannot be loaded, the box says why,
// the archive it could not open and the system's reason.
TEST_F(FatalBox, WithFewFilesAllowedTheBoxSaysWhyTheConfigurationCouldNotBeLoaded) {
    const std::string why = archiveNotOpened();
    bool configurationFailed = false;
    for (int files = 4; files <= 40; ++files) {
        SCOPED_TRACE("open files allowed: " + std::to_string(files));
        std::filesystem::remove(home + "/probe.txt");
        Start start = startFrom(PELLORAN_SOURCE_DIR);
        start.openFiles = files;
        Program program(start);
        ASSERT_TRUE(program.started());
        int code = -1000;
        ASSERT_TRUE(waitFor([&] {
            code = program.waitExit(0);
            return code != -1000 || apptest::readCounts(home + "/probe.txt").frames >= 3;
        })) << "neither ended nor ran\n" << apptest::readText(home + "/stderr.txt");
        if (code == -1000) {
            EXPECT_TRUE(configurationFailed) << "no limit kept the configuration from loading";
            return;
        }
        const std::string description = boxDescription(apptest::readText(home + "/stderr.txt"));
        if (description.rfind("Failed to load config file", 0) != 0)
            continue;
        configurationFailed = true;
        EXPECT_EQ(description, "Failed to load config file\n  " + why);
    }
    FAIL() << "the game never started";
}

// A signal (SIGTERM, SIGINT, SIGHUP) while a box waits ends the program at once, and the box's
// process goes with it, so that it holds nothing of the program (its single-instance lock) for the
// next start: the fatal box, which ends the program as its Cancel does, and the crash report's
// "Dump" box that OK on the fatal box leads to, which ends it as that box's answer does (with the
// fatal box's OK signal).
TEST_F(FatalBox, TerminationSignalWhileABoxWaitsEndsTheProgramAndTheBox) {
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
    struct Waiting {
        const char* box;
        bool okOnTheFatalBox;  // the box waits once OK was pressed on the fatal box
        int code;
    } const boxes[] = {{kBoxTitle, false, cancelCode}, {"Dump", true, -SIGTRAP}};
    for (const Waiting& waiting : boxes) {
        for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
            SCOPED_TRACE(std::string(waiting.box) + ", " + strsignal(signal));
            apptest::VirtualDisplay display;
            ASSERT_TRUE(display.running()) << "Xvfb did not start";
            Program program(startElsewhere(display.name()));
            ASSERT_TRUE(program.started());
            ASSERT_TRUE(waitFor([&] { return display.showsWindow(kBoxTitle); }))
                << "no box shown (its text needs the X server's fonts: xfonts-base, which scripts/deps.sh installs)\n"
                << apptest::readText(home + "/stderr.txt");
            if (waiting.okOnTheFatalBox) {
                ASSERT_TRUE(display.pressReturn(kBoxTitle));
                ASSERT_TRUE(waitFor([&] { return display.showsWindow(waiting.box); }))
                    << apptest::readText(home + "/stderr.txt");
            }
            program.signal(signal);
            // Ended at once (the destructor kills it otherwise), its box with it, where the kernel
            // keeps no list of a thread's child processes too (the probe hides those lists).
            EXPECT_EQ(program.waitExit(10), waiting.code);
            EXPECT_TRUE(waitFor([&] { return !display.showsWindow(waiting.box); }, 10));
            const int lock = ::open((home + "/run/Olvenite/instance.lock").c_str(), O_RDWR | O_CLOEXEC);
            ASSERT_GE(lock, 0);
            EXPECT_TRUE(waitFor([&] { return ::flock(lock, LOCK_EX | LOCK_NB) == 0; }, 10)) << "the lock is held";
            ::close(lock);
        }
    }
}

// Started to outlive its terminal (nohup: SIGHUP ignored), the program leaves a hang-up ignored
// while its box waits too: the box stays, and SIGTERM then ends the program as Cancel does.
TEST_F(FatalBox, AHangUpTheProgramWasStartedToIgnoreLeavesTheBoxWaiting) {
    if (!apptest::VirtualDisplay::installed())
        GTEST_SKIP() << "needs Xvfb (scripts/deps.sh installs the xvfb package)";
    ASSERT_TRUE(elsewhere.ok());
    apptest::VirtualDisplay display;
    ASSERT_TRUE(display.running()) << "Xvfb did not start";
    Start start = startElsewhere(display.name());
    start.hangUpIgnored = true;
    Program program(start);
    ASSERT_TRUE(program.started());
    ASSERT_TRUE(waitFor([&] { return display.showsWindow(kBoxTitle); })) << apptest::readText(home + "/stderr.txt");
    program.signal(SIGHUP);
    // A second for the hang-up to act, were it taken.
    EXPECT_EQ(program.waitExit(1), -1000) << "the hang-up ended the program";
    EXPECT_TRUE(display.showsWindow(kBoxTitle));
    program.signal(SIGTERM);
    EXPECT_EQ(program.waitExit(10), 255);
}

// With too little memory for the OpenGL driver, the X server refuses the context the window
// needs: the start ends as the other start failures do, with the fatal box and the X server's
// reason, not with Xlib's own exit.
TEST_F(FatalBox, ContextTheXServerRefusesShowsTheBoxWithTheReason) {
    if (!apptest::VirtualDisplay::installed())
        GTEST_SKIP() << "needs Xvfb (scripts/deps.sh installs the xvfb package)";
    apptest::VirtualDisplay display;
    ASSERT_TRUE(display.running()) << "Xvfb did not start";
    Start start = startFrom(PELLORAN_SOURCE_DIR, display.name());
    start.addressSpaceKb = 100000;
    Program program(start);
    ASSERT_TRUE(program.started());
    int code = -1000;
    ASSERT_TRUE(waitFor([&] {
        code = program.waitExit(0);
        return code != -1000 || display.showsWindow(kBoxTitle);
    })) << apptest::readText(home + "/stderr.txt");
    if (code == -1000) {
        program.signal(SIGTERM);
        code = program.waitExit(10);
    }
    EXPECT_EQ(code, 255);
    const std::string errors = apptest::readText(home + "/stderr.txt");
    EXPECT_EQ(boxDescription(errors).rfind("X Error of failed request: BadValue", 0), 0u) << errors;
    EXPECT_NE(boxDescription(errors).find("(X_GLXCreateContext)"), std::string::npos) << errors;
    EXPECT_NE(apptest::readText(home + "/log.txt").find("ERROR: Assert occured"), std::string::npos);
}

// Another program on the desktop destroys the game's window at the main menu: the X server
// refuses the game's next request on it, and the fatal box says so. The program then ends as the
// box's answer says, or at once when the display goes while the box waits, its lock free for the
// next start; only OK leaves the crash report.
TEST_F(FatalBox, WindowDestroyedByAnotherProgramEndsTheGameAsTheBoxSays) {
    if (!apptest::VirtualDisplay::installed())
        GTEST_SKIP() << "needs Xvfb (scripts/deps.sh installs the xvfb package)";
    // A folder of its own, where the crash report is written.
    const std::string folder = home + "/game";
    std::filesystem::create_directories(folder);
    std::filesystem::create_directory_symlink(std::filesystem::absolute(PELLORAN_SOURCE_DIR "/media"),
                                              folder + "/media");
    enum class Answer { Cancel, Ok, DisplayGoes };
    struct Case {
        const char* name;
        Answer answer;
        int code;
        bool dump;
    } const cases[] = {
        {"Cancel", Answer::Cancel, 255, false},
        {"OK, then OK on the crash report's box", Answer::Ok, -SIGTRAP, true},
        {"the display goes while the box waits", Answer::DisplayGoes, TK::platform::kDisplayLostExitCode, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* file : {"/probe.txt", "/log.txt", "/stderr.txt"})
            std::filesystem::remove(home + file);
        std::filesystem::remove(folder + "/TK.dmp");
        apptest::VirtualDisplay display;
        ASSERT_TRUE(display.running()) << "Xvfb did not start";
        Program program(startFrom(folder, display.name()));
        ASSERT_TRUE(program.started());
        ASSERT_TRUE(waitFor([&] { return apptest::readCounts(home + "/probe.txt").frames >= 30; }))
            << apptest::readText(home + "/stderr.txt");
        ASSERT_TRUE(display.destroyWindow("Pelloran"));
        ASSERT_TRUE(waitFor([&] { return display.showsWindow(kBoxTitle); }, 10))
            << apptest::readText(home + "/stderr.txt");
        switch (c.answer) {
        case Answer::Cancel:
            ASSERT_TRUE(display.pressEscape(kBoxTitle));
            break;
        case Answer::Ok:
            ASSERT_TRUE(display.pressReturn(kBoxTitle));
            ASSERT_TRUE(waitFor([&] { return display.showsWindow("Dump"); }, 10))
                << apptest::readText(home + "/stderr.txt");
            ASSERT_TRUE(display.pressReturn("Dump"));
            break;
        case Answer::DisplayGoes:
            display.kill();
            break;
        }
        EXPECT_EQ(program.waitExit(10), c.code);
        const std::string errors = apptest::readText(home + "/stderr.txt");
        EXPECT_EQ(boxDescription(errors).rfind("X Error of failed request: Bad", 0), 0u) << errors;
        const std::string log = apptest::readText(home + "/log.txt");
        EXPECT_NE(log.find("Description:\n  X Error of failed request: Bad", log.find("ERROR: Assert occured")),
                  std::string::npos)
            << log.substr(log.size() > 2000 ? log.size() - 2000 : 0);
        EXPECT_EQ(std::filesystem::exists(folder + "/TK.dmp"), c.dump);
        const int lock = ::open((home + "/run/Olvenite/instance.lock").c_str(), O_RDWR | O_CLOEXEC);
        ASSERT_GE(lock, 0);
        EXPECT_TRUE(waitFor([&] { return ::flock(lock, LOCK_EX | LOCK_NB) == 0; }, 5)) << "the lock is held";
        ::close(lock);
    }
}

// A display that takes no box (here: its server has gone): the program ends at once with Cancel's
// code, and standard error holds the box's text and why no box was shown.
TEST_F(FatalBox, NotShownTheTerminalSaysWhyAndTheProgramEnds) {
    if (!apptest::VirtualDisplay::installed())
        GTEST_SKIP() << "needs Xvfb (scripts/deps.sh installs the xvfb package)";
    apptest::VirtualDisplay display;
    ASSERT_TRUE(display.running()) << "Xvfb did not start";
    display.kill();
    Program program(startFrom(PELLORAN_SOURCE_DIR, display.name()));
    ASSERT_TRUE(program.started());
    EXPECT_EQ(program.waitExit(10), 255);
    const std::string errors = apptest::readText(home + "/stderr.txt");
    EXPECT_NE(errors.find("Failed to initialise SDL: "), std::string::npos) << errors;
    EXPECT_NE(errors.find(std::string("WARNING: the box \"") + kBoxTitle + "\" could not be shown ("),
              std::string::npos)
        << errors;
}

// With few files allowed, a start in a player's session (SDL chooses its video driver) fails at
// one step or another as the limit grows: at each, the box shows, or standard error says why it
// could not; it never runs where nobody sees it (a driver that shows nothing, taken when the
// display could not be opened). Where the archive is what fails, every file the program may open
// is taken: the box still shows, and the log (or, where the log file could not be opened either,
// standard error) says why in words.
TEST_F(FatalBox, EveryLimitOnOpenFilesShowsTheBoxOrTheGame) {
    if (!apptest::VirtualDisplay::installed())
        GTEST_SKIP() << "needs Xvfb (scripts/deps.sh installs the xvfb package)";
    apptest::VirtualDisplay display;
    ASSERT_TRUE(display.running()) << "Xvfb did not start";
    const std::string why = archiveNotOpened();
    bool archiveFailed = false;
    for (int files = 4; files <= 40; ++files) {
        SCOPED_TRACE("open files allowed: " + std::to_string(files));
        std::filesystem::remove(home + "/log.txt");
        std::filesystem::remove(home + "/probe.txt");
        Start start = startFrom(PELLORAN_SOURCE_DIR, display.name());
        start.sdlChoosesDriver = true;
        start.openFiles = files;
        Program program(start);
        ASSERT_TRUE(program.started());
        int code = -1000;
        bool boxShown = false;
        bool gameShown = false;
        bool framesRun = false;
        ASSERT_TRUE(waitFor([&] {
            code = program.waitExit(0);
            boxShown = code == -1000 && display.showsWindow(kBoxTitle);
            gameShown = code == -1000 && display.showsWindow("Pelloran");
            framesRun = apptest::readCounts(home + "/probe.txt").frames >= 3;
            return code != -1000 || boxShown || gameShown || framesRun;
        })) << "neither ended nor showed a window\n" << apptest::readText(home + "/stderr.txt");
        const std::string errors = apptest::readText(home + "/stderr.txt");
        if (gameShown || framesRun) {
            EXPECT_TRUE(waitFor([&] { return display.showsWindow("Pelloran"); }, 10)) << "runs unseen\n" << errors;
            EXPECT_TRUE(archiveFailed) << "no limit made the archive fail";
            return;
        }
        if (boxShown) {
            program.signal(SIGTERM);
            EXPECT_EQ(program.waitExit(10), 255);
            // Its box goes with it, a moment later: the next start's box is not this one.
            EXPECT_TRUE(waitFor([&] { return !display.showsWindow(kBoxTitle); }, 10)) << "the box outlived its program";
        } else {
            EXPECT_EQ(code, 255);
            EXPECT_NE(errors.find("WARNING: the box \""), std::string::npos) << "no box, and no word why\n" << errors;
        }
        if (errors.find(why) == std::string::npos)
            continue;
        archiveFailed = true;
        EXPECT_TRUE(boxShown) << "ended with " << code << " and no box\n" << errors;
        EXPECT_EQ(boxDescription(errors), "Failed to load config file\n  " + why);
        // The log file opens just before the archive: where it could not be opened either,
        // standard error says so.
        const std::string log = apptest::readText(home + "/log.txt");
        if (log.empty())
            EXPECT_NE(errors.find("WARNING: the log file " + home + "/log.txt cannot be opened (" +
                                  std::strerror(EMFILE) + ")"),
                      std::string::npos)
                << errors;
        else
            EXPECT_NE(log.find(why), std::string::npos) << log;
    }
    FAIL() << "the game never started";
}
