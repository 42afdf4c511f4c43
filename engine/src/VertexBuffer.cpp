/*
 * Allocates and copies the vertex block, whose stride and element offsets come from
 * VertexFormat::getLayout().
 */
#include "VertexBuffer.h"

#include <cstring>

#include "VertexFormat.h"

namespace TK {

// Only the vertices in use are copied: a buffer created for 100 and set to 40 yields a copy with
// capacity 40.
VertexBuffer::VertexBuffer(const VertexBuffer& other)
    : mCount(other.mCount),
      mCapacity(other.mCount),
      mStride(other.mStride),
      mMask(other.mMask),
      mPositionOffset(other.mPositionOffset),
      mNormalOffset(other.mNormalOffset),
      mColorOffset(other.mColorOffset),
      mTexCoordOffset(other.mTexCoordOffset) {
    size_t bytes = size_t(mCount) * mStride;
    if (other.mData && bytes) {
        mData = new uint8_t[bytes];
        std::memcpy(mData, other.mData, bytes);
    }
}

VertexBuffer::~VertexBuffer() { delete[] mData; }

void VertexBuffer::create(uint32_t count, uint32_t formatMask) {
    delete[] mData;
    mData = nullptr;
    // The reference points into a per-thread cache that a later getLayout() call can overwrite, so
    // the needed fields are copied out.
    const VertexFormat::Layout& layout = VertexFormat::getLayout(formatMask);
    mMask = formatMask;
    mCount = count;
    mCapacity = count;
    mStride = layout.stride;
    mPositionOffset = layout.offsets[0];
    mNormalOffset = layout.offsets[1];
    mColorOffset = layout.offsets[2];
    // Offsets are indexed by bit number: TEXCOORD0 is 1 << 4.
    mTexCoordOffset = layout.offsets[4];
    size_t bytes = size_t(count) * mStride;
    if (bytes)
        mData = new uint8_t[bytes];
}

bool VertexBuffer::setCount(uint32_t count) {
    if (count > mCapacity)
        return false;
    mCount = count;
    return true;
}

}  // namespace TK
