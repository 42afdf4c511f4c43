#include "platform/Events.h"

#include <SDL.h>

#include "platform/VirtualKeys.h"
#include "platform/X11Pointer.h"

namespace TK::platform {

namespace {

// Key positions held now, by scancode.
bool sPositionDown[SDL_NUM_SCANCODES] = {};

// Key code of an SDL mouse button (left 1, right 2, middle 4, extra buttons 5 and 6).
uint8_t buttonKeyCode(uint8_t button) {
    switch (button) {
    case SDL_BUTTON_LEFT: return VK::LButton;
    case SDL_BUTTON_RIGHT: return VK::RButton;
    case SDL_BUTTON_MIDDLE: return VK::MButton;
    case SDL_BUTTON_X1: return VK::XButton1;
    case SDL_BUTTON_X2: return VK::XButton2;
    default: return 0;
    }
}

Event keyEvent(SDL_Scancode scancode, bool down) {
    Event out;
    if (scancode <= SDL_SCANCODE_UNKNOWN || scancode >= SDL_NUM_SCANCODES)
        return out;
    sPositionDown[scancode] = down;
    const uint8_t key = scancodeToVirtualKey(scancode);
    if (key == 0)
        return out;
    out.type = EventType::Key;
    out.key = key;
    out.down = down;
    for (int other = 1; other < SDL_NUM_SCANCODES && !out.down; ++other)
        out.down = sPositionDown[other] && scancodeToVirtualKey(other) == key;
    return out;
}

Event windowEvent(const SDL_WindowEvent& window) {
    Event out;
    switch (window.event) {
    case SDL_WINDOWEVENT_CLOSE: out.type = EventType::WindowClose; break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        out.type = EventType::WindowResized;
        out.width = window.data1;
        out.height = window.data2;
        break;
    case SDL_WINDOWEVENT_MOVED:
        out.type = EventType::WindowMoved;
        out.x = window.data1;
        out.y = window.data2;
        break;
    case SDL_WINDOWEVENT_MINIMIZED: out.type = EventType::WindowMinimized; break;
    case SDL_WINDOWEVENT_MAXIMIZED:
        out.type = EventType::WindowMaximized;
        if (SDL_Window* found = SDL_GetWindowFromID(window.windowID))
            SDL_GetWindowSize(found, &out.width, &out.height);
        break;
    case SDL_WINDOWEVENT_EXPOSED: out.type = EventType::WindowExposed; break;
    case SDL_WINDOWEVENT_FOCUS_GAINED: out.type = EventType::FocusGained; break;
    case SDL_WINDOWEVENT_FOCUS_LOST: out.type = EventType::FocusLost; break;
    case SDL_WINDOWEVENT_ENTER: out.type = EventType::PointerEntered; break;
    case SDL_WINDOWEVENT_LEAVE: out.type = EventType::PointerLeft; break;
    default: break;
    }
    return out;
}

}  // namespace

Event translateEvent(const SDL_Event& event) {
    Event out;
    switch (event.type) {
    case SDL_QUIT: out.type = EventType::Quit; break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: return keyEvent(event.key.keysym.scancode, event.type == SDL_KEYDOWN);
    case SDL_MOUSEMOTION:
        out.type = EventType::MouseMotion;
        out.x = event.motion.x;
        out.y = event.motion.y;
        out.dx = event.motion.xrel;
        out.dy = event.motion.yrel;
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        out.type = EventType::MouseButton;
        out.down = event.type == SDL_MOUSEBUTTONDOWN;
        out.button = buttonKeyCode(event.button.button);
        out.x = event.button.x;
        out.y = event.button.y;
        break;
    case SDL_MOUSEWHEEL:
        out.type = EventType::MouseWheel;
        out.wheel = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y;
        break;
    case SDL_WINDOWEVENT: return windowEvent(event.window);
    default: break;
    }
    return out;
}

namespace {

// A mouse button change the X server sent, waiting for the SDL button event made of it. SDL hands
// over the server's message just before the events it makes of it, so the wait lasts one event:
// whatever comes next ends it.
struct ServerButton {
    bool waiting = false;
    uint8_t button = 0;
    bool down = false;
    Point at;
};
ServerButton sServerButton;

}  // namespace

bool pollEvent(Event* event) {
    SDL_Event raw;
    if (!SDL_PollEvent(&raw))
        return false;
    const ServerButton server = sServerButton;
    sServerButton.waiting = false;
    if (raw.type == SDL_SYSWMEVENT) {
        ServerButton read;
        if (readX11Button(raw.syswm.msg, &read.button, &read.down, &read.at)) {
            read.waiting = true;
            sServerButton = read;
        }
        *event = Event{};
        return true;
    }
    if (raw.type == SDL_MOUSEBUTTONDOWN || raw.type == SDL_MOUSEBUTTONUP) {
        // A press or a release is where the server says it was made: the server's change just
        // before it, of the same button the same way. One a touch made (SDL's own, which the
        // server's message for the touch follows) keeps its own place.
        *event = translateEvent(raw);
        if (server.waiting && raw.button.which != SDL_TOUCH_MOUSEID && server.button == raw.button.button &&
            server.down == event->down) {
            event->x = server.at.x;
            event->y = server.at.y;
        }
        return true;
    }
    if (raw.type == SDL_WINDOWEVENT &&
        (raw.window.event == SDL_WINDOWEVENT_FOCUS_LOST || raw.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)) {
        // A release that went to another program's window is never seen: the buttons' state is
        // made the real one again, so that the next press is a press (the program ends a press
        // held while the focus goes; see MouseDeviceBase::releaseButtons).
        releaseX11Buttons(SDL_GetWindowFromID(raw.window.windowID),
                          raw.window.event == SDL_WINDOWEVENT_FOCUS_GAINED);
    }
    *event = translateEvent(raw);
    return true;
}

}  // namespace TK::platform
