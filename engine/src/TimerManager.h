#pragma once
// Frame time of the main loop on the monotonic clock. The clock reads the same on every processor,
// so the main thread is left free to run on any of them, and so are the threads that libraries
// start from it (the software GL driver's rasteriser threads among them).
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

    // Test seam: replaces the program's monotonic clock (platform/MonotonicClock.h), which this
    // counter, every WTimer and the main loop read; null restores the system clock (nanoseconds).
    // The frequency stays getPerformanceFrequency().
    static void setCounterFunction(CounterFunction function);

private:
    float mFrameTime = 0.0f;
    int64_t mStart = 0;
    int64_t mFrequency = 0;
    int64_t mLast = 0;
};

}  // namespace TK
