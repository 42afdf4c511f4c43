#pragma once
// CPU-side vertex array in the engine vertex format. Element accessors do no bounds check:
// i < getCount() is the caller's duty.
#include <cstdint>

namespace TK {

class VertexBuffer {
public:
    VertexBuffer() = default;
    VertexBuffer(const VertexBuffer& other);
    VertexBuffer& operator=(const VertexBuffer&) = delete;
    virtual ~VertexBuffer();

    // count vertices of the layout of mask (contents not initialised); a previous block is freed.
    void create(uint32_t count, uint32_t formatMask);
    // Uses the first count vertices of the block, at most the count it was created with (the
    // rest stay allocated for a later, longer use); false, and nothing changed, above that.
    bool setCount(uint32_t count);
    uint32_t getCapacity() const { return mCapacity; }

    float* position(uint32_t i) { return reinterpret_cast<float*>(mData + mStride * i + mPositionOffset); }
    float* normal(uint32_t i) { return reinterpret_cast<float*>(mData + mStride * i + mNormalOffset); }
    uint32_t* color(uint32_t i) { return reinterpret_cast<uint32_t*>(mData + mStride * i + mColorOffset); }
    float* texCoord(uint32_t i) { return reinterpret_cast<float*>(mData + mStride * i + mTexCoordOffset); }
    const float* position(uint32_t i) const {
        return reinterpret_cast<const float*>(mData + mStride * i + mPositionOffset);
    }
    const uint32_t* color(uint32_t i) const {
        return reinterpret_cast<const uint32_t*>(mData + mStride * i + mColorOffset);
    }
    const float* texCoord(uint32_t i) const {
        return reinterpret_cast<const float*>(mData + mStride * i + mTexCoordOffset);
    }

    uint8_t* getData() { return mData; }
    const uint8_t* getData() const { return mData; }
    uint32_t getCount() const { return mCount; }
    uint32_t getStride() const { return mStride; }
    uint32_t getFormatMask() const { return mMask; }

private:
    uint8_t* mData = nullptr;
    uint32_t mCount = 0;
    uint32_t mCapacity = 0;
    uint32_t mStride = 0;
    uint32_t mMask = 0;
    uint32_t mPositionOffset = 0;
    uint32_t mNormalOffset = 0;
    uint32_t mColorOffset = 0;
    uint32_t mTexCoordOffset = 0;
};

}  // namespace TK
