#include "platform/SdlWindowHost.h"

#include <SDL.h>

#include <algorithm>

#include "platform/X11Pointer.h"

namespace TK::platform {

SdlWindowHost::SdlWindowHost(SDL_Window* window) : mWindow(window) {}

void SdlWindowHost::readDecorations(int* frame, int* caption) {
    int top = 0, left = 0, bottom = 0, right = 0;
    *frame = 0;
    *caption = 0;
    if (mWindow && SDL_GetWindowBordersSize(mWindow, &top, &left, &bottom, &right) == 0) {
        *frame = std::max(left, 0);
        *caption = std::max(top - *frame, 0);
    }
}

DisplayMetrics SdlWindowHost::getMetrics() {
    DisplayMetrics m;
    int display = mWindow ? SDL_GetWindowDisplayIndex(mWindow) : 0;
    if (display < 0)
        display = 0;
    SDL_DisplayMode mode{};
    if (SDL_GetDesktopDisplayMode(display, &mode) == 0)
        m.desktop = Point(mode.w, mode.h);
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(display, &usable) == 0 && usable.w > 0 && usable.h > 0) {
        m.workLeft = usable.x;
        m.workTop = usable.y;
        m.workWidth = usable.w;
        m.workHeight = usable.h;
    } else {
        m.workWidth = m.desktop.x;
        m.workHeight = m.desktop.y;
    }
    readDecorations(&m.frame, &m.caption);
    return m;
}

Point SdlWindowHost::getWindowPosition() {
    int x = 0, y = 0, frame = 0, caption = 0;
    if (mWindow)
        SDL_GetWindowPosition(mWindow, &x, &y);
    readDecorations(&frame, &caption);
    return Point(x - frame, y - caption - frame);
}

void SdlWindowHost::restore() {
    if (mWindow)
        SDL_RestoreWindow(mWindow);
}

void SdlWindowHost::minimize() {
    if (mWindow)
        SDL_MinimizeWindow(mWindow);
}

bool SdlWindowHost::isMinimized() { return mWindow && (SDL_GetWindowFlags(mWindow) & SDL_WINDOW_MINIMIZED); }

void SdlWindowHost::raise() {
    if (mWindow)
        SDL_RaiseWindow(mWindow);
}

void SdlWindowHost::applyFullscreen(const Point& size) {
    if (!mWindow)
        return;
    // Without a window manager (a kiosk session, a bare X server) nothing moves a full-screen
    // window to the display: it would stay at its windowed place, partly off the display. It is
    // put at the display's origin first (SDL moves a window only while it is not full screen);
    // leaving full screen puts it at its windowed place again (applyWindowed).
    int display = SDL_GetWindowDisplayIndex(mWindow);
    if (display < 0)
        display = 0;
    SDL_Rect bounds{};
    if (SDL_GetDisplayBounds(display, &bounds) == 0)
        SDL_SetWindowPosition(mWindow, bounds.x, bounds.y);
    SDL_SetWindowSize(mWindow, size.x, size.y);
    syncPointer();
    SDL_SetWindowFullscreen(mWindow, SDL_WINDOW_FULLSCREEN_DESKTOP);
    SDL_SetWindowAlwaysOnTop(mWindow, SDL_TRUE);
    SDL_ShowWindow(mWindow);
    syncPointer();
}

void SdlWindowHost::applyWindowed(const Point& position, const Point&, const Point& clientSize) {
    if (!mWindow)
        return;
    int frame = 0, caption = 0;
    readDecorations(&frame, &caption);
    syncPointer();
    SDL_SetWindowFullscreen(mWindow, 0);
    SDL_SetWindowAlwaysOnTop(mWindow, SDL_FALSE);
    SDL_SetWindowSize(mWindow, clientSize.x, clientSize.y);
    SDL_SetWindowPosition(mWindow, position.x + frame, position.y + caption + frame);
    SDL_ShowWindow(mWindow);
    syncPointer();
}

void SdlWindowHost::setTrackSizes(const Point& minimum, const Point& maximum) {
    if (!mWindow)
        return;
    int frame = 0, caption = 0;
    readDecorations(&frame, &caption);
    const int decoW = 2 * frame;
    const int decoH = caption + 2 * frame;
    int maxW = maximum.x - decoW;
    int maxH = maximum.y - decoH;
    if (maxW > 0 && maxH > 0) {
        SDL_SetWindowMaximumSize(mWindow, maxW, maxH);
    } else {
        maxW = 0x7FFFFFFF;
        maxH = 0x7FFFFFFF;
    }
    const int minW = std::max(1, std::min(minimum.x - decoW, maxW));
    const int minH = std::max(1, std::min(minimum.y - decoH, maxH));
    SDL_SetWindowMinimumSize(mWindow, minW, minH);
}

void SdlWindowHost::setScreenSaverAllowed(bool allowed) {
    if (allowed)
        SDL_EnableScreenSaver();
    else
        SDL_DisableScreenSaver();
}

void SdlWindowHost::showSystemCursor(bool shown) { SDL_ShowCursor(shown ? SDL_ENABLE : SDL_DISABLE); }

bool SdlWindowHost::readPointer(Point* client) {
    // Only the X11 driver can ask the server where the pointer is; elsewhere SDL answers with the
    // last motion it saw, which is just what went stale. SDL's own answer under X11 will not do
    // either: its place of the pointer on the screen is the one it last saw in an input device's
    // raw motion or in a warp of its own, and misses every warp by another program (a remote
    // desktop, an automation tool, the window manager), so the server is asked itself.
    return queryX11Pointer(mWindow, client);
}

void SdlWindowHost::syncPointer() {
    // SDL keeps the pointer's place in the window from the motions it saw, and on entering or
    // leaving full screen it puts the pointer back at that place; the motions still waiting were
    // measured in the window as it was. After the window moved or changed its size under a pointer
    // that stayed, that place is stale: the pointer would jump, and the program would take the
    // stale place as the pointer's. SDL is given the true place by a warp onto the point where the
    // pointer already is, which moves nothing and queues a motion after the stale ones.
    SDL_PumpEvents();
    Point client;
    if (SDL_GetMouseFocus() != mWindow || !readPointer(&client))
        return;
    int x = 0, y = 0;
    SDL_GetMouseState(&x, &y);
    if (x == client.x && y == client.y)
        return;
    SDL_WarpMouseInWindow(mWindow, client.x, client.y);
    SDL_PumpEvents();
}

}  // namespace TK::platform
