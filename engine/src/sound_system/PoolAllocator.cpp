/*
 * Carves one allocation into equal places and keeps the free ones in a linked list whose links are
 * indices stored inside the places themselves. Taking and returning both work on the head of that
 * list, so the place returned last is handed out first. An object must be destroyed before its
 * place comes back, because the link overwrites its first bytes.
 */
#include "sound_system/PoolAllocator.h"

#include <algorithm>

#include "AllocOperators.h"
#include "Assert.h"

namespace TK {

PoolAllocator::PoolAllocator(size_t objectSize, int placeCount)
    : mPlaceCount(placeCount), mFreeCount(placeCount) {
    // Every place is aligned for any object and holds at least the free-list index.
    const size_t align = alignof(std::max_align_t);
    // Rounds up to a multiple of the alignment: with 16, an object of 40 bytes gets (40 + 15) / 16
    // * 16 = 48.
    mPlaceSize = (std::max(objectSize, sizeof(int)) + align - 1) / align * align;
    mStorage = new TK_NEW unsigned char[mPlaceSize * size_t(placeCount)];
    for (int i = 0; i < placeCount; ++i)
        nextOf(i) = i + 1 < placeCount ? i + 1 : -1;
    mFirstFree = placeCount > 0 ? 0 : -1;
}

PoolAllocator::~PoolAllocator() { delete[] mStorage; }

void* PoolAllocator::allocate() {
    if (mFirstFree < 0)
        return nullptr;
    const int index = mFirstFree;
    mFirstFree = nextOf(index);
    --mFreeCount;
    return mStorage + size_t(index) * mPlaceSize;
}

void PoolAllocator::free(void* place) {
    const auto* bytes = static_cast<unsigned char*>(place);
    TK_ASSERT(bytes >= mStorage && bytes < mStorage + mPlaceSize * size_t(mPlaceCount) &&
                  size_t(bytes - mStorage) % mPlaceSize == 0,
              "PoolAllocator: place of another pool");
    const int index = static_cast<int>(size_t(bytes - mStorage) / mPlaceSize);
    nextOf(index) = mFirstFree;
    mFirstFree = index;
    ++mFreeCount;
}

}  // namespace TK
