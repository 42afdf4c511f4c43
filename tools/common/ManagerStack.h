#pragma once
// The engine's managers for a program that runs the engine without its application object making
// them (a viewer tool, a benchmark, a test), made in the engine's order and let go in the reverse:
//   the content directory (for the length), SDL video (with a window), the notification
//   dispatcher, the log, the allocators with a file system (over the loose files of the content
//   directory, or over its file lists and archives), the configuration, the texture manager, the
//   sprite managers (plain and fast), the UI font manager, the text manager (loaded), the object
//   factory with the particle system, and the application with a render device on a window.
// This is the one place that order is written.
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
#include "Point.h"
#include "RenderSystem.h"
#include "Sprite.h"
#include "SpriteManager.h"
#include "TextureManager.h"
#include "WindowDevice.h"
#include "ui/TextManager.h"
#include "ui/UIFontManager.h"

namespace toolsupport {

// The configuration's "pc" platform with a design resolution.
TK::ConfigManager::Platform pcPlatform(int width, int height);

// What to make. Every part is left out unless asked for, but the log and the notification
// dispatcher.
struct ManagerParts {
    std::string content{};       // the content directory while open (empty: the current one)
    bool log = true;             // the log system (false: the caller makes its own)
    bool files = false;          // the allocators and a file system over the loose files
    bool fileLists = false;      // the file system reads the content's file lists and archives
                                 // (implies files) and, without a design size, "/config.lua"
    int width = 0;               // design size of a "pc" configuration (0: read or none, as above)
    int height = 0;
    bool textures = false;
    bool sprites = false;        // the plain sprite manager (needs textures)
    bool fastSprites = false;    // the fast sprite manager (needs textures)
    bool fonts = false;          // the UI font manager
    bool texts = false;          // the text manager, loaded (needs the configuration)
    bool particles = false;      // the object factory and the particle system
    bool autoUpdate = false;     // the particle system updates itself (false: the caller updates it)
    const char* window = nullptr;  // title of the window with the device (null: none); its size is
                                   // the design size
    bool showWindow = false;       // false: hidden
    bool withoutShaders = false;   // the device starts as if the driver had no shaders
};

class ManagerStack {
public:
    ManagerStack() = default;
    ~ManagerStack() { close(); }
    ManagerStack(const ManagerStack&) = delete;
    ManagerStack& operator=(const ManagerStack&) = delete;

    // False, with error() saying why, when SDL video or the window cannot be had; what was made
    // stays until close().
    bool open(const ManagerParts& parts);
    // Lets everything go in the reverse order; nothing when not open.
    void close();
    const std::string& error() const { return mError; }

    // The configuration's design size.
    TK::Point design() const { return mConfig->getCurrentPlatform().resolution; }
    TK::FileSystem& files() { return *mFiles; }
    TK::ConfigManager& config() { return *mConfig; }
    TK::TextureManager& textures() { return *mTextures; }
    TK::SpriteManager<TK::Sprite>& sprites() { return *mSprites; }
    TK::SpriteManager<TK::FastSprite>& fastSprites() { return *mFastSprites; }
    TK::UIFontManager& fonts() { return *mFonts; }
    TK::TextManager& texts() { return *mTexts; }
    TK::ObjectFactory& factory() { return *mFactory; }
    TK::ParticleSystem* particles() { return mParticles.get(); }
    Application& application() { return *mApplication; }
    WindowInfo* window() { return mApplication->getWindowInfo(); }
    TK::RenderSystem* device() { return mWindow.device(); }

private:
    bool mOpen = false;
    bool mContent = false;
    std::string mSavedContent;
    bool mVideo = false;
    bool mNotifications = false;
    std::string mError;
    std::unique_ptr<TK::LogSystem> mLog;
    std::unique_ptr<TK::EngineAllocators> mAllocators;
    std::unique_ptr<TK::FileSystem> mFiles;
    std::unique_ptr<TK::ConfigManager> mConfig;
    std::unique_ptr<TK::TextureManager> mTextures;
    std::unique_ptr<TK::SpriteManager<TK::Sprite>> mSprites;
    std::unique_ptr<TK::SpriteManager<TK::FastSprite>> mFastSprites;
    std::unique_ptr<TK::UIFontManager> mFonts;
    std::unique_ptr<TK::TextManager> mTexts;
    std::unique_ptr<TK::ObjectFactory> mFactory;
    std::unique_ptr<TK::ParticleSystem> mParticles;
    std::unique_ptr<Application> mApplication;
    WindowDevice mWindow;
};

}  // namespace toolsupport
