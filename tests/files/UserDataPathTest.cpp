/*
 * Checks that the per-user data path is built from the environment, normalised and created on
 * disk. The fixture stores HOME and XDG_DATA_HOME, points HOME at a folder inside the test's own
 * root and clears XDG_DATA_HOME, so a test starts from the home fallback and sets the other
 * variable itself when it needs it. The environment belongs to the whole process, so teardown has
 * to put both variables back.
 */
#include <optional>
#include <sys/stat.h>

#include "FilesTestSupport.h"
#include "UserDataPath.h"

namespace {

class UserDataPathTest : public filestest::ContentDirTest {
protected:
    void SetUp() override {
        ContentDirTest::SetUp();
        saveEnv("HOME", mHome);
        saveEnv("XDG_DATA_HOME", mXdg);
        mHomeDir = mRoot / "home";
        std::filesystem::create_directories(mHomeDir);
        setenv("HOME", mHomeDir.c_str(), 1);
        unsetenv("XDG_DATA_HOME");
    }
    void TearDown() override {
        restoreEnv("HOME", mHome);
        restoreEnv("XDG_DATA_HOME", mXdg);
        ContentDirTest::TearDown();
    }
    // An unset variable becomes nullopt and a set but empty one an empty string, so restoreEnv can
    // choose between unsetenv and setenv. The value is copied because a later setenv may
    // invalidate the pointer from getenv.
    static void saveEnv(const char* name, std::optional<std::string>& slot) {
        const char* value = std::getenv(name);
        slot = value ? std::optional<std::string>(value) : std::nullopt;
    }
    static void restoreEnv(const char* name, const std::optional<std::string>& slot) {
        if (slot)
            setenv(name, slot->c_str(), 1);
        else
            unsetenv(name);
    }
    static unsigned mode(const std::filesystem::path& path) {
        // Zero-initialised, so a path that stat cannot find gives mode 0 and fails the comparison
        // with 0700.
        struct stat info {};
        stat(path.c_str(), &info);
        return info.st_mode & 0777;
    }

    std::optional<std::string> mHome, mXdg;
    std::filesystem::path mHomeDir;
};

}  // namespace

TEST_F(UserDataPathTest, ComposesAndCreatesTheFolderBelowTheDataHome) {
    char out[1024];
    ASSERT_EQ(TK::getUserDataPath(out, sizeof out, "", "Zolvey/Mirathos"), 0);
    const std::string share = (mHomeDir / ".local/share").string();
    // The leaf stands between two separators, so an empty leaf leaves two slashes at the end,
    // while "Single" with the leaf "leaf" gives /Single/leaf/.
    EXPECT_EQ(std::string(out), share + "/Zolvey/Mirathos//");
    EXPECT_TRUE(std::filesystem::is_directory(share + "/Zolvey/Mirathos"));
    EXPECT_EQ(mode(share + "/Zolvey"), 0700u);
    EXPECT_EQ(mode(share + "/Zolvey/Mirathos"), 0700u);
    // The folder can be written to right away.
    EXPECT_TRUE(std::ofstream(std::string(out) + "profile.dat").good());

    // The string form ends with one separator: a file name appended to it makes a single-slashed path.
    EXPECT_EQ(TK::getUserDataPath("Zolvey/Mirathos"), share + "/Zolvey/Mirathos/");
}

TEST_F(UserDataPathTest, SubPathNormalisation) {
    const std::filesystem::path xdg = mRoot / "xdg";
    setenv("XDG_DATA_HOME", xdg.c_str(), 1);
    // A null sub-path selects a default folder, outer slashes are trimmed and backslashes become
    // slashes.
    const struct {
        const char* subPath;
        const char* leaf;
        std::string expected;
        const char* created;
    } cases[] = {
        {nullptr, "", "/QuendralEntertainment/Sorvani//", "QuendralEntertainment/Sorvani"},
        {"/Zolvey/Mirathos/", "", "/Zolvey/Mirathos//", "Zolvey/Mirathos"},
        {"\\One\\Two\\", "", "/One/Two//", "One/Two"},
        {"Single", "leaf", "/Single/leaf/", "Single/leaf"},
    };
    for (const auto& c : cases) {
        char out[1024];
        ASSERT_EQ(TK::getUserDataPath(out, sizeof out, c.leaf, c.subPath), 0) << c.expected;
        EXPECT_EQ(std::string(out), xdg.string() + c.expected);
        EXPECT_TRUE(std::filesystem::is_directory(xdg / c.created)) << c.created;
    }
    // A relative XDG_DATA_HOME is ignored in favour of the home folder.
    setenv("XDG_DATA_HOME", "relative/dir", 1);
    EXPECT_EQ(TK::getUserDataPath("A/B"), (mHomeDir / ".local/share").string() + "/A/B/");
}

TEST_F(UserDataPathTest, PathThatDoesNotFitIsRefusedAndNothingIsCreated) {
    // Prefilled, so the check for an empty string proves that the refused call wrote the
    // terminator itself.
    char small[16] = "garbage";
    EXPECT_EQ(TK::getUserDataPath(small, sizeof small, "", "Zolvey/Mirathos"), 1);
    EXPECT_EQ(small[0], '\0');
    EXPECT_EQ(mCapture->count("ERROR: The per-user data path does not fit"), 1);
    EXPECT_FALSE(std::filesystem::exists(mHomeDir / ".local/share/Zolvey"));
    EXPECT_EQ(TK::getUserDataPath(nullptr, 0, "", "Zolvey/Mirathos"), 1);
}

TEST_F(UserDataPathTest, OverlongDataFolderIsFatal) {
    // The 8192-byte buffer could hold this 5001-character folder, so the exit is due to the
    // folder's length and not to a short buffer.
    setenv("XDG_DATA_HOME", ("/" + std::string(5000, 'd')).c_str(), 1);
    char out[8192];
    EXPECT_EXIT(TK::getUserDataPath(out, sizeof out, "", "Zolvey/Mirathos"), ::testing::ExitedWithCode(255),
                "An error was occured");
}
