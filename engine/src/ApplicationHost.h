#pragma once
#include <cstdint>

#include "Vector2.h"
#include "WindowInfo.h"

namespace TK {

// The running application as the engine's managers see it: its main window, whether it is active,
// and the hooks the render device calls at the end of a frame. The engine application object
// (Application, above every manager) is one; the managers reach it through runningApplication()
// without knowing the managers it creates.
class ApplicationHost {
public:
    virtual ~ApplicationHost() = default;

    // Called by the render device's end of frame with the screen fit of the frame.
    virtual void beforeFrameBlit(const Vector2<float>& fittedSize, const Vector2<float>& offset) {
        (void)fittedSize;
        (void)offset;
    }
    virtual void drawCursor(float scale) { (void)scale; }

    WindowInfo* getWindowInfo() const { return mWindowInfo; }
    bool isActive() const { return mActive != 0; }

protected:
    uint8_t mActive = 0;
    WindowInfo* mWindowInfo = nullptr;
};

// The application the program runs (the engine's gApplication), or null while there is none.
ApplicationHost* runningApplication();
// How runningApplication() finds it; the engine application installs this when it is made.
void setRunningApplicationLookup(ApplicationHost* (*lookup)());

}  // namespace TK
