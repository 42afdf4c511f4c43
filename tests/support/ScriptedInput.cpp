/*
 * Makes SDL events by hand and feeds them to an input manager one delivery at a time. Delivering
 * empties the queue and then refills it with the releases of the keys just pressed, so such a key
 * stays down until the next delivery.
 */
#include "support/ScriptedInput.h"

#include "platform/Events.h"

namespace testsupport {

SDL_Event mouseMotionEvent(int x, int y) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.x = x;
    event.motion.y = y;
    return event;
}

SDL_Event mouseButtonEvent(Uint32 type, int x, int y, Uint8 button) {
    SDL_Event event{};
    event.type = type;
    event.button.button = button;
    // The state follows the type; a type other than button down counts as released.
    event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.button.x = x;
    event.button.y = y;
    return event;
}

SDL_Event mouseWheelEvent(int notches) {
    SDL_Event event{};
    event.type = SDL_MOUSEWHEEL;
    event.wheel.y = notches;
    event.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    return event;
}

void ScriptedInput::key(const char* sdlName) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.scancode = SDL_GetScancodeFromName(sdlName);
    // An unknown name stops here, before either queue has changed.
    ASSERT_NE(event.key.keysym.scancode, SDL_SCANCODE_UNKNOWN) << sdlName;
    mPending.push_back(event);
    mReleaseNext.push_back(event.key.keysym.scancode);
}

void ScriptedInput::deliver(TK::InputManager& input) {
    for (const SDL_Event& event : mPending)
        input.handleEvent(TK::platform::translateEvent(event));
    // Cleared before the releases are queued, or they would be lost. They stand ahead of later
    // input, so a key scripted again goes up before it goes down.
    mPending.clear();
    for (SDL_Scancode scancode : mReleaseNext) {
        SDL_Event up{};
        up.type = SDL_KEYUP;
        up.key.keysym.scancode = scancode;
        mPending.push_back(up);
    }
    mReleaseNext.clear();
}

}  // namespace testsupport
