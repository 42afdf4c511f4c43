#include "Desktop.h"

#include <SDL2/SDL_syswm.h>

// Xlib last: its macros (None, Bool, Status...) would clash with the headers above.
#include <X11/Xlib.h>

namespace endtoend {

namespace {

::Window xWindowOf(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return 0;
    return info.info.x11.window;
}

}  // namespace

Desktop::Desktop() : mDisplay(XOpenDisplay(nullptr)) {}

Desktop::~Desktop() {
    if (mDisplay)
        XCloseDisplay(static_cast<Display*>(mDisplay));
}

void Desktop::warpPointer(const TK::Point& onScreen) {
    Display* display = static_cast<Display*>(mDisplay);
    if (!display)
        return;
    XWarpPointer(display, None, DefaultRootWindow(display), 0, 0, 0, 0, onScreen.x, onScreen.y);
    sync();
}

void Desktop::placeWindow(SDL_Window* window, int x, int y, int width, int height) {
    const ::Window xwindow = xWindowOf(window);
    if (!mDisplay || !xwindow)
        return;
    XMoveResizeWindow(static_cast<Display*>(mDisplay), xwindow, x, y, unsigned(width), unsigned(height));
    sync();
}

TK::Point Desktop::pointerIn(SDL_Window* window) const {
    const ::Window xwindow = xWindowOf(window);
    ::Window root = 0, child = 0;
    int rootX = 0, rootY = 0, x = 0, y = 0;
    unsigned int buttons = 0;
    if (!mDisplay || !xwindow ||
        !XQueryPointer(static_cast<Display*>(mDisplay), xwindow, &root, &child, &rootX, &rootY, &x, &y, &buttons))
        return TK::Point(-1, -1);
    return TK::Point(x, y);
}

void Desktop::sync() {
    if (mDisplay)
        XSync(static_cast<Display*>(mDisplay), False);
}

}  // namespace endtoend
