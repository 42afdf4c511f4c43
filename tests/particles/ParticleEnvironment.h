#pragma once
// Set-up shared by the particle tests: log capture, engine allocators, the object factory and
// the particle system over a file system that serves either the bundled content ("./media/"
// through its file lists) or a temporary content directory whose files a test writes.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "ConfigManager.h"
#include "EngineAllocators.h"
#include "FileSystem.h"
#include "LocalReader.h"
#include "LogSystem.h"
#include "ObjectFactory.h"
#include "ParticleSystem.h"
#include "support/LogCapture.h"
#include "support/TempContent.h"

namespace particlestest {

// The text of a bundled content file (path below media/).
inline std::string bundledText(const std::string& path) {
    std::ifstream in(std::string(PELLORAN_SOURCE_DIR) + "/media/" + path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Replaces the first occurrence; fails the test when the text is not there.
inline std::string replaced(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

class Environment {
public:
    // bundled: the real content through its file lists; otherwise an empty temporary content
    // directory filled with write().
    explicit Environment(bool bundled) {
        if (bundled)
            mBundled = std::make_unique<testsupport::ContentDirectoryScope>("./media/");
        else
            mTemp = std::make_unique<testsupport::TempContent>("particles");
        mAllocators = std::make_unique<TK::EngineAllocators>();
        mAllocators->init();
        if (bundled) {
            mFiles = std::make_unique<TK::FileSystem>();
            mConfig = std::make_unique<TK::ConfigManager>();
            mFiles->loadFilesLocation();
        } else {
            mFiles = std::make_unique<TK::FileSystem>(TK::FileSystem::NoReaders{});
            mFiles->addReader(new TK::LocalReader());
        }
        mFactory = std::make_unique<TK::ObjectFactory>();
        mSystem = std::make_unique<TK::ParticleSystem>();
    }
    ~Environment() {
        mSystem.reset();
        mFactory.reset();
        mConfig.reset();
        mFiles.reset();
        mAllocators.reset();
    }

    // Writes a file into the temporary content and lists it under the resource name.
    void write(const std::string& name, const std::string& text) {
        const std::string path = "/" + name + ".txt";
        mTemp->write(path, text);
        mFiles->setFileLocation(name, path, "default");
    }

    TK::ParticleSystem& system() { return *mSystem; }
    testsupport::LogCapture& lines() { return *mLog.lines; }

private:
    testsupport::LogScope mLog;
    std::unique_ptr<testsupport::ContentDirectoryScope> mBundled;
    std::unique_ptr<testsupport::TempContent> mTemp;
    std::unique_ptr<TK::EngineAllocators> mAllocators;
    std::unique_ptr<TK::FileSystem> mFiles;
    std::unique_ptr<TK::ConfigManager> mConfig;
    std::unique_ptr<TK::ObjectFactory> mFactory;
    std::unique_ptr<TK::ParticleSystem> mSystem;
};

}  // namespace particlestest
