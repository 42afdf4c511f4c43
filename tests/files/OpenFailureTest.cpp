// Why the file system gives no file: the first source, in chain order, whose archive or file is
// there but could not be opened or read, named with the system's reason.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "FileSystem.h"
#include "FilesTestSupport.h"

namespace {

class OpenFailureTest : public filestest::ContentDirTest {
protected:
    // A name that cannot be opened, whatever the rights of the test: a link to itself.
    void makeLoop(const std::string& name) { std::filesystem::create_symlink(name, media() / name); }

    std::string shown(const std::string& name) const { return (media() / name).lexically_normal().string(); }
    std::string cannotOpen(const std::string& name) const {
        return shown(name) + " could not be opened: " + std::strerror(ELOOP);
    }
};

TEST_F(OpenFailureTest, FirstFailingSourceInChainOrderSaysWhy) {
    const std::string tkp = "the archive " + cannotOpen("data.tkp");
    const std::string zip = "the archive " + cannotOpen("data.zip");
    const struct {
        const char* label;
        bool tkpLoop, tkpShort, zipLoop, zipJunk, looseLoop;
        std::string why;
    } cases[] = {
        {"nothing in the content folder", false, false, false, false, false, ""},
        {"package archive cannot be opened", true, false, false, false, false, tkp},
        {"package archive shorter than its header", false, true, false, false, false,
         "the archive " + shown("data.tkp") + " is damaged"},
        {"zip archive cannot be opened", false, false, true, false, false, zip},
        {"zip archive is no zip archive", false, false, false, true, false,
         "the archive " + shown("data.zip") + " is damaged"},
        {"loose file cannot be opened", false, false, false, false, true, cannotOpen("config.lua")},
        {"every source fails: the first is named", true, false, true, false, true, tkp},
        {"a later source fails: the earlier one is named", false, true, true, false, true,
         "the archive " + shown("data.tkp") + " is damaged"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        for (const char* name : {"data.tkp", "data.zip", "config.lua"})
            std::filesystem::remove(media() / name);
        if (c.tkpLoop)
            makeLoop("data.tkp");
        if (c.tkpShort)
            writeLoose("/data.tkp", "TKP");
        if (c.zipLoop)
            makeLoop("data.zip");
        if (c.zipJunk)
            writeLoose("/data.zip", std::string(100, 'z'));
        if (c.looseLoop)
            makeLoop("config.lua");
        TK::FileSystem files;
        std::string why = "left from before";
        EXPECT_EQ(std::unique_ptr<TK::File>(files.open("config", "default", &why)), nullptr);
        EXPECT_EQ(why, c.why);
    }
}

// A source that failed does not keep a later one from giving the file, and says nothing then.
TEST_F(OpenFailureTest, FileGivenByALaterSourceHasNoFailure) {
    makeLoop("data.tkp");
    makeLoop("data.zip");
    writeLoose("/config.lua", "config = {}");
    TK::FileSystem files;
    std::string why = "left from before";
    std::unique_ptr<TK::File> file(files.open("config", "default", &why));
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(filestest::readAll(file.get()), "config = {}");
    EXPECT_EQ(why, "");
}

}  // namespace
