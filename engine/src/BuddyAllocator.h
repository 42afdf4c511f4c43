#pragma once
#include <cstdint>
#include <unordered_map>

#include "Mutex.h"

namespace TK {

// Pool of 2 MiB in 128 units of 16 KiB. A request takes the smallest power-of-two block of at
// least one unit that holds it, placed first-fit at a multiple of its own size; the marks of its
// units are the whole bookkeeping (no headers in the pool). When the pool has no free block for a
// request (or the request is larger than the pool) the block comes from the heap instead; dealloc
// tells the two apart. Every operation takes the allocator's lock.
class BuddyAllocator {
public:
    static constexpr uint32_t kPoolSize = 0x200000;
    static constexpr uint32_t kUnitSize = 0x4000;
    static constexpr uint32_t kUnitCount = kPoolSize / kUnitSize;

    // pool: an external block of kPoolSize bytes, or null for a pool of its own.
    explicit BuddyAllocator(uint8_t* pool = nullptr);
    ~BuddyAllocator();
    BuddyAllocator(const BuddyAllocator&) = delete;
    BuddyAllocator& operator=(const BuddyAllocator&) = delete;

    // A block of at least size bytes; null only when the heap itself fails.
    void* alloc(uint32_t size);
    // size must be the size given to alloc. A pointer neither in the pool nor handed out from
    // the heap is a fatal assertion.
    void dealloc(void* pointer, uint32_t size);

    // Level of a size: 0 for 2 MiB blocks down to 7 for 16 KiB blocks.
    static int levelOf(uint32_t size);
    // Whether the pointer lies inside the pool.
    bool isInPool(const void* pointer) const;
    // Mark of one unit: 0 free, 255 used.
    uint8_t getUnitMark(uint32_t unit);
    uint32_t getUsedUnits();
    uint32_t getCurrentBytes();
    uint32_t getPeakBytes();
    size_t getHeapBlockCount();

private:
    uint8_t* mBase;
    bool mOwnsPool;
    uint8_t mMarks[kUnitCount] = {};
    uint32_t mCurrentBytes = 0;
    uint32_t mPeakBytes = 0;
    std::unordered_map<void*, uint32_t> mHeapBlocks;
    Mutex mMutex;
};

}  // namespace TK
