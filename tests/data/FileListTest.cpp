/*
 * Checks how the file system builds its table of resource locations from Lua scripts. The
 * configuration names the current platform, the platform names directories, the directories name
 * package lists, and the lists map resource names to paths. A fixture test writes such scripts
 * into a temporary content directory, creates a ConfigManager and calls loadFilesLocation, which
 * picks up the configuration without being handed it. The result is then probed with open and
 * exists. The last test walks the same chain over the bundled media directory.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ConfigManager.h"
#include "DataTestSupport.h"
#include "File.h"

namespace {

class FileListTest : public datatest::ContentTest {
protected:
    // The base set-up has to run first, because addFile writes through the content directory and
    // file system it creates. The "pc" platform reads "common" before "pc", which decides whose
    // entry for a repeated name survives.
    void SetUp() override {
        ContentTest::SetUp();
        addFile("/config.lua", R"(
config = {
    platforms = {
        { name = "pc", directories = { "common", "pc" }, resolution = { 1280, 720 } },
        { name = "tv", directories = { "tv" }, resolution = { 1920, 1080 } },
    },
    currentPlatform = "pc",
    currentLanguage = "en",
}
)");
    }

    // A list's own name field, not its path, chooses the package its records go to. The missing
    // list stands before the "ru" one, so finding the "ru" records also shows that a skipped list
    // does not end the loading.
    void writeStandardLists() {
        addFile("/filelist.lua", R"(
directories = {
    common = { { "/lists/default.lua" }, { "/lists/en.lua" }, { "/lists/missing.lua" }, { "/lists/ru.lua" } },
    pc = { { "/lists/pc.lua" } },
    tv = { { "/lists/tv.lua" } },
}
)");
        addFile("/lists/default.lua", R"(
name = "default"
filelist = {
    { name = "logo_png", filename = "/images/logo.png" },
    { name = "title_txt", filename = "/text/title.txt" },
    { name = "absent_txt", filename = "/text/absent.txt" },
    { name = "shared_txt", filename = "/text/shared_default.txt" },
}
)");
        addFile("/lists/en.lua", R"(
name = "en"
filelist = {
    { name = "title_txt", filename = "/text/title_en.txt" },
}
)");
        addFile("/lists/ru.lua", R"(
name = "ru"
filelist = {
    { name = "only_ru_txt", filename = "/text/only_ru.txt" },
}
)");
        // Names the same package as the common list, so both give a path for shared_txt in
        // "default".
        addFile("/lists/pc.lua", R"(
name = "default"
filelist = {
    { name = "shared_txt", filename = "/text/shared_pc.txt" },
}
)");
        addFile("/lists/tv.lua", R"(name = "default"
filelist = { { name = "tv_only_txt", filename = "/text/tv.txt" } })");
        addFile("/images/logo.png", "PNG");
        addFile("/text/title.txt", "title");
        addFile("/text/title_en.txt", "english title");
        addFile("/text/shared_default.txt", "default");
        addFile("/text/shared_pc.txt", "pc");
        addFile("/text/only_ru.txt", "ru");
        addFile("/text/tv.txt", "tv");
    }

    // Takes ownership of the opened file and returns its whole contents. A null result becomes
    // "<null>", which keeps a failed open distinct from an empty file, whose text would be "".
    std::string openText(const std::string& name, const std::string& package) {
        std::unique_ptr<TK::File> file(fs().open(name, package));
        if (!file)
            return "<null>";
        std::string text(file->size(), '\0');
        file->read(text.data(), static_cast<int>(text.size()));
        return text;
    }
};

TEST_F(FileListTest, FillsTheLocationTableForTheCurrentPlatform) {
    writeStandardLists();
    TK::ConfigManager config;
    // Registered before the load, so that its absence afterwards shows the table being rebuilt and
    // not merely extended.
    fs().setFileLocation("made_by_game", "/text/title.txt", "default");
    fs().loadFilesLocation();

    EXPECT_EQ(openText("logo_png", "default"), "PNG");
    // With "en" as the current language, the records of the "en" list are found under
    // "localization", while the "default" title stays separate.
    EXPECT_EQ(openText("title_txt", "localization"), "english title");
    EXPECT_EQ(openText("title_txt", "default"), "title");
    EXPECT_EQ(openText("shared_txt", "default"), "pc");  // a later list wins
    EXPECT_EQ(openText("only_ru_txt", "localization"), "<null>");
    EXPECT_EQ(openText("only_ru_txt", "ru"), "ru");
    EXPECT_EQ(openText("absent_txt", "default"), "<null>");  // listed, but no file
    EXPECT_EQ(openText("tv_only_txt", "default"), "<null>");  // another platform's directory
    EXPECT_EQ(openText("made_by_game", "default"), "<null>");  // the rebuild drops it
    // The presets and the package lists themselves are in the table.
    EXPECT_TRUE(fs().exists("config", "default"));
    EXPECT_TRUE(fs().exists("filelist.lua", "default"));
    EXPECT_TRUE(fs().exists("/lists/en.lua", "default"));
    EXPECT_TRUE(fs().exists("/lists/missing.lua", "default"));  // registered, then skipped
}

// The lists are on disk here, but no ConfigManager exists to name a platform, so none of their
// records are loaded. The entry made by hand is dropped all the same.
TEST_F(FileListTest, NoConfigurationLeavesOnlyThePresets) {
    writeStandardLists();
    fs().setFileLocation("made_by_game", "/text/title.txt", "default");
    fs().loadFilesLocation();
    EXPECT_FALSE(fs().exists("made_by_game", "default"));
    EXPECT_FALSE(fs().exists("logo_png", "default"));
    EXPECT_TRUE(fs().exists("config", "default"));
}

// A null script means that the file is not written for that case. The message is a regular
// expression searched for in the error output of the exiting process.
struct FatalCase {
    const char* label;
    const char* filelist;
    const char* packageList;
    const char* message;
};

TEST_F(FileListTest, StructuralFaultsAreFatal) {
    const char kEmpty[] = "Description:\n  \n\nFile:\n  filesystem";
    // A valid file list, so the fault lies in the package list. The empty pc table is needed
    // because a missing directory of the current platform is fatal in itself.
    const char kList[] = "directories = { common = { { '/lists/p.lua' } }, pc = {} }";
    const FatalCase cases[] = {
        {"no filelist", nullptr, nullptr, "Failed to load filelist.lua"},
        {"broken filelist", "directories = {", nullptr, "Failed to load filelist.lua"},
        {"no directories table", "dirs = {}", nullptr, kEmpty},
        {"directory missing", "directories = { common = {} }", nullptr, kEmpty},
        {"entry not a table", "directories = { common = { '/lists/p.lua' }, pc = {} }", nullptr, kEmpty},
        {"path not a string", "directories = { common = { { 5 } }, pc = {} }", nullptr, kEmpty},
        {"no package name", kList, "filelist = {}", kEmpty},
        {"no filelist table", kList, "name = 'default'", kEmpty},
        {"record not a table", kList, "name = 'default' filelist = { 'x' }", kEmpty},
        {"record without filename", kList, "name = 'default' filelist = { { name = 'x' } }", kEmpty},
    };
    TK::ConfigManager config;
    for (const FatalCase& c : cases) {
        SCOPED_TRACE(c.label);
        // Removes the list of the previous case, which a case without a file list would otherwise
        // load.
        std::filesystem::remove(mRoot / "media/filelist.lua");
        if (c.filelist)
            addFile("/filelist.lua", c.filelist);
        if (c.packageList)
            addFile("/lists/p.lua", c.packageList);
        // The call runs in a child process, so its exit leaves this loop running.
        EXPECT_EXIT(fs().loadFilesLocation(), ::testing::ExitedWithCode(255), c.message);
    }
}

// The program's own start: the bundled content directory, its "/config.lua" and file lists.
TEST(BundledContent, StartsFromTheBundledConfigurationAndFileLists) {
    {
        // Declared first and so destroyed last, after the objects that read from this directory.
        // The trailing slash matters because relative paths are appended directly below.
        testsupport::ContentDirectoryScope content(std::string(PELLORAN_SOURCE_DIR) + "/media/");
        TK::LogSystem log;
        TK::FileSystem fs;
        TK::ConfigManager config;
        EXPECT_EQ(config.getCurrentPlatform().name, "pc");
        EXPECT_EQ(config.getCurrentPlatform().resolution, TK::Point(1280, 720));
        EXPECT_EQ(config.getCurrentLanguage(), "en");
        fs.loadFilesLocation();
        EXPECT_TRUE(fs.exists("/filelists/default.lua", "default"));
        EXPECT_TRUE(fs.exists("/filelists/pc.lua", "default"));
        EXPECT_FALSE(fs.exists("/filelists/portrait.lua", "default"));  // another platform
        // A listed resource opens through the whole chain (configuration, file lists, readers).
        std::unique_ptr<TK::File> image(fs.open("numbered_atlas_png", "localization"));
        EXPECT_NE(image, nullptr);
        // Every listed path is a plain path below the content directory, and the file is there.
        for (const auto& [package, names] : fs.getLocations()) {
            for (const auto& [name, path] : names) {
                // Searching backwards from position 0 can match only there, so this tests for a
                // leading slash.
                EXPECT_EQ(path.rfind('/', 0), 0u) << package << ": " << name << " -> " << path;
                EXPECT_EQ(path.find(".."), std::string::npos) << package << ": " << name << " -> " << path;
                // The directory already ends in a slash, so the path's own is cut: "/a/b.lua" is
                // appended as "a/b.lua".
                EXPECT_TRUE(std::filesystem::exists(gContentDirectory + path.substr(1)))
                    << package << ": " << name << " -> " << path;
            }
        }
    }
}

}  // namespace
