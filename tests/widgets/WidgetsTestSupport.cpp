#include "WidgetsTestSupport.h"

#include <fstream>
#include <sstream>

#include "ImageWriter.h"
#include "LuaScript2.h"
#include "NotificationDispatcher.h"

namespace widgetstest {

namespace {
int64_t gClock = 0;
int64_t frameClock() { return gClock; }
}  // namespace

void WidgetTest::SetUp() {
    ASSERT_NE(DeviceEnvironment::get(), nullptr);
    mFactory = std::make_unique<TK::ObjectFactory>();
    mParticles = std::make_unique<TK::ParticleSystem>();
    mRegistry = std::make_unique<TK::LexBindedFunctionManager>();
    gClock = 0;
    TK::TimerManager::setCounterFunction(frameClock);
    mTimer = std::make_unique<TK::TimerManager>();
    mInput = std::make_unique<TK::InputManager>();
    mInput->init();
    mUi = std::make_unique<TK::UIManager>();
    // Labels without a font of their own take the system font.
    addMediaFile("system_font_fnt", "/fonts/system_font.lua");
    addMediaFile("font2_image", "/fonts/font2_image.png");
}

void WidgetTest::TearDown() {
    if (device()->isFrameOpen())
        device()->endFrame();
    device()->releaseBatchData();
    mUi.reset();
    mInput.reset();
    mTimer.reset();
    TK::TimerManager::setCounterFunction(nullptr);
    mRegistry.reset();
    mParticles.reset();
    mFactory.reset();
}

void WidgetTest::addAtlas() {
    const int size = 64;
    std::vector<uint8_t> pixels(size_t(size) * size * 4, 255);
    for (int y = 0; y < size; ++y)
        for (int x = size / 2; x < size; ++x) {
            uint8_t* p = &pixels[(size_t(y) * size + x) * 4];
            p[1] = p[2] = 0;
        }
    std::vector<uint8_t> png;
    ASSERT_TRUE(TK::ImageWriter::writePngRgba(pixels.data(), size, size, png));
    addFile("test_atlas", "/sprites/test_atlas.png", std::string(png.begin(), png.end()));
}

void WidgetTest::addBlockFont() {
    std::vector<uint8_t> pixels(size_t(16) * 32 * 4, 255);
    std::vector<uint8_t> png;
    ASSERT_TRUE(TK::ImageWriter::writePngRgba(pixels.data(), 16, 32, png));
    addFile("block_img", "/fonts/block.png", std::string(png.begin(), png.end()));
    std::ostringstream lua;
    lua << "Image = \"block_img\"\nCharList = {\n";
    for (int c = 32; c < 127; ++c)
        lua << "  { " << c << ", 0, 0, 10, 20 },\n";
    lua << "}\n";
    addFile("block_fnt", "/fonts/block.lua", lua.str());
}

TK::UIWidget* WidgetTest::load(const std::string& lua, const char* table) {
    addFile("test_ui", "/ui/test_ui.lua", lua);
    return mUi->loadUI("test_ui", table);
}

void WidgetTest::move(int x, int y) {
    mX = x;
    mY = y;
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.x = x;
    event.motion.y = y;
    mPending.push_back(event);
}

void WidgetTest::press() {
    SDL_Event event{};
    event.type = SDL_MOUSEBUTTONDOWN;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.state = SDL_PRESSED;
    event.button.x = mX;
    event.button.y = mY;
    mPending.push_back(event);
}

void WidgetTest::release() {
    SDL_Event event{};
    event.type = SDL_MOUSEBUTTONUP;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.state = SDL_RELEASED;
    event.button.x = mX;
    event.button.y = mY;
    mPending.push_back(event);
}

void WidgetTest::wheel(int notches) {
    SDL_Event event{};
    event.type = SDL_MOUSEWHEEL;
    event.wheel.y = notches;
    event.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    mPending.push_back(event);
}

void WidgetTest::key(const char* sdlName) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.scancode = SDL_GetScancodeFromName(sdlName);
    ASSERT_NE(event.key.keysym.scancode, SDL_SCANCODE_UNKNOWN) << sdlName;
    mPending.push_back(event);
    mReleaseNext.push_back(event.key.keysym.scancode);
}

void WidgetTest::frame(float seconds) {
    for (const SDL_Event& event : mPending)
        mInput->handleEvent(event);
    mPending.clear();
    for (SDL_Scancode scancode : mReleaseNext) {
        SDL_Event up{};
        up.type = SDL_KEYUP;
        up.key.keysym.scancode = scancode;
        mPending.push_back(up);
    }
    mReleaseNext.clear();
    gClock += int64_t(double(TK::TimerManager::getPerformanceFrequency()) * seconds);
    mTimer->update();
    mInput->update();
    mUi->update();
}

void WidgetTest::frames(int count, float seconds) {
    for (int i = 0; i < count; ++i)
        frame(seconds);
}

testsupport::Image WidgetTest::drawFrame() {
    mTextures->update();
    device()->beginFrame();
    mUi->render();
    device()->flush();
    const TK::GL::Framebuffer& target = device()->getFrameTarget();
    testsupport::Image image =
        testsupport::readFramebuffer(target.getName(), target.getWidth(), target.getHeight(), false);
    device()->endFrame();
    return image;
}

}  // namespace widgetstest

namespace {
::testing::Environment* const gDeviceEnvironment =
    ::testing::AddGlobalTestEnvironment(new widgetstest::DeviceEnvironment());
}  // namespace
