// The social data file "facebook_data.dat": written through the save-file container and read back,
// and damaged files, which are reported and never taken in.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "SaveFile.h"
#include "SaveStream.h"
#include "facebook/FacebookDataSaver.h"
#include "support/FileRights.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

std::vector<uint8_t> readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

void writeAll(const fs::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// A container with a checksum that is right for the payload.
void writeContainer(const std::string& folder, const std::vector<uint8_t>& payload) {
    ASSERT_EQ(writeSaveFileTo(folder, "facebook_data.dat", payload.data(), payload.size(), saveVersionWord()), 0);
}

std::vector<uint8_t> payloadOf(uint32_t count, const std::vector<uint64_t>& values, size_t extra = 0) {
    std::vector<uint8_t> bytes;
    SaveWriter out(bytes);
    out.writeU32(count);
    for (uint64_t v : values)
        out.writeU64(v);
    bytes.resize(bytes.size() + extra, 0);
    return bytes;
}

}  // namespace

TEST(SocialDataFile, WrittenAndReadBack) {
    testsupport::TempDir scratch("social_data");
    const std::string folder = scratch.path().string() + "/";
    {
        FacebookDataSaver saver;
        saver.setFolder(folder);
        // The game's list is empty: the payload is the four bytes of a zero count.
        ASSERT_TRUE(saver.save());
        std::vector<uint8_t> data;
        ASSERT_TRUE(readSaveFileDataFrom(folder, "facebook_data.dat", saveVersionWord(), data));
        EXPECT_EQ(data, (std::vector<uint8_t>{0, 0, 0, 0}));
        // Saving twice writes the same file, nothing appended.
        const std::vector<uint8_t> once = readAll(scratch.path() / "facebook_data.dat");
        ASSERT_TRUE(saver.save());
        EXPECT_EQ(readAll(scratch.path() / "facebook_data.dat"), once);

        saver.getEntries() = {{1, 2}, {0xFFFFFFFFFFFFFFFFull, 86400}};
        ASSERT_TRUE(saver.save());
    }
    FacebookDataSaver reader;
    reader.setFolder(folder);
    EXPECT_TRUE(reader.load());
    EXPECT_EQ(reader.getEntries(),
              (std::vector<FacebookDataSaver::Entry>{{1, 2}, {0xFFFFFFFFFFFFFFFFull, 86400}}));
}

TEST(SocialDataFile, AMissingFileIsAnEmptyList) {
    testsupport::TempDir scratch("social_data_missing");
    FacebookDataSaver reader;
    reader.setFolder(scratch.path().string() + "/");
    reader.getEntries() = {{5, 6}};
    EXPECT_TRUE(reader.load());
    EXPECT_TRUE(reader.getEntries().empty());
}

// Every damaged file is refused aloud and none is taken in, whether the save-file container refuses
// it or its payload does not parse behind a good header: it stays where it is until the next save,
// which keeps it beside as "facebook_data.dat.damaged", byte for byte.
TEST(SocialDataFile, EveryDamagedFileIsRefusedAndKeptBesideByTheNextSave) {
    testsupport::LogScope log;
    struct Case {
        const char* what;
        std::function<void(const std::string& folder, const fs::path& file)> make;
        const char* told;
    };
    const Case cases[] = {
        {"count larger than the entries", [](const std::string& f, const fs::path&) { writeContainer(f, payloadOf(5, {1, 2})); }, "does not parse"},
        {"a huge count", [](const std::string& f, const fs::path&) { writeContainer(f, payloadOf(0xFFFFFFFFu, {})); }, "does not parse"},
        {"bytes after the last entry", [](const std::string& f, const fs::path&) { writeContainer(f, payloadOf(1, {1, 2}, 3)); }, "does not parse"},
        {"shorter than a count", [](const std::string& f, const fs::path&) { writeContainer(f, {1, 0}); }, "does not parse"},
        {"a byte changed after writing",
         [](const std::string& f, const fs::path& file) {
             writeContainer(f, payloadOf(1, {7, 9}));
             std::vector<uint8_t> bytes = readAll(file);
             bytes[14] ^= 0x40;
             writeAll(file, bytes);
         }, "checksum"},
        {"only part of the header", [](const std::string&, const fs::path& file) { writeAll(file, {1, 2, 3}); }, "size"},
        {"empty", [](const std::string&, const fs::path& file) { writeAll(file, {}); }, "size"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::TempDir scratch("social_data_bad");
        const std::string folder = scratch.path().string() + "/";
        const fs::path file = scratch.path() / "facebook_data.dat";
        const fs::path aside = scratch.path() / "facebook_data.dat.damaged";
        c.make(folder, file);
        const std::vector<uint8_t> before = readAll(file);
        log.lines->clear();
        FacebookDataSaver reader;
        reader.setFolder(folder);
        reader.getEntries() = {{5, 6}};
        EXPECT_FALSE(reader.load());
        EXPECT_TRUE(reader.getEntries().empty());
        EXPECT_TRUE(log.lines->has("WARNING: The save file " + file.string() + " is refused", c.told))
            << ::testing::PrintToString(log.lines->lines());
        EXPECT_EQ(readAll(file), before);
        EXPECT_FALSE(fs::exists(aside));

        ASSERT_TRUE(reader.save());
        EXPECT_EQ(readAll(aside), before);
        std::vector<uint8_t> data;
        ASSERT_TRUE(readSaveFileDataFrom(folder, "facebook_data.dat", saveVersionWord(), data));
        EXPECT_EQ(data, (std::vector<uint8_t>{0, 0, 0, 0}));
    }
}

// A file that stands but cannot be opened is the player's all the same: it is refused as the
// container refuses a damaged one, and the next save keeps it beside as it was and writes a file
// of its own.
TEST(SocialDataFile, AFileWithoutTheRightToReadItIsKeptBesideByTheNextSave) {
    testsupport::LogScope log;
    testsupport::TempDir scratch("social_data_unreadable");
    const std::string folder = scratch.path().string() + "/";
    const fs::path file = scratch.path() / "facebook_data.dat";
    const fs::path aside = scratch.path() / "facebook_data.dat.damaged";
    writeContainer(folder, payloadOf(1, {7, 9}));
    const std::vector<uint8_t> before = readAll(file);
    fs::permissions(file, fs::perms::none);
    FacebookDataSaver saver;
    saver.setFolder(folder);
    {
        testsupport::OrdinaryFileRights rights;
        if (!rights.ok())
            GTEST_SKIP() << "run as root whose capabilities could not be lowered, this test reads a file of "
                            "mode 000: a file without the right to read it cannot be made";
        EXPECT_FALSE(saver.load());
        EXPECT_TRUE(saver.getEntries().empty());
        EXPECT_TRUE(log.lines->has("WARNING:", "cannot be opened")) << ::testing::PrintToString(log.lines->lines());
        EXPECT_FALSE(fs::exists(aside));
        ASSERT_TRUE(saver.save());
        ASSERT_TRUE(fs::exists(aside));
    }
    EXPECT_EQ(fs::status(aside).permissions(), fs::perms::none);
    fs::permissions(aside, fs::perms::owner_read);
    EXPECT_EQ(readAll(aside), before);
    std::vector<uint8_t> data;
    ASSERT_TRUE(readSaveFileDataFrom(folder, "facebook_data.dat", saveVersionWord(), data));
    EXPECT_EQ(data, (std::vector<uint8_t>{0, 0, 0, 0}));
}
