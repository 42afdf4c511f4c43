#pragma once
// The desktop as another client of the X server, for the tests in real X windows: it moves the
// pointer and moves and resizes windows as a window manager, a remote desktop or an automation
// tool does (with warps, which no input device reports), and tells where the X server has the
// pointer. Names no Xlib type: the game's headers clash with Xlib's.
#include <SDL2/SDL.h>

#include "Point.h"

namespace endtoend {

class Desktop {
public:
    // Opens a connection of its own to the X server of $DISPLAY.
    Desktop();
    ~Desktop();
    Desktop(const Desktop&) = delete;
    Desktop& operator=(const Desktop&) = delete;

    bool connected() const { return mDisplay != nullptr; }
    // The pointer to this place of the screen.
    void warpPointer(const TK::Point& onScreen);
    // The window (an SDL window of the x11 video driver) to this place of the screen and size of
    // its drawing area.
    void placeWindow(SDL_Window* window, int x, int y, int width, int height);
    // Where the pointer is relative to the window's drawing area; (-1, -1) when it cannot be told.
    TK::Point pointerIn(SDL_Window* window) const;
    // Returns once the X server has done all that was asked of it.
    void sync();

private:
    void* mDisplay;  // Display*
};

}  // namespace endtoend
