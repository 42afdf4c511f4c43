/*
 * Turns image files, loaded images or bare sizes into GL textures, in two steps that may run on
 * different threads. The constructors read and check pixels without creating anything in GL,
 * except for render textures, which reset() creates at once. upload() later creates the GL
 * texture, marks it ready and frees the image; updatePixels() can then overwrite it. destroy()
 * gives the GL texture back but keeps size and format, from which reset() rebuilds a render
 * texture. A failed load clears mLoaded, and upload() then refuses.
 */
#include "Texture.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "ApplicationHost.h"
#include "Assert.h"
#include "ConfigManager.h"
#include "DDSImage.h"
#include "platform/GLTexture.h"

namespace TK {

namespace {

// Read at each upload and not remembered per texture: a change affects later uploads, while a
// texture already created keeps the form that mCompressed records.
bool gSoftwareDxtForced = false;

// How a texture of a format code keeps its pixels.
GL::TextureLayout layoutForCode(int code) {
    switch (code) {
        case Texture::TF_BACKBUFFER:
        case Texture::TF_X8R8G8B8:
            return GL::TextureLayout::Opaque;
        case Texture::TF_A8R8G8B8:
            return GL::TextureLayout::RGBA;
        case Texture::TF_A8L8:
            return GL::TextureLayout::LuminanceAlpha;
        case Texture::TF_L8:
            return GL::TextureLayout::Luminance;
        default:
            reportAssert("TK", "Unknow texture format", "texture_dx8", __LINE__);
    }
}

void* handleForLog(uint32_t handle) { return reinterpret_cast<void*>(uintptr_t(handle)); }

// True when every pixel of 32-bit RGBA pixels has alpha 255. Looked at in blocks, so that most
// pictures with see-through pixels are done with after their first rows.
bool allAlphaFull(const uint8_t* rgba, size_t pixels) {
    // The AND of a block's alphas stays 0xFF only if each of them is 0xFF; a single 254 makes it
    // 0xFE. With 2500 pixels the blocks are 0-1023, 1024-2047 and 2048-2499, the last one cut
    // short by the min. No pixels at all counts as full.
    constexpr size_t kBlock = 1024;
    for (size_t start = 0; start < pixels; start += kBlock) {
        const size_t end = std::min(pixels, start + kBlock);
        uint8_t all = 0xFF;
        for (size_t i = start; i < end; ++i)
            all &= rgba[i * 4 + 3];
        if (all != 0xFF)
            return false;
    }
    return true;
}

}  // namespace

bool Texture::isS3tcAvailable() {
    return !gSoftwareDxtForced && GL::hasS3tc();
}

void Texture::setSoftwareDxtForced(bool forced) { gSoftwareDxtForced = forced; }

Texture::Texture(const std::string& name, const std::string& package) : mName(name), mPackage(package) {
    std::unique_ptr<Image> image;
    {
        // The file is opened here only to look at its first bytes; the scope closes it before
        // load() opens the image by name again. A file shorter than 8 bytes leaves zeros in the
        // rest of head, and got tells how many bytes are real.
        std::unique_ptr<ByteSource> file = openImageFileOrDie(name, package, "texture_dx8");
        uint8_t head[8] = {};
        size_t got = file->read(head, sizeof head);
        image = createImageReaderFor(head, got);
    }
    if (!image) {
        imageLogf("ERROR: Failed to load image %s (package %s): not a PNG, DDS or TKT file", name.c_str(),
                  package.c_str());
        mLoaded = false;
        return;
    }
    if (image->load(name, package) != 0) {
        mLoaded = false;
        return;
    }
    // From here takeImage() owns the image, also when it refuses it. On the earlier returns the
    // unique_ptr frees it.
    takeImage(image.release());
}

Texture::Texture(Image* image) { takeImage(image); }

// Ready from the start though it has no pixels, so the manager's upload pass would drop it without
// calling upload().
Texture::Texture() { mReady = true; }

Texture::Texture(int usage, int format, uint32_t width, uint32_t height)
    : mWidth(width), mHeight(height), mTextureUsage(usage), mTextureFormat(format) {
    if (usage == TU_IMAGE) {
        // An empty texture: its GL texture is created without pixels by the next upload pass.
        mMemorySize = width * height * 4;
        return;
    }
    reset();
}

Texture::~Texture() { destroy(); }

void Texture::takeImage(Image* image) {
    mImage = image;
    // Kind 0 stands for no image, which lets the test and the log line below cope with a null
    // pointer.
    int32_t kind = image ? image->getKind() : 0;
    if (!image || !image->getData() ||
        (kind != IK_RGB && kind != IK_RGBA && kind != IK_DXT5)) {
        imageLogf("ERROR: Failed to load image %s: image kind %i cannot be shown", mName.c_str(), kind);
        delete mImage;
        mImage = nullptr;
        mLoaded = false;
        return;
    }
    // mData points into the image and is valid only as long as mImage is; freeImage() clears both
    // together.
    mData = image->getData();
    mWidth = image->getWidth();
    mHeight = image->getHeight();
    mMemorySize = image->getDataSize();
}

int Texture::upload() {
    if (mHandle)
        return 0;
    if (!mLoaded)
        return 1;
    // Without an image (an empty texture) the kind is 0, so the layout comes from the format code
    // and the texture is created with null data, its contents unset.
    int32_t kind = mImage ? mImage->getKind() : 0;
    GL::TextureLayout layout = layoutForCode(mTextureFormat);
    bool dxt = kind == IK_DXT5;
    // Both kinds are handled as four bytes per pixel, whatever the format code says.
    if (kind == IK_RGB || kind == IK_RGBA)
        layout = GL::TextureLayout::RGBA;

    int maxSize = GL::maxTextureSize();
    if (mWidth == 0 || mHeight == 0 || mWidth > uint32_t(maxSize) || mHeight > uint32_t(maxSize)) {
        imageLogf("ERROR: Failed to create texture %s: size %ux%u (largest %i)", mName.c_str(), mWidth,
                  mHeight, maxSize);
        return 1;
    }

    uint32_t handle = 0;
    uint32_t error = 0;
    // An empty texture passes null on purpose.
    const uint8_t* data = mImage ? mData : nullptr;
    const size_t pixels = size_t(mWidth) * mHeight;
    bool opaque = false;
    if (dxt && isS3tcAvailable()) {
        // The blocks go to the driver as they are: 256 x 128 is 64 x 32 blocks of 16 bytes, 32768
        // bytes against 131072 as RGBA. Their alpha is not looked at, so opaque stays false.
        handle = GL::createDxt5Texture(mWidth, mHeight, data, dxtDataSize(mWidth, mHeight, 16), &error);
        mCompressed = true;
    } else if (dxt) {
        std::vector<uint8_t> rgba(pixels * 4);
        decodeDxt5(data, mWidth, mHeight, rgba.data());
        opaque = allAlphaFull(rgba.data(), pixels);
        handle = GL::createTexture(GL::TextureLayout::RGBA, mWidth, mHeight, rgba.data(), &error);
    } else {
        // The data size is compared first because allAlphaFull() reads four bytes for each pixel
        // and would run past the end of a shorter image. An empty RGBA texture has no data and so
        // does not count as opaque.
        opaque = layout == GL::TextureLayout::Opaque || (data && layout == GL::TextureLayout::RGBA &&
                                                         mImage->getDataSize() >= pixels * 4 &&
                                                         allAlphaFull(data, pixels));
        handle = GL::createTexture(layout, mWidth, mHeight, data, &error);
    }
    // A failure leaves mHandle 0 and mReady false, and undoes mCompressed, which was set before
    // the result was known.
    if (error != 0) {
        GL::deleteTexture(handle);
        mCompressed = false;
        imageLogf("ERROR: Failed to create texture %s: GL error 0x%x", mName.c_str(), unsigned(error));
        return 1;
    }
    // The handle is stored before the atomic mReady, so a thread that sees the texture ready also
    // sees its handle. The image goes last, since its pixels are not needed again; getImage() is
    // null from then on.
    mHandle = handle;
    mOwnsHandle = true;
    mOpaque = opaque;
    mReady = true;
    freeImage();
    return 0;
}

void Texture::setNearestFiltering(bool nearest) {
    if (mHandle)
        GL::setTextureFilter(mHandle, nearest);
}

int Texture::updatePixels(const PixelBlock& block) {
    if (!mHandle || !block.data)
        return 1;
    // A block larger than the texture is clipped to it; a smaller one fills only part of it.
    uint32_t width = std::min(block.width, mWidth);
    uint32_t height = std::min(block.height, mHeight);
    if (width == 0 || height == 0)
        return 1;
    // Cleared before the block is checked, so even a refused block ends isOpaque(); false is the
    // cautious answer.
    mOpaque = false;

    switch (block.kind) {
        case IK_RGB:
        case IK_RGBA: {
            if (mCompressed || (mTextureFormat != TF_A8R8G8B8 && mTextureFormat != TF_X8R8G8B8 &&
                                mTextureFormat != TF_BACKBUFFER))
                return 1;
            // Full source rows except the last, which need only reach the clipped width. A block
            // 100 wide clipped to 64 x 32 needs 100 * 31 * 4 + 64 * 4 = 12656 bytes. The 64-bit
            // sums cannot wrap for large sizes, and height is at least 1 here.
            if (block.size < uint64_t(block.width) * (height - 1) * 4 + uint64_t(width) * 4)
                return 1;
            return GL::updateTexture(mHandle, GL::TextureLayout::RGBA, width, height, block.width, block.data) ? 0 : 1;
        }
        case IK_A8L8:
        case IK_L8: {
            int needed = block.kind == IK_A8L8 ? TF_A8L8 : TF_L8;
            uint32_t bytes = block.kind == IK_A8L8 ? 2 : 1;
            if (mTextureFormat != needed || mCompressed)
                return 1;
            if (block.size < uint64_t(block.width) * (height - 1) * bytes + uint64_t(width) * bytes)
                return 1;
            const GL::TextureLayout layout =
                block.kind == IK_A8L8 ? GL::TextureLayout::LuminanceAlpha : GL::TextureLayout::Luminance;
            return GL::updateTexture(mHandle, layout, width, height, block.width, block.data) ? 0 : 1;
        }
        case IK_DXT5: {
            // The whole level is replaced; the block must cover the texture.
            uint64_t needed = dxtDataSize(mWidth, mHeight, 16);
            if (block.width < mWidth || block.height < mHeight || block.size < needed)
                return 1;
            // Callers may send DXT5 whichever way upload() went: a texture that holds blocks takes
            // them directly, one that was decoded in software gets decoded pixels.
            if (mCompressed)
                return GL::updateDxt5Texture(mHandle, mWidth, mHeight, block.data, size_t(needed)) ? 0 : 1;
            if (mTextureFormat != TF_A8R8G8B8)
                return 1;
            std::vector<uint8_t> rgba(size_t(mWidth) * mHeight * 4);
            decodeDxt5(block.data, mWidth, mHeight, rgba.data());
            return GL::updateTexture(mHandle, GL::TextureLayout::RGBA, mWidth, mHeight, mWidth, rgba.data()) ? 0 : 1;
        }
        default:
            return 1;
    }
}

void Texture::reset() {
    // An image texture cannot be rebuilt here, because its pixels were freed after the upload.
    if (mTextureUsage == TU_IMAGE)
        return;
    imageLogf("Texture::reset() mTextureUsage %i mTextureFormat %i mHandle %p", mTextureUsage,
              mTextureFormat, handleForLog(mHandle));
    destroy();
    mReady = true;
    // If either side is 0, both are replaced. The result is kept, so later resets reuse it and do
    // not follow the window, unless a side is still 0.
    if (mWidth == 0 || mHeight == 0) {
        uint32_t viewportW = 0, viewportH = 0;
        const ApplicationHost* application = runningApplication();
        if (application && application->getWindowInfo()) {
            viewportW = uint32_t(std::max(0, application->getWindowInfo()->clientWidth));
            viewportH = uint32_t(std::max(0, application->getWindowInfo()->clientHeight));
        }
        uint32_t designW = viewportW, designH = viewportH;
        if (ConfigManager* config = ConfigManager::instancePointer()) {
            designW = uint32_t(std::max(0, config->getCurrentPlatform().resolution.x));
            designH = uint32_t(std::max(0, config->getCurrentPlatform().resolution.y));
        }
        // The smaller value is taken for each side on its own: a 1920 x 1080 viewport with a 1280
        // x 720 design gives 1280 x 720, an 800 x 600 viewport stays 800 x 600. Without a
        // ConfigManager the viewport alone decides.
        mWidth = std::min(viewportW, designW);
        mHeight = std::min(viewportH, designH);
    }
    mMemorySize = mWidth * mHeight * 4;
    if (mTextureUsage != TU_RENDER_TEXTURE)
        reportAssert("TK", "ERROR: There is no implementation for creating texture with specified usage type",
                     "texture_dx8", __LINE__);
    imageLogf("Create texture TU_RENDER_TEXTURE size (%i, %i)", int(mWidth), int(mHeight));
    const GL::TextureLayout layout = layoutForCode(mTextureFormat);
    // With no size known yet the handle stays 0; a later reset() tries again.
    if (mWidth == 0 || mHeight == 0)
        return;
    const uint32_t handle = GL::createTexture(layout, mWidth, mHeight, nullptr, nullptr);
    mHandle = handle;
    mOwnsHandle = true;
    imageLogf("mHandle %p", handleForLog(mHandle));
}

void Texture::destroy() {
    imageLogf("Texture::destroy() mTextureUsage %i mTextureFormat %i mHandle %p", mTextureUsage,
              mTextureFormat, handleForLog(mHandle));
    freeImage();
    // An adopted texture (setHandle) is only forgotten, not deleted. Ownership then returns to the
    // default for the next texture created here.
    if (mHandle && mOwnsHandle)
        GL::deleteTexture(mHandle);
    mHandle = 0;
    mOwnsHandle = true;
    mCompressed = false;
    mOpaque = false;
}

// Makes no GL call, so the manager can use it on the thread that releases the texture.
void Texture::freeImage() {
    delete mImage;
    mImage = nullptr;
    mData = nullptr;
}

}  // namespace TK
