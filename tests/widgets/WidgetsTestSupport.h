#pragma once
// The widget tests' fixture on the shared UI set-up (support/UIDevice.h, support/UIRuntime.h): one
// real render device for the program (a hidden 1280 x 720 window, design 1280 x 720), and per test
// a temporary content directory with its managers and the UI run frame by frame with scripted
// input.
#include <gtest/gtest.h>

#include <string>

#include "support/UIDevice.h"
#include "support/UIRuntime.h"

namespace widgetstest {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

using DeviceEnvironment = testsupport::DeviceEnvironment;

class WidgetTest : public ::testing::Test, protected testsupport::UIContent, protected testsupport::UIRuntime {
protected:
    WidgetTest() : testsupport::UIContent("pelloran_widgets") {}
    void SetUp() override;
    void TearDown() override;

    // A 64 x 64 RGBA atlas, "test_atlas": the left half white, the right half red, opaque.
    void addAtlas();
    // A font "block_fnt" whose every printable ASCII glyph is a 10 x 20 block of white.
    void addBlockFont();
    // Builds the global table of the Lua text as a registered, shown widget tree.
    TK::UIWidget* load(const std::string& lua, const char* table = "UI");
    // Another window over the whole test screen, registered and shown after the trees built before
    // (so that, modal, it covers them), with the children given; its root is named by id.
    TK::UIWidget* loadWindow(const std::string& id, bool modal, const std::string& children = "");
    // Over (110, 110): a modal window registered after the others takes the press; it goes (hidden)
    // while the press is held, and the press then stays held over the widgets below.
    void holdAPressAWindowAboveTook();

    // Scripted input, applied at the next frame.
    void move(int x, int y) { mScript.move(x, y); }
    void press() { mScript.press(); }
    void release() { mScript.release(); }
    void wheel(int notches) { mScript.wheel(notches); }
    void key(const char* sdlName) { mScript.key(sdlName); }  // down at one frame, up at the next
    // The main window's handling of a window event (SDL_WINDOWEVENT_FOCUS_LOST or _GAINED), as the
    // pump hands it over.
    static void windowEvent(uint8_t kind);
    // Runs one frame of the given length: input, UI update.
    void frame(float seconds = 1.0f / 60.0f) { runUI(seconds); }
    // A frame in which something ahead of the UI (a movie skipped by the press) spends the left
    // button's press before the UI sees it.
    void frameSpendingThePress() {
        runUI(1.0f / 60.0f, [this] { mInput->getMouseDevice()->claimPress(TK::MouseButton::Left); });
    }
    void frames(int count, float seconds = 1.0f / 60.0f) {
        for (int i = 0; i < count; ++i)
            frame(seconds);
    }
    // Draws the UI into a fresh frame and reads it back.
    testsupport::Image drawFrame() {
        return testsupport::drawAndRead(device(), *mTextures, [this] { mUi->render(); });
    }

    TK::UIManager& ui() { return *mUi; }
    TK::RenderSystem* device() { return DeviceEnvironment::get()->device(); }
};

}  // namespace widgetstest
