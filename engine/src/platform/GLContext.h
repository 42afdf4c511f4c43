#pragma once
// The OpenGL context of the render device on a window of the windowing system.
#include <string>

namespace TK::platform {

struct NativeWindow;
// An OpenGL context (an SDL_GLContext).
struct NativeContext;

// Loads the GL library for the window; false without a window or when it cannot be loaded.
bool loadGLLibrary(NativeWindow* window);
// True when the desktop mode of the window's display (the first display when unknown) can be
// read; otherwise false with the reason in error.
bool hasDesktopMode(NativeWindow* window, std::string* error);
// Number of context attempts, from the most to the least demanding: 3.3 core accelerated, 3.3
// core with any visual, 3.2 core with any visual.
inline constexpr int kContextAttempts = 3;
// One attempt: a double-buffered, forward-compatible core context with a 16-bit depth and no
// stencil or multisampling. Null on failure.
NativeContext* createGLContext(NativeWindow* window, int attempt);
// Makes the context current on the window.
void makeCurrent(NativeWindow* window, NativeContext* context);
// Presents without waiting for the vertical blank.
void setSwapIntervalImmediate();
void deleteGLContext(NativeContext* context);
void swapWindow(NativeWindow* window);
// The windowing system's last error text.
std::string lastError();

}  // namespace TK::platform
