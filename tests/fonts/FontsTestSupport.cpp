#include "FontsTestSupport.h"

#include <fstream>
#include <sstream>

namespace fontstest {

void DeviceEnvironment::SetUp() {
    sInstance = this;
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    mLog = std::make_unique<TK::LogSystem>();
    TK::EngineNotificationDispatcher::create();
    mConfig = std::make_unique<TK::ConfigManager>(testsupport::pcPlatform(kWidth, kHeight), "en");
    mApplication = std::make_unique<Application>(Application::WithoutManagers{});
    mWindow = std::make_unique<testsupport::DeviceWindow>();
    ASSERT_TRUE(mWindow->open(*mApplication, kWidth, kHeight, "font test"));
}

void DeviceEnvironment::TearDown() {
    mWindow.reset();
    mApplication.reset();
    mConfig.reset();
    TK::EngineNotificationDispatcher::destroy();
    mLog.reset();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    sInstance = nullptr;
}

void DeviceEnvironment::setLanguage(const std::string& language) {
    mConfig.reset();
    mConfig = std::make_unique<TK::ConfigManager>(testsupport::pcPlatform(kWidth, kHeight), language);
}

void DeviceEnvironment::setWindowSize(int width, int height) {
    WindowInfo* info = mApplication->getWindowInfo();
    info->clientWidth = width;
    info->clientHeight = height;
}

void FontTest::SetUp() {
    DeviceEnvironment* env = DeviceEnvironment::get();
    ASSERT_NE(env, nullptr);
    env->setWindowSize(kWidth, kHeight);
    mContent = std::make_unique<testsupport::TempContent>("pelloran_fonts");
    mAllocators = std::make_unique<TK::EngineAllocators>();
    mAllocators->init();
    mFiles = std::make_unique<TK::FileSystem>();
    mTextures = std::make_unique<TK::TextureManager>();
    mSprites = std::make_unique<TK::SpriteManager<TK::Sprite>>();
    mFastSprites = std::make_unique<TK::SpriteManager<TK::FastSprite>>();
    mFonts = std::make_unique<TK::UIFontManager>();
    mLogScope = std::make_unique<testsupport::LogScope>();
    mLines = mLogScope->lines;
    TK::RenderSystem::setDrawObserver(&QuadRecorder::observe, &mRecorder);
}

void FontTest::TearDown() {
    TK::RenderSystem::setDrawObserver(nullptr, nullptr);
    DeviceEnvironment* env = DeviceEnvironment::get();
    if (env->device()->isFrameOpen())
        env->device()->endFrame();
    env->device()->releaseBatchData();
    mFonts.reset();
    mFastSprites.reset();
    mSprites.reset();
    mTextures.reset();
    mFiles.reset();
    mAllocators.reset();
    mLogScope.reset();
    mContent.reset();
    env->setWindowSize(kWidth, kHeight);
    env->setLanguage("en");
}

void FontTest::addFile(const std::string& name, const std::string& path, const std::string& data) {
    mContent->write(path, data);
    mFiles->setFileLocation(name, path, "default");
}

void FontTest::addAtlas(const std::string& name, int width, int height, uint32_t rgba) {
    std::vector<uint8_t> pixels(size_t(width) * height * 4);
    for (size_t p = 0; p < pixels.size(); p += 4) {
        pixels[p] = uint8_t(rgba >> 24);
        pixels[p + 1] = uint8_t(rgba >> 16);
        pixels[p + 2] = uint8_t(rgba >> 8);
        pixels[p + 3] = uint8_t(rgba);
    }
    std::vector<uint8_t> png;
    ASSERT_TRUE(TK::ImageWriter::writePngRgba(pixels.data(), uint32_t(width), uint32_t(height), png));
    addFile(name, "/fonts/" + name + ".png", std::string(png.begin(), png.end()));
}

void FontTest::addMediaFile(const std::string& name, const std::string& mediaPath) {
    std::ifstream in(std::string(PELLORAN_SOURCE_DIR) + "/media" + mediaPath, std::ios::binary);
    ASSERT_TRUE(in) << mediaPath;
    std::stringstream bytes;
    bytes << in.rdbuf();
    addFile(name, mediaPath, bytes.str());
}

std::string glyphTable(const std::string& key, const std::vector<GlyphSpec>& glyphs) {
    std::ostringstream text;
    text << key << " = {\n";
    for (const GlyphSpec& g : glyphs)
        text << "  { " << g.code << ", " << g.x << ", " << g.y << ", " << g.w << ", " << g.h << " },\n";
    text << "}\n";
    return text.str();
}

}  // namespace fontstest

namespace {
// The device lives for the whole program.
::testing::Environment* const gDeviceEnvironment =
    ::testing::AddGlobalTestEnvironment(new fontstest::DeviceEnvironment());
}  // namespace
