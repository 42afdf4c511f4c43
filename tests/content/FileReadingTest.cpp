// A file that a tool reads is read whole, through any links; what is no file (a folder, a pipe, a
// socket, a device, also behind a link) is refused with its own error and what stands there, at
// once: the tool never waits on a pipe for a writer that does not come, nor reads a device.
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include "FileReading.h"
#include "ImageWriter.h"
#include "TkpWriter.h"
#include "support/TempDir.h"

namespace filereading {
namespace {

namespace fs = std::filesystem;

// What one read gave, or that it waited.
struct Read {
    bool read = false;
    int error = 0;
    fs::file_type found = fs::file_type::unknown;
    std::string bytes;
    bool waited = false;
};

// Reads `path` with TK::readWholeFile in a child process that an alarm ends after 10 seconds, so
// that a read that waits fails the test instead of holding it.
Read readApart(const fs::path& path) {
    Read result;
    int channel[2];
    if (::pipe(channel) != 0)
        return result;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        ::alarm(10);
        std::string bytes;
        fs::file_type found = fs::file_type::unknown;
        const bool read = TK::readWholeFile(path.string(), bytes, &found);
        const int said[3] = {read ? 1 : 0, read ? 0 : errno, static_cast<int>(found)};
        const bool sent = ::write(channel[1], said, sizeof said) == static_cast<ssize_t>(sizeof said) &&
                          ::write(channel[1], bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
        ::_exit(sent ? 0 : 1);
    }
    ::close(channel[1]);
    std::string heard;
    char buffer[4096];
    for (ssize_t got; (got = ::read(channel[0], buffer, sizeof buffer)) != 0;) {
        if (got > 0)
            heard.append(buffer, static_cast<size_t>(got));
        else if (errno != EINTR)
            break;
    }
    ::close(channel[0]);
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child)
        return result;
    result.waited = WIFSIGNALED(status) && WTERMSIG(status) == SIGALRM;
    int said[3];
    if (heard.size() < sizeof said)
        return result;
    std::memcpy(said, heard.data(), sizeof said);
    result.read = said[0] != 0;
    result.error = said[1];
    result.found = static_cast<fs::file_type>(said[2]);
    result.bytes = heard.substr(sizeof said);
    return result;
}

// A socket bound at `path`, listening for nothing; -1 when it could not be made.
int boundSocket(const fs::path& path) {
    const int listening = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (listening < 0 || path.string().size() >= sizeof address.sun_path)
        return -1;
    std::strcpy(address.sun_path, path.c_str());
    if (::bind(listening, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        ::close(listening);
        return -1;
    }
    return listening;
}

TEST(FileReading, AFileIsReadWholeAndWhatIsNoFileIsRefusedAtOnce) {
    testsupport::TempDir folder("file_reading");
    ASSERT_TRUE(folder.ok());
    const fs::path here = folder.path();
    testsupport::writeFile(here / "file", std::string("the user's own\n\0bytes", 21));
    testsupport::writeFile(here / "empty", std::string());
    fs::create_directory(here / "folder");
    ASSERT_EQ(::mkfifo((here / "pipe").c_str(), 0644), 0);
    const int listening = boundSocket(here / "socket");
    ASSERT_GE(listening, 0);
    fs::create_symlink("file", here / "link_to_file");
    fs::create_symlink("pipe", here / "link_to_pipe");
    fs::create_symlink("loop_b", here / "loop_a");
    fs::create_symlink("loop_a", here / "loop_b");
    struct Case {
        fs::path path;
        bool read;
        int error;
        fs::file_type found;
        std::string bytes;
    };
    const Case cases[] = {
        {here / "file", true, 0, fs::file_type::regular, std::string("the user's own\n\0bytes", 21)},
        {here / "empty", true, 0, fs::file_type::regular, ""},
        {here / "link_to_file", true, 0, fs::file_type::regular, std::string("the user's own\n\0bytes", 21)},
        {here / "missing", false, ENOENT, fs::file_type::not_found, ""},
        {"", false, ENOENT, fs::file_type::not_found, ""},
        {here / "folder", false, EISDIR, fs::file_type::directory, ""},
        {here / "pipe", false, EINVAL, fs::file_type::fifo, ""},
        {here / "link_to_pipe", false, EINVAL, fs::file_type::fifo, ""},
        {here / "socket", false, EINVAL, fs::file_type::socket, ""},
        // A device that would give bytes without end, and one that gives none.
        {"/dev/zero", false, EINVAL, fs::file_type::character, ""},
        {"/dev/null", false, EINVAL, fs::file_type::character, ""},
        {here / "loop_a", false, ELOOP, fs::file_type::none, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.string());
        const Read got = readApart(c.path);
        ASSERT_FALSE(got.waited) << "the read waited";
        EXPECT_EQ(got.read, c.read);
        EXPECT_EQ(got.error, c.error) << std::strerror(got.error);
        EXPECT_EQ(got.found, c.found);
        EXPECT_EQ(got.bytes, c.bytes);
    }
    ::close(listening);
    EXPECT_TRUE(fs::is_fifo(here / "pipe"));
}

// The writers' own readers of a file by its name (the archive's sources, an image to convert) read
// it so too: a pipe is refused, not waited on.
TEST(FileReadingDeathTest, TheWritersRefuseAPipeWithoutWaiting) {
    testsupport::TempDir folder("file_reading_writers");
    ASSERT_TRUE(folder.ok());
    const std::string pipe = folder.file("pipe");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    EXPECT_EXIT(
        {
            ::alarm(10);  // a blocked open ends the child with SIGALRM
            TK::TkpWriter writer;
            std::string error;
            const bool added = writer.addFile("/pipe", pipe, &error);
            ::_exit(!added && error == "cannot read " + pipe + ": it is not a file" ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_EXIT(
        {
            ::alarm(10);
            std::vector<uint8_t> bytes;
            ::_exit(TK::ImageWriter::readFile(pipe, bytes) ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace filereading
