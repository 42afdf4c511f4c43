/*
 * Sets up and takes down the engine services that drawing tests need, and reads drawn frames back
 * as images. DeviceProgram builds its services in order, ending with the window, and
 * DeviceEnvironment keeps one such program open between its SetUp and TearDown. UIContent makes a
 * separate set of managers over a temporary content directory, which tests fill with files.
 */
#include "support/UIDevice.h"

#include <SDL2/SDL.h>

#include <fstream>
#include <sstream>

namespace testsupport {

void DeviceProgram::open() {
    // A failure here returns with the later parts still null; close can run all the same, since
    // resetting an empty pointer does nothing.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    // The directory is switched before the file system is made and loads its file locations.
    if (mContentKind == ProgramContent::Bundled)
        mContent = std::make_unique<ContentDirectoryScope>("./media/");
    mLog = std::make_unique<TK::LogSystem>();
    TK::EngineNotificationDispatcher::create();
    if (mContentKind == ProgramContent::Bundled) {
        mAllocators = std::make_unique<TK::EngineAllocators>();
        mAllocators->init();
        mFiles = std::make_unique<TK::FileSystem>();
        mConfig = std::make_unique<TK::ConfigManager>();
        mFiles->loadFilesLocation();
    } else {
        setLanguage("en");
    }
    mApplication = std::make_unique<Application>(Application::WithoutManagers{});
    mWindow = std::make_unique<DeviceWindow>();
    ASSERT_TRUE(mWindow->open(*mApplication, mWidth, mHeight, mTitle));
}

void DeviceProgram::close() {
    // The window goes before the application, because closing it destroys the window held in the
    // application's record. The log outlives the services above it.
    mWindow.reset();
    mApplication.reset();
    mConfig.reset();
    mFiles.reset();
    mAllocators.reset();
    TK::EngineNotificationDispatcher::destroy();
    mLog.reset();
    mContent.reset();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void DeviceProgram::setLanguage(const std::string& language) {
    // The platform in use stays (the bundled content's own, or "pc" of the design size).
    const TK::ConfigManager::Platform platform = mConfig ? mConfig->getCurrentPlatform() : pcPlatform(mWidth, mHeight);
    // Reset first so that two configurations never exist at once; assignment alone would build the
    // new one while the old one lived.
    mConfig.reset();
    mConfig = std::make_unique<TK::ConfigManager>(platform, language);
}

void DeviceEnvironment::SetUp() {
    sInstance = this;
    mProgram.open();
}

void DeviceEnvironment::TearDown() {
    mProgram.close();
    sInstance = nullptr;
}

void DeviceEnvironment::setWindowSize(int width, int height) {
    // Changes only the size in the application's record; the SDL window keeps its own.
    WindowInfo* info = application().getWindowInfo();
    info->clientWidth = width;
    info->clientHeight = height;
}

::testing::Environment* registerDeviceEnvironment(int width, int height, const char* title, ProgramContent content) {
    // googletest takes ownership of the environment and deletes it, hence the bare new.
    return ::testing::AddGlobalTestEnvironment(new DeviceEnvironment(width, height, title, content));
}

Image drawAndRead(TK::RenderSystem* device, TK::TextureManager& textures, const std::function<void()>& draw) {
    textures.update();
    device->beginFrame();
    draw();
    // Batched drawing has to reach the framebuffer before it is read, and the read comes before
    // the frame ends.
    device->flush();
    const TK::GL::Framebuffer& target = device->getFrameTarget();
    Image image = readFramebuffer(target.getName(), target.getWidth(), target.getHeight(), false);
    device->endFrame();
    return image;
}

void closeTestFrame(TK::RenderSystem* device) {
    // A test that stopped in mid-frame leaves the frame open; it is ended before the batch data
    // goes.
    if (device->isFrameOpen())
        device->endFrame();
    device->releaseBatchData();
}

UIContent::UIContent(const std::string& prefix)
    : mContent(std::make_unique<TempContent>(prefix)), mAllocators(std::make_unique<TK::EngineAllocators>()) {
    mAllocators->init();
    mFiles = std::make_unique<TK::FileSystem>();
    mTextures = std::make_unique<TK::TextureManager>();
    mSprites = std::make_unique<TK::SpriteManager<TK::Sprite>>();
    mFastSprites = std::make_unique<TK::SpriteManager<TK::FastSprite>>();
    mFonts = std::make_unique<TK::UIFontManager>();
    mLogScope = std::make_unique<LogScope>();
    mLines = mLogScope->lines;
}

UIContent::~UIContent() {
    // Managers go in reverse order of their making. The log scope, though made last, outlasts
    // them, and the temporary folder goes at the very end.
    mFonts.reset();
    mFastSprites.reset();
    mSprites.reset();
    mTextures.reset();
    mFiles.reset();
    mAllocators.reset();
    mLogScope.reset();
    mContent.reset();
}

void UIContent::addFile(const std::string& name, const std::string& path, const std::string& data) {
    // The file is written first, then registered under the name.
    mContent->write(path, data);
    mFiles->setFileLocation(name, path, "default");
}

void UIContent::addMediaFile(const std::string& name, const std::string& mediaPath) {
    // Read from the source tree, whatever the working directory. The path needs its leading slash,
    // as it is joined directly to "/media".
    std::ifstream in(std::string(PELLORAN_SOURCE_DIR) + "/media" + mediaPath, std::ios::binary);
    ASSERT_TRUE(in) << mediaPath;
    std::stringstream bytes;
    bytes << in.rdbuf();
    addFile(name, mediaPath, bytes.str());
}

}  // namespace testsupport
