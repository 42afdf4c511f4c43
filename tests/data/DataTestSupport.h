#pragma once
// Set-up shared by the data-reader tests: a fresh temporary content directory with a file system
// over it, a log system and the engine allocators.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "EngineAllocators.h"
#include "FileSystem.h"
#include "LogSystem.h"
#include "support/TempContent.h"

namespace datatest {

class ContentTest : public ::testing::Test {
protected:
    void SetUp() override {
        mContent = std::make_unique<testsupport::TempContent>("pelloran_data");
        mRoot = mContent->root();
        mLog = std::make_unique<TK::LogSystem>();
        mAllocators = std::make_unique<TK::EngineAllocators>();
        mAllocators->init();
        mFileSystem = std::make_unique<TK::FileSystem>();
    }
    void TearDown() override {
        mFileSystem.reset();
        mAllocators.reset();
        mLog.reset();
        mContent.reset();
    }

    // Writes a loose file below the content directory ("/a/b.lua") and, when a resource name is
    // given, lists it in the package.
    void addFile(const std::string& path, const std::string& data, const std::string& name = "",
                 const std::string& package = "default") {
        mContent->write(path, data);
        if (!name.empty())
            mFileSystem->setFileLocation(name, path, package);
    }

    TK::FileSystem& fs() { return *mFileSystem; }

    std::unique_ptr<testsupport::TempContent> mContent;
    std::filesystem::path mRoot;
    std::unique_ptr<TK::LogSystem> mLog;
    std::unique_ptr<TK::EngineAllocators> mAllocators;
    std::unique_ptr<TK::FileSystem> mFileSystem;
};

}  // namespace datatest
