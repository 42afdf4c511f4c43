/*
 * Acts on the X server through a display connection separate from SDL's. Calls that take an SDL
 * window first turn it into its X window id, which is valid on any connection to the same server,
 * and then issue Xlib requests on it. Requests that change something end in sync(), so their
 * effect is in place before the caller goes on. Without a connection the operations do nothing and
 * the queries return fallback values.
 */
#include "Desktop.h"

#include <SDL2/SDL_syswm.h>

// Xlib last: its macros (None, Bool, Status...) would clash with the headers above.
#include <X11/Xlib.h>

namespace endtoend {

namespace {

::Window xWindowOf(SDL_Window* window) {
    SDL_SysWMinfo info;
    // SDL reads the version from the struct before filling it in, so it has to be set first. A
    // null window, a failed query or another video driver gives 0, which callers treat as no
    // window.
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return 0;
    return info.info.x11.window;
}

}  // namespace

Desktop::Desktop() : mDisplay(XOpenDisplay(nullptr)) {}

Desktop::~Desktop() {
    // Must come before XCloseDisplay, since destroying the window needs the open connection.
    closeOwnWindow();
    if (mDisplay)
        XCloseDisplay(static_cast<Display*>(mDisplay));
}

void Desktop::warpPointer(const TK::Point& onScreen) {
    Display* display = static_cast<Display*>(mDisplay);
    if (!display)
        return;
    // With None as source the pointer moves wherever it is now; the root window as destination
    // makes the coordinates absolute.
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

namespace {

// XSync alone is not enough when a window manager handles the mapping, so the state is polled: at
// most 200 rounds of 5 ms, about a second, then it returns without reporting a timeout.
void waitForMapState(Display* display, ::Window window, int state) {
    XWindowAttributes attributes{};
    for (int i = 0; i < 200 && XGetWindowAttributes(display, window, &attributes) && attributes.map_state != state; ++i)
        SDL_Delay(5);
}

}  // namespace

void Desktop::hideWindow(SDL_Window* window) {
    Display* display = static_cast<Display*>(mDisplay);
    const ::Window xwindow = xWindowOf(window);
    if (!display || !xwindow)
        return;
    XUnmapWindow(display, xwindow);
    sync();
    waitForMapState(display, xwindow, IsUnmapped);
}

void Desktop::showWindow(SDL_Window* window) {
    Display* display = static_cast<Display*>(mDisplay);
    const ::Window xwindow = xWindowOf(window);
    if (!display || !xwindow)
        return;
    XMapRaised(display, xwindow);
    sync();
    waitForMapState(display, xwindow, IsViewable);
}

TK::Point Desktop::screenOrigin(SDL_Window* window) const {
    Display* display = static_cast<Display*>(mDisplay);
    const ::Window xwindow = xWindowOf(window);
    ::Window child = 0;
    int x = 0, y = 0;
    if (!display || !xwindow || !XTranslateCoordinates(display, xwindow, DefaultRootWindow(display), 0, 0, &x, &y, &child))
        return TK::Point(0, 0);
    return TK::Point(x, y);
}

void Desktop::sync() {
    if (mDisplay)
        XSync(static_cast<Display*>(mDisplay), False);
}

bool Desktop::isButtonDown(int button) const {
    Display* display = static_cast<Display*>(mDisplay);
    ::Window root = 0, child = 0;
    int rootX = 0, rootY = 0, x = 0, y = 0;
    unsigned int buttons = 0;
    if (!display || button < 1 || button > 5 ||
        !XQueryPointer(display, DefaultRootWindow(display), &root, &child, &rootX, &rootY, &x, &y, &buttons))
        return false;
    // The state mask has bits for buttons 1 to 5 only, hence the range check. Button 3 shifts
    // Button1Mask left by 2, giving Button3Mask.
    return (buttons & (Button1Mask << (button - 1))) != 0;
}

void Desktop::openOwnWindow(int x, int y, int width, int height) {
    Display* display = static_cast<Display*>(mDisplay);
    if (!display || mOwnWindow)
        return;
    const ::Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), x, y, unsigned(width),
                                                unsigned(height), 0, BlackPixel(display, DefaultScreen(display)),
                                                WhitePixel(display, DefaultScreen(display)));
    // Events are selected before mapping; otherwise MapNotify could be missed and the loop below
    // would block forever.
    XSelectInput(display, window, ButtonPressMask | ButtonReleaseMask | StructureNotifyMask);
    XMapRaised(display, window);
    mOwnWindow = window;
    // Shown once the server says it is mapped.
    XEvent event;
    do
        XWindowEvent(display, window, StructureNotifyMask, &event);
    while (event.type != MapNotify);
    sync();
}

void Desktop::focusOwnWindow() {
    // The X server rejects focus on a window that is not viewable, so the window must be mapped
    // first.
    if (mDisplay && mOwnWindow)
        XSetInputFocus(static_cast<Display*>(mDisplay), mOwnWindow, RevertToParent, CurrentTime);
    sync();
}

void Desktop::focusWindow(SDL_Window* window) {
    const ::Window xwindow = xWindowOf(window);
    if (mDisplay && xwindow)
        XSetInputFocus(static_cast<Display*>(mDisplay), xwindow, RevertToParent, CurrentTime);
    sync();
}

void Desktop::closeOwnWindow() {
    if (mDisplay && mOwnWindow)
        XDestroyWindow(static_cast<Display*>(mDisplay), mOwnWindow);
    // Clearing the id lets openOwnWindow create a new window and makes a repeated close harmless.
    mOwnWindow = 0;
    sync();
}

int Desktop::ownWindowButtonEvents() {
    Display* display = static_cast<Display*>(mDisplay);
    int count = 0;
    XEvent event;
    // Takes matching events off the queue without blocking, so each call counts only those since
    // the last one; a press and its release count as 2.
    while (display && mOwnWindow && XCheckWindowEvent(display, mOwnWindow, ButtonPressMask | ButtonReleaseMask, &event))
        ++count;
    return count;
}

}  // namespace endtoend
