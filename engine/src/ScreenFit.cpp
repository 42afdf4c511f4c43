/*
 * Fits the design picture into the window and maps window points back to design coordinates.
 * computeScreenFit takes the sizes and fit settings from the platform configuration and the
 * window, and fitRect does the arithmetic. windowToScreen inverts that result, so a change to the
 * fit moves pointer positions with it.
 */
#include "ScreenFit.h"

#include <utility>

#include "ApplicationHost.h"
#include "ConfigManager.h"
#include "LogSystem.h"
#include "RenderSystem.h"

namespace TK {

namespace {

float checkedZoom(float zoom) {
    // Written so that NaN also ends up as 1.0. The log may not exist yet, hence the pointer test.
    if (zoom > 0.0f)
        return zoom;
    if (LogSystem::instancePointer())
        logf("WARNING: workspaceZoom %f is not above 0, using 1.0", zoom);
    return 1.0f;
}

}  // namespace

void fitRect(const Vector2<float>& designSize, const Vector2<float>& windowSize, int fitKind, float zoom,
             float minimalAspect, Vector2<float>& fittedSize, Vector2<float>& offset, float& scale) {
    Vector2<float> d = designSize;
    Vector2<float> w = windowSize;
    float designAspect = d.x / d.y;
    float windowAspect = w.x / w.y;
    const bool portrait = designSize.x <= designSize.y;
    // Portrait and square designs are worked out on their side, so that x is the long side: 500 x
    // 1000 is handled as 1000 x 500, and the results are swapped back at the end.
    if (portrait) {
        designAspect = 1.0f / designAspect;
        windowAspect = 1.0f / windowAspect;
        std::swap(d.x, d.y);
        std::swap(w.x, w.y);
    }
    Vector2<float> s;
    if (fitKind == 1 || fitKind == 2) {
        // The height fills the window and the sides may be cut, down to the minimal aspect. With
        // design 1000 x 500 and minimum 1.5, window 900 x 500 gives 1000 x 500 at offset -50;
        // window 600 x 500 gives 900 x 450 at offset (-150, 25).
        if (minimalAspect <= windowAspect) {
            s.set(w.y * designAspect, w.y);
        } else {
            s.x = w.x * minimalAspect;
            s.y = s.x / designAspect;
        }
        if (fitKind == 2) {
            float z = checkedZoom(zoom);
            s.x *= z;
            s.y *= z;
        }
    } else if (designAspect < windowAspect) {
        s.set(w.y * designAspect, w.y);
    } else {
        s.set(w.x, w.x / designAspect);
    }
    Vector2<float> o((w.x - s.x) / 2.0f, (w.y - s.y) / 2.0f);
    // Must come before the swap, while s and d both have the long side in x.
    scale = s.x / d.x;
    if (portrait) {
        std::swap(s.x, s.y);
        std::swap(o.x, o.y);
    }
    fittedSize = s;
    offset = o;
}

void fitRectNoZoom(const Vector2<float>& designSize, const Vector2<float>& windowSize, int fitKind,
                   float minimalAspect, Vector2<float>& fittedSize, Vector2<float>& offset, float& scale) {
    fitRect(designSize, windowSize, fitKind, 1.0f, minimalAspect, fittedSize, offset, scale);
}

Vector2<float> getDesignSize() {
    const ConfigManager::Platform& platform = ConfigManager::getInstance()->getCurrentPlatform();
    return Vector2<float>(float(platform.resolution.x), float(platform.resolution.y));
}

bool isPortraitScreen() {
    const ConfigManager::Platform& platform = ConfigManager::getInstance()->getCurrentPlatform();
    return platform.resolution.x <= platform.resolution.y;
}

void computeScreenFit(Vector2<float>& fittedSize, Vector2<float>& offset, float& scale) {
    const ConfigManager::Platform& platform = ConfigManager::getInstance()->getCurrentPlatform();
    const WindowInfo* window = RenderSystem::getInstance()->getApplication()->getWindowInfo();
    Vector2<float> design(float(platform.resolution.x), float(platform.resolution.y));
    Vector2<float> size(float(uint32_t(window->clientWidth)), float(uint32_t(window->clientHeight)));
    float zoom = platform.fullscreenFitType == 2 ? platform.workspaceZoom : 1.0f;
    fitRect(design, size, platform.fullscreenFitType, zoom, platform.fullscreenMinimalAspect, fittedSize, offset,
            scale);
}

Point windowToScreen(const Point& p) {
    Vector2<float> s, o;
    float scale = 0.0f;
    computeScreenFit(s, o, scale);
    // Also true for NaN, and it keeps the divisions below from dividing by zero.
    if (!(s.x > 0.0f) || !(s.y > 0.0f))
        return Point(0, 0);  // no client area yet
    Vector2<float> design = getDesignSize();
    Vector2<float> ratio(design.x / s.x, design.y / s.y);
    // With design 1000 x 500 in window 2000 x 1200, the fit is 2000 x 1000 at offset (0, 100), so
    // point (500, 300) becomes (250, 100). Points in the borders are not clamped and fall outside
    // the design.
    float qx = float(p.x - int32_t(o.x));
    float qy = float(p.y - int32_t(o.y));
    return Point(int32_t(qx * ratio.x), int32_t(qy * ratio.y));
}

}  // namespace TK
