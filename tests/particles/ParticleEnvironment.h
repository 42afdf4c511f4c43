#pragma once
// Set-up shared by the particle tests (EngineManagers): log capture, engine allocators, the object
// factory and the particle system over a file system that serves either the bundled content
// ("./media/" through its file lists) or a temporary content directory whose files a test writes.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "ParticleSystem.h"
#include "support/EngineManagers.h"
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
    // directory filled with write(). The log is the capture's.
    explicit Environment(bool bundled) {
        if (!bundled)
            mTemp = std::make_unique<testsupport::TempContent>("particles");
        EXPECT_TRUE(mManagers.open({.content = bundled ? "./media/" : "", .log = false, .files = true,
                                    .fileLists = bundled, .particles = true, .autoUpdate = true}));
    }

    // Writes a file into the temporary content and lists it under the resource name.
    void write(const std::string& name, const std::string& text) {
        const std::string path = "/" + name + ".txt";
        mTemp->write(path, text);
        mManagers.map(name, path);
    }

    TK::ParticleSystem& system() { return *mManagers.particles(); }
    testsupport::LogCapture& lines() { return *mLog.lines; }

private:
    testsupport::LogScope mLog;
    std::unique_ptr<testsupport::TempContent> mTemp;
    testsupport::EngineManagers mManagers;
};

}  // namespace particlestest
