/*
 * Keeps the clock reading taken at reset and converts the distance from it to seconds.
 */
#include "WTimer.h"

#include "platform/MonotonicClock.h"

namespace TK {

namespace {

int64_t readCounter() { return platform::monotonicNanoseconds(); }

}  // namespace

void WTimer::reset() {
    mFrequency = 1000000000LL;
    mResetCounter = readCounter();
    mStart = mResetCounter;
}

float WTimer::getElapsedSeconds() const {
    // Subtracting as integers first keeps short intervals exact before the float conversion.
    return static_cast<float>(readCounter() - mStart) / static_cast<float>(mFrequency);
}

}  // namespace TK
