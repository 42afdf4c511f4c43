#pragma once
// The pointer as the X server has it, for the window hosts and the event pump over SDL's X11 video
// driver: its place, and the buttons SDL takes for down.
#include <cstdint>

#include "Point.h"

struct SDL_Window;
struct SDL_SysWMmsg;

namespace TK::platform {

// Where the pointer is now relative to the window's drawing area (it may lie outside the area),
// asked of the X server without moving it. False when the window is not an X11 window, or when
// the pointer is on another screen.
bool queryX11Pointer(SDL_Window* window, Point* client);

// SDL takes a mouse button for down from its press until it sees the release, and drops every
// press of a button it takes for down. When the window loses the focus SDL gives up the pointer
// grab that sent the release of a held button to the window, so a button let go over another
// program's window stays down for SDL and the first press after the focus comes back is lost.
// This hands SDL, for the window, the release of every button it takes for down: all of them
// (the focus went: the program ends the held press there anyway) or, with onlyReleased, those
// the X server has up (the focus came back). Does nothing when the window is not an X11 window.
void releaseX11Buttons(SDL_Window* window, bool onlyReleased);

// A mouse button's press or release as the X server sent it, read from the window-system message
// SDL hands over before the button event it makes of it: SDL's button number (SDL_BUTTON_LEFT...),
// whether it went down, and the place in the window the server gave it. SDL's own button event
// carries instead the place of the last motion SDL saw, which is stale once the window moved under a
// pointer that stayed (no motion comes). False for any other message.
bool readX11Button(const SDL_SysWMmsg* message, uint8_t* button, bool* down, Point* at);

}  // namespace TK::platform
