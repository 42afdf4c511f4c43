#pragma once
// A real render device on a hidden SDL window (SDL_VIDEODRIVER=offscreen under ctest), and quads
// to draw with it.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "Application.h"
#include "ConfigManager.h"
#include "ManagerStack.h"
#include "RenderData.h"
#include "RenderSystem.h"
#include "Texture.h"
#include "VertexBuffer.h"
#include "WindowDevice.h"

struct SDL_Window;

namespace testsupport {

// A hidden window that can carry an OpenGL context.
inline SDL_Window* createHiddenWindow(const char* title, int width, int height) {
    return toolsupport::createWindow(title, width, height);
}

// The configuration's "pc" platform with a design resolution.
using toolsupport::pcPlatform;

// The device of an application on a hidden window of its own (toolsupport::WindowDevice, opened
// as a test check). The window goes into the application's window record; close() (or the
// destructor) releases the device's batch data, deletes the device and destroys the window the
// record holds then.
class DeviceWindow {
public:
    // Needs the SDL video subsystem. withoutShaders starts the device as if the driver had no
    // shader support.
    ::testing::AssertionResult open(Application& application, int width, int height, const char* title,
                                    bool withoutShaders = false);
    void close() { mWindow.close(); }
    TK::RenderSystem* device() const { return mWindow.device(); }

private:
    toolsupport::WindowDevice mWindow;
};

// Fills render data with a quad (corners clockwise on screen from the top-left) of one colour and
// UVs 0..1 (or up to u1, v1).
void setQuad(TK::RenderData& data, float x0, float y0, float x1, float y1, uint32_t argb, float u1 = 1.0f,
             float v1 = 1.0f);

std::unique_ptr<TK::RenderData> makeQuad(float x0, float y0, float x1, float y1, uint32_t argb,
                                         TK::Texture* texture = nullptr);

}  // namespace testsupport
