#pragma once
// The UI of one test run frame by frame: a clock the test advances, the object factory, the
// particle system, the command registry, the timer, the input manager fed with scripted SDL
// events and the UI manager.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>

#include "InputManager.h"
#include "ObjectFactory.h"
#include "ParticleSystem.h"
#include "TimerManager.h"
#include "support/ScriptedInput.h"
#include "ui/LexBindedFunctionManager.h"
#include "ui/UIManager.h"

namespace testsupport {

// The timer's clock while it lives: it stands still until advanced.
class FrameClock {
public:
    FrameClock() {
        sTicks = 0;
        TK::TimerManager::setCounterFunction(&FrameClock::ticks);
    }
    ~FrameClock() { TK::TimerManager::setCounterFunction(nullptr); }
    FrameClock(const FrameClock&) = delete;
    FrameClock& operator=(const FrameClock&) = delete;

    void advance(float seconds) {
        sTicks += int64_t(double(TK::TimerManager::getPerformanceFrequency()) * seconds);
    }

private:
    static int64_t ticks() { return sTicks; }
    static inline int64_t sTicks = 0;
};

// A base of a test fixture: openUI() in the set-up, closeUI() in the tear-down (the reverse
// order), runUI() once a frame.
class UIRuntime {
protected:
    void openUI();
    void closeUI();
    // One frame of the given length: the scripted input, the clock and timer, the input manager
    // and the UI (widgets and scenes).
    // One frame: the scripted input delivered, the clock and the input updated, then (after
    // afterInput, when given) the UI.
    void runUI(float seconds, const std::function<void()>& afterInput = {});

    std::unique_ptr<TK::ObjectFactory> mFactory;
    std::unique_ptr<TK::ParticleSystem> mParticles;
    std::unique_ptr<TK::LexBindedFunctionManager> mRegistry;
    std::unique_ptr<FrameClock> mClock;
    std::unique_ptr<TK::TimerManager> mTimer;
    std::unique_ptr<TK::InputManager> mInput;
    std::unique_ptr<TK::UIManager> mUi;
    ScriptedInput mScript;
};

}  // namespace testsupport
