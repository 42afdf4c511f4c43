#pragma once
// The program's one monotonic clock. The frame timer, the stopwatches, the main loop's frame
// pacing and the loaders' timings all read it, so a test that puts its own clock in its place
// steps every one of them at once.
#include <cstdint>

namespace TK::platform {

// Nanoseconds from an unspecified start; never runs backwards on the system clock.
int64_t monotonicNanoseconds();

// Sleeps that long by the system's monotonic clock, to a deadline fixed when it is called: signals
// handled meanwhile neither end it early nor lengthen it, however many come (a sleep restarted with
// the time left, rounded up each time, would never end under a stream of them).
void sleepNanoseconds(int64_t nanoseconds);

// Test seam: readings come from `clock` until null restores the system's monotonic clock.
using ClockFunction = int64_t (*)();
void setMonotonicClock(ClockFunction clock);

}  // namespace TK::platform
