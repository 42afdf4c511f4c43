#pragma once
// The windowing system under the program (SDL2): its start, the sleep of the frame loop, the
// main window and its host. Windows are opaque handles above this layer.
#include <cstdint>
#include <string>

struct SDL_Window;

namespace TK::platform {

class WindowHost;

// A window of the windowing system (an SDL_Window).
struct NativeWindow;

inline NativeWindow* toNativeWindow(SDL_Window* window) { return reinterpret_cast<NativeWindow*>(window); }
inline SDL_Window* toSdlWindow(NativeWindow* window) { return reinterpret_cast<SDL_Window*>(window); }

// Starts video, events and timers for the program (SDL's own SIGINT/SIGTERM handlers off: the
// program installs its own); they stop when the process ends. A lost X display ends the process
// (X11DisplayLoss.h). False with the reason in error, also when the environment names a display
// that SDL, left to choose its driver, could not open (it would take one that shows nothing).
bool startWindowSystem(std::string* error);

void sleepMilliseconds(uint32_t milliseconds);

// The event queue alone (the input devices start it; a count of starts is kept by SDL).
bool startEventQueue();
void stopEventQueue();

// A shown, resizable, OpenGL-capable window of width x height, centred on the first display
// (asks for a 3.3 core context with a stencil). Null with the reason in error.
NativeWindow* createMainWindow(const char* title, int width, int height, std::string* error);
// A new host over the window (owned by the caller).
WindowHost* createWindowHost(NativeWindow* window);

}  // namespace TK::platform
