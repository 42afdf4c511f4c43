#pragma once
// Set-up shared by the data-reader tests: a fresh temporary content directory with a file system
// over it, a log system and the engine allocators.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <unistd.h>

#include "ContentDirectory.h"
#include "EngineAllocators.h"
#include "FileSystem.h"
#include "LogSystem.h"

namespace datatest {

class ContentTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string leaf = "pelloran_data_" + std::to_string(::getpid()) + "_" + info->test_suite_name() + "_" +
                           info->name();
        for (char& c : leaf)
            if (c == '/')
                c = '_';
        mRoot = std::filesystem::temp_directory_path() / leaf;
        std::filesystem::remove_all(mRoot);
        std::filesystem::create_directories(mRoot / "media");
        mSavedContentDirectory = gContentDirectory;
        gContentDirectory = (mRoot / "media").string() + "/";
        mLog = std::make_unique<TK::LogSystem>();
        mAllocators = std::make_unique<TK::EngineAllocators>();
        mAllocators->init();
        mFileSystem = std::make_unique<TK::FileSystem>();
    }
    void TearDown() override {
        mFileSystem.reset();
        mAllocators.reset();
        mLog.reset();
        gContentDirectory = mSavedContentDirectory;
        std::filesystem::remove_all(mRoot);
    }

    // Writes a loose file below the content directory ("/a/b.lua") and, when a resource name is
    // given, lists it in the package.
    void addFile(const std::string& path, const std::string& data, const std::string& name = "",
                 const std::string& package = "default") {
        std::filesystem::path target = mRoot / "media" / path.substr(path[0] == '/' ? 1 : 0);
        std::filesystem::create_directories(target.parent_path());
        std::ofstream(target, std::ios::binary).write(data.data(), static_cast<std::streamsize>(data.size()));
        if (!name.empty())
            mFileSystem->setFileLocation(name, path, package);
    }

    TK::FileSystem& fs() { return *mFileSystem; }

    std::filesystem::path mRoot;
    std::string mSavedContentDirectory;
    std::unique_ptr<TK::LogSystem> mLog;
    std::unique_ptr<TK::EngineAllocators> mAllocators;
    std::unique_ptr<TK::FileSystem> mFileSystem;
};

}  // namespace datatest
