#pragma once
// Shared set-up of the sprite tests: a log system, the engine allocators and a file system whose
// only reader serves loose files below a chosen content directory.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ContentDirectory.h"
#include "EngineAllocators.h"
#include "FileSystem.h"
#include "LocalReader.h"
#include "LogSystem.h"

namespace spritestest {

class ContentEnvironment {
public:
    explicit ContentEnvironment(const std::string& directory) : mSavedDirectory(gContentDirectory) {
        gContentDirectory = directory;
        mLog = std::make_unique<TK::LogSystem>();
        mAllocators = std::make_unique<TK::EngineAllocators>();
        mAllocators->init();
        mFiles = std::make_unique<TK::FileSystem>(TK::FileSystem::NoReaders{});
        mFiles->addReader(new TK::LocalReader());
    }
    ~ContentEnvironment() {
        mFiles.reset();
        mAllocators.reset();
        mLog.reset();
        gContentDirectory = mSavedDirectory;
    }
    void map(const std::string& name, const std::string& path) { mFiles->setFileLocation(name, path, "default"); }

private:
    std::string mSavedDirectory;
    std::unique_ptr<TK::LogSystem> mLog;
    std::unique_ptr<TK::EngineAllocators> mAllocators;
    std::unique_ptr<TK::FileSystem> mFiles;
};

}  // namespace spritestest
