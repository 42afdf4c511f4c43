#pragma once
// Input a test scripts frame by frame: SDL events queued now and handed to the input manager at
// the next frame, the way the platform layer hands them over.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "InputManager.h"
#include "platform/Events.h"

namespace testsupport {

SDL_Event mouseMotionEvent(int x, int y);

// type is SDL_MOUSEBUTTONDOWN or SDL_MOUSEBUTTONUP.
SDL_Event mouseButtonEvent(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT);

// The wheel turned by `notches` (positive away from the user).
SDL_Event mouseWheelEvent(int notches);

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
    void wheel(int notches) { mPending.push_back(mouseWheelEvent(notches)); }
    // A key by its SDL name: down at the next frame, up at the one after.
    void key(const char* sdlName);
    void push(const SDL_Event& event) { mPending.push_back(event); }

    // Hands the queued events to the input manager; the keys pressed in them go up at the next
    // delivery.
    void deliver(TK::InputManager& input);

    int x() const { return mX; }
    int y() const { return mY; }

private:
    std::vector<SDL_Event> mPending;
    std::vector<SDL_Scancode> mReleaseNext;
    int mX;
    int mY;
};

}  // namespace testsupport
