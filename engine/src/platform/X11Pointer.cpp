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

void releaseX11Buttons(SDL_Window* window, bool onlyReleased) {
#if defined(SDL_VIDEO_DRIVER_X11)
    const Uint32 down = SDL_GetMouseState(nullptr, nullptr);
    if (down == 0)
        return;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return;
    Display* display = info.info.x11.display;
    ::Window root = 0, child = 0;
    int rootX = 0, rootY = 0, x = 0, y = 0;
    unsigned int held = 0;
    if (!XQueryPointer(display, info.info.x11.window, &root, &child, &rootX, &rootY, &x, &y, &held))
        return;
    // SDL's buttons and the X server's: left, middle and right are 1 to 3 in both; SDL's two extra
    // buttons are the server's 8 and 9, whose state the server does not report.
    struct Button {
        Uint32 sdl;
        unsigned int x11;
        unsigned int heldMask;
    };
    const Button buttons[] = {{SDL_BUTTON_LMASK, Button1, Button1Mask},
                              {SDL_BUTTON_MMASK, Button2, Button2Mask},
                              {SDL_BUTTON_RMASK, Button3, Button3Mask},
                              {SDL_BUTTON_X1MASK, 8, 0},
                              {SDL_BUTTON_X2MASK, 9, 0}};
    for (const Button& button : buttons) {
        if (!(down & button.sdl) || (onlyReleased && (held & button.heldMask)))
            continue;
        // Read by SDL at its next pump as the release the server sent elsewhere.
        XEvent release{};
        release.xbutton.type = ButtonRelease;
        release.xbutton.display = display;
        release.xbutton.window = info.info.x11.window;
        release.xbutton.root = root;
        release.xbutton.time = CurrentTime;
        release.xbutton.x = x;
        release.xbutton.y = y;
        release.xbutton.x_root = rootX;
        release.xbutton.y_root = rootY;
        release.xbutton.state = held;
        release.xbutton.button = button.x11;
        release.xbutton.same_screen = True;
        XPutBackEvent(display, &release);
    }
#else
    (void)window;
    (void)onlyReleased;
#endif
}

bool readX11Button(const SDL_SysWMmsg* message, uint8_t* button, bool* down, Point* at) {
#if defined(SDL_VIDEO_DRIVER_X11)
    if (!message || message->subsystem != SDL_SYSWM_X11)
        return false;
    const XEvent& event = message->msg.x11.event;
    if (event.type != ButtonPress && event.type != ButtonRelease)
        return false;
    // The server's buttons 4 to 7 are the wheel's; 8 and 9 are SDL's two extra buttons.
    const unsigned int number = event.xbutton.button;
    if (number >= 4 && number <= 7)
        return false;
    *button = static_cast<uint8_t>(number >= 8 ? number - 8 + SDL_BUTTON_X1 : number);
    *down = event.type == ButtonPress;
    *at = Point(event.xbutton.x, event.xbutton.y);
    return true;
#else
    (void)message;
    (void)button;
    (void)down;
    (void)at;
    return false;
#endif
}

}  // namespace TK::platform
