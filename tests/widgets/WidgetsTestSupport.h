#pragma once
// Set-up shared by the widget tests: one real render device for the program (a hidden 1280 x 720
// window, design 1280 x 720), and per test a temporary content directory with the file system,
// textures, sprite and font managers, the particle system, the command registry, the UI manager,
// a frame clock and the input manager fed with SDL events, so that input is scripted frame by
// frame.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Application.h"
#include "ConfigManager.h"
#include "EngineAllocators.h"
#include "FileSystem.h"
#include "InputManager.h"
#include "LogSystem.h"
#include "ObjectFactory.h"
#include "ParticleSystem.h"
#include "RenderSystem.h"
#include "SpriteManager.h"
#include "TextureManager.h"
#include "TimerManager.h"
#include "support/FramePixels.h"
#include "support/LogCapture.h"
#include "support/RenderDevice.h"
#include "support/TempContent.h"
#include "support/UIDevice.h"
#include "ui/LexBindedFunctionManager.h"
#include "ui/UIFontManager.h"
#include "ui/UIManager.h"

namespace widgetstest {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

class DeviceEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        sInstance = this;
        mProgram.open();
    }
    void TearDown() override {
        mProgram.close();
        sInstance = nullptr;
    }
    static DeviceEnvironment* get() { return sInstance; }
    TK::RenderSystem* device() { return mProgram.device(); }

private:
    static inline DeviceEnvironment* sInstance = nullptr;
    testsupport::DeviceProgram mProgram{kWidth, kHeight, "widget test"};
};

class WidgetTest : public ::testing::Test, protected testsupport::UIContent {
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

    // Scripted input, applied at the next frame.
    void move(int x, int y);
    void press();
    void release();
    void wheel(int notches);
    void key(const char* sdlName);  // down at one frame, up at the next
    // Runs one frame of the given length: input, UI update (and drawing when draw is set).
    void frame(float seconds = 1.0f / 60.0f);
    void frames(int count, float seconds = 1.0f / 60.0f);
    // Draws the UI into a fresh frame and reads it back.
    testsupport::Image drawFrame();

    TK::UIManager& ui() { return *mUi; }
    TK::RenderSystem* device() { return DeviceEnvironment::get()->device(); }

    std::unique_ptr<TK::ObjectFactory> mFactory;
    std::unique_ptr<TK::ParticleSystem> mParticles;
    std::unique_ptr<TK::LexBindedFunctionManager> mRegistry;
    std::unique_ptr<TK::TimerManager> mTimer;
    std::unique_ptr<TK::InputManager> mInput;
    std::unique_ptr<TK::UIManager> mUi;
    std::vector<SDL_Event> mPending;
    std::vector<SDL_Scancode> mReleaseNext;
    int mX = 0, mY = 0;
};

}  // namespace widgetstest
