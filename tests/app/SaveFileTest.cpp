// The social data file is the player's data: a save must reach the disk before it replaces the
// old file, so that a crash or a power cut right after the save leaves either the old or the new
// content, never an empty file.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <vector>

#include "facebook/FacebookDataSaver.h"
#include "support/FileSizeLimit.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

std::mutex gSyncMutex;
std::vector<std::string> gSyncedPaths;
bool gRecordSyncs = false;

}  // namespace

// Every fsync of this test program passes through here (the call goes on to the C library): the
// paths of the synced descriptors are recorded while a test asks for it.
extern "C" int fsync(int fd) {
    using Function = int (*)(int);
    static const Function real = reinterpret_cast<Function>(dlsym(RTLD_NEXT, "fsync"));
    {
        std::lock_guard<std::mutex> guard(gSyncMutex);
        if (gRecordSyncs) {
            char target[4096];
            const std::string link = "/proc/self/fd/" + std::to_string(fd);
            const ssize_t length = readlink(link.c_str(), target, sizeof target - 1);
            gSyncedPaths.push_back(length > 0 ? std::string(target, static_cast<size_t>(length)) : std::string());
        }
    }
    return real ? real(fd) : 0;
}

namespace {

std::vector<unsigned char> readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace

TEST(SocialDataSave, SocialDataIsOnDiskBeforeItReplacesTheOldFile) {
    testsupport::TempDir scratch("review_social_sync");
    const fs::path folder = fs::weakly_canonical(scratch.path());
    fs::remove_all(folder);
    fs::create_directories(folder);
    {
        std::ofstream old(folder / "facebook_data.dat", std::ios::binary);
        old << "old content";
    }

    {
        std::lock_guard<std::mutex> guard(gSyncMutex);
        gSyncedPaths.clear();
        gRecordSyncs = true;
    }
    {
        FacebookDataSaver saver;
        saver.setFolder(folder.string() + "/");
        saver.getEntries() = {{7, 9}};
        EXPECT_TRUE(saver.save());
    }
    std::vector<std::string> synced;
    {
        std::lock_guard<std::mutex> guard(gSyncMutex);
        gRecordSyncs = false;
        synced = gSyncedPaths;
    }

    const std::vector<unsigned char> bytes = readBytes(folder / "facebook_data.dat");
    // The save-file header (byte sum 1 + 7 + 9 = 17, version word), then the payload.
    ASSERT_EQ(bytes.size(), 8u + 4u + 16u);
    EXPECT_EQ(bytes[0], 17);
    EXPECT_EQ(bytes[4], 0x41);
    EXPECT_EQ(bytes[8], 1);
    EXPECT_EQ(bytes[12], 7);
    EXPECT_EQ(bytes[20], 9);
    EXPECT_FALSE(fs::exists(folder / "facebook_data.dat.tmp"));

    // The new bytes were flushed to the disk under the temporary name (before the rename), and the
    // folder's entry was synced after the rename.
    // (Only the syncs of this folder count: another thread of the program may sync its own files.)
    std::vector<std::string> ours;
    for (const std::string& path : synced)
        if (path.rfind(folder.string(), 0) == 0)
            ours.push_back(path);
    synced = ours;
    const std::string temporary = (folder / "facebook_data.dat.tmp").string();
    ASSERT_EQ(synced.size(), 2u) << "fsync calls: " << synced.size();
    EXPECT_EQ(synced[0], temporary);
    EXPECT_EQ(synced[1], folder.string());
    fs::remove_all(folder);
}

TEST(SocialDataSave, FailedSaveKeepsTheOldFile) {
    testsupport::TempDir scratch("review_social_keep");
    const fs::path folder = scratch.path();
    fs::remove_all(folder);
    fs::create_directories(folder);
    {
        std::ofstream old(folder / "facebook_data.dat", std::ios::binary);
        old << "old content";
    }
    // The disk is full: the temporary file cannot be written, the save fails and the player's old
    // file stays as it was.
    {
        FacebookDataSaver saver;
        saver.setFolder(folder.string() + "/");
        saver.getEntries() = {{1, 2}, {3, 4}};
        testsupport::FileSizeLimit full(0);
        EXPECT_FALSE(saver.save());
    }
    EXPECT_FALSE(fs::exists(folder / "facebook_data.dat.tmp"));
    const std::vector<unsigned char> bytes = readBytes(folder / "facebook_data.dat");
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "old content");
    fs::remove_all(folder);
}
