#pragma once
#include <cstddef>

namespace TK {

// A fixed number of equal places in one block, handed out and taken back through a free list
// threaded through the free places (each free place's first word holds the index of the next).
// It only provides storage: the owner builds and destroys the objects in it.
class PoolAllocator {
public:
    PoolAllocator(size_t objectSize, int placeCount);
    ~PoolAllocator();
    PoolAllocator(const PoolAllocator&) = delete;
    PoolAllocator& operator=(const PoolAllocator&) = delete;

    // A free place, or null when every place is taken.
    void* allocate();
    // Gives a place of this pool back.
    void free(void* place);

    int getFreeCount() const { return mFreeCount; }
    int getPlaceCount() const { return mPlaceCount; }

private:
    int& nextOf(int index) { return *reinterpret_cast<int*>(mStorage + size_t(index) * mPlaceSize); }

    int mFirstFree = -1;
    unsigned char* mStorage = nullptr;
    size_t mPlaceSize;
    int mPlaceCount;
    int mFreeCount;
};

}  // namespace TK
