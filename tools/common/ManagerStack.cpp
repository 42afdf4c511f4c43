/*
 * Makes the engine parts that ManagerParts asks for, one after another, and lets them go again.
 * open() first closes what an earlier open() made, then sets mOpen before any step that can fail,
 * so that close() also clears up after an open() that stopped halfway. The parts held in pointers
 * are simply reset, while mContent, mVideo and mNotifications record the global steps, so that
 * close() undoes just those that were taken.
 */
#include "ManagerStack.h"

#include <SDL2/SDL.h>

#include "ContentDirectory.h"
#include "LocalReader.h"
#include "NotificationDispatcher.h"
#include "animationeditor/SpriteXmlCache.h"

namespace toolsupport {

TK::ConfigManager::Platform pcPlatform(int width, int height) {
    TK::ConfigManager::Platform pc;
    pc.name = "pc";
    pc.resolution = TK::Point(width, height);
    return pc;
}

bool ManagerStack::open(const ManagerParts& parts) {
    close();
    mOpen = true;
    // Only open() clears the message, so error() can still be read after close().
    mError.clear();
    if (!parts.content.empty()) {
        // The close() above has already put back an earlier directory: opening with "a" and then
        // with "b" saves the one from before "a".
        mSavedContent = gContentDirectory;
        gContentDirectory = parts.content;
        mContent = true;
    }
    if (parts.window) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            mError = std::string("no SDL video: ") + SDL_GetError();
            return false;
        }
        mVideo = true;
    }
    TK::EngineNotificationDispatcher::create();
    mNotifications = true;
    if (parts.log)
        mLog = std::make_unique<TK::LogSystem>();
    if (parts.files || parts.fileLists) {
        mAllocators = std::make_unique<TK::EngineAllocators>();
        mAllocators->init();
        if (parts.fileLists) {
            mFiles = std::make_unique<TK::FileSystem>();
        } else {
            mFiles = std::make_unique<TK::FileSystem>(TK::FileSystem::NoReaders{});
            mFiles->addReader(new TK::LocalReader());
        }
    }
    // The width alone decides: 0 x 768 makes no "pc" platform, and a width above 0 wins over
    // fileLists.
    if (parts.width > 0)
        mConfig = std::make_unique<TK::ConfigManager>(pcPlatform(parts.width, parts.height));
    else if (parts.fileLists)
        mConfig = std::make_unique<TK::ConfigManager>();
    if (parts.fileLists)
        mFiles->loadFilesLocation();
    // Either kind of sprite manager brings the texture manager with it, even when textures is
    // false.
    if (parts.textures || parts.sprites || parts.fastSprites)
        mTextures = std::make_unique<TK::TextureManager>();
    if (parts.sprites)
        mSprites = std::make_unique<TK::SpriteManager<TK::Sprite>>();
    if (parts.fastSprites)
        mFastSprites = std::make_unique<TK::SpriteManager<TK::FastSprite>>();
    if (parts.fonts)
        mFonts = std::make_unique<TK::UIFontManager>();
    if (parts.texts) {
        mTexts = std::make_unique<TK::TextManager>();
        mTexts->load();
    }
    if (parts.particles) {
        mFactory = std::make_unique<TK::ObjectFactory>();
        mParticles = std::make_unique<TK::ParticleSystem>();
        mParticles->setAutoUpdate(parts.autoUpdate);
    }
    if (parts.window) {
        const TK::Point size = mConfig ? design() : TK::Point(parts.width, parts.height);
        mApplication = std::make_unique<Application>(Application::WithoutManagers{});
        if (!mWindow.open(*mApplication, size.x, size.y, parts.window, parts.showWindow, parts.withoutShaders)) {
            mError = "no window: " + mWindow.error();
            return false;
        }
    }
    return true;
}

void ManagerStack::close() {
    if (!mOpen)
        return;
    mParticles.reset();
    mFactory.reset();
    mTexts.reset();
    mFonts.reset();
    AE::clearSpriteXmlCache();  // its readers read the files of this content
    mFastSprites.reset();
    mSprites.reset();
    mWindow.closeDevice();
    mTextures.reset();
    // The window was opened on the application, so it closes before the application goes.
    mWindow.close();
    mApplication.reset();
    mConfig.reset();
    mFiles.reset();
    mAllocators.reset();
    mLog.reset();
    if (mNotifications)
        TK::EngineNotificationDispatcher::destroy();
    // Cleared for the next open(): if that one stops at SDL video, close() must not destroy a
    // dispatcher it never created.
    mNotifications = false;
    if (mVideo)
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    mVideo = false;
    if (mContent)
        gContentDirectory = mSavedContent;
    mContent = false;
    mOpen = false;
}

}  // namespace toolsupport
