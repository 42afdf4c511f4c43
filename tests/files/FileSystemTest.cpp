/*
 * Drives TK::FileSystem from its location table, which maps a package and a name to a path, down
 * to the bytes that come back. Each test first writes its loose files and archives into the
 * fixture's temporary content directory and only then builds the FileSystem, because the package
 * table is read at that point. It then registers paths with setFileLocation and reads through
 * open, which hands out a file object, or readFile, which fills a buffer. The captured log shows
 * which failures are reported and which stay silent.
 */
#include <thread>

#include "ConfigManager.h"
#include "FileSystem.h"
#include "FilesTestSupport.h"
#include "LocalReader.h"
#include "TKPReader.h"
#include "ZipReader.h"

using filestest::readAll;

namespace {

class FileSystemTest : public filestest::ContentDirTest {
protected:
    // The marker keeps a missing file apart from an empty one, which gives "".
    std::string openText(TK::FileSystem& fs, const std::string& name, const std::string& package) {
        std::unique_ptr<TK::File> file(fs.open(name, package));
        return file ? readAll(file.get()) : std::string("<null>");
    }
};

}  // namespace

TEST_F(FileSystemTest, PresetsAndLocationTable) {
    // Only the table is tested here, so no reader is needed. exists answers from the table alone:
    // it finds "config" although no config.lua was written.
    TK::FileSystem fs(TK::FileSystem::NoReaders{});
    EXPECT_TRUE(fs.exists("config", "default"));
    EXPECT_TRUE(fs.exists("filelist.lua", "default"));
    EXPECT_EQ(fs.getLocations()["default"]["config"], "/config.lua");
    EXPECT_EQ(fs.getLocations()["default"]["filelist.lua"], "/filelist.lua");

    fs.setFileLocation("logo", "/a.png", "en");
    EXPECT_TRUE(fs.exists("logo", "en"));
    EXPECT_FALSE(fs.exists("logo", "default"));  // no fall-back in exists
    EXPECT_FALSE(fs.exists("logo", "localization"));
    EXPECT_FALSE(fs.exists("LOGO", "en"));
    fs.setFileLocation("logo", "/b.png", "en");  // replaces
    EXPECT_EQ(fs.getLocations()["en"]["logo"], "/b.png");

    fs.resetLocations();  // entries made by setFileLocation are gone, presets stay
    EXPECT_FALSE(fs.exists("logo", "en"));
    EXPECT_TRUE(fs.exists("config", "default"));
}

TEST_F(FileSystemTest, ReaderChainPrecedenceOverTheThreeSources) {
    // A path that several sources hold has a different text in each, so the text read back names
    // the source that won. /all.txt is in all three, /zip_and_loose.txt in two, and the others in
    // one.
    writeTkp({{"/all.txt", "from tkp"}, {"/tkp_only.txt", "tkp only"}});
    // Zip members are named without the leading slash that package entries carry, yet both are
    // opened by the same kind of path. The false stores zip_and_loose.txt uncompressed, so both
    // storage methods are read.
    filestest::writeZip((media() / "data.zip").string(),
                        {{"all.txt", "from zip"}, {"zip_and_loose.txt", "zip wins", false}, {"zip_only.txt", "zip only"}});
    writeLoose("/all.txt", "from loose");
    writeLoose("/zip_and_loose.txt", "loose loses");
    writeLoose("/loose_only.txt", "loose only");

    TK::FileSystem fs;
    const struct {
        const char* name;
        const char* path;
        const char* expected;
    } cases[] = {
        {"all", "/all.txt", "from tkp"},
        {"tkp", "/tkp_only.txt", "tkp only"},
        {"both", "/zip_and_loose.txt", "zip wins"},
        {"zip", "/zip_only.txt", "zip only"},
        {"loose", "/loose_only.txt", "loose only"},
        {"nowhere", "/nowhere.txt", "<null>"},
    };
    for (const auto& c : cases) {
        fs.setFileLocation(c.name, c.path, "default");
        EXPECT_EQ(openText(fs, c.name, "default"), c.expected) << c.name;
    }
    // "nowhere" is listed in the table but no source has it, which is the case that earns a
    // warning. The total of one below shows that the five files that were found caused none, even
    // where earlier sources lacked them.
    EXPECT_EQ(mCapture->count("WARNING: Failed to find 'nowhere' in package 'default'. Content directory: " +
                              gContentDirectory),
              1);
    EXPECT_EQ(mCapture->count("WARNING"), 1);
    EXPECT_EQ(openText(fs, "unlisted", "default"), "<null>");
    EXPECT_EQ(mCapture->count("WARNING"), 1);  // an unlisted name is not reported
}

TEST_F(FileSystemTest, LocalizationPackageAndDefaultFallBack) {
    // Has to be on disk before the ConfigManager is built, as the current language is taken from
    // it.
    writeLoose("/config.lua",
               "config = { platforms = { { name = \"pc\", directories = { \"main\" }, resolution = { 1280, 720 } } },\n"
               "  currentPlatform = \"pc\", currentLanguage = \"en\" }\n");
    writeLoose("/en/title.txt", "english title");
    writeLoose("/default/title.txt", "default title");
    writeLoose("/default/common.txt", "common");
    writeLoose("/ru/only.txt", "russian only");
    TK::FileSystem fs;
    TK::ConfigManager config;
    ASSERT_EQ(config.getCurrentLanguage(), "en");
    fs.setFileLocation("title", "/en/title.txt", "en");
    fs.setFileLocation("title", "/default/title.txt", "default");
    fs.setFileLocation("common", "/default/common.txt", "default");
    fs.setFileLocation("only_ru", "/ru/only.txt", "ru");

    // "localization" stands for the current language, here "en", so the path comes from the "en"
    // entry.
    EXPECT_EQ(openText(fs, "title", "localization"), "english title");
    EXPECT_EQ(openText(fs, "title", "en"), "english title");
    EXPECT_EQ(openText(fs, "title", "default"), "default title");
    EXPECT_EQ(openText(fs, "title", "fr"), "default title");  // unknown package falls back
    // "common" has no "en" entry, so the search goes on to "default".
    EXPECT_EQ(openText(fs, "common", "localization"), "common");
    EXPECT_EQ(openText(fs, "only_ru", "localization"), "<null>");  // another language: not found
    // The failed look-up of "only_ru" is silent too: neither the current language nor "default"
    // lists it, so there was no path to try.
    EXPECT_EQ(mCapture->count("WARNING"), 0);
    EXPECT_EQ(openText(fs, "only_ru", "ru"), "russian only");
}

TEST_F(FileSystemTest, ReadFileGivesATerminatedCopyOrFails) {
    // The literal is split because "\056" would be read as one octal escape. The explicit length
    // of 10 keeps the bytes after the zero, where a plain C string would end.
    writeLoose("/ten.bin", std::string("0123\0" "56789", 10));
    writeLoose("/empty.bin", "");
    TK::FileSystem fs;
    fs.setFileLocation("ten", "/ten.bin", "default");
    fs.setFileLocation("empty", "/empty.bin", "default");
    fs.setFileLocation("absent", "/absent.bin", "default");
    fs.setFileLocation("english", "/ten.bin", "en");

    char* buffer = nullptr;
    ASSERT_EQ(fs.readFile(&buffer, "ten", "default"), 0);
    ASSERT_NE(buffer, nullptr);
    // Eleven bytes are compared: the ten of the file and the terminator added after them. As the
    // content has a zero of its own at index 4, a caller cannot find the length from the
    // terminator.
    EXPECT_EQ(std::string(buffer, 11), std::string("0123\0" "56789\0", 11));

    // A set buffer is freed first; failures leave it null.
    EXPECT_EQ(fs.readFile(&buffer, "empty", "default"), 1);
    // readFile has already freed the earlier ten bytes, so the test must not delete them. An empty
    // file counts as a failure, just like an absent one.
    EXPECT_EQ(buffer, nullptr);
    EXPECT_EQ(fs.readFile(&buffer, "absent", "default"), 1);
    EXPECT_EQ(buffer, nullptr);
    EXPECT_EQ(fs.readFile(&buffer, "unlisted", "default"), 1);
    // The package argument is not consulted: only "default" is searched.
    EXPECT_EQ(fs.readFile(&buffer, "english", "en"), 1);
    EXPECT_EQ(buffer, nullptr);
    EXPECT_EQ(fs.readFile(nullptr, "ten", "default"), 1);
}

TEST_F(FileSystemTest, ReadFileFailsOnAShortRead) {
    // With a single entry the data starts at 12 + 136 = 148, after the header and one table entry.
    // Cutting the archive to 148 + 100 bytes leaves the table whole and 100 of the 4000 data
    // bytes.
    writeTkp({{"/big.bin", std::string(4000, 'b')}});
    TK::FileSystem fs;
    fs.setFileLocation("big", "/big.bin", "default");
    // The archive loses its tail after the table was read: the entry now promises more bytes
    // than the archive holds.
    std::filesystem::resize_file(media() / "data.tkp", 12 + 136 + 100);
    char* buffer = nullptr;
    EXPECT_EQ(fs.readFile(&buffer, "big", "default"), 1);
    EXPECT_EQ(buffer, nullptr);
    EXPECT_EQ(mCapture->count("ERROR: Failed to read file 'big': 100 of 4000 bytes."), 1);
}

TEST_F(FileSystemTest, PathsFromDataStayBelowTheContentDirectory) {
    writeLoose("/inside.txt", "inside");
    // The target really exists, so a refused path cannot be mistaken for one that is merely
    // absent.
    std::ofstream(mRoot / "secret.txt") << "secret";
    TK::FileSystem fs;
    // A ".." component is refused even where the path would end inside again, as in
    // "/sub/../inside.txt"; nothing is resolved first. Names that only begin with two dots, such
    // as "..b", are ordinary, and that path is refused for the real ".." after it.
    const struct {
        const char* path;
        bool opens;
    } cases[] = {
        {"/inside.txt", true},
        {"inside.txt", true},
        {"/sub/../inside.txt", false},
        {"/../secret.txt", false},
        {"..", false},
        {"/..", false},
        {"/a/..b/../../secret.txt", false},
        {"/..inside.txt", false},  // simply absent: not a ".." component
    };
    for (const auto& c : cases) {
        fs.setFileLocation("res", c.path, "default");
        // Each count below must cover this case alone.
        mCapture->clear();
        std::unique_ptr<TK::File> file(fs.open("res", "default"));
        EXPECT_EQ(file != nullptr, c.opens) << c.path;
        if (!c.opens && std::string(c.path) != "/..inside.txt") {
            EXPECT_EQ(mCapture->count("ERROR: Refused path '" + std::string(c.path) + "'"), 1) << c.path;
        }
    }
    // The length is 11 + 1 + 14 = 26 bytes. A C call would stop at the zero and open /inside.txt,
    // so the null result shows that the whole string is judged.
    fs.setFileLocation("nul", std::string("/inside.txt\0/../secret.txt", 26), "default");
    EXPECT_EQ(fs.open("nul", "default"), nullptr);

    // The loose-file reader alone applies the same rule, and has no plain-path fall-back.
    TK::LocalReader reader;
    EXPECT_EQ(reader.open("/../secret.txt"), nullptr);
    EXPECT_EQ(reader.open((mRoot / "secret.txt").string()), nullptr);
    std::unique_ptr<TK::File> inside(reader.open("/inside.txt"));
    EXPECT_NE(inside, nullptr);
    // A directory is not a file.
    std::filesystem::create_directories(media() / "folder");
    EXPECT_EQ(reader.open("/folder"), nullptr);
}

TEST_F(FileSystemTest, ParallelReadsFromAllSourcesGiveTheRightBytes) {
    std::vector<std::pair<std::string, std::string>> packed, zipped, loose;
    std::vector<filestest::ZipMember> members;
    for (int i = 0; i < 4; ++i) {
        // The lengths run from 30000 to 32931 and the fill letter differs by file. Every seventh
        // byte depends on its position, which helps to show data read from a wrong offset. The
        // last letter, T, Z or L, tells the sources apart, since they share the rest.
        std::string data(30000 + 977 * i, static_cast<char>('a' + i));
        for (size_t k = 0; k < data.size(); k += 7)
            data[k] = static_cast<char>(k * (i + 3));
        packed.push_back({"/tkp" + std::to_string(i), data + "T"});
        // Members 0 and 2 are deflated, 1 and 3 stored.
        members.push_back({"zip" + std::to_string(i), data + "Z", i % 2 == 0});
        writeLoose("/loose" + std::to_string(i), data + "L");
        loose.push_back({"/loose" + std::to_string(i), data + "L"});
        zipped.push_back({"/zip" + std::to_string(i), data + "Z"});
    }
    writeTkp(packed);
    filestest::writeZip((media() / "data.zip").string(), members);
    TK::FileSystem fs;
    std::vector<std::pair<std::string, std::string>> all;
    for (auto* group : {&packed, &zipped, &loose})
        for (const auto& [path, data] : *group) {
            // The path doubles as the name. All entries are made before the threads start, so the
            // threads only look them up.
            fs.setFileLocation(path, path, "default");
            all.push_back({path, data});
        }
    // One counter per thread, sized up front, so the threads need no lock for it.
    std::vector<int> failures(6, 0);
    std::vector<std::thread> jobs;
    for (size_t j = 0; j < failures.size(); ++j) {
        // j is captured by value because the loop changes it while the threads run.
        jobs.emplace_back([&, j] {
            for (int round = 0; round < 10; ++round) {
                for (size_t k = 0; k < all.size(); ++k) {
                    // Each thread starts at another file, so different sources are read at the
                    // same time. With 12 files, thread 2 begins at index 2 and wraps to index 0 at
                    // k = 10.
                    const auto& [path, data] = all[(k + j) % all.size()];
                    char* buffer = nullptr;
                    // The result is tested first: after a failure the buffer is null and the other
                    // two conditions must not touch it.
                    if (fs.readFile(&buffer, path, "default") != 0 || std::string(buffer, data.size()) != data ||
                        buffer[data.size()] != 0)
                        ++failures[j];
                    // The caller owns the buffer; deleting null after a failure does nothing.
                    delete[] buffer;
                }
            }
        });
    }
    // The counters may be read only once every thread has ended.
    for (std::thread& job : jobs)
        job.join();
    for (int failure : failures)
        EXPECT_EQ(failure, 0);
}
