#pragma once
// The daily reward's calendar: at the first level map after midnight (UTC) a reward is due; the
// run of days grows by one (at most five) when yesterday's reward was taken, else it starts again
// at one. Days are kept as the seconds since 1970 of their UTC midnight, as the profile stores them.
#include <cstdint>

namespace dailyreward {

constexpr int64_t kSecondsPerDay = 86400;
constexpr uint32_t kLongestRun = 5;

struct Decision {
    bool due = false;
    uint64_t day = 0;    // the day to store (seconds since 1970 of its UTC midnight)
    uint32_t count = 0;  // the run to store
};

// From the stored day and run and the calendar time now (seconds since 1970). A stored time
// within a day counts as that day. A clock set back before the stored day gives no reward.
Decision decide(uint64_t storedDay, uint32_t storedCount, int64_t now);

}  // namespace dailyreward
