#include "TimerManager.h"

#include <pthread.h>

#include "Thread.h"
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

    CPU_ZERO(&mPreviousMask);
    if (pthread_getaffinity_np(pthread_self(), sizeof mPreviousMask, &mPreviousMask) == 0) {
        int first = -1;
        for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
            if (CPU_ISSET(cpu, &mPreviousMask)) {
                first = cpu;
                break;
            }
        }
        if (first >= 0) {
            cpu_set_t pinned;
            CPU_ZERO(&pinned);
            CPU_SET(first, &pinned);
            // Threads started from here on must not inherit the pin.
            Thread::setStartAffinity(&mPreviousMask);
            mPinned = pthread_setaffinity_np(pthread_self(), sizeof pinned, &pinned) == 0;
            if (!mPinned)
                Thread::setStartAffinity(nullptr);
        }
    }
}

TimerManager::~TimerManager() {
    if (mPinned) {
        pthread_setaffinity_np(pthread_self(), sizeof mPreviousMask, &mPreviousMask);
        Thread::setStartAffinity(nullptr);
    }
}

TimerManager::ScopedUnpin::ScopedUnpin() {
    TimerManager* timer = TimerManager::instancePointer();
    if (!timer || !timer->mPinned)
        return;
    if (pthread_getaffinity_np(pthread_self(), sizeof mPinned, &mPinned) != 0)
        return;
    mRestore = pthread_setaffinity_np(pthread_self(), sizeof timer->mPreviousMask, &timer->mPreviousMask) == 0;
}

TimerManager::ScopedUnpin::~ScopedUnpin() {
    if (mRestore)
        pthread_setaffinity_np(pthread_self(), sizeof mPinned, &mPinned);
}

void TimerManager::update() {
    int64_t now = getPerformanceCounter();
    long double seconds = static_cast<long double>(now - mLast) / static_cast<long double>(mFrequency);
    mFrameTime = seconds < 0 ? 0.0f : static_cast<float>(seconds);
    mLast = now;
}

float TimerManager::getDeltaTime() const { return mFrameTime < 0.1f ? mFrameTime : 0.1f; }

}  // namespace TK
