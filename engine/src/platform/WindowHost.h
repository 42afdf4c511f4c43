#pragma once
// What the window procedure asks of the windowing system, and what the desktop offers. The SDL
// host (SdlWindowHost) is the real one; tests put a recording host in its place.
#include "Point.h"

namespace TK::platform {

// What the desktop offers: its resolution, the work area (the desktop without panels) and the
// window decorations (sizing frame width and caption height).
struct DisplayMetrics {
    Point desktop;
    int workLeft = 0;
    int workTop = 0;
    int workWidth = 0;
    int workHeight = 0;
    int frame = 0;
    int caption = 0;
};

class WindowHost {
public:
    virtual ~WindowHost() = default;
    virtual DisplayMetrics getMetrics() = 0;
    // Outer top-left corner of the window now.
    virtual Point getWindowPosition() = 0;
    virtual void restore() = 0;
    virtual void minimize() = 0;
    virtual bool isMinimized() = 0;
    virtual void raise() = 0;
    virtual void applyFullscreen(const Point& size) = 0;
    virtual void applyWindowed(const Point& position, const Point& outerSize, const Point& clientSize) = 0;
    virtual void setTrackSizes(const Point& minimum, const Point& maximum) = 0;
    virtual void setScreenSaverAllowed(bool allowed) = 0;
    virtual void showSystemCursor(bool shown) = 0;
    // Where the pointer is now, read from the windowing system in the drawing area's pixels (it may
    // lie outside the area), without moving it. False when the system cannot tell (a driver with
    // no pointer of its own, such as the headless one).
    virtual bool readPointer(Point* client) = 0;
};

}  // namespace TK::platform
