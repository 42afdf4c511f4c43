#pragma once
// A real GL device on a hidden SDL window (SDL_VIDEODRIVER=offscreen in ctest), and pixel
// read-back helpers (shared ones in tests/support). A failing pixel check writes the frame as PNG
// under the build directory.
#include <SDL2/SDL.h>
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Application.h"
#include "ConfigManager.h"
#include "LogSystem.h"
#include "NotificationDispatcher.h"
#include "RenderData.h"
#include "RenderSystem.h"
#include "Texture.h"
#include "TextureManager.h"
#include "support/FramePixels.h"
#include "support/NotificationRecorder.h"
#include "support/RenderDevice.h"

namespace rendertest {

using testsupport::Image;
using testsupport::NotificationRecorder;
using testsupport::Rgba;
using testsupport::makeQuad;
using testsupport::pixelNear;  // within 2 per channel unless told otherwise
using testsupport::setQuad;
using testsupport::writePng;

// The frame texture (rows top-down, as drawn) and the window's back buffer (rows top-down).
Image readFrame();
Image readBackBuffer();

// The current platform of the configuration, changed in place (the configuration has no
// setter for it yet).
TK::ConfigManager::Platform& platform();
void setDesign(int width, int height, int fitType = 0, float minimalAspect = 1.33f, float zoom = 1.0f);

// An RGBA texture owned by the test (pixels given top row first), wrapped for render data.
struct TestTexture {
    GLuint name = 0;
    TK::Texture texture;
    TestTexture(int width, int height, const std::vector<uint8_t>& rgba);
    ~TestTexture();
};

// The application's frame hooks, recorded; the hook before the frame's blit and the cursor hook
// each draw a quad when one is set.
struct HookApplication : Application {
    HookApplication() : Application(Application::WithoutManagers{}) {}
    std::vector<std::string> calls;
    TK::Vector2<float> blitSize, blitOffset;
    float cursorScale = 0.0f;
    TK::RenderData* cursor = nullptr;
    TK::RenderData* underFrame = nullptr;
    void beforeFrameBlit(const TK::Vector2<float>& size, const TK::Vector2<float>& offset) override {
        calls.push_back("beforeFrameBlit");
        blitSize = size;
        blitOffset = offset;
        if (underFrame)
            TK::RenderSystem::getInstance()->draw(underFrame);
    }
    void drawCursor(float scale) override {
        calls.push_back("drawCursor");
        cursorScale = scale;
        if (cursor)
            TK::RenderSystem::getInstance()->draw(cursor);
    }
};

// One device for a whole suite: window 128 x 64, design 128 x 64, fit kind 0.
class RenderDeviceTest : public ::testing::Test {
public:
    static void SetUpTestSuite();
    static void TearDownTestSuite();

protected:
    void SetUp() override;
    void TearDown() override;
    // Resizes the window record (and the SDL window) and resets the device.
    void resizeWindow(int width, int height);

    static TK::RenderSystem* device() { return sDevice; }
    static HookApplication* sApplication;
    static testsupport::DeviceWindow* sWindow;
    static TK::RenderSystem* sDevice;
    static TK::LogSystem* sLog;
    static TK::ConfigManager* sConfig;
    static TK::TextureManager* sTextures;
};

}  // namespace rendertest
