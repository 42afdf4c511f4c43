// A file that a tool puts at its name in place of another is that file's successor: it keeps the
// old file's mode (a new one takes any new file's, 0666 less the umask), and a link at the name
// still leads to it, also one that led to no file before. Only a file is replaced: a folder, a pipe
// or a socket at the name stays.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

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

// A link that leads to no file yet, directly or through another link, relative or absolute: the
// file is made where it leads, and the links stay.
TEST(FileReplacement, ALinkToNoFileIsWrittenThroughToTheFileItNames) {
    testsupport::TempDir folder("file_replacement");
    ASSERT_TRUE(folder.ok());
    const fs::path here = folder.path();
    fs::create_directory(here / "real");
    fs::create_symlink("real/one.txt", here / "relative");
    fs::create_symlink(here / "real" / "two.txt", here / "absolute");
    fs::create_symlink("relative2", here / "chain");
    fs::create_symlink("real/three.txt", here / "relative2");
    struct Case {
        const char* link;
        const char* file;
    };
    for (const Case c : {Case{"relative", "real/one.txt"}, Case{"absolute", "real/two.txt"},
                         Case{"chain", "real/three.txt"}}) {
        SCOPED_TRACE(c.link);
        int error = -1;
        EXPECT_TRUE(TK::replaceFile((here / c.link).string(), std::string(c.file), &error)) << std::strerror(error);
        EXPECT_TRUE(fs::is_symlink(here / c.link)) << "the link was replaced";
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(here / c.file)));
        EXPECT_EQ(toolrun::contents(here / c.file), c.file);
    }
    std::set<std::string> names;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(here))
        names.insert(entry.path().lexically_relative(here).string());
    EXPECT_EQ(names, (std::set<std::string>{"absolute", "chain", "real", "real/one.txt", "real/three.txt",
                                            "real/two.txt", "relative", "relative2"}))
        << "a temporary file left beside them";
}

// What is no file (a folder, a pipe, a socket, also behind a link) is not replaced: the write fails
// with its own error, and the name holds what it held, with nothing beside it. So do links that go
// round.
TEST(FileReplacement, ANameThatHoldsNoFileIsRefusedAndStays) {
    testsupport::TempDir folder("file_replacement");
    ASSERT_TRUE(folder.ok());
    const fs::path here = folder.path();
    fs::create_directory(here / "folder");
    ASSERT_EQ(::mkfifo((here / "pipe").c_str(), 0644), 0);
    const int listening = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(listening, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string socketPath = (here / "socket").string();
    ASSERT_LT(socketPath.size(), sizeof address.sun_path);
    std::strcpy(address.sun_path, socketPath.c_str());
    ASSERT_EQ(::bind(listening, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    fs::create_symlink("pipe", here / "link_to_pipe");
    fs::create_symlink("loop_b", here / "loop_a");
    fs::create_symlink("loop_a", here / "loop_b");
    struct Case {
        const char* name;
        int error;
        fs::file_type type;
    };
    const Case cases[] = {
        {"folder", EISDIR, fs::file_type::directory}, {"pipe", EINVAL, fs::file_type::fifo},
        {"socket", EINVAL, fs::file_type::socket},    {"link_to_pipe", EINVAL, fs::file_type::symlink},
        {"loop_a", ELOOP, fs::file_type::symlink},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int error = 0;
        EXPECT_FALSE(TK::replaceFile((here / c.name).string(), std::string("new"), &error));
        EXPECT_EQ(error, c.error) << std::strerror(error);
        EXPECT_EQ(fs::symlink_status(here / c.name).type(), c.type);
    }
    ::close(listening);
    EXPECT_EQ(fs::read_symlink(here / "link_to_pipe"), "pipe");
    EXPECT_TRUE(fs::is_fifo(here / "pipe"));
    size_t names = 0;
    for ([[maybe_unused]] const fs::directory_entry& entry : fs::directory_iterator(here))
        ++names;
    EXPECT_EQ(names, 6u) << "a temporary file left beside them";
}

}  // namespace
}  // namespace filereplacement
