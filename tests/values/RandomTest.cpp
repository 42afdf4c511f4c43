/*
 * Pins the generator in TK to reference draws, to its output range, to a separate state per thread
 * and to the switch between a fixed and a moving seed. Each test that draws seeds first, so no
 * result depends on the order of the tests.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "Random.h"

namespace {

TEST(Random, FirstValuesOfKnownSeedsFollowTheFifteenBitGenerator) {
    // Reference values of x = x * 214013 + 2531011, r = (x >> 16) & 0x7FFF.
    struct Case {
        uint32_t seed;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {1, {41, 18467, 6334, 26500, 19169}},
        {0, {38, 7719, 21238, 2437, 8855}},
        {12345, {7584, 19164, 25795, 22125, 5828}},
    };
    for (const Case& c : cases) {
        // Seed 1 gives x = 214013 + 2531011 = 2745024, and x >> 16 is 41, the first expected draw.
        TK::srand(c.seed);
        for (size_t i = 0; i < c.expected.size(); ++i)
            EXPECT_EQ(TK::rand(), c.expected[i]) << "seed " << c.seed << " draw " << i;
    }
}

TEST(Random, StaysWithinFifteenBitsOverALongRun) {
    TK::srand(0xDEADBEEFu);
    // Both start values lie outside 0..32767, so the first draw replaces them.
    int lowest = 1 << 20, highest = -1;
    for (int i = 0; i < 200000; ++i) {
        const int v = TK::rand();
        lowest = std::min(lowest, v);
        highest = std::max(highest, v);
    }
    EXPECT_EQ(lowest, 0);
    EXPECT_EQ(highest, TK::RAND_MAX_15);
}

TEST(Random, EachThreadKeepsItsOwnSequence) {
    TK::srand(7);
    const int first = TK::rand();
    int other = -1;
    std::thread t([&] {
        TK::srand(7);
        other = TK::rand();
        for (int i = 0; i < 1000; ++i) TK::rand();  // must not move the main thread's state
    });
    // Joining before the comparison makes the write to other visible here.
    t.join();
    EXPECT_EQ(other, first);
    TK::srand(7);
    TK::rand();
    const int second = TK::rand();
    TK::srand(7);
    TK::rand();
    EXPECT_EQ(TK::rand(), second);
}

TEST(Random, FixedSeedReplacesTheCounterUntilCleared) {
    TK::setFixedRandomSeed(4242);
    EXPECT_EQ(TK::randomSeed(), 4242u);
    EXPECT_EQ(TK::randomSeed(), 4242u);
    // Without this the fixed seed would stay in force for later tests.
    TK::clearFixedRandomSeed();
    // The counter moves on; two readings a moment apart are not both the fixed value.
    const uint32_t a = TK::randomSeed();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    const uint32_t b = TK::randomSeed();
    EXPECT_NE(a, b);
}

}  // namespace
