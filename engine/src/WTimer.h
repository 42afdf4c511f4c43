#pragma once
// Stopwatch on the program's monotonic clock (platform/MonotonicClock.h, with its test seam).
#include <cstdint>

namespace TK {

class WTimer {
public:
    WTimer() { reset(); }
    virtual ~WTimer() = default;

    void reset();
    // Seconds since the last reset.
    float getElapsedSeconds() const;

private:
    int64_t mStart = 0;
    int64_t mFrequency = 1;
    int64_t mResetCounter = 0;
};

}  // namespace TK
