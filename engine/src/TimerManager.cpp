/*
 * Measures the time between successive update() calls on the shared monotonic clock and keeps it
 * in seconds.
 */
#include "TimerManager.h"

#include "platform/MonotonicClock.h"

namespace TK {

int64_t TimerManager::getPerformanceCounter() { return platform::monotonicNanoseconds(); }

int64_t TimerManager::getPerformanceFrequency() { return 1000000000LL; }

void TimerManager::setCounterFunction(CounterFunction function) { platform::setMonotonicClock(function); }

TimerManager::TimerManager() {
    mFrequency = getPerformanceFrequency();
    mStart = getPerformanceCounter();
    mLast = mStart;
    mFrameTime = 0.0f;
}

TimerManager::~TimerManager() = default;

void TimerManager::update() {
    int64_t now = getPerformanceCounter();
    long double seconds = static_cast<long double>(now - mLast) / static_cast<long double>(mFrequency);
    // Swapping the counter function for one that reads lower makes the difference negative; that
    // frame counts as 0 and mLast continues from the new reading.
    mFrameTime = seconds < 0 ? 0.0f : static_cast<float>(seconds);
    mLast = now;
}

float TimerManager::getDeltaTime() const { return mFrameTime < 0.1f ? mFrameTime : 0.1f; }

}  // namespace TK
