/*
 * Builds the shared fixture for tests that draw through a real GL device and check the resulting
 * pixels. One log, configuration, texture manager, application and window serve the whole suite
 * through static pointers, so whatever a test changes in them outlasts it. SetUp therefore puts
 * geometry and device state back before each test, and TearDown closes a frame left open and
 * checks for GL errors. The free functions reach the same objects through the engine's singletons,
 * so they work only between suite setup and teardown.
 */
#include "RenderTestSupport.h"
#include "platform/WindowSystem.h"

namespace rendertest {

HookApplication* RenderDeviceTest::sApplication = nullptr;
testsupport::DeviceWindow* RenderDeviceTest::sWindow = nullptr;
TK::RenderSystem* RenderDeviceTest::sDevice = nullptr;
TK::LogSystem* RenderDeviceTest::sLog = nullptr;
TK::ConfigManager* RenderDeviceTest::sConfig = nullptr;
TK::TextureManager* RenderDeviceTest::sTextures = nullptr;

Image readFrame() {
    const TK::GL::Framebuffer& target = TK::RenderSystem::getInstance()->getFrameTarget();
    return testsupport::readFramebuffer(target.getName(), target.getWidth(), target.getHeight(), false);
}

Image readBackBuffer() {
    const WindowInfo* info = TK::RenderSystem::getInstance()->getApplication()->getWindowInfo();
    // Name 0 is GL's default framebuffer, here the window's own surface, so the size comes from
    // the window record and not from the frame target.
    return testsupport::readFramebuffer(0, info->clientWidth, info->clientHeight, true);
}

TK::ConfigManager::Platform& platform() {
    // The cast gives write access to the live configuration, so a change stays until SetUp calls
    // setDesign again.
    return const_cast<TK::ConfigManager::Platform&>(TK::ConfigManager::getInstance()->getCurrentPlatform());
}

void setDesign(int width, int height, int fitType, float minimalAspect, float zoom) {
    TK::ConfigManager::Platform& p = platform();
    p.resolution = TK::Point(width, height);
    p.fullscreenFitType = fitType;
    p.fullscreenMinimalAspect = minimalAspect;
    p.workspaceZoom = zoom;
}

TestTexture::TestTexture(int width, int height, const std::vector<uint8_t>& rgba) {
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    // Only level 0 is uploaded. GL's default minifying filter expects mipmaps, and without this
    // limit the texture would be incomplete and not sample its pixels.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glBindTexture(GL_TEXTURE_2D, 0);
    texture.setHandle(name, uint32_t(width), uint32_t(height));
}

TestTexture::~TestTexture() {
    // The wrapper gives up the name first, so it never refers to a deleted texture.
    texture.setHandle(0, 0, 0);
    glDeleteTextures(1, &name);
}

void RenderDeviceTest::SetUpTestSuite() {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    sLog = new TK::LogSystem();
    TK::EngineNotificationDispatcher::create();
    sConfig = new TK::ConfigManager(testsupport::pcPlatform(128, 64));
    sTextures = new TK::TextureManager();
    // Needs the configuration created above, and runs before the window opens so that the device
    // starts with this design.
    setDesign(128, 64);
    sApplication = new HookApplication();
    sWindow = new testsupport::DeviceWindow();
    ASSERT_TRUE(sWindow->open(*sApplication, 128, 64, "render test"));
    sDevice = sWindow->device();
}

void RenderDeviceTest::TearDownTestSuite() {
    delete sWindow;  // the device, then the window
    sWindow = nullptr;
    sDevice = nullptr;
    delete sApplication;
    sApplication = nullptr;
    delete sTextures;
    delete sConfig;
    TK::EngineNotificationDispatcher::destroy();
    delete sLog;
    sTextures = nullptr;
    sConfig = nullptr;
    sLog = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void RenderDeviceTest::SetUp() {
    // Every test starts from the suite's geometry and the device's defaults.
    WindowInfo* info = sApplication->getWindowInfo();
    // Must be worked out before setDesign overwrites the resolution. After a test that called
    // setDesign(256, 64), the window is still 128 x 64 but the resolution differs, so the device
    // is reset all the same.
    bool resize = info->clientWidth != 128 || info->clientHeight != 64 || platform().resolution != TK::Point(128, 64);
    setDesign(128, 64);
    if (resize)
        resizeWindow(128, 64);
    sDevice->setFadeLevel(1.0f);
    sDevice->setWireframe(false);
    sDevice->setOverdrawCounting(false);
    sDevice->setClearColor(TK::Color());
    sDevice->setTransform(TK::Transform2D());
    sDevice->setCullMode(0);
    sApplication->calls.clear();
    // These hooks hold plain pointers to a test's quads; clearing them keeps the next frame from
    // drawing data of a finished test.
    sApplication->cursor = nullptr;
    sApplication->underFrame = nullptr;
}

void RenderDeviceTest::TearDown() {
    // A failed assertion can leave a test in mid-frame; ending the frame here keeps it from
    // running into the next test.
    if (sDevice->isFrameOpen() || sDevice->isDeviceLost()) {
        sDevice->endFrame();
    }
    // Nothing the device did in the test was an invalid GL call.
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

void RenderDeviceTest::resizeWindow(int width, int height) {
    // The offscreen video driver keeps a window's surface at its first size: a new window of
    // the size stands for the resized one (the device adopts the window record's window).
    WindowInfo* info = sApplication->getWindowInfo();
    SDL_Window* old = TK::platform::toSdlWindow(info->window);
    info->window = TK::platform::toNativeWindow(testsupport::createHiddenWindow("render test", width, height));
    ASSERT_NE(info->window, nullptr) << SDL_GetError();
    info->clientWidth = width;
    info->clientHeight = height;
    sDevice->reset();
    // The old window goes last, because the device uses it until reset() has moved to the new one.
    SDL_DestroyWindow(old);
}

}  // namespace rendertest
