#pragma once
// The render device of an application on a window of its own (hidden unless shown; on the
// off-screen video driver when SDL_VIDEODRIVER says so). The window goes into the application's
// window record; close() (or the destructor) releases the device's batch data, deletes the device
// and destroys the window the record holds then.
#include <memory>
#include <string>

#include "Application.h"
#include "RenderSystem.h"

struct SDL_Window;

namespace toolsupport {

// A window that can carry an OpenGL context, hidden unless shown; null (SDL_GetError says why)
// when none can be had.
SDL_Window* createWindow(const char* title, int width, int height, bool shown = false);

class WindowDevice {
public:
    WindowDevice() = default;
    WindowDevice(const WindowDevice&) = delete;
    WindowDevice& operator=(const WindowDevice&) = delete;
    ~WindowDevice() { close(); }

    // Needs the SDL video subsystem. withoutShaders starts the device as if the driver had no
    // shader support. False, with error() saying why, when the window cannot be had.
    bool open(Application& application, int width, int height, const char* title, bool shown = false,
              bool withoutShaders = false);
    // Releases the device's batch data and deletes the device; the window stays.
    void closeDevice();
    // The device, then the window.
    void close();
    TK::RenderSystem* device() const { return mDevice.get(); }
    const std::string& error() const { return mError; }

private:
    Application* mApplication = nullptr;
    std::unique_ptr<TK::RenderSystem> mDevice;
    std::string mError;
};

}  // namespace toolsupport
