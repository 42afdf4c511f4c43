#pragma once
// Keyboard and mouse, polled once per frame. The window pump hands every event of the windowing
// system (platform/Events.h) to InputManager::handleEvent; InputManager::update (once per frame) turns what arrived into this
// frame's state, keeping the previous frame's for the edge queries (pressed / released). A key or
// button pressed and let go between two updates still reads as down for one frame.
//
// Keys are Windows virtual-key numbers (platform/VirtualKeys.h), state bit 7 (0x80) = down.
// Mouse positions are window pixels, handed out in design coordinates through the screen fit set
// with InputManager::setWindowToScreen (identity until one is set).
#include <cstdint>
#include <string>
#include <vector>

#include "Point.h"
#include "Singleton.h"
#include "Vector2.h"
#include "platform/VirtualKeys.h"

namespace TK::platform {
struct Event;
}

namespace TK {

class KeyboardDeviceBase {
public:
    KeyboardDeviceBase();
    virtual ~KeyboardDeviceBase() = default;

    // Previous = current; current = the keys down now (or pressed since the last update).
    virtual void update();
    // Both state arrays to 0.
    void clear();

    bool isKeyDown(int code) const;
    // Down now and up before.
    bool isKeyPressed(int code) const;
    // Up now and down before.
    bool isKeyReleased(int code) const;
    // The lowest code down now and up before; 0 when none.
    int getPressedKey() const;
    // The lowest code up now and down before; 0 when none.
    int getReleasedKey() const;
    // The lowest code down now; 0 when none.
    int getDownKey() const;

    const uint8_t* getCurrentStates() const { return mCurrent; }

protected:
    uint8_t mCurrent[kKeyCodeCount];
    uint8_t mPrevious[kKeyCodeCount];
};

// Keyboard fed by key events (and mouse buttons, which the key state lists too).
class KeyboardDevice : public KeyboardDeviceBase {
public:
    KeyboardDevice();
    void update() override;
    void handleEvent(const platform::Event& event);

private:
    void setKey(uint8_t code, bool down);

    // By key code: held now, and went down since the last update.
    bool mDown[kKeyCodeCount];
    bool mLatched[kKeyCodeCount];
};

enum class MouseButton : uint8_t { Left, Right };

class MouseDeviceBase {
public:
    MouseDeviceBase();
    virtual ~MouseDeviceBase() = default;

    virtual void update();
    // All buttons up, positions (0, 0), wheel 0.
    void reset();
    // Every button up now and in the previous frame, so that no release is seen and the next
    // press starts afresh (the press whose release the program will not see, focus being lost).
    virtual void releaseButtons();
    // The pointer is at this place of the drawing area now (read afresh from the system after the
    // window moved or changed its size under it); counts as no motion.
    virtual void placePointer(const Point& client) { mPosition = client; }
    // Exclusive: the position follows relative motion. The engine never sets it.
    void setExclusive(bool exclusive);
    bool isExclusive() const { return mExclusive; }

    // The position in design coordinates (through the screen fit).
    Point getPosition();
    Vector2<float> getPositionF();
    // Where the button's press or release of this frame was made, in design coordinates; the
    // pointer's place when the button did not change in this frame. A press or a release acts where
    // it was made, whatever moves came after it before the frame.
    Point getEdgePosition(MouseButton button = MouseButton::Left) const;
    Vector2<float> getEdgePositionF(MouseButton button = MouseButton::Left) const;
    // Window pixels.
    Point getClientPosition() const { return mPosition; }
    Point getPressPosition() const { return mPressPosition; }
    // Wheel movement of the last poll, 120 per notch, positive away from the user.
    int getWheel() const { return mWheel; }

    bool isLeftButtonPressed() const { return mLeft && !mLeftBefore; }
    bool isLeftButtonReleased() const { return !mLeft && mLeftBefore; }
    bool isLeftButtonDown() const { return mLeft != 0; }
    bool isRightButtonPressed() const { return mRight && !mRightBefore; }
    bool isRightButtonReleased() const { return !mRight && mRightBefore; }
    bool isRightButtonDown() const { return mRight != 0; }
    bool isPressed(MouseButton button) const;
    bool isReleased(MouseButton button) const;
    bool isDown(MouseButton button) const;
    // The number of the button's press that is down now or was let go in this frame; 0 when none
    // (the button is up, or its press was cut short by releaseButtons). Each press has a number
    // of its own, so that a holder tells its press from any later one (see PressHold).
    uint32_t getPress(MouseButton button) const;
    // The button's current press is spent (it skipped a movie): no holder takes it or acts on it
    // from now on (see PressHold).
    void claimPress(MouseButton button);
    bool isClaimed(MouseButton button, uint32_t press) const;

protected:
    Point mPosition;
    Point mHandedOut;
    Point mPressPosition;
    // Window pixels where the buttons changed in this frame (see getEdgePosition).
    Point mLeftEdgePosition;
    Point mRightEdgePosition;
    uint8_t mLeft = 0;
    uint8_t mRight = 0;
    uint8_t mLeftBefore = 0;
    uint8_t mRightBefore = 0;
    int32_t mWheel = 0;
    bool mExclusive = false;
    // Presses numbered at their down edges (see countPresses); a device that takes its buttons
    // from events changes each button at most once a frame, so every press has an edge.
    uint32_t mLeftPresses = 0;
    uint32_t mRightPresses = 0;
    uint32_t mLeftClaimed = 0;
    uint32_t mRightClaimed = 0;

    // After the buttons' state of a new frame is set: numbers the presses that began in it.
    void countPresses();
};

// Mouse fed by motion, button and wheel events. The button and motion events wait in arrival order
// and each update takes them up to the second change of one button: a button goes down or up at most
// once a frame, so that a release and a new press, or a whole double click, that arrived between two
// frames are each seen as the edges and presses they were, at the place they were made. Motions in a
// row wait as one (the last place, the summed movement), so that a flood of them between two frames
// (a fast mouse over a slow frame) keeps the queue short. A button event that changes nothing (a
// release of a button already up as the queue leaves it: the release of a press dropped, or of one
// the system put up) waits only as the place it was made at. Button changes are never merged: a click
// stream faster than the frames can take (an auto-clicker, a burst after a stall) would grow the
// queue without end, so a new press that finds kMostWaiting events waiting makes room by dropping
// the oldest press waiting with its release: the newest clicks stay, and the log says so once for the
// flood (until the queue has emptied). The clicks waiting when what takes the input changes were
// made on what was there before and go (see dropWaitingClicks).
class MouseDevice : public MouseDeviceBase {
public:
    void update() override;
    void releaseButtons() override;
    void placePointer(const Point& client) override;
    void handleEvent(const platform::Event& event);
    // What takes the input changed (a screen, a window, the board, a movie): every press still
    // waiting is dropped with its release (its release still to come then changes nothing and
    // goes too), and the press seen now, if any, is spent (claimPress), so that no click made
    // before the change acts after it. A release waiting whose press was seen is kept, so that the
    // button goes up; the pointer's moves are kept. Returns the number of presses dropped.
    uint32_t dropWaitingClicks();

private:
    struct Pending {
        bool isButton;
        bool down;
        uint8_t button;
        // The pointer goes to `at` (false once the pointer was placed afresh after the event came).
        bool placesPointer;
        Point at;
        Point motion;
    };
    // Applies one waiting event to the live state.
    void apply(const Pending& pending);
    // A move (or a dropped button event, which only places the pointer) that comes right after
    // another waits as one with it: the last place, the summed movement.
    static void merge(Pending& into, const Pending& next);
    // Appends the event, as one with the move before it when both only place the pointer.
    void append(const Pending& pending);
    // Every run of events that only place the pointer waits as one again.
    void mergeMoves();
    // True when the event changes a button that already changed in this update.
    bool secondChange(const Pending& pending, const bool changed[2]) const;
    // Whether the button is down once every event waiting has been taken.
    bool downAfterQueue(uint8_t button) const;
    // Makes room for a new press in a full queue: the oldest press waiting goes with its release.
    // False when no press waits.
    bool dropOldestClick();

    static constexpr size_t kMostWaiting = 128;

    std::vector<Pending> mPending;
    Point mLivePosition;
    Point mLivePressPosition;
    Point mPendingMotion;
    int32_t mPendingWheel = 0;
    bool mLiveLeft = false;
    bool mLiveRight = false;
    // The queue was full and dropped its oldest clicks; it has not emptied since.
    bool mFlooded = false;
};

class InputManager : public Singleton<InputManager> {
public:
    using WindowToScreen = Point (*)(const Point& windowPosition);

    InputManager();
    ~InputManager() override;

    // After the window exists: starts the event queue and creates the devices.
    void init();
    // Once per frame: the mouse, then the keyboard.
    void update();
    // Every event the window pump takes.
    void handleEvent(const platform::Event& event);
    // What takes the input changed (a screen was switched to or became ready, a window opened or
    // closed, the board was handed over, a movie or a part of one ended), or began to take presses
    // again after a busy while (the map once its walk or flight has ended, the board once nothing
    // holds it): no click made before acts after it (MouseDevice::dropWaitingClicks). `change`
    // completes "made before ..." in the log, which says how many clicks went, when any did.
    void inputTakerChanged(const char* change);

    // The UTF-16 character the key gives with the current layout and shift state; 0 when none.
    char16_t keyToUnicode(int virtualKey) const;

    MouseDeviceBase* getMouseDevice() const { return mMouse; }
    KeyboardDeviceBase* getKeyboardDevice() const { return mKeyboard; }

    // The screen fit's window-to-design conversion; null restores the identity.
    static void setWindowToScreen(WindowToScreen transform);
    static Point windowToScreen(const Point& windowPosition);

private:
    MouseDevice* mMouse = nullptr;
    KeyboardDevice* mKeyboard = nullptr;
    bool mEventsStarted = false;
};

// The input manager's mouse device, or null while the manager or its device does not exist.
MouseDeviceBase* findMouseDevice();

// InputManager::inputTakerChanged; nothing while no input manager exists.
void inputTakerChanged(const std::string& change);

// The input manager's mouse, in design coordinates.
Point getMousePosition();
bool isMouseLeftPressed();
bool isMouseLeftReleased();
bool isMouseLeftDown();
bool isMouseRightPressed();
bool isMouseRightReleased();

}  // namespace TK
