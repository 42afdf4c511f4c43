/*
 * Reads time through one atomic function pointer that a caller may replace, falling back on
 * std::chrono::steady_clock, while sleeps go by CLOCK_MONOTONIC whichever clock is set.
 */
#include "platform/MonotonicClock.h"

#include <time.h>

#include <atomic>
#include <chrono>

namespace TK::platform {

namespace {

std::atomic<ClockFunction> gClock{nullptr};

}  // namespace

int64_t monotonicNanoseconds() {
    ClockFunction clock = gClock.load(std::memory_order_acquire);
    if (clock)
        return clock();
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void sleepNanoseconds(int64_t nanoseconds) {
    if (nanoseconds <= 0)
        return;
    timespec deadline{};
    clock_gettime(CLOCK_MONOTONIC, &deadline);
    // The nanosecond field must stay below 1000000000, so the sum is carried: 900000000 plus
    // 200000000 gives one second and 100000000.
    const int64_t end = int64_t(deadline.tv_nsec) + nanoseconds;
    deadline.tv_sec += time_t(end / 1000000000);
    deadline.tv_nsec = long(end % 1000000000);
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr) == EINTR) {
    }
}

void setMonotonicClock(ClockFunction clock) { gClock.store(clock, std::memory_order_release); }

}  // namespace TK::platform
