/*
 * Puts an SDL window into the application's window record and starts a render system on it, then
 * takes both down in reverse order. The application is kept as a bare pointer, so it must outlive
 * the open window.
 */
#include "WindowDevice.h"

#include <SDL2/SDL.h>

#include "platform/WindowSystem.h"

namespace toolsupport {

SDL_Window* createWindow(const char* title, int width, int height, bool shown) {
    return SDL_CreateWindow(title, SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width, height,
                            SDL_WINDOW_OPENGL | (shown ? 0 : SDL_WINDOW_HIDDEN));
}

bool WindowDevice::open(Application& application, int width, int height, const char* title, bool shown,
                        bool withoutShaders) {
    // Reopening first frees the earlier device and window, whose pointer the record would
    // otherwise lose.
    close();
    mApplication = &application;
    WindowInfo* info = application.getWindowInfo();
    info->clientWidth = width;
    info->clientHeight = height;
    info->window = TK::platform::toNativeWindow(createWindow(title, width, height, shown));
    if (!info->window) {
        mError = SDL_GetError();
        return false;
    }
    // The switch is static, not per device: it must be set before init() and cleared afterwards,
    // or later devices would start with it too.
    TK::RenderSystem::setShadersUnsupportedForTests(withoutShaders);
    mDevice = std::make_unique<TK::RenderSystem>(&application);
    mDevice->init();
    TK::RenderSystem::setShadersUnsupportedForTests(false);
    return true;
}

void WindowDevice::closeDevice() {
    if (mDevice) {
        mDevice->releaseBatchData();
        mDevice.reset();
    }
}

void WindowDevice::close() {
    closeDevice();
    if (mApplication) {
        WindowInfo* info = mApplication->getWindowInfo();
        if (info->window)
            SDL_DestroyWindow(TK::platform::toSdlWindow(info->window));
        info->window = nullptr;
        mApplication = nullptr;
    }
}

}  // namespace toolsupport
