#pragma once
// Calendar time for the game's timed features (hearts, offers, daily reward).
#include <cstdint>

namespace TK {

// Seconds since 1970 (UTC), from the clock in use.
int64_t stdTimeNow();

// Replaces the clock (null restores the system clock). Tests use it to step calendar time.
using TimeSource = int64_t (*)();
void setTimeSource(TimeSource source);

}  // namespace TK
