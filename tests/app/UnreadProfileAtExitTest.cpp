// The real program started beside a profile with progress that "last_profile.dat" does not lead to,
// and ended by a termination signal: the new profile's saves move the player's file aside, byte for
// byte, before they write its name.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "RealProgram.h"

namespace {

namespace fs = std::filesystem;
using apptest::Program;
using apptest::readCounts;
using apptest::readText;
using apptest::waitFor;

class UnreadProfileAtExit : public apptest::ProgramHome {};

}  // namespace

TEST_F(UnreadProfileAtExit, TheProfileIsKeptBesideWhenLastProfileIsMissing) {
    const std::string saves = home + "/data/Zolvey/Mirathos";
    fs::create_directories(saves);
    const std::string profile = saves + "/profile_0.dat";
    const std::string tool = std::string(PELLORAN_BINARY_DIR) + "/tools/save_tool";
    const std::string make = "'" + tool + "' profile '" + profile + "' silver=400 createdAt=1600000000 >/dev/null";
    ASSERT_EQ(std::system(make.c_str()), 0);
    const std::string progress = readText(profile);
    ASSERT_FALSE(progress.empty());

    const std::string probe = home + "/probe.txt";
    const std::string logFile = home + "/log.txt";
    Program program(apptest::Start(home, probe, logFile));
    ASSERT_TRUE(program.started());
    ASSERT_TRUE(waitFor([&] { return readCounts(probe).frames >= 30; })) << readCounts(probe).frames;
    program.signal(SIGTERM);
    EXPECT_EQ(program.waitExit(), 0);

    EXPECT_EQ(readText(profile + ".damaged"), progress) << "the player's progress, kept beside";
    EXPECT_TRUE(fs::exists(profile));
    EXPECT_NE(readText(profile), progress) << "the new profile";
    const std::string log = readText(logFile);
    EXPECT_NE(log.find("WARNING: The save file " + profile + " was not read"), std::string::npos) << log;
    EXPECT_NE(log.find("last_profile.dat is missing"), std::string::npos) << log;
}
