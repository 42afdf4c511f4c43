// A tool's staged files moved into their output folder, on real files: a commit that cannot move
// one of them puts back everything moved before it and says which file stopped it; what cannot be
// put back is named, and what it replaced is kept; one that cannot list its staging folder moves
// nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include <sys/stat.h>

#include "FailingListing.h"
#include "StagedFolder.h"
#include "support/TempDir.h"

namespace stagedfolder {
namespace {

namespace fs = std::filesystem;

void write(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

std::string contents(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Every file and folder below `folder` but `skipped` ("/" for a folder, the contents of a file, "|"
// for anything else, which is never opened).
std::map<std::string, std::string> tree(const fs::path& folder, const fs::path& skipped = {}) {
    std::map<std::string, std::string> found;
    for (auto it = fs::recursive_directory_iterator(folder); it != fs::recursive_directory_iterator(); ++it) {
        if (it->path() == skipped) {
            it.disable_recursion_pending();
            continue;
        }
        found[fs::relative(it->path(), folder).string()] =
            it->is_directory() ? "/" : it->is_regular_file() ? contents(it->path()) : "|";
    }
    return found;
}

// The commit's result and what it wrote on standard error.
std::pair<bool, std::string> commit(tools::StagedFolder& staged) {
    testing::internal::CaptureStderr();
    bool done = false;
    EXPECT_NO_THROW(done = staged.commit());
    return {done, testing::internal::GetCapturedStderr()};
}

// Written in the order of their names: a file replacing an old one, a new file and a new folder
// with a file in it go in first; then `blocked` cannot, for what stands in its place. The old
// folder comes back as it was, and the error names the file that could not go in.
TEST(StagedFolder, AFileThatCannotGoInPutsBackEveryFileMovedBeforeIt) {
    const struct {
        const char* name;
        // Writes the staged file "d" and what blocks it in the output folder.
        void (*block)(const fs::path& staging, const fs::path& folder);
    } cases[] = {
        {"a folder where a file stands",
         [](const fs::path& staging, const fs::path& folder) {
             fs::create_directories(staging / "d");
             write(staging / "d" / "inside.txt", "new");
             write(folder / "d", "old d");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempDir base("staged_folder");
        ASSERT_TRUE(base.ok());
        const fs::path folder = base.path();
        write(folder / "a.png", "old a");
        write(folder / "unrelated.txt", "stays");
        std::map<std::string, std::string> before;
        std::pair<bool, std::string> result;
        {
            tools::StagedFolder staged(folder.string(), "art");
            const fs::path staging = staged.path();
            write(staging / "a.png", "new a");
            write(staging / "b.lua", "new b");
            fs::create_directories(staging / "c");
            write(staging / "c" / "inside.txt", "new c");
            c.block(staging, folder);
            before = tree(folder, staging);
            result = commit(staged);
        }
        EXPECT_FALSE(result.first);
        EXPECT_EQ(tree(folder), before) << "the old folder as it was, no staging folder left";
        EXPECT_NE(result.second.find("cannot move d into " + folder.string()), std::string::npos) << result.second;
        EXPECT_NE(result.second.find("were put back"), std::string::npos) << result.second;
    }
}

// What stands at a staged file's name and is no file to replace (a folder, a pipe) is named, with
// the tool, before anything goes in: the folder stays as it was, with no staging folder left.
TEST(StagedFolder, WhatIsNoFileAtAStagedNameIsNamedAndNothingGoesIn) {
    const struct {
        const char* what;
        void (*make)(const fs::path& at);
    } cases[] = {
        {"it is a folder",
         [](const fs::path& at) {
             fs::create_directories(at);
             write(at / "kept.txt", "kept");
         }},
        {"it is a pipe (FIFO), not a file", [](const fs::path& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0644), 0); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::TempDir base("staged_folder");
        ASSERT_TRUE(base.ok());
        const fs::path folder = base.path();
        write(folder / "a.png", "old a");
        c.make(folder / "d.lua");
        std::map<std::string, std::string> before;
        std::pair<bool, std::string> result;
        {
            tools::StagedFolder staged(folder.string(), "art");
            write(fs::path(staged.path()) / "a.png", "new a");
            write(fs::path(staged.path()) / "d.lua", "new d");
            before = tree(folder, staged.path());
            result = commit(staged);
        }
        EXPECT_FALSE(result.first);
        EXPECT_EQ(result.second, "art: cannot write " + (folder / "d.lua").string() + ": " + c.what + "\n");
        EXPECT_EQ(tree(folder), before) << "the old folder as it was, no staging folder left";
    }
}

// The output folder is reached through a link inside it, and a staged file of that name replaces
// the link with one that leads nowhere but to itself: from then on no path through the folder
// resolves. The next file cannot go in, those moved before cannot be put back: the error names
// each, and what they replaced stays in the staging folder.
TEST(StagedFolder, WhatCannotBePutBackIsNamedAndWhatItReplacedIsKept) {
    testsupport::TempDir base("staged_folder");
    ASSERT_TRUE(base.ok());
    const fs::path real = base.path();
    fs::create_directory_symlink(".", real / "here");
    write(real / "a.png", "old a");
    const fs::path folder = real / "here";
    std::pair<bool, std::string> result;
    fs::path kept;
    {
        tools::StagedFolder staged(folder.string(), "art");
        kept = real / fs::path(staged.path()).filename() / ".replaced";
        write(fs::path(staged.path()) / "a.png", "new a");
        fs::create_symlink("here", fs::path(staged.path()) / "here");
        write(fs::path(staged.path()) / "z.lua", "new z");
        result = commit(staged);
    }
    EXPECT_FALSE(result.first);
    const std::string& error = result.second;
    EXPECT_NE(error.find("cannot move z.lua into " + folder.string()), std::string::npos) << error;
    EXPECT_NE(error.find("could not put back here ("), std::string::npos) << error;
    EXPECT_NE(error.find(", a.png ("), std::string::npos) << error;
    // The folder is named by a path that still leads there, not through the broken link.
    const std::string named = (fs::canonical(real) / kept.parent_path().filename() / ".replaced").string();
    EXPECT_NE(error.find("stays in " + named + "\n"), std::string::npos) << "where the replaced files are: " << error;
    EXPECT_TRUE(fs::is_directory(named)) << named;
    EXPECT_EQ(contents(kept / "a.png"), "old a") << "the file a.png replaced is kept";
    EXPECT_EQ(fs::read_symlink(kept / "here"), fs::path(".")) << "the link it replaced is kept";
    EXPECT_EQ(contents(kept.parent_path() / "z.lua"), "new z");
}

// The staging folder cannot be listed to its end (the file system fails under it): no staged file
// goes in, not even those listed before the failure. The output folder is reached through a link
// in it, which a staged link would replace with one that leads nowhere; had any file gone in, the
// folder could not be put back.
TEST(StagedFolder, AStagingFolderThatCannotBeListedMovesNothing) {
    testsupport::TempDir base("staged_folder");
    ASSERT_TRUE(base.ok());
    const fs::path real = fs::canonical(base.path());
    fs::create_directory_symlink(".", real / "here");
    write(real / "a.png", "old a");
    const fs::path folder = real / "here";
    std::map<std::string, std::string> before;
    std::pair<bool, std::string> result;
    std::string staging;
    {
        tools::StagedFolder staged(folder.string(), "art");
        staging = staged.path();
        write(fs::path(staging) / "a.png", "new a");
        fs::create_symlink("here", fs::path(staging) / "here");
        before = tree(real, real / fs::path(staging).filename());
        failinglisting::failNextListingEnd();
        result = commit(staged);
        ASSERT_TRUE(failinglisting::takeFailure()) << "the listing failed";
    }
    EXPECT_FALSE(result.first);
    EXPECT_EQ(result.second, "ERROR: cannot read " + staging + ": Input/output error\n");
    ASSERT_EQ(fs::read_symlink(real / "here"), fs::path(".")) << "the link is as it was";
    EXPECT_EQ(tree(real), before) << "the folder as it was, no staging folder left";
}

}  // namespace
}  // namespace stagedfolder
