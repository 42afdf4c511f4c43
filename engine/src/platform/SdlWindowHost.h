#pragma once
#include "platform/WindowHost.h"

struct SDL_Window;

namespace TK::platform {

// The window host over an SDL window. Sizes handed in are those of the window procedure (outer
// sizes and positions include the decorations); SDL itself places and sizes the drawing area.
class SdlWindowHost : public WindowHost {
public:
    explicit SdlWindowHost(SDL_Window* window);

    DisplayMetrics getMetrics() override;
    Point getWindowPosition() override;
    void restore() override;
    void minimize() override;
    bool isMinimized() override;
    void raise() override;
    void applyFullscreen(const Point& size) override;
    void applyWindowed(const Point& position, const Point& outerSize, const Point& clientSize) override;
    void setTrackSizes(const Point& minimum, const Point& maximum) override;
    void setScreenSaverAllowed(bool allowed) override;
    void showSystemCursor(bool shown) override;
    bool readPointer(Point* client) override;

private:
    void readDecorations(int* frame, int* caption);
    // Gives SDL the pointer's true place in the window before it enters or leaves full screen.
    void syncPointer();

    SDL_Window* mWindow;
};

}  // namespace TK::platform
