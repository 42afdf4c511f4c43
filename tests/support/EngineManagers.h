#pragma once
// The engine managers a test program or suite needs, made in the engine's order and let go in the
// reverse, in place of a hand-written list in every fixture:
//   the content directory (for the length), the log, the allocators with a file system that reads
//   the loose files of the content directory, the notification dispatcher, the configuration
//   ("pc" platform of the design size), the texture manager, the sprite managers (plain and
//   fast), the object factory with the particle system, and
//   the application with a render device on a hidden window (SDL video for the length).
// A suite opens it in SetUpTestSuite and closes it in TearDownTestSuite:
//   ASSERT_TRUE(sEngine.open({.content = dir, .files = true, .width = 128, .height = 64,
//                             .sprites = true, .window = "sprite test"}));
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Application.h"
#include "ConfigManager.h"
#include "EngineAllocators.h"
#include "FastSprite.h"
#include "FileSystem.h"
#include "LogSystem.h"
#include "ObjectFactory.h"
#include "ParticleSystem.h"
#include "RenderSystem.h"
#include "Sprite.h"
#include "SpriteManager.h"
#include "TextureManager.h"
#include "support/RenderDevice.h"
#include "support/TempContent.h"

namespace testsupport {

// What to make. Every part is left out unless asked for, but the log and the notification
// dispatcher.
struct EngineParts {
    std::string content;         // the content directory while open (empty: the current one)
    bool log = true;             // the log system (false: the test makes its own)
    bool files = false;          // the allocators and a file system over the loose files
    int width = 0;               // design size of the configuration (0: no configuration)
    int height = 0;
    bool textures = false;
    bool sprites = false;        // the plain sprite manager (needs textures)
    bool fastSprites = false;    // the fast sprite manager (needs textures)
    bool particles = false;      // the object factory and the particle system
    bool autoUpdate = false;     // the particle system updates itself (false: the test updates it)
    const char* window = nullptr;  // title of the hidden window with the device (null: none)
    bool withoutShaders = false;   // the device starts as if the driver had no shaders
};

class EngineManagers {
public:
    EngineManagers() = default;
    ~EngineManagers() { close(); }
    EngineManagers(const EngineManagers&) = delete;
    EngineManagers& operator=(const EngineManagers&) = delete;

    ::testing::AssertionResult open(const EngineParts& parts);
    // Lets everything go in the reverse order; nothing when not open.
    void close();

    // Lists a file of the content directory under a name in package "default".
    void map(const std::string& name, const std::string& path);

    TK::FileSystem& files() { return *mFiles; }
    TK::ConfigManager& config() { return *mConfig; }
    TK::TextureManager& textures() { return *mTextures; }
    TK::SpriteManager<TK::Sprite>& sprites() { return *mSprites; }
    TK::SpriteManager<TK::FastSprite>& fastSprites() { return *mFastSprites; }
    TK::ObjectFactory& factory() { return *mFactory; }
    TK::ParticleSystem& particles() { return *mParticles; }
    Application& application() { return *mApplication; }
    TK::RenderSystem* device() { return mWindow ? mWindow->device() : nullptr; }

private:
    bool mOpen = false;
    bool mNotifications = false;
    bool mVideo = false;
    std::unique_ptr<ContentDirectoryScope> mContent;
    std::unique_ptr<TK::LogSystem> mLog;
    std::unique_ptr<TK::EngineAllocators> mAllocators;
    std::unique_ptr<TK::FileSystem> mFiles;
    std::unique_ptr<TK::ConfigManager> mConfig;
    std::unique_ptr<TK::TextureManager> mTextures;
    std::unique_ptr<TK::SpriteManager<TK::Sprite>> mSprites;
    std::unique_ptr<TK::SpriteManager<TK::FastSprite>> mFastSprites;
    std::unique_ptr<TK::ObjectFactory> mFactory;
    std::unique_ptr<TK::ParticleSystem> mParticles;
    std::unique_ptr<Application> mApplication;
    std::unique_ptr<DeviceWindow> mWindow;
};

}  // namespace testsupport
