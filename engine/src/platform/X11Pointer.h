#pragma once
// The pointer's place as the X server has it, for the window hosts over SDL's X11 video driver.
#include "Point.h"

struct SDL_Window;

namespace TK::platform {

// Where the pointer is now relative to the window's drawing area (it may lie outside the area),
// asked of the X server without moving it. False when the window is not an X11 window, or when
// the pointer is on another screen.
bool queryX11Pointer(SDL_Window* window, Point* client);

}  // namespace TK::platform
