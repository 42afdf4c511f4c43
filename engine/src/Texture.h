#pragma once
// Stand-in for the texture: what the renderer needs of it (reference count, ready flag, the GL
// texture name and size). The texture manager's owner replaces the inside and keeps this outside.
#include <cstdint>

namespace TK {

class Texture {
public:
    enum Usage : int32_t { TU_IMAGE = 0, TU_RENDER_TEXTURE = 1 };

    // Usage 0, format code 1, count 0, ready, no GL texture.
    Texture() = default;

    void addRef() { ++mRefCount; }
    void releaseRef() { --mRefCount; }
    int32_t getRefCount() const { return mRefCount; }

    bool isReady() const { return mReady; }
    void setReady(bool ready) { mReady = ready; }

    // GL texture name; 0 = none.
    uint32_t getHandle() const { return mHandle; }
    // Adopts a GL texture made elsewhere (the caller keeps owning it).
    void setHandle(uint32_t handle, uint32_t width, uint32_t height) {
        mHandle = handle;
        mWidth = width;
        mHeight = height;
    }
    uint32_t getWidth() const { return mWidth; }
    uint32_t getHeight() const { return mHeight; }
    int32_t getUsage() const { return mTextureUsage; }
    int32_t getFormat() const { return mTextureFormat; }

private:
    uint32_t mHandle = 0;
    uint32_t mWidth = 0;
    uint32_t mHeight = 0;
    int32_t mRefCount = 0;
    bool mReady = true;
    int32_t mTextureUsage = TU_IMAGE;
    int32_t mTextureFormat = 1;
};

}  // namespace TK
