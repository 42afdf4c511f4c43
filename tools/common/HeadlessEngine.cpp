#include "HeadlessEngine.h"

#include <SDL2/SDL.h>

#include <cstdio>
#include <cstdlib>

#include "ContentDirectory.h"
#include "NotificationDispatcher.h"
#include "animationeditor/SpriteXmlCache.h"
#include "platform/WindowSystem.h"

namespace toolsupport {

HeadlessEngine::HeadlessEngine(const EngineOptions& options) : mOptions(options) {}

bool HeadlessEngine::start() {
    if (!mOptions.showWindow)
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "%s: %s\n", mOptions.name, SDL_GetError());
        return false;
    }
    mVideo = true;
    gContentDirectory = "./media/";
    TK::EngineNotificationDispatcher::create();
    mDispatcher = true;
    mLog = std::make_unique<TK::LogSystem>();
    mAllocators = std::make_unique<TK::EngineAllocators>();
    mAllocators->init();
    mFiles = std::make_unique<TK::FileSystem>();
    mConfig = std::make_unique<TK::ConfigManager>();
    mFiles->loadFilesLocation();
    mTextures = std::make_unique<TK::TextureManager>();
    mSprites = std::make_unique<TK::SpriteManager<TK::Sprite>>();
    mFastSprites = std::make_unique<TK::SpriteManager<TK::FastSprite>>();
    if (mOptions.fonts)
        mFonts = std::make_unique<TK::UIFontManager>();
    if (mOptions.texts) {
        mTexts = std::make_unique<TK::TextManager>();
        mTexts->load();
    }
    if (mOptions.particles) {
        mFactory = std::make_unique<TK::ObjectFactory>();
        mParticles = std::make_unique<TK::ParticleSystem>();
        mParticles->setAutoUpdate(mOptions.particleAutoUpdate);
    }

    mDesign = mConfig->getCurrentPlatform().resolution;
    mApplication = std::make_unique<Application>(Application::WithoutManagers{});
    WindowInfo* info = mApplication->getWindowInfo();
    info->clientWidth = mDesign.x;
    info->clientHeight = mDesign.y;
    info->window = TK::platform::toNativeWindow(
        SDL_CreateWindow(mOptions.name, SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, mDesign.x, mDesign.y,
                         SDL_WINDOW_OPENGL | (mOptions.showWindow ? 0 : SDL_WINDOW_HIDDEN)));
    if (!info->window) {
        std::fprintf(stderr, "%s: %s\n", mOptions.name, SDL_GetError());
        return false;
    }
    mDevice = std::make_unique<TK::RenderSystem>(mApplication.get());
    mDevice->init();
    return true;
}

HeadlessEngine::~HeadlessEngine() {
    mParticles.reset();
    mFactory.reset();
    mTexts.reset();
    mFonts.reset();
    AE::clearSpriteXmlCache();
    mFastSprites.reset();
    mSprites.reset();
    if (mDevice) {
        mDevice->releaseBatchData();
        mDevice.reset();
    }
    mTextures.reset();
    if (mApplication) {
        if (WindowInfo* info = mApplication->getWindowInfo(); info->window)
            SDL_DestroyWindow(TK::platform::toSdlWindow(info->window));
        mApplication.reset();
    }
    mConfig.reset();
    mFiles.reset();
    mAllocators.reset();
    mLog.reset();
    if (mDispatcher)
        TK::EngineNotificationDispatcher::destroy();
    if (mVideo)
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace toolsupport
