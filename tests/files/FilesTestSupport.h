#pragma once
// Shared set-up of the file tests: a fresh temporary content directory per test, a log system,
// and helpers that write the fixtures (loose files, package archives, zip archives).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <minizip/zip.h>

#include "File.h"
#include "LogSystem.h"
#include "support/LogCapture.h"
#include "support/TempContent.h"
#include "TkpWriter.h"

namespace filestest {

inline std::vector<char> bytes(const std::string& text) { return std::vector<char>(text.begin(), text.end()); }

// Reads the whole of a file through its read() in pieces of `chunk` bytes; fails the test on a
// negative result.
inline std::string readAll(TK::File* file, int chunk = 4096) {
    std::string result;
    std::vector<char> buffer(static_cast<size_t>(chunk));
    for (;;) {
        int got = file->read(buffer.data(), chunk);
        EXPECT_GE(got, 0);
        if (got <= 0)
            break;
        result.append(buffer.data(), static_cast<size_t>(got));
    }
    return result;
}

struct ZipMember {
    std::string name;
    std::string data;
    bool deflate = true;
};

// Writes a zip archive with minizip's writer.
inline void writeZip(const std::string& path, const std::vector<ZipMember>& members) {
    zipFile zip = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
    ASSERT_NE(zip, nullptr) << path;
    for (const ZipMember& member : members) {
        zip_fileinfo info{};
        ASSERT_EQ(zipOpenNewFileInZip64(zip, member.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr,
                                        member.deflate ? Z_DEFLATED : 0, member.deflate ? 6 : 0, 0),
                  ZIP_OK);
        ASSERT_EQ(zipWriteInFileInZip(zip, member.data.data(), static_cast<unsigned>(member.data.size())), ZIP_OK);
        ASSERT_EQ(zipCloseFileInZip(zip), ZIP_OK);
    }
    ASSERT_EQ(zipClose(zip, nullptr), ZIP_OK);
}

using LogCapture = testsupport::LogCapture;

class ContentDirTest : public ::testing::Test {
protected:
    void SetUp() override {
        mContent = std::make_unique<testsupport::TempContent>("pelloran_files");
        mRoot = mContent->root();
        setenv("TK_LOG", "off", 1);
        mLog = std::make_unique<testsupport::LogScope>();
        mCapture = mLog->lines;
    }
    void TearDown() override {
        mLog.reset();
        mContent.reset();
    }

    std::filesystem::path media() const { return mContent->media(); }

    // Writes a file below the content directory (path as the file lists write it, "/a/b.txt").
    void writeLoose(const std::string& path, const std::string& data) { mContent->write(path, data); }

    void writeFile(const std::filesystem::path& target, const std::vector<char>& data) {
        testsupport::writeFile(target, data);
    }

    std::vector<char> readRaw(const std::filesystem::path& source) {
        std::ifstream in(source, std::ios::binary);
        return std::vector<char>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    // Packs (name, data) pairs into the content directory's "/data.tkp".
    void writeTkp(const std::vector<std::pair<std::string, std::string>>& files) {
        TK::TkpWriter writer;
        for (const auto& [name, data] : files) {
            std::string error;
            ASSERT_TRUE(writer.addData(name, bytes(data), &error)) << error;
        }
        std::string error;
        ASSERT_TRUE(writer.write((media() / "data.tkp").string(), &error)) << error;
    }

    std::unique_ptr<testsupport::TempContent> mContent;
    std::filesystem::path mRoot;
    std::unique_ptr<testsupport::LogScope> mLog;  // a log system of the test's own
    LogCapture* mCapture = nullptr;               // owned by the log
};

}  // namespace filestest
