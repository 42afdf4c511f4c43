#pragma once
// The engine's own random generator: a 15-bit linear congruential generator returning 0..32767,
// whatever the C library's RAND_MAX is. Its state is per thread, so the loading job and the main
// thread never disturb each other's sequences. Every random draw of the engine and the game goes
// through it; nothing calls the C library's rand.
#include <cstdint>

namespace TK {

constexpr int RAND_MAX_15 = 32767;

// The next value of the calling thread's sequence, in 0..32767.
int rand();
// Restarts the calling thread's sequence.
void srand(uint32_t seed);
// A seed for srand: the low 32 bits of the performance counter, or the fixed seed a test set.
uint32_t randomSeed();

// Test seam: while set, randomSeed() returns this value instead of reading the counter, so that
// code seeding itself from the clock becomes repeatable.
void setFixedRandomSeed(uint32_t seed);
void clearFixedRandomSeed();

}  // namespace TK
