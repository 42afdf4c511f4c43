#pragma once
// Frame time of the main loop on the monotonic clock. Creating the manager pins the creating (main)
// thread to the first processor it may run on; destroying it restores the previous mask. Threads
// started afterwards through TK::Thread keep the unpinned mask.
#include <sched.h>

#include <cstdint>

#include "Singleton.h"

namespace TK {

class TimerManager : public Singleton<TimerManager> {
public:
    // Source of counter readings; frequency is counts per second.
    using CounterFunction = int64_t (*)();

    TimerManager();
    ~TimerManager() override;

    // Once per frame: the time since the previous update (or since construction); negative gives 0.
    void update();
    // The last frame time in seconds, at most 0.1.
    float getDeltaTime() const;
    // Unclamped last frame time.
    float getFrameTime() const { return mFrameTime; }

    static int64_t getPerformanceCounter();
    static int64_t getPerformanceFrequency();

    // Gives the calling thread its mask from before the pin for the guard's lifetime, then pins it
    // again. Wrap calls that make a library start its own threads on the main thread (an audio
    // device, for example) so those threads are not tied to the first processor as well.
    class ScopedUnpin {
    public:
        ScopedUnpin();
        ~ScopedUnpin();
        ScopedUnpin(const ScopedUnpin&) = delete;
        ScopedUnpin& operator=(const ScopedUnpin&) = delete;

    private:
        bool mRestore = false;
        cpu_set_t mPinned;
    };

    // Test seam: replaces the program's monotonic clock (platform/MonotonicClock.h), which this
    // counter, every WTimer and the main loop read; null restores the system clock (nanoseconds).
    // The frequency stays getPerformanceFrequency().
    static void setCounterFunction(CounterFunction function);

private:
    float mFrameTime = 0.0f;
    cpu_set_t mPreviousMask;
    bool mPinned = false;
    int64_t mStart = 0;
    int64_t mFrequency = 0;
    int64_t mLast = 0;
};

}  // namespace TK
