/*
 * Hands out memory from a fixed pool by marking units in a byte array, and turns to the heap when
 * no aligned run of units is free. alloc and dealloc both derive the run length from the size
 * through levelOf, so they agree on the units of a block only when given the same size. The one
 * mutex guards the marks, the heap table and the byte counters together.
 */
#include "BuddyAllocator.h"

#include <new>

#include "Assert.h"

namespace TK {

BuddyAllocator::BuddyAllocator(uint8_t* pool) : mBase(pool), mOwnsPool(pool == nullptr) {
    if (!mBase)
        mBase = new uint8_t[kPoolSize];
    mMutex.init(1);
}

BuddyAllocator::~BuddyAllocator() {
    for (auto& block : mHeapBlocks)
        delete[] static_cast<uint8_t*>(block.first);
    if (mOwnsPool)
        delete[] mBase;
}

// Halves the block while the request still fits in one half, and stops at a single unit. 20000
// bytes stop at 32768, level 6, because half of that is only 16384; size 0 runs down to level 7.
int BuddyAllocator::levelOf(uint32_t size) {
    int level = 0;
    uint32_t block = kPoolSize;
    while (size <= block / 2 && block > kUnitSize) {
        block /= 2;
        ++level;
    }
    return level;
}

bool BuddyAllocator::isInPool(const void* pointer) const {
    auto p = reinterpret_cast<uintptr_t>(pointer);
    auto base = reinterpret_cast<uintptr_t>(mBase);
    return p >= base && p < base + kPoolSize;
}

void* BuddyAllocator::alloc(uint32_t size) {
    ScopedLock lock(&mMutex);
    void* result = nullptr;
    if (size <= kPoolSize) {
        // Level 6 gives 128 >> 6 = 2 units, so the scan tries starts 0, 2, 4 and so on, which
        // keeps blocks aligned to their own size.
        uint32_t units = kUnitCount >> levelOf(size);
        for (uint32_t start = 0; start < kUnitCount && !result; start += units) {
            bool free = true;
            for (uint32_t i = start; i < start + units; ++i) {
                if (mMarks[i]) {
                    free = false;
                    break;
                }
            }
            if (free) {
                for (uint32_t i = start; i < start + units; ++i)
                    mMarks[i] = 255;
                result = mBase + static_cast<size_t>(start) * kUnitSize;
            }
        }
    }
    if (!result) {
        // The pool is full (or too small): serve the request from the heap.
        uint8_t* block = new (std::nothrow) uint8_t[size ? size : 1];
        if (!block)
            return nullptr;
        mHeapBlocks.emplace(block, size);
        result = block;
    }
    // Counts the bytes asked for, not the rounded block: a request of 20000 adds 20000 although it
    // occupies 32768 bytes of the pool.
    mCurrentBytes += size;
    if (mCurrentBytes > mPeakBytes)
        mPeakBytes = mCurrentBytes;
    return result;
}

void BuddyAllocator::dealloc(void* pointer, uint32_t size) {
    ScopedLock lock(&mMutex);
    // Null is neither in the pool nor in the heap table, so passing it here is fatal, unlike with
    // delete.
    if (!isInPool(pointer)) {
        auto it = mHeapBlocks.find(pointer);
        if (it == mHeapBlocks.end())
            reportAssert("TK", "BuddyAllocator::dealloc(), Bad pointer specified", "buddy_allocator", 175);
        delete[] static_cast<uint8_t*>(it->first);
        mHeapBlocks.erase(it);
    } else {
        uint32_t first = static_cast<uint32_t>((static_cast<uint8_t*>(pointer) - mBase) / kUnitSize);
        uint32_t units = size <= kPoolSize ? kUnitCount >> levelOf(size) : kUnitCount;
        for (uint32_t i = first; i < first + units && i < kUnitCount; ++i)
            mMarks[i] = 0;
    }
    mCurrentBytes = mCurrentBytes >= size ? mCurrentBytes - size : 0;
}

uint8_t BuddyAllocator::getUnitMark(uint32_t unit) {
    ScopedLock lock(&mMutex);
    return unit < kUnitCount ? mMarks[unit] : 0;
}

uint32_t BuddyAllocator::getUsedUnits() {
    ScopedLock lock(&mMutex);
    uint32_t used = 0;
    for (uint8_t mark : mMarks)
        used += mark ? 1 : 0;
    return used;
}

uint32_t BuddyAllocator::getCurrentBytes() {
    ScopedLock lock(&mMutex);
    return mCurrentBytes;
}

uint32_t BuddyAllocator::getPeakBytes() {
    ScopedLock lock(&mMutex);
    return mPeakBytes;
}

size_t BuddyAllocator::getHeapBlockCount() {
    ScopedLock lock(&mMutex);
    return mHeapBlocks.size();
}

}  // namespace TK
