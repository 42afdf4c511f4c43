#pragma once
#include <atomic>
#include <cstdint>
#include <string>

#include "Image.h"

namespace TK {

// A block of pixels for Texture::updatePixels. `size` is the number of bytes at `data`; nothing is
// read beyond it.
struct PixelBlock {
    const uint8_t* data = nullptr;
    uint32_t width = 0;
    uint32_t height = 0;
    int32_t kind = IK_RGBA;  // 1 or 2: RGBA pixels; 6: DXT5 blocks; 17: luminance+alpha; 18: luminance
    size_t size = 0;
};

// An image on the graphics card plus what it takes to create it. OpenGL calls (upload, reset,
// destroy of a created texture, updatePixels) run on the main thread only.
class Texture {
public:
    enum Usage { TU_IMAGE = 0, TU_RENDER_TEXTURE = 1 };
    // Format codes: 0 back-buffer format (no alpha), 1 RGBA, 2 RGB with alpha read as 1,
    // 3 luminance + alpha, 4 luminance.
    enum Format { TF_BACKBUFFER = 0, TF_A8R8G8B8 = 1, TF_X8R8G8B8 = 2, TF_A8L8 = 3, TF_L8 = 4 };

    // Loads the image file (name, package), choosing the reader by the file's first bytes. A missing
    // file is fatal; a file that is no image or cannot be decoded leaves isLoaded() false.
    Texture(const std::string& name, const std::string& package);
    // Takes over an image that is already loaded.
    explicit Texture(Image* image);
    Texture();
    // Render textures: no pixels, created at once through reset().
    Texture(int usage, int format, uint32_t width, uint32_t height);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    void addRef() { ++mRefCount; }
    void releaseRef() { --mRefCount; }
    int32_t getRefCount() const { return mRefCount; }

    // Creates and fills the GL texture: 0 done (or already there), 1 creation failed.
    int upload();
    // Overwrites level 0 with a pixel block: 0 done, 1 no GL texture, a kind the texture's format
    // cannot take, or a block smaller than its size says.
    int updatePixels(const PixelBlock& block);
    // Samples the nearest texel or filters linearly (the default) on a stage without a sampler
    // object of the device's (stages other than 0). Nothing without a GL texture.
    void setNearestFiltering(bool nearest);
    // Render textures: releases and re-creates the GL texture (0 x 0 becomes the viewport size
    // clamped to the design size).
    void reset();
    void destroy();
    void freeImage();

    bool isLoaded() const { return mLoaded; }
    bool isReady() const { return mReady; }
    void setReady(bool ready) { mReady = ready; }
    // Adopts a GL texture made elsewhere; the caller keeps owning it (destroy() leaves it alone).
    void setHandle(uint32_t handle, uint32_t width, uint32_t height) {
        mHandle = handle;
        mOwnsHandle = false;
        mWidth = width;
        mHeight = height;
    }
    uint32_t getHandle() const { return mHandle; }
    uint32_t getWidth() const { return mWidth; }
    uint32_t getHeight() const { return mHeight; }
    uint32_t getMemorySize() const { return mMemorySize; }
    // Every texel reads alpha 1: an image whose pixels were all alpha 255 when it was uploaded,
    // or a format without alpha. Pixels written later (updatePixels) clear it.
    bool isOpaque() const { return mOpaque; }
    int32_t getUsage() const { return mTextureUsage; }
    int32_t getFormat() const { return mTextureFormat; }
    Image* getImage() const { return mImage; }
    const std::string& getName() const { return mName; }
    const std::string& getPackage() const { return mPackage; }
    void setName(const std::string& name, const std::string& package) {
        mName = name;
        mPackage = package;
    }

    // DXT5 goes through S3TC when the driver has it, else through the software decoder. Tests can
    // force the software path.
    static bool isS3tcAvailable();
    static void setSoftwareDxtForced(bool forced);

private:
    void takeImage(Image* image);

    uint32_t mHandle = 0;  // GL texture name, 0 until created
    bool mOwnsHandle = true;
    uint32_t mWidth = 0;
    uint32_t mHeight = 0;
    uint32_t mMemorySize = 0;
    std::atomic<int32_t> mRefCount{0};
    Image* mImage = nullptr;
    const uint8_t* mData = nullptr;
    std::atomic<bool> mReady{false};
    bool mLoaded = true;
    bool mCompressed = false;  // the GL texture holds DXT5 blocks
    bool mOpaque = false;
    int32_t mTextureUsage = TU_IMAGE;
    int32_t mTextureFormat = TF_A8R8G8B8;
    std::string mName;
    std::string mPackage;
};

}  // namespace TK
