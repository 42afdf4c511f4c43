/*
 * Each thread steps its own generator state, while the optional fixed seed is shared by all
 * threads.
 */
#include "Random.h"

#include <atomic>

#include "TimerManager.h"

namespace TK {

namespace {

// Without srand a thread's first value is 41: (214013 + 2531011) >> 16.
thread_local uint32_t tState = 1;

std::atomic<bool> gFixedSeedSet{false};
std::atomic<uint32_t> gFixedSeed{0};

}  // namespace

int rand() {
    tState = tState * 214013u + 2531011u;
    return static_cast<int>((tState >> 16) & 0x7FFFu);
}

void srand(uint32_t seed) { tState = seed; }

uint32_t randomSeed() {
    if (gFixedSeedSet.load(std::memory_order_acquire))
        return gFixedSeed.load(std::memory_order_relaxed);
    return static_cast<uint32_t>(TimerManager::getPerformanceCounter());
}

void setFixedRandomSeed(uint32_t seed) {
    // Stored before the flag, so a thread that sees the flag set also sees this seed.
    gFixedSeed.store(seed, std::memory_order_relaxed);
    gFixedSeedSet.store(true, std::memory_order_release);
}

void clearFixedRandomSeed() { gFixedSeedSet.store(false, std::memory_order_release); }

}  // namespace TK
