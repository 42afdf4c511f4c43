#include "platform/MonotonicClock.h"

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

void setMonotonicClock(ClockFunction clock) { gClock.store(clock, std::memory_order_release); }

}  // namespace TK::platform
