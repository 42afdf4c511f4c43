#include "DialogTestSupport.h"

#include "NotificationDispatcher.h"
#include "RenderSystem.h"
#include "animationeditor/markers/Marker.h"
#include "ui/UIWidget.h"

namespace dialogtest {

namespace {

int64_t gClock = 0;
int64_t frameClock() { return gClock; }

SDL_Event mouseEvent(uint32_t type, int x, int y) {
    SDL_Event event{};
    event.type = type;
    if (type == SDL_MOUSEMOTION) {
        event.motion.x = x;
        event.motion.y = y;
    } else {
        event.button.button = SDL_BUTTON_LEFT;
        event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.button.x = x;
        event.button.y = y;
    }
    return event;
}

}  // namespace

void DeviceEnvironment::SetUp() {
    sInstance = this;
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    mContent = std::make_unique<testsupport::ContentDirectoryScope>("./media/");
    mLog = std::make_unique<TK::LogSystem>();
    TK::EngineNotificationDispatcher::create();
    mAllocators = std::make_unique<TK::EngineAllocators>();
    mAllocators->init();
    mFiles = std::make_unique<TK::FileSystem>();
    mConfig = std::make_unique<TK::ConfigManager>();
    mFiles->loadFilesLocation();
    mApplication = std::make_unique<Application>(Application::WithoutManagers{});
    mWindow = std::make_unique<testsupport::DeviceWindow>();
    ASSERT_TRUE(mWindow->open(*mApplication, kWidth, kHeight, "dialog test"));
}

void DeviceEnvironment::TearDown() {
    mWindow.reset();
    mApplication.reset();
    mConfig.reset();
    mFiles.reset();
    mAllocators.reset();
    TK::EngineNotificationDispatcher::destroy();
    mLog.reset();
    mContent.reset();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    sInstance = nullptr;
}

void DialogTest::SetUp() {
    ASSERT_NE(DeviceEnvironment::get(), nullptr);
    mLog = std::make_unique<testsupport::LogScope>();
    lines = mLog->lines;
    mTextures = std::make_unique<TK::TextureManager>();
    mSprites = std::make_unique<TK::SpriteManager<TK::Sprite>>();
    mGlyphs = std::make_unique<TK::SpriteManager<TK::FastSprite>>();
    mFonts = std::make_unique<TK::UIFontManager>();
    mTexts = std::make_unique<TK::TextManager>();
    mTexts->load();
    mFactory = std::make_unique<TK::ObjectFactory>();
    mParticles = std::make_unique<TK::ParticleSystem>();
    mRegistry = std::make_unique<TK::LexBindedFunctionManager>();
    gClock = 0;
    TK::TimerManager::setCounterFunction(frameClock);
    mTimer = std::make_unique<TK::TimerManager>();
    mInput = std::make_unique<TK::InputManager>();
    mInput->init();
    mUi = std::make_unique<TK::UIManager>();
    mDialogs = std::make_unique<DialogWindowManager>();
    lines->clear();
}

void DialogTest::TearDown() {
    if (device()->isFrameOpen())
        device()->endFrame();
    device()->releaseBatchData();
    mDialogs.reset();
    mUi.reset();
    mInput.reset();
    mTimer.reset();
    TK::TimerManager::setCounterFunction(nullptr);
    mRegistry.reset();
    mParticles.reset();
    mFactory.reset();
    mTexts.reset();
    mFonts.reset();
    mGlyphs.reset();
    mSprites.reset();
    mTextures.reset();
    mLog.reset();
}

void DialogTest::frame(float seconds) {
    for (const SDL_Event& event : mPending)
        mInput->handleEvent(event);
    mPending.clear();
    gClock += int64_t(double(TK::TimerManager::getPerformanceFrequency()) * seconds);
    mTimer->update();
    mInput->update();
    mUi->update();
    if (mDialogs)
        mDialogs->updateDialogs(seconds);
}

void DialogTest::settle(const std::vector<DialogWindow*>& windows) {
    for (int i = 0; i < 120; ++i) {
        bool moving = false;
        for (DialogWindow* window : windows)
            if (window->getState() == DialogWindow::SHOWING || window->getState() == DialogWindow::HIDING)
                moving = true;
        if (!moving)
            return;
        frame();
    }
    ADD_FAILURE() << "windows still moving after two seconds";
}

void DialogTest::click(DialogWindow* window, const std::string& button) {
    TK::UIWidget* widget = window->getWidget() ? window->getWidget()->findChild(button) : nullptr;
    ASSERT_NE(widget, nullptr) << button;
    const TK::Vector2<float> at = widget->getAbsolutePosition();
    const TK::Rect& area = widget->getCustomContentRect();
    const int x = int(at.x + (area.left + area.right) / 2);
    const int y = int(at.y + (area.top + area.bottom) / 2);
    mPending.push_back(mouseEvent(SDL_MOUSEMOTION, x, y));
    frame();
    mPending.push_back(mouseEvent(SDL_MOUSEBUTTONDOWN, x, y));
    frames(2);
    mPending.push_back(mouseEvent(SDL_MOUSEBUTTONUP, x, y));
    frame();
}

testsupport::Image DialogTest::drawFrame() {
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

std::string DialogTest::textOf(DialogWindow* window, const std::string& node) {
    auto* text = dynamic_cast<AE::TextSceneNode*>(window->getScene() ? window->getScene()->findNode(node) : nullptr);
    return text ? TK::wideToUtf8(text->getText()) : "(no text)";
}

bool DialogTest::hasPlayed(DialogWindow* window, const std::string& marker) {
    AE::Marker* m = window->getScene() ? window->getScene()->findMarker(marker) : nullptr;
    return m && m->getState() != AE::Marker::STOPPED;
}

}  // namespace dialogtest

namespace {
::testing::Environment* const gDeviceEnvironment =
    ::testing::AddGlobalTestEnvironment(new dialogtest::DeviceEnvironment());
}  // namespace
