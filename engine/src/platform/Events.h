#pragma once
// Events of the windowing system as the program sees them: keys already turned into the engine's
// key codes (platform/VirtualKeys.h), mouse buttons into the button key codes, wheel movement
// into notches away from the user.
#include <cstdint>

union SDL_Event;

namespace TK::platform {

enum class EventType : uint8_t {
    None,             // nothing the program handles
    Quit,
    MouseMotion,      // x, y: window pixels; dx, dy: relative motion
    MouseButton,      // x, y; button: VK::LButton, RButton, MButton, XButton1, XButton2 (0 others); down
    MouseWheel,       // wheel: notches, positive away from the user
    Key,              // key: the engine key code; down: the key code is held after the event
    WindowClose,
    WindowResized,    // width, height: the new drawing area
    WindowMoved,      // x, y: the window's new place on the screen
    WindowMinimized,
    WindowMaximized,  // width, height: the window's size now
    WindowExposed,
    FocusGained,
    FocusLost,
    PointerEntered,
    PointerLeft,
};

struct Event {
    EventType type = EventType::None;
    bool down = false;
    uint8_t key = 0;
    uint8_t button = 0;
    int32_t x = 0;
    int32_t y = 0;
    int32_t dx = 0;
    int32_t dy = 0;
    int32_t wheel = 0;
    int32_t width = 0;
    int32_t height = 0;
};

// Takes the next waiting event; false when none waits.
bool pollEvent(Event* event);

// The program's form of an SDL event. Key events update the record of held key positions: a key
// code stays down while any key position that gives it is held.
Event translateEvent(const SDL_Event& event);

}  // namespace TK::platform
