/*
 * Checks that one program at a time holds a folder under a temporary directory, and that a later
 * start finds the holder and asks it to raise itself. The two sides meet through that folder: the
 * holder collects requests with takeRaiseRequests() while the later start waits inside
 * activateExistingInstance(). A false result means that the caller goes on as a normal start,
 * which is also the outcome when the folder is refused.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/SingleInstance.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;
using TK::platform::SingleInstance;

namespace {

class SingleInstanceTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.ok()) << dir.path();
        root = dir.path().string();
        folder = root + "/Olvenite";
    }
    // Below /tmp rather than $TMPDIR: the instance socket's path under it must fit in 108 bytes.
    testsupport::TempDir dir{"pelloran_instance", "/tmp"};
    std::string root, folder;
};

}  // namespace

TEST_F(SingleInstanceTest, LaterStartFindsTheFirstAndAsksItToRaise) {
    SingleInstance first(folder);
    EXPECT_FALSE(first.activateExistingInstance());
    struct stat info {};
    ASSERT_EQ(stat(folder.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_EQ(first.takeRaiseRequests(), 0);
    // The later start waits for the first's answer, which the first gives as it takes the request.
    std::atomic<bool> found{false};
    // A plain string, unlike found: the test reads it only after join(), which orders the two
    // threads.
    std::string unanswered = "not asked";
    // On its own thread because the call blocks until an answer comes; made here, it would keep
    // this thread from the loop that gives the answer.
    std::thread later([&] {
        SingleInstance second(folder);
        found = second.activateExistingInstance();
        unanswered = second.unanswered();
    });
    int requests = 0;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(SingleInstance::kAnswerSeconds);
    while (requests == 0 && std::chrono::steady_clock::now() < end) {
        requests = first.takeRaiseRequests();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    later.join();
    EXPECT_EQ(requests, 1);
    EXPECT_TRUE(found);
    EXPECT_EQ(unanswered, "");
    EXPECT_EQ(first.takeRaiseRequests(), 0);
}

TEST_F(SingleInstanceTest, LockIsFreeAgainWhenTheFirstEnds) {
    {
        SingleInstance first(folder);
        EXPECT_FALSE(first.activateExistingInstance());
    }
    SingleInstance next(folder);
    EXPECT_FALSE(next.activateExistingInstance());
}

TEST_F(SingleInstanceTest, FolderOpenToOthersIsNotUsed) {
    ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
    // mkdir() applies the umask, so the mode is set again to be exactly 0755.
    ASSERT_EQ(chmod(folder.c_str(), 0755), 0);
    SingleInstance first(folder);
    EXPECT_FALSE(first.activateExistingInstance());
    // False alone would also fit a first start that took the lock; the absent file shows the
    // refusal.
    EXPECT_FALSE(fs::exists(folder + "/instance.lock"));
    SingleInstance second(folder);
    EXPECT_FALSE(second.activateExistingInstance());  // starts without the guard
}

TEST_F(SingleInstanceTest, SymbolicLinkInPlaceOfTheFolderIsNotFollowed) {
    const std::string elsewhere = root + "/elsewhere";
    ASSERT_EQ(mkdir(elsewhere.c_str(), 0700), 0);
    fs::create_directory_symlink(elsewhere, folder);
    SingleInstance first(folder);
    EXPECT_FALSE(first.activateExistingInstance());
    EXPECT_FALSE(fs::exists(elsewhere + "/instance.lock"));
}
