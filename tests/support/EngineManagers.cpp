#include "support/EngineManagers.h"

#include <SDL2/SDL.h>

#include "LocalReader.h"
#include "NotificationDispatcher.h"

namespace testsupport {

::testing::AssertionResult EngineManagers::open(const EngineParts& parts) {
    close();
    mOpen = true;
    if (!parts.content.empty())
        mContent = std::make_unique<ContentDirectoryScope>(parts.content);
    if (parts.log)
        mLog = std::make_unique<TK::LogSystem>();
    if (parts.files) {
        mAllocators = std::make_unique<TK::EngineAllocators>();
        mAllocators->init();
        mFiles = std::make_unique<TK::FileSystem>(TK::FileSystem::NoReaders{});
        mFiles->addReader(new TK::LocalReader());
    }
    TK::EngineNotificationDispatcher::create();
    mNotifications = true;
    if (parts.width > 0)
        mConfig = std::make_unique<TK::ConfigManager>(pcPlatform(parts.width, parts.height));
    if (parts.textures || parts.sprites || parts.fastSprites)
        mTextures = std::make_unique<TK::TextureManager>();
    if (parts.sprites)
        mSprites = std::make_unique<TK::SpriteManager<TK::Sprite>>();
    if (parts.fastSprites)
        mFastSprites = std::make_unique<TK::SpriteManager<TK::FastSprite>>();
    if (parts.particles) {
        mFactory = std::make_unique<TK::ObjectFactory>();
        mParticles = std::make_unique<TK::ParticleSystem>();
        mParticles->setAutoUpdate(parts.autoUpdate);
    }
    if (parts.window) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
            return ::testing::AssertionFailure() << "no SDL video: " << SDL_GetError();
        mVideo = true;
        mApplication = std::make_unique<Application>(Application::WithoutManagers{});
        mWindow = std::make_unique<DeviceWindow>();
        return mWindow->open(*mApplication, parts.width, parts.height, parts.window, parts.withoutShaders);
    }
    return ::testing::AssertionSuccess();
}

void EngineManagers::close() {
    if (!mOpen)
        return;
    mParticles.reset();
    mFactory.reset();
    mFastSprites.reset();
    mSprites.reset();
    mWindow.reset();  // the device, then the window
    mApplication.reset();
    mTextures.reset();
    mConfig.reset();
    if (mNotifications)
        TK::EngineNotificationDispatcher::destroy();
    mNotifications = false;
    mFiles.reset();
    mAllocators.reset();
    mLog.reset();
    mContent.reset();
    if (mVideo)
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    mVideo = false;
    mOpen = false;
}

void EngineManagers::map(const std::string& name, const std::string& path) {
    mFiles->setFileLocation(name, path, "default");
}

}  // namespace testsupport
