// A file that a tool puts at its name in place of another is that file's successor: it keeps the
// old file's mode (a new one takes any new file's, 0666 less the umask), and a link at the name
// still leads to it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <sys/stat.h>

#include "FileReplacement.h"
#include "ToolRun.h"
#include "support/TempDir.h"

namespace filereplacement {
namespace {

namespace fs = std::filesystem;

mode_t modeOf(const fs::path& file) {
    struct stat status {};
    return ::stat(file.c_str(), &status) == 0 ? status.st_mode & 07777 : 0;
}

TEST(FileReplacement, TheNewFileKeepsTheModeOfTheOneItReplaces) {
    testsupport::TempDir folder("file_replacement");
    ASSERT_TRUE(folder.ok());
    const fs::path fresh = folder.path() / "fresh.txt", kept = folder.path() / "kept.txt";
    testsupport::writeFile(kept, std::string("old"));
    ASSERT_EQ(::chmod(kept.c_str(), 0604), 0);

    const mode_t umaskBefore = ::umask(027);
    const bool wroteFresh = TK::replaceFile(fresh.string(), std::string("new"));
    const bool wroteKept = TK::replaceFile(kept.string(), std::string("new"));
    ::umask(umaskBefore);

    ASSERT_TRUE(wroteFresh && wroteKept);
    EXPECT_EQ(modeOf(fresh), 0640u) << "0666 less the umask 027";
    EXPECT_EQ(modeOf(kept), 0604u);
    EXPECT_EQ(toolrun::contents(kept), "new");
}

TEST(FileReplacement, ALinkAtTheNameLeadsToTheNewFile) {
    testsupport::TempDir folder("file_replacement");
    ASSERT_TRUE(folder.ok());
    const fs::path target = folder.path() / "target.txt", link = folder.path() / "link.txt";
    testsupport::writeFile(target, std::string("old"));
    fs::create_symlink("target.txt", link);

    ASSERT_TRUE(TK::replaceFile(link.string(), std::string("new")));

    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(toolrun::contents(target), "new");
    size_t names = 0;
    for ([[maybe_unused]] const fs::directory_entry& entry : fs::directory_iterator(folder.path()))
        ++names;
    EXPECT_EQ(names, 2u) << "a temporary file left beside them";
}

}  // namespace
}  // namespace filereplacement
