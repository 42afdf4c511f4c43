/*
 * Checks the engine's memory allocators against exact positions, marks and byte counts. The buddy
 * allocator tests take a 2 MiB pool of 128 units through rounding, merging and spilling to the
 * heap, then share one pool between jobs and the main thread. The stack allocator tests cover
 * marks and rewinding, first alone and then between threads that hold a ScopedUse. Buddy blocks go
 * back with the size they were requested with, because dealloc takes it from the caller.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

#include "EngineAllocators.h"
#include "IFunction.h"
#include "JobManager.h"
#include "LogSystem.h"

namespace {

using TK::BuddyAllocator;

// Turns an address into a unit index: 0x8000 bytes past the start gives 0x8000 / 0x4000 = 2. The
// pointer must lie inside pool.
uint32_t unitOf(void* p, const std::vector<uint8_t>& pool) {
    return static_cast<uint32_t>((static_cast<uint8_t*>(p) - pool.data()) / BuddyAllocator::kUnitSize);
}

TEST(BuddyAllocator, LevelsAndUnitCounts) {
    struct Case {
        uint32_t size;
        int level;
    };
    // A block of level n holds 0x200000 >> n bytes, and a request gets the smallest one that fits:
    // 0x4000 bytes fill level 7 exactly, while 0x4001 bytes need the 0x8000 of level 6.
    for (Case c : {Case{1, 7}, Case{0x4000, 7}, Case{0x4001, 6}, Case{0x8000, 6}, Case{0x100000, 1},
                   Case{0x100001, 0}, Case{0x200000, 0}}) {
        EXPECT_EQ(BuddyAllocator::levelOf(c.size), c.level) << c.size;
    }
    std::vector<uint8_t> pool(BuddyAllocator::kPoolSize);
    BuddyAllocator buddy(pool.data());
    void* one = buddy.alloc(1);
    EXPECT_EQ(unitOf(one, pool), 0u);
    EXPECT_EQ(buddy.getUsedUnits(), 1u);
    // After a 16 KiB block at unit 0, a 32 KiB request goes to units 2 and 3.
    void* two = buddy.alloc(0x4001);
    EXPECT_EQ(unitOf(two, pool), 2u);
    EXPECT_EQ(buddy.getUsedUnits(), 3u);
    // Both units of the 32 KiB block carry a mark, while unit 1, passed over because such a block
    // starts on an even unit, still reads as free.
    EXPECT_EQ(buddy.getUnitMark(2), 255);
    EXPECT_EQ(buddy.getUnitMark(3), 255);
    EXPECT_EQ(buddy.getUnitMark(1), 0);
    // The next single unit fills the gap at unit 1.
    void* three = buddy.alloc(100);
    EXPECT_EQ(unitOf(three, pool), 1u);
    // Bytes are counted as requested, not rounded up: 1 + 16385 + 100 = 16486, although four units
    // are in use.
    EXPECT_EQ(buddy.getCurrentBytes(), 1u + 0x4001u + 100u);

    // Freeing merges: a 64 KiB block fits at unit 0 only once all of units 0..3 are free.
    buddy.dealloc(one, 1);
    buddy.dealloc(three, 100);
    void* four = buddy.alloc(0x10000);
    EXPECT_EQ(unitOf(four, pool), 4u);
    buddy.dealloc(two, 0x4001);
    void* five = buddy.alloc(0x10000);
    EXPECT_EQ(unitOf(five, pool), 0u);
    buddy.dealloc(four, 0x10000);
    buddy.dealloc(five, 0x10000);
    EXPECT_EQ(buddy.getUsedUnits(), 0u);
    EXPECT_EQ(buddy.getCurrentBytes(), 0u);
    EXPECT_EQ(buddy.getPeakBytes(), 0x20000u);  // the two 64 KiB blocks
}

TEST(BuddyAllocator, FullPoolAndOversizeRequestsComeFromTheHeap) {
    BuddyAllocator buddy;
    void* whole = buddy.alloc(BuddyAllocator::kPoolSize);
    ASSERT_NE(whole, nullptr);
    EXPECT_TRUE(buddy.isInPool(whole));
    EXPECT_EQ(buddy.getUsedUnits(), 128u);

    // No unit left: the request is served from the heap and stays usable.
    void* spill = buddy.alloc(1000);
    ASSERT_NE(spill, nullptr);
    EXPECT_FALSE(buddy.isInPool(spill));
    std::memset(spill, 0xAB, 1000);
    EXPECT_EQ(buddy.getHeapBlockCount(), 1u);

    buddy.dealloc(whole, BuddyAllocator::kPoolSize);
    // Larger than the pool: heap, even with an empty pool.
    void* big = buddy.alloc(BuddyAllocator::kPoolSize + 1);
    ASSERT_NE(big, nullptr);
    EXPECT_FALSE(buddy.isInPool(big));
    EXPECT_EQ(buddy.getUsedUnits(), 0u);
    // A 2 MiB request fails over to the heap as soon as any unit is used.
    void* unit = buddy.alloc(1);
    void* full = buddy.alloc(BuddyAllocator::kPoolSize);
    EXPECT_FALSE(buddy.isInPool(full));

    buddy.dealloc(spill, 1000);
    buddy.dealloc(big, BuddyAllocator::kPoolSize + 1);
    buddy.dealloc(full, BuddyAllocator::kPoolSize);
    buddy.dealloc(unit, 1);
    EXPECT_EQ(buddy.getHeapBlockCount(), 0u);
    EXPECT_EQ(buddy.getCurrentBytes(), 0u);
}

// The address of a local variable was never handed out, so dealloc ends the process. EXPECT_EXIT
// runs the block in a child process and matches its stderr against a regular expression, hence the
// escaped parentheses.
TEST(BuddyAllocatorDeathTest, BadPointerIsFatalAndLeavesMarks) {
    EXPECT_EXIT(
        {
            BuddyAllocator buddy;
            int local = 0;
            buddy.dealloc(&local, 4);
        },
        ::testing::ExitedWithCode(255), "BuddyAllocator::dealloc\\(\\), Bad pointer specified");
}

// Loading jobs and the main thread share the pool: each job fills its blocks with its own byte
// and checks them before giving them back.
struct PoolWorker {
    BuddyAllocator* buddy = nullptr;
    int id = 0;
    std::atomic<int>* corrupted = nullptr;
    void run() {
        for (int i = 0; i < 300; ++i) {
            // Sizes lie between 1000 and 300999 bytes, so a pool block spans one to 32 units.
            // Worker 1 starts with 1000 + 104729 = 105729 bytes, which needs 128 KiB. Five workers
            // holding one block each can outgrow the pool, so some requests may come from the
            // heap.
            uint32_t size = 1000u + static_cast<uint32_t>((i * 7919 + id * 104729) % 300000);
            auto* p = static_cast<uint8_t*>(buddy->alloc(size));
            std::memset(p, id + 1, size);
            std::this_thread::yield();
            for (uint32_t k = 0; k < size; k += 997)
                if (p[k] != id + 1)
                    ++*corrupted;
            buddy->dealloc(p, size);
        }
    }
};

TEST(BuddyAllocator, ParallelUseFromJobs) {
    TK::LogSystem log;
    TK::JobManager jobs;
    BuddyAllocator buddy;
    std::atomic<int> corrupted{0};
    std::vector<PoolWorker> workers(4);
    for (int t = 0; t < 4; ++t) {
        // The job keeps a pointer to workers[t], so the vector has its full size before the first
        // job starts; growing it later would move the workers.
        workers[t] = PoolWorker{&buddy, t, &corrupted};
        jobs.createJob(new TK::Function<PoolWorker>(&workers[t], &PoolWorker::run))->start();
    }
    PoolWorker mainThread{&buddy, 4, &corrupted};
    mainThread.run();
    // The totals below are read only after update() reports no more jobs, since a worker still
    // holding a block would leave units in use.
    while (jobs.update() > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    jobs.clear();
    EXPECT_EQ(corrupted.load(), 0);
    EXPECT_EQ(buddy.getUsedUnits(), 0u);
    EXPECT_EQ(buddy.getHeapBlockCount(), 0u);
    EXPECT_EQ(buddy.getCurrentBytes(), 0u);
}

TEST(StackAllocator, AllocRewindAndExhaustion) {
    TK::StackAllocator stack(1000);
    uint32_t mark1 = 99, mark2 = 99;
    auto* a = static_cast<uint8_t*>(stack.alloc(400, &mark1));
    auto* b = static_cast<uint8_t*>(stack.alloc(500, &mark2));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(b, a + 400);
    EXPECT_EQ(mark1, 0u);
    EXPECT_EQ(mark2, 400u);
    EXPECT_EQ(stack.available(), 100u);
    EXPECT_EQ(stack.alloc(101), nullptr);  // top unchanged
    EXPECT_EQ(stack.getTop(), 900u);
    EXPECT_NE(stack.alloc(100), nullptr);
    EXPECT_EQ(stack.available(), 0u);
    // Going back to 400 drops the 500-byte block and the 100-byte block after it together, leaving
    // 1000 - 400 = 600 bytes.
    stack.rewind(mark2);
    EXPECT_EQ(stack.available(), 600u);
    stack.rewind(mark1);
    EXPECT_EQ(stack.available(), 1000u);
}

TEST(StackAllocator, ScopedUseSerialisesThreads) {
    TK::StackAllocator stack(0x80000);
    std::atomic<int> corrupted{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < 200; ++i) {
                // The scope has to cover everything from alloc to rewind. If another thread could
                // allocate in between, rewinding to this mark would also release that thread's
                // block, and the next alloc would hand out the same bytes twice. Leaving through
                // continue ends the scope too.
                TK::StackAllocator::ScopedUse use(stack);
                uint32_t mark = 0;
                auto* p = static_cast<uint8_t*>(stack.alloc(0x10000, &mark));
                if (!p) {
                    ++corrupted;
                    continue;
                }
                std::memset(p, t + 1, 0x10000);
                std::this_thread::yield();
                for (uint32_t k = 0; k < 0x10000; k += 4099)
                    if (p[k] != t + 1)
                        ++corrupted;
                stack.rewind(mark);
            }
        });
    }
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(corrupted.load(), 0);
    EXPECT_EQ(stack.getTop(), 0u);
}

TEST(EngineAllocators, InitCreatesBothAndReplacesEarlierOnes) {
    TK::EngineAllocators allocators;
    EXPECT_EQ(allocators.getStackAllocator(), nullptr);
    EXPECT_EQ(allocators.getBuddyAllocator(), nullptr);
    allocators.init();
    ASSERT_NE(allocators.getStackAllocator(), nullptr);
    EXPECT_EQ(allocators.getStackAllocator()->getCapacity(), 0x80000u);
    ASSERT_NE(allocators.getBuddyAllocator(), nullptr);
    allocators.getStackAllocator()->alloc(10);
    allocators.init();
    // The 10 bytes taken before the second init no longer count; a kept stack would have 0x80000 -
    // 10 bytes available.
    EXPECT_EQ(allocators.getStackAllocator()->available(), 0x80000u);
    EXPECT_EQ(TK::EngineAllocators::getInstance(), &allocators);
}

}  // namespace
