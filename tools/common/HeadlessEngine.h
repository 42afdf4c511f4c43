#pragma once
// The engine as the viewer tools and benchmarks run it: SDL video, the bundled content
// ("./media/") through its file lists, the configuration of "/config.lua", the log, the
// allocators, textures and sprite managers, optionally the UI fonts, the texts and the particle
// system, and a window of the design size with its render device. Hidden (on the off-screen video
// driver unless another is chosen) unless shown. Everything goes again, in the reverse order,
// when the engine is destroyed.
#include <memory>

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
#include "WindowInfo.h"
#include "ui/TextManager.h"
#include "ui/UIFontManager.h"

namespace toolsupport {

struct EngineOptions {
    const char* name = "tool";   // the window's title and the prefix of error messages
    bool showWindow = false;     // false: a hidden window on the off-screen driver
    bool fonts = false;          // the UI font manager
    bool texts = false;          // the text manager, loaded
    bool particles = false;      // the object factory and the particle system
    bool particleAutoUpdate = true;
};

class HeadlessEngine {
public:
    explicit HeadlessEngine(const EngineOptions& options);
    ~HeadlessEngine();
    HeadlessEngine(const HeadlessEngine&) = delete;
    HeadlessEngine& operator=(const HeadlessEngine&) = delete;

    // Starts everything; false (with "NAME: why" on stderr) when SDL video or the window cannot
    // be had.
    bool start();

    TK::Point design() const { return mDesign; }
    Application& application() { return *mApplication; }
    WindowInfo* window() { return mApplication->getWindowInfo(); }
    TK::RenderSystem* device() { return mDevice.get(); }
    TK::TextureManager& textures() { return *mTextures; }
    TK::SpriteManager<TK::Sprite>& sprites() { return *mSprites; }
    TK::ConfigManager& config() { return *mConfig; }
    TK::ParticleSystem* particles() { return mParticles.get(); }

private:
    EngineOptions mOptions;
    bool mVideo = false;
    bool mDispatcher = false;
    TK::Point mDesign;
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
    std::unique_ptr<TK::RenderSystem> mDevice;
};

}  // namespace toolsupport
