// Regression tests of the archive writer's error paths.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "TkpWriter.h"

namespace fs = std::filesystem;

TEST(ReviewTkpWriter, UnreadableSourceIsAnErrorNotAnException) {
    const fs::path folder = fs::path(testing::TempDir()) / "review_tkp_sources";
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
