#include "platform/X11Pointer.h"

#include <SDL.h>
// SDL's window-system record; with the X11 video driver it brings Xlib, whose macros (None, Bool,
// Status...) would clash with other headers: this file compiles on its own (engine/CMakeLists.txt).
#include <SDL_syswm.h>

namespace TK::platform {

bool queryX11Pointer(SDL_Window* window, Point* client) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return false;
    ::Window root = 0, child = 0;
    int rootX = 0, rootY = 0, x = 0, y = 0;
    unsigned int buttons = 0;
    if (!XQueryPointer(info.info.x11.display, info.info.x11.window, &root, &child, &rootX, &rootY, &x, &y,
                       &buttons))
        return false;
    *client = Point(x, y);
    return true;
#else
    (void)window;
    (void)client;
    return false;
#endif
}

}  // namespace TK::platform
