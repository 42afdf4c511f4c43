#include "WindowClosing.h"

#include <mutex>

// Last: Xlib's macros would break the headers after it.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace windowclosing {

namespace {

// One connection at a time, from whichever thread asks.
std::mutex gConnection;

// A window that goes between the listing of the windows and the look at one (a viewer that ended)
// makes the call on it fail, and Xlib's own handler would end the test program: it is passed over.
int passOver(Display*, XErrorEvent*) { return 0; }

// The process number the window names as its own, or -1.
long processOf(Display* display, ::Window window) {
    const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    long process = -1;
    if (XGetWindowProperty(display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after,
                           &data) == Success &&
        data && format == 32 && count == 1)
        process = *reinterpret_cast<long*>(data);
    if (data)
        XFree(data);
    return process;
}

// The shown top-level window of the process on the display, or 0.
::Window shownWindowOf(Display* display, pid_t process) {
    ::Window found = 0, root = 0, parent = 0;
    ::Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count))
        return 0;
    for (unsigned int i = 0; i < count && !found; ++i) {
        XWindowAttributes attributes;
        if (XGetWindowAttributes(display, children[i], &attributes) && attributes.map_state == IsViewable &&
            processOf(display, children[i]) == process)
            found = children[i];
    }
    if (children)
        XFree(children);
    return found;
}

// What act does with the process's shown window (0 when there is none), on a connection of its own
// that sends all act asked for before it closes; false when the display cannot be opened.
template <class Act>
bool onWindowOf(const std::string& name, pid_t process, Act act) {
    const std::lock_guard<std::mutex> hold(gConnection);
    static const XErrorHandler xlibs = XSetErrorHandler(passOver);
    (void)xlibs;
    Display* display = XOpenDisplay(name.c_str());
    bool done = false;
    if (display) {
        done = act(display, shownWindowOf(display, process));
        XSync(display, False);
        XCloseDisplay(display);
    }
    return done;
}

}  // namespace

bool showsWindow(const std::string& display, pid_t process) {
    return onWindowOf(display, process, [](Display*, ::Window window) { return window != 0; });
}

bool closeWindow(const std::string& display, pid_t process) {
    return onWindowOf(display, process, [](Display* display, ::Window window) {
        if (!window)
            return false;
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = long(XInternAtom(display, "WM_DELETE_WINDOW", False));
        event.xclient.data.l[1] = CurrentTime;
        return XSendEvent(display, window, False, NoEventMask, &event) != 0;
    });
}

}  // namespace windowclosing
