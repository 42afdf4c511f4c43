#pragma once
#include <cstdint>

#include "Vector2.h"

namespace TK {

class UIWidget;

// UI message kinds: the low 16 bits of a message; key messages carry the virtual-key code in the
// high 16 bits.
namespace UIMessage {
constexpr int32_t None = 0, LeftPressed = 1, LeftDown = 2, LeftReleased = 3, KeyPressed = 4, KeyDown = 5,
                  KeyReleased = 6, WheelUp = 7, WheelDown = 8, RightPressed = 9;
inline int32_t kind(int32_t message) { return message & 0xFFFF; }
inline int32_t key(int32_t message) { return (message >> 16) & 0xFFFF; }
inline bool isKey(int32_t message) {
    const int32_t k = kind(message);
    return k == KeyPressed || k == KeyDown || k == KeyReleased;
}
inline bool isMouse(int32_t message) {
    const int32_t k = kind(message);
    return k == LeftPressed || k == LeftDown || k == LeftReleased || k == WheelUp || k == WheelDown || k == RightPressed;
}
inline int32_t make(int32_t kind, int32_t key) { return static_cast<int32_t>((uint32_t(key) << 16) | uint32_t(kind)); }
}  // namespace UIMessage

// Turns the input devices into one UI message per frame and routes it through the shown widget
// trees; the signals widgets post meanwhile are emitted afterwards, outside the UI lock. A frame's
// right press is routed on its own before it (RightPressed), so that the widget it lands on owns
// it as a left press is owned (UIManager::takeRightPress).
class UIController {
public:
    UIController() = default;
    virtual ~UIController() = default;
    UIController(const UIController&) = delete;
    UIController& operator=(const UIController&) = delete;

    // Reads the devices and routes one message.
    virtual void update() = 0;
    // Told the top-most shown widget whenever a widget is shown or hidden.
    virtual void setTopWidget(UIWidget* widget) { (void)widget; }

    // Routes one message under the UI lock, then emits the posted signals without it.
    void processMessage(int32_t message);
    // Routes a message into one widget and its subtree (UI lock held); the ORed results.
    int32_t routeMessage(int32_t message, UIWidget* widget);
    void emitPostedSignals();

    const Vector2<float>& getPointerPosition() const { return mPointerPosition; }
    const Vector2<float>& getPressPosition() const { return mPressPosition; }
    bool isLeftButtonDown() const { return mLeftButtonDown; }
    // The left button went down at this frame's poll (also when it was let go again before it).
    bool isLeftButtonPressed() const { return mLeftButtonPressed; }
    int32_t getLastResult() const { return mLastResult; }

protected:
    Vector2<float> mPointerPosition;
    Vector2<float> mPressPosition;
    bool mLeftButtonDown = false;
    bool mLeftButtonPressed = false;
    int32_t mLastResult = 0;
};

// The controller of a desktop computer's mouse and keyboard, read from the input manager.
class UIPCController : public UIController {
public:
    void update() override;
    // The message of this frame from the devices' state (the first rule that applies).
    static int32_t makeMessage(bool leftPressed, bool leftDown, bool leftReleased, int pressedKey, int releasedKey,
                               int downKey, int wheel);
};

}  // namespace TK
