#include "DialogTestSupport.h"

#include "RenderSystem.h"
#include "support/SceneXml.h"
#include "ui/UIWidget.h"

namespace dialogtest {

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
    openUI();
    mDialogs = std::make_unique<DialogWindowManager>();
    lines->clear();
}

void DialogTest::TearDown() {
    testsupport::closeTestFrame(device());
    mDialogs.reset();
    closeUI();
    mTexts.reset();
    mFonts.reset();
    mGlyphs.reset();
    mSprites.reset();
    mTextures.reset();
    mLog.reset();
}

void DialogTest::frame(float seconds) {
    runUI(seconds);
    if (mDialogs)
        mDialogs->updateDialogs(seconds);
}

void DialogTest::settle(const std::vector<DialogWindow*>& windows) {
    for (int i = 0; i < 120; ++i) {
        bool moving = false;
        for (DialogWindow* window : windows) {
            // A window the manager has freed meanwhile (one marked for deletion) is not read again.
            if (mDialogs && !mDialogs->isRegistered(window))
                continue;
            if (window->getState() == DialogWindow::SHOWING || window->getState() == DialogWindow::HIDING)
                moving = true;
        }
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
    mScript.move(int(at.x + (area.left + area.right) / 2), int(at.y + (area.top + area.bottom) / 2));
    frame();
    mScript.press();
    frames(2);
    mScript.release();
    frame();
}

std::string DialogTest::textOf(DialogWindow* window, const std::string& node) {
    return testsupport::textOf(window->getScene() ? window->getScene()->findNode(node) : nullptr);
}

bool DialogTest::hasPlayed(DialogWindow* window, const std::string& marker) {
    return testsupport::hasPlayed(window->getScene(), marker);
}

}  // namespace dialogtest

namespace {
::testing::Environment* const gDeviceEnvironment = testsupport::registerDeviceEnvironment(
    dialogtest::kWidth, dialogtest::kHeight, "dialog test", testsupport::ProgramContent::Bundled);
}  // namespace
