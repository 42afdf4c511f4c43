/*
 * Compares whole UTC days to decide whether a reward is due, and hands the stored values back when
 * none is.
 */
#include "map/DailyReward.h"

#include <algorithm>

namespace dailyreward {

Decision decide(uint64_t storedDay, uint32_t storedCount, int64_t now) {
    Decision decision;
    decision.day = storedDay;
    decision.count = storedCount;
    if (now < 0)
        return decision;
    // 172805 - 5 gives 172800.
    const uint64_t today = uint64_t(now - now % kSecondsPerDay);
    const uint64_t stored = storedDay - storedDay % kSecondsPerDay;
    if (today <= stored)
        return decision;
    decision.due = true;
    decision.day = today;
    const bool yesterdayTaken = stored != 0 && stored + kSecondsPerDay == today && storedCount > 0;
    // A run of 5 gives min(6, 5) = 5.
    decision.count = yesterdayTaken ? std::min(storedCount + 1, kLongestRun) : 1;
    return decision;
}

}  // namespace dailyreward
