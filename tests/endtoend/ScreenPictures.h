#pragma once
// Pictures of the game's screens: whether a frame is a real picture, and what an X11 window shows.
#include <SDL2/SDL.h>

#include <string>

#include "support/FramePixels.h"

namespace endtoend {

// Why a frame is not a real picture, or "" when it is one: a black, blank or one-colour window
// fails, and so does a frame where one colour covers nearly all of it. A colour is counted at
// 4 bits per channel.
std::string notAPicture(const testsupport::Image& image);

// What the X server shows in the window (an SDL window of the x11 video driver), read with
// XGetImage; black where the window lies beyond the screen's edges. An empty image, with a
// failure added to the test, when it cannot be read.
testsupport::Image shownInWindow(SDL_Window* window);

}  // namespace endtoend
