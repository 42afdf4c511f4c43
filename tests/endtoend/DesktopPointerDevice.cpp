// The desktop's pointer device: the X test extension (libXtst) presses and moves it as the X server
// takes it from the hardware. A build without the extension's library has no such device; the
// tests that need it are skipped (tests/CMakeLists.txt).
#include "Desktop.h"

// Xlib last: its macros (None, Bool, Status...) would clash with the headers above.
#include <X11/Xlib.h>
#ifdef PELLORAN_XTEST
#include <X11/extensions/XTest.h>
#endif

namespace endtoend {

#ifdef PELLORAN_XTEST

bool Desktop::hasPointerDevice() const {
    int event = 0, error = 0, major = 0, minor = 0;
    return mDisplay && XTestQueryExtension(static_cast<Display*>(mDisplay), &event, &error, &major, &minor);
}

void Desktop::movePointer(const TK::Point& onScreen) {
    Display* display = static_cast<Display*>(mDisplay);
    if (!display)
        return;
    XTestFakeMotionEvent(display, DefaultScreen(display), onScreen.x, onScreen.y, CurrentTime);
    sync();
}

void Desktop::pressButton(int button) {
    if (mDisplay)
        XTestFakeButtonEvent(static_cast<Display*>(mDisplay), unsigned(button), True, CurrentTime);
    sync();
}

void Desktop::releaseButton(int button) {
    if (mDisplay)
        XTestFakeButtonEvent(static_cast<Display*>(mDisplay), unsigned(button), False, CurrentTime);
    sync();
}

#else

bool Desktop::hasPointerDevice() const { return false; }
void Desktop::movePointer(const TK::Point&) {}
void Desktop::pressButton(int) {}
void Desktop::releaseButton(int) {}

#endif

}  // namespace endtoend
