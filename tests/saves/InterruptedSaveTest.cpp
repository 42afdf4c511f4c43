// A save killed at any moment leaves the previous or the new profile, never a damaged file that
// would start the player over. A child process saves the profile again and again, reporting each
// finished save through a pipe; the parent kills it at a random moment and loads what is left.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <random>

#include "SaveTestSupport.h"

using savetest::Profiles;
using savetest::runTool;
using savetest::SaveFolder;

namespace {

constexpr int32_t kOldGold = 1;
constexpr int32_t kFirstSavedGold = 1000;

std::vector<uint8_t> fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The child: loads the profile, then saves gold 1000, 1001, ... and reports each save, until it is
// killed. It never returns.
[[noreturn]] void saveForever(int reportFd) {
    {
        Profiles profiles;
        // A longer record makes every write take several steps.
        for (int i = 0; i < 200; ++i)
            profiles.profile()->setMarker("marker" + std::to_string(i), std::string(40, 'x'));
        for (int32_t i = 0;; ++i) {
            profiles.profile()->setGold(kFirstSavedGold + i);
            const char done = 1;
            if (write(reportFd, &done, 1) != 1)
                break;
        }
    }
    _exit(3);
}

}  // namespace

TEST(InterruptedSave, KilledSaveLeavesTheOldOrTheNewProfile) {
    std::mt19937 random(20261214);
    // Up to about two saves' worth of busy work before the kill (sized on the first runs).
    std::uniform_int_distribution<int> waitFirst(0, 1);
    int oldSeen = 0, newSeen = 0;
    std::vector<uint8_t> oldProfile, lastProfile;
    {
        SaveFolder fixtures;
        int code = 0;
        runTool({"profile", fixtures.file("profile_0.dat"), "gold=" + std::to_string(kOldGold)}, &code);
        ASSERT_EQ(code, 0);
        runTool({"last", fixtures.file("last_profile.dat"), "0"}, &code);
        ASSERT_EQ(code, 0);
        oldProfile = fileBytes(fixtures.file("profile_0.dat"));
        lastProfile = fileBytes(fixtures.file("last_profile.dat"));
    }
    for (int run = 0; run < 300; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        SaveFolder folder;
        testsupport::writeFile(folder.file("profile_0.dat"), oldProfile);
        testsupport::writeFile(folder.file("last_profile.dat"), lastProfile);

        int pipeFds[2];
        ASSERT_EQ(pipe(pipeFds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(pipeFds[0]);
            saveForever(pipeFds[1]);
        }
        close(pipeFds[1]);
        // Half of the runs kill during the first save; the others after a few finished saves.
        int reported = 0;
        char byte;
        if (waitFirst(random) == 1) {
            const int saves = std::uniform_int_distribution<int>(1, 3)(random);
            while (reported < saves && read(pipeFds[0], &byte, 1) == 1)
                ++reported;
        }
        volatile unsigned spin = 0;
        const unsigned spins = std::uniform_int_distribution<unsigned>(0, 400000)(random);
        for (unsigned i = 0; i < spins; ++i)
            spin = spin + i;
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFSIGNALED(status));
        while (read(pipeFds[0], &byte, 1) == 1)
            ++reported;
        close(pipeFds[0]);

        // Saves 0 .. reported-1 finished; save `reported` may have replaced the file before the
        // kill, or not.
        Profiles profiles;
        const int32_t gold = profiles.profile()->getGold();
        const int32_t finished = reported == 0 ? kOldGold : kFirstSavedGold + reported - 1;
        const int32_t next = kFirstSavedGold + reported;
        EXPECT_TRUE(gold == finished || gold == next) << "gold " << gold << " after " << reported << " saves";
        (gold == kOldGold ? oldSeen : newSeen) += 1;
    }
    // Both outcomes occurred, so kills landed before and after the rename.
    EXPECT_GT(oldSeen, 0);
    EXPECT_GT(newSeen, 0);
}
