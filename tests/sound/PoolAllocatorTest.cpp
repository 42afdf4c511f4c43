// The fixed pool behind the playing sounds: every place once, then none; places come back last
// given, first taken; places are apart and aligned; a foreign pointer is a fatal fault.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>

#include "sound_system/PoolAllocator.h"

namespace {

TEST(PoolAllocator, HandsOutEveryPlaceOnceThenNone) {
    TK::PoolAllocator pool(40, 64);
    std::set<uintptr_t> places;
    for (int i = 0; i < 64; ++i) {
        void* place = pool.allocate();
        ASSERT_NE(place, nullptr) << i;
        EXPECT_EQ(reinterpret_cast<uintptr_t>(place) % alignof(std::max_align_t), 0u);
        places.insert(reinterpret_cast<uintptr_t>(place));
    }
    EXPECT_EQ(places.size(), 64u);
    EXPECT_GE(*places.rbegin() - *places.begin(), 63u * 40u) << "places do not overlap";
    EXPECT_EQ(pool.allocate(), nullptr);
    EXPECT_EQ(pool.getFreeCount(), 0);
}

TEST(PoolAllocator, ReturnedPlacesAreTakenLastInFirstOut) {
    TK::PoolAllocator pool(sizeof(int), 4);
    void* a = pool.allocate();
    void* b = pool.allocate();
    void* c = pool.allocate();
    pool.free(a);
    pool.free(c);
    EXPECT_EQ(pool.getFreeCount(), 3);
    EXPECT_EQ(pool.allocate(), c);
    EXPECT_EQ(pool.allocate(), a);
    EXPECT_NE(pool.allocate(), nullptr) << "the one never given";
    EXPECT_EQ(pool.allocate(), nullptr);
    pool.free(b);
    EXPECT_EQ(pool.allocate(), b);
}

TEST(PoolAllocatorDeath, AForeignPointerIsFatal) {
    TK::PoolAllocator pool(16, 4);
    int outside = 0;
    EXPECT_EXIT(pool.free(&outside), ::testing::ExitedWithCode(255), "place of another pool");
    char* first = static_cast<char*>(pool.allocate());
    EXPECT_EXIT(pool.free(first + 1), ::testing::ExitedWithCode(255), "place of another pool");
}

}  // namespace
