/*
 * Hands out consecutive pieces of one heap block by raising mTop and takes them back by lowering
 * it. The mutex is recursive, so a thread that holds a ScopedUse can still call these methods.
 */
#include "StackAllocator.h"

#include "Assert.h"

namespace TK {

StackAllocator::StackAllocator(uint32_t capacity) : mBase(new uint8_t[capacity]), mCapacity(capacity) {
    mMutex.init(1);
}

StackAllocator::~StackAllocator() { delete[] mBase; }

void* StackAllocator::alloc(uint32_t size, uint32_t* mark) {
    ScopedLock lock(&mMutex);
    // Comparing with the space left avoids the overflow that mTop + size could have.
    if (mCapacity - mTop < size)
        return nullptr;
    void* result = mBase + mTop;
    if (mark)
        *mark = mTop;
    mTop += size;
    return result;
}

uint32_t StackAllocator::available() {
    ScopedLock lock(&mMutex);
    return mTop < mCapacity ? mCapacity - mTop : 0;
}

void StackAllocator::rewind(uint32_t mark) {
    ScopedLock lock(&mMutex);
    // A mark above the top (or beyond the block) was never reported by alloc.
    TK_ASSERT(mark <= mTop, "StackAllocator::rewind(), Bad mark specified");
    mTop = mark;
}

uint32_t StackAllocator::getTop() {
    ScopedLock lock(&mMutex);
    return mTop;
}

}  // namespace TK
