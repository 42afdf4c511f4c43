// The content bundled in media/ reaches the program through all three sources: the package
// archive and the zip archive that the build packs, and the loose files.
#include <filesystem>

#include "FileSystem.h"
#include "FilesTestSupport.h"
#include "LocalReader.h"
#include "TKPReader.h"
#include "ZipReader.h"

using filestest::readAll;

namespace {

// The tests walk "media" by a relative path, so they must run in the folder that holds media/.
// mContent is declared before mLog and so outlives it: members are built in order of declaration
// and destroyed in reverse.
class BundledContent : public ::testing::Test {
protected:
    // Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
    // string, not an error.
    static std::string loose(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    testsupport::ContentDirectoryScope mContent{"./media/"};
    TK::LogSystem mLog;
};

// Must agree with what the build leaves out of the archives, or the test below looks for files
// that were never packed. The rfind calls with position 0 are prefix tests:
// "loose_only/source_check.txt" and "data.zip" match. A part that starts with a dot is excluded at
// any depth, as in "a/.b".
bool excludedFromArchives(const std::string& relative) {
    return relative == "CMakeLists.txt" || relative.rfind("data.", 0) == 0 || relative.rfind("loose_only/", 0) == 0 ||
           relative.find("/.") != std::string::npos || relative[0] == '.';
}

}  // namespace

TEST_F(BundledContent, EveryBundledFileReadsBackFromBothArchives) {
    TK::TKPReader tkp;
    ASSERT_NE(tkp.getTable(), nullptr) << "media/data.tkp is built by the build";
    TK::ZipReader zip;
    size_t checked = 0;
    for (const auto& item : std::filesystem::recursive_directory_iterator("media")) {
        if (!item.is_regular_file())
            continue;
        const std::string relative = item.path().lexically_relative("media").generic_string();
        if (excludedFromArchives(relative))
            continue;
        const std::string path = "/" + relative, bytes = loose(item.path());
        std::unique_ptr<TK::File> fromZip(zip.open(path));
        ASSERT_NE(fromZip, nullptr) << path;
        EXPECT_EQ(readAll(fromZip.get()), bytes) << path;
        // Files below zip_only/ must be missing from the package, or the package would serve them
        // first and the zip reader would go unused.
        if (relative.rfind("zip_only/", 0) == 0) {
            EXPECT_EQ(tkp.open(path), nullptr) << path;
        } else {
            std::unique_ptr<TK::File> fromTkp(tkp.open(path));
            ASSERT_NE(fromTkp, nullptr) << path;
            EXPECT_EQ(readAll(fromTkp.get()), bytes) << path;
        }
        ++checked;
    }
    // Without this a walk that skipped everything would pass.
    EXPECT_GE(checked, 2u);
}

TEST_F(BundledContent, FileSystemOpensFromEachSource) {
    TK::FileSystem fs;
    // By the rules above, /source_check.txt is in both archives, so the first line also checks
    // that the package comes before the zip.
    fs.setFileLocation("tkp_check", "/source_check.txt", "default");
    fs.setFileLocation("zip_check", "/zip_only/source_check.txt", "default");
    fs.setFileLocation("loose_check", "/loose_only/source_check.txt", "default");
    for (const char* name : {"tkp_check", "zip_check", "loose_check"}) {
        std::unique_ptr<TK::File> file(fs.open(name, "default"));
        ASSERT_NE(file, nullptr) << name;
        EXPECT_GT(file->size(), 0u);
    }
    // Which reader serves each one.
    std::unique_ptr<TK::File> a(fs.open("tkp_check", "default"));
    std::unique_ptr<TK::File> b(fs.open("zip_check", "default"));
    std::unique_ptr<TK::File> c(fs.open("loose_check", "default"));
    // The concrete class of the file tells which reader made it.
    EXPECT_NE(dynamic_cast<TK::TKPFile*>(a.get()), nullptr);
    EXPECT_NE(dynamic_cast<TK::ZippedFile*>(b.get()), nullptr);
    EXPECT_NE(dynamic_cast<TK::LocalFile*>(c.get()), nullptr);
}
