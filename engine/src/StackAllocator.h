#pragma once
#include <cstdint>

#include "Mutex.h"

namespace TK {

// Bump allocator over one fixed block. Blocks are given back by rewinding the top to a mark that
// alloc reported, so use must be strictly nested. Several threads may reach the allocator (loading
// jobs read images through it): every operation takes the allocator's recursive lock, and a
// caller that allocates, works and rewinds holds a ScopedUse for the whole sequence so that no
// other thread's blocks interleave with its own.
class StackAllocator {
public:
    explicit StackAllocator(uint32_t capacity);
    ~StackAllocator();
    StackAllocator(const StackAllocator&) = delete;
    StackAllocator& operator=(const StackAllocator&) = delete;

    // A block of size bytes, or null when fewer than size bytes are left (top unchanged).
    // mark, when given, receives the top before the block, for rewind.
    void* alloc(uint32_t size, uint32_t* mark = nullptr);
    // Bytes left: capacity - top.
    uint32_t available();
    // Gives back everything allocated after the mark.
    void rewind(uint32_t mark);

    uint32_t getCapacity() const { return mCapacity; }
    uint32_t getTop();
    Mutex& getMutex() { return mMutex; }

    // Exclusive use of the allocator by the current thread for the lifetime of the object.
    class ScopedUse {
    public:
        explicit ScopedUse(StackAllocator& allocator) : mLock(&allocator.mMutex) {}

    private:
        ScopedLock mLock;
    };

private:
    uint8_t* mBase;
    uint32_t mCapacity;
    uint32_t mTop = 0;
    Mutex mMutex;
};

}  // namespace TK
