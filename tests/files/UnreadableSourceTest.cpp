// Regression tests of the archive writer's and the loose-file reader's error paths.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "LocalFile.h"
#include "TkpWriter.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

TEST(TkpWriterSource, UnreadableSourceIsAnErrorNotAnException) {
    testsupport::TempDir scratch("review_tkp_sources");
    const fs::path folder = scratch.path();
    fs::remove_all(folder);
    fs::create_directories(folder / "a_folder");

    TK::TkpWriter writer;
    std::string error;
    // A folder opens like a file but cannot be read: the writer reports it and stays usable.
    bool added = true;
    EXPECT_NO_THROW(added = writer.addFile("/a_folder", (folder / "a_folder").string(), &error));
    EXPECT_FALSE(added);
    EXPECT_NE(error.find("cannot read"), std::string::npos) << error;
    EXPECT_EQ(writer.getFileCount(), 0u);

    error.clear();
    EXPECT_FALSE(writer.addFile("/missing", (folder / "missing.bin").string(), &error));
    EXPECT_NE(error.find("cannot read"), std::string::npos) << error;
    EXPECT_EQ(writer.getFileCount(), 0u);
    fs::remove_all(folder);
}

// A name in the content folder that is a pipe (or another non-regular file) is refused at once; it
// must not wait for a writer that never comes.
TEST(LocalFileDeathTest, PipeIsRefusedWithoutWaiting) {
    testsupport::TempDir scratch("review_local_pipe");
    const fs::path folder = scratch.path();
    fs::remove_all(folder);
    fs::create_directories(folder);
    const std::string pipe = (folder / "pipe").string();
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    EXPECT_EXIT(
        {
            alarm(5);  // a blocked open ends the child with SIGALRM
            TK::LocalFile file;
            const bool opened = file.open(pipe);
            _exit(opened ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "");
    fs::remove_all(folder);
}
