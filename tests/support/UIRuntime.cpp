/*
 * Builds the managers a UI test needs, lets them go in exactly the opposite order, and steps them
 * frame by frame.
 */
#include "support/UIRuntime.h"

namespace testsupport {

void UIRuntime::openUI() {
    mFactory = std::make_unique<TK::ObjectFactory>();
    mParticles = std::make_unique<TK::ParticleSystem>();
    mRegistry = std::make_unique<TK::LexBindedFunctionManager>();
    mClock = std::make_unique<FrameClock>();
    mTimer = std::make_unique<TK::TimerManager>();
    mInput = std::make_unique<TK::InputManager>();
    mInput->init();
    mUi = std::make_unique<TK::UIManager>();
}

void UIRuntime::closeUI() {
    mUi.reset();
    mInput.reset();
    mTimer.reset();
    mClock.reset();
    mRegistry.reset();
    mParticles.reset();
    mFactory.reset();
}

void UIRuntime::runUI(float seconds, const std::function<void()>& afterInput) {
    mScript.deliver(*mInput);
    // The clock moves before the timer reads it, so the timer counts this frame's seconds and not
    // those of the frame before.
    mClock->advance(seconds);
    mTimer->update();
    mInput->update();
    if (afterInput)
        afterInput();
    mUi->update();
}

}  // namespace testsupport
