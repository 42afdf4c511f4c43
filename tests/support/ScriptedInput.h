#pragma once
// Input a test scripts frame by frame: SDL events queued now and handed to the input manager at
// the next frame, the way the platform layer hands them over.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "InputManager.h"
#include "platform/Events.h"

namespace testsupport {

inline SDL_Event mouseMotionEvent(int x, int y) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.x = x;
    event.motion.y = y;
    return event;
}

// type is SDL_MOUSEBUTTONDOWN or SDL_MOUSEBUTTONUP.
inline SDL_Event mouseButtonEvent(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event event{};
    event.type = type;
    event.button.button = button;
    event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.button.x = x;
    event.button.y = y;
    return event;
}

class ScriptedInput {
public:
    // The pointer starts at the point (buttons go down and up where the pointer is).
    explicit ScriptedInput(int x = 0, int y = 0) : mX(x), mY(y) {}

    void move(int x, int y) {
        mX = x;
        mY = y;
        mPending.push_back(mouseMotionEvent(x, y));
    }
    void press(Uint8 button = SDL_BUTTON_LEFT) { mPending.push_back(mouseButtonEvent(SDL_MOUSEBUTTONDOWN, mX, mY, button)); }
    void release(Uint8 button = SDL_BUTTON_LEFT) { mPending.push_back(mouseButtonEvent(SDL_MOUSEBUTTONUP, mX, mY, button)); }
    void wheel(int notches) {
        SDL_Event event{};
        event.type = SDL_MOUSEWHEEL;
        event.wheel.y = notches;
        event.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
        mPending.push_back(event);
    }
    // A key by its SDL name: down at the next frame, up at the one after.
    void key(const char* sdlName) {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.keysym.scancode = SDL_GetScancodeFromName(sdlName);
        ASSERT_NE(event.key.keysym.scancode, SDL_SCANCODE_UNKNOWN) << sdlName;
        mPending.push_back(event);
        mReleaseNext.push_back(event.key.keysym.scancode);
    }
    void push(const SDL_Event& event) { mPending.push_back(event); }

    // Hands the queued events to the input manager; the keys pressed in them go up at the next
    // delivery.
    void deliver(TK::InputManager& input) {
        for (const SDL_Event& event : mPending)
            input.handleEvent(TK::platform::translateEvent(event));
        mPending.clear();
        for (SDL_Scancode scancode : mReleaseNext) {
            SDL_Event up{};
            up.type = SDL_KEYUP;
            up.key.keysym.scancode = scancode;
            mPending.push_back(up);
        }
        mReleaseNext.clear();
    }

    int x() const { return mX; }
    int y() const { return mY; }

private:
    std::vector<SDL_Event> mPending;
    std::vector<SDL_Scancode> mReleaseNext;
    int mX;
    int mY;
};

}  // namespace testsupport
