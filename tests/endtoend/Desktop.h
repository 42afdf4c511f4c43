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
    // The window hidden (as a window manager hides a window it minimises) and shown again; both
    // return once the X server has done it.
    void hideWindow(SDL_Window* window);
    void showWindow(SDL_Window* window);
    // Where the window's drawing area begins on the screen.
    TK::Point screenOrigin(SDL_Window* window) const;
    // Returns once the X server has done all that was asked of it.
    void sync();

    // The pointer device itself, as the X server takes it from the hardware (the test extension):
    // whether there is one (a build without libXtst has none), it moves to this place of the
    // screen; its button (1 left, 3 right) goes down or up.
    bool hasPointerDevice() const;
    void movePointer(const TK::Point& onScreen);
    void pressButton(int button);
    void releaseButton(int button);
    // Whether the X server has the button down now.
    bool isButtonDown(int button) const;

    // A window of the desktop's own (another program), shown over the others at this place of the
    // screen, which takes the keyboard focus as a window manager gives it; focusWindow gives the
    // focus to another window, closeOwnWindow closes the desktop's.
    void openOwnWindow(int x, int y, int width, int height);
    void focusOwnWindow();
    void focusWindow(SDL_Window* window);
    void closeOwnWindow();
    // Button presses and releases the desktop's window received.
    int ownWindowButtonEvents();

private:
    void* mDisplay;  // Display*
    unsigned long mOwnWindow = 0;
};

}  // namespace endtoend
