#pragma once
#include <cstdint>

namespace TK::platform {
struct NativeWindow;
}

// The main window as the engine sees it; owned by the application.
struct WindowInfo {
    int32_t clientWidth = 0;   // drawing area in pixels; the render device reads it
    int32_t clientHeight = 0;
    int32_t gameCursor = 0;    // 1: the system cursor is hidden over the client area
    TK::platform::NativeWindow* window = nullptr;  // OpenGL capable; the render device makes its context
    uint32_t windowStyle = 0;
};
