// The packing tool that the build runs over media/.
#include <cstdlib>
#include <sys/wait.h>

#include "FilesTestSupport.h"
#include "TKPReader.h"
#include "ZipReader.h"

using filestest::readAll;

namespace {

class PackTool : public filestest::ContentDirTest {
protected:
    // Gives the tool's exit code, or -1 if the shell did not exit normally. The output is
    // discarded, so the tests judge only the code and the archives.
    int run(const std::string& arguments) {
        std::string command = std::string(PELLORAN_BINARY_DIR) + "/tools/tkp_pack " + arguments + " >/dev/null 2>&1";
        int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // The quotes keep a path with spaces as one shell argument; the path itself must hold no
    // single quote.
    std::string quoted(const std::filesystem::path& path) { return "'" + path.string() + "'"; }
};

}  // namespace

TEST_F(PackTool, PacksZipsAndListsAFolderWithExclusions) {
    const std::filesystem::path source = mRoot / "content";
    writeFile(source / "a.txt", filestest::bytes("alpha"));
    writeFile(source / "deep/er/b.bin", std::vector<char>(5000, '\x7f'));
    writeFile(source / "skip/c.txt", filestest::bytes("skipped folder"));
    writeFile(source / "skipme.txt", filestest::bytes("skipped file"));
    writeFile(source / ".hidden", filestest::bytes("dot file"));
    writeFile(source / "skipped_not.txt", filestest::bytes("a longer name is not excluded"));

    // "skip" is also the start of "skipped_not.txt", which must stay: an exclusion matches a whole
    // name, not a prefix.
    const std::string excludes = " --exclude skip --exclude skipme.txt";
    ASSERT_EQ(run("pack " + quoted(media() / "data.tkp") + " " + quoted(source) + excludes), 0);
    ASSERT_EQ(run("zip " + quoted(media() / "data.zip") + " " + quoted(source) + excludes), 0);
    EXPECT_EQ(run("list " + quoted(media() / "data.tkp")), 0);

    // The readers come after the tool has run, because they look for the archives in the content
    // directory.
    TK::TKPReader tkp;
    TK::ZipReader zip;
    ASSERT_NE(tkp.getTable(), nullptr);
    // Six files less the two exclusions and .hidden, which is left out without being named.
    EXPECT_EQ(tkp.getEntryCount(), 3u);
    const std::pair<const char*, std::string> present[] = {
        {"/a.txt", "alpha"},
        {"/deep/er/b.bin", std::string(5000, '\x7f')},
        {"/skipped_not.txt", "a longer name is not excluded"},
    };
    for (const auto& [path, data] : present) {
        std::unique_ptr<TK::File> a(tkp.open(path)), b(zip.open(path));
        ASSERT_TRUE(a && b) << path;
        EXPECT_EQ(readAll(a.get()), data);
        EXPECT_EQ(readAll(b.get()), data);
    }
    for (const char* path : {"/skip/c.txt", "/skipme.txt", "/.hidden"}) {
        EXPECT_EQ(tkp.open(path), nullptr) << path;
        EXPECT_EQ(zip.open(path), nullptr) << path;
    }
}

TEST_F(PackTool, RefusesEmptyFoldersDamagedArchivesAndBadArguments) {
    std::filesystem::create_directories(mRoot / "empty");
    EXPECT_EQ(run("pack " + quoted(media() / "data.tkp") + " " + quoted(mRoot / "empty")), 1);
    // A failed run must not leave an archive behind.
    EXPECT_FALSE(std::filesystem::exists(media() / "data.tkp"));

    // After the 12-byte header only 28 bytes remain, too few for even one 136-byte table entry.
    writeFile(media() / "data.tkp", std::vector<char>(40, '\x01'));
    EXPECT_EQ(run("list " + quoted(media() / "data.tkp")), 1);
    EXPECT_EQ(run("list " + quoted(media() / "absent.tkp")), 1);
    // Code 2 marks a wrong command line, here an unknown command and a missing folder; code 1
    // marks work that failed.
    EXPECT_EQ(run("frobnicate x y"), 2);
    EXPECT_EQ(run("pack x"), 2);
}
