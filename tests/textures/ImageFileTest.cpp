// The writers' whole-file helpers: what is written reads back byte for byte, empty data included,
// and a file that cannot be opened is reported.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "ImageWriter.h"
#include "TextureTestSupport.h"

namespace {

TEST(ImageFile, WrittenBytesReadBackUnchanged) {
    textest::TempDir dir;
    ASSERT_TRUE(dir.ok());
    struct Case {
        const char* name;
        size_t size;
    } cases[] = {
        {"empty", 0},  // an empty vector holds no buffer: nothing may be written from it
        {"one byte", 1},
        {"over the read buffer", 65536 * 2 + 7},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes(c.size);
        for (size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = static_cast<uint8_t>(i * 31 + 7);
        const std::string path = dir.file(std::string(c.name) + ".bin");
        ASSERT_TRUE(TK::ImageWriter::writeFile(path, bytes)) << c.name;
        EXPECT_EQ(std::filesystem::file_size(path), c.size) << c.name;
        std::vector<uint8_t> back{1, 2, 3};
        ASSERT_TRUE(TK::ImageWriter::readFile(path, back)) << c.name;
        EXPECT_EQ(back, bytes) << c.name;
    }
}

TEST(ImageFile, FilesThatCannotBeOpenedAreReported) {
    textest::TempDir dir;
    ASSERT_TRUE(dir.ok());
    const std::string missing = dir.file("no_such_folder/file.bin");
    EXPECT_FALSE(TK::ImageWriter::writeFile(missing, {1, 2, 3}));
    EXPECT_FALSE(std::filesystem::exists(missing));
    EXPECT_FALSE(TK::ImageWriter::writeFile(missing, {})) << "empty data too";
    std::vector<uint8_t> bytes{9};
    EXPECT_FALSE(TK::ImageWriter::readFile(missing, bytes));
    EXPECT_FALSE(TK::ImageWriter::readFile(dir.path().string() + "/absent.bin", bytes));
}

}  // namespace
