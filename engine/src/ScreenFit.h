#pragma once
// The screen fit: where the design-size frame goes in the window, and the way back from window
// pixels to design coordinates.
#include "Point.h"
#include "Vector2.h"

namespace TK {

// Fits a design of designSize into a window of windowSize. fitKind 0 shows the whole design
// (bars on two sides); 1 fills the window height down to minimalAspect; 2 is 1 times zoom.
// Portrait designs (width <= height) are fitted with the axes exchanged. A zoom at or below 0
// counts as 1.
void fitRect(const Vector2<float>& designSize, const Vector2<float>& windowSize, int fitKind, float zoom,
             float minimalAspect, Vector2<float>& fittedSize, Vector2<float>& offset, float& scale);
void fitRectNoZoom(const Vector2<float>& designSize, const Vector2<float>& windowSize, int fitKind,
                   float minimalAspect, Vector2<float>& fittedSize, Vector2<float>& offset, float& scale);

// The design size of the current platform.
Vector2<float> getDesignSize();
// The current platform's design is portrait (width not greater than height).
bool isPortraitScreen();
// fitRect for the current platform and the application's window.
void computeScreenFit(Vector2<float>& fittedSize, Vector2<float>& offset, float& scale);
// Window pixels to design coordinates (truncated toward zero).
Point windowToScreen(const Point& windowPosition);

}  // namespace TK
