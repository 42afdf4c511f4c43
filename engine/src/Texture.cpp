#include "Texture.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "ApplicationHost.h"
#include "Assert.h"
#include "ConfigManager.h"
#include "DDSImage.h"

namespace TK {

namespace {

bool gSoftwareDxtForced = false;

struct GlFormat {
    GLint internalFormat;
    GLenum format;
    GLint swizzle[4];
};

GlFormat glFormatForCode(int code) {
    switch (code) {
        case Texture::TF_BACKBUFFER:
        case Texture::TF_X8R8G8B8:
            return {GL_RGB8, GL_RGB, {GL_RED, GL_GREEN, GL_BLUE, GL_ONE}};
        case Texture::TF_A8R8G8B8:
            return {GL_RGBA8, GL_RGBA, {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA}};
        case Texture::TF_A8L8:
            return {GL_RG8, GL_RG, {GL_RED, GL_RED, GL_RED, GL_GREEN}};
        case Texture::TF_L8:
            return {GL_R8, GL_RED, {GL_RED, GL_RED, GL_RED, GL_ONE}};
        default:
            reportAssert("TK", "Unknow texture format", "texture_dx8", __LINE__);
    }
}

// Binds a texture on the active unit for the length of a scope and puts the previous one back, so
// that the render device's record of bound textures stays true.
class TextureBindingScope {
public:
    explicit TextureBindingScope(GLuint texture) {
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &mPrevious);
        glGetIntegerv(GL_UNPACK_ALIGNMENT, &mAlignment);
        glGetIntegerv(GL_UNPACK_ROW_LENGTH, &mRowLength);
        glBindTexture(GL_TEXTURE_2D, texture);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    }
    ~TextureBindingScope() {
        glPixelStorei(GL_UNPACK_ALIGNMENT, mAlignment);
        glPixelStorei(GL_UNPACK_ROW_LENGTH, mRowLength);
        glBindTexture(GL_TEXTURE_2D, GLuint(mPrevious));
    }

private:
    GLint mPrevious = 0;
    GLint mAlignment = 4;
    GLint mRowLength = 0;
};

void clearGlErrors() {
    for (int i = 0; i < 16 && glGetError() != GL_NO_ERROR; ++i) {
    }
}

GLint maxTextureSize() {
    GLint size = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &size);
    return size > 0 ? size : 2048;
}

void* handleForLog(uint32_t handle) { return reinterpret_cast<void*>(uintptr_t(handle)); }

}  // namespace

bool Texture::isS3tcAvailable() {
    return !gSoftwareDxtForced && epoxy_has_gl_extension("GL_EXT_texture_compression_s3tc");
}

void Texture::setSoftwareDxtForced(bool forced) { gSoftwareDxtForced = forced; }

Texture::Texture(const std::string& name, const std::string& package) : mName(name), mPackage(package) {
    std::unique_ptr<Image> image;
    {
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
    takeImage(image.release());
}

Texture::Texture(Image* image) { takeImage(image); }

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
    int32_t kind = image ? image->getKind() : 0;
    if (!image || !image->getData() ||
        (kind != IK_RGB && kind != IK_RGBA && kind != IK_DXT5)) {
        imageLogf("ERROR: Failed to load image %s: image kind %i cannot be shown", mName.c_str(), kind);
        delete mImage;
        mImage = nullptr;
        mLoaded = false;
        return;
    }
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
    int32_t kind = mImage ? mImage->getKind() : 0;
    GlFormat format = glFormatForCode(mTextureFormat);
    bool dxt = kind == IK_DXT5;
    if (kind == IK_RGB || kind == IK_RGBA)
        format = glFormatForCode(TF_A8R8G8B8);

    GLint maxSize = maxTextureSize();
    if (mWidth == 0 || mHeight == 0 || mWidth > uint32_t(maxSize) || mHeight > uint32_t(maxSize)) {
        imageLogf("ERROR: Failed to create texture %s: size %ux%u (largest %i)", mName.c_str(), mWidth,
                  mHeight, maxSize);
        return 1;
    }

    GLuint handle = 0;
    glGenTextures(1, &handle);
    TextureBindingScope scope(handle);
    clearGlErrors();
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    const uint8_t* data = mImage ? mData : nullptr;
    if (dxt && isS3tcAvailable()) {
        glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, format.swizzle);
        GLsizei size = GLsizei(dxtDataSize(mWidth, mHeight, 16));
        glCompressedTexImage2D(GL_TEXTURE_2D, 0, GL_COMPRESSED_RGBA_S3TC_DXT5_EXT, GLsizei(mWidth),
                               GLsizei(mHeight), 0, size, data);
        mCompressed = true;
    } else if (dxt) {
        std::vector<uint8_t> rgba(size_t(mWidth) * mHeight * 4);
        decodeDxt5(data, mWidth, mHeight, rgba.data());
        glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, format.swizzle);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, GLsizei(mWidth), GLsizei(mHeight), 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, rgba.data());
    } else {
        glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, format.swizzle);
        glTexImage2D(GL_TEXTURE_2D, 0, format.internalFormat, GLsizei(mWidth), GLsizei(mHeight), 0,
                     format.format, GL_UNSIGNED_BYTE, data);
    }
    GLenum error = glGetError();
    if (error != GL_NO_ERROR) {
        glDeleteTextures(1, &handle);
        mCompressed = false;
        imageLogf("ERROR: Failed to create texture %s: GL error 0x%x", mName.c_str(), unsigned(error));
        return 1;
    }
    mHandle = handle;
    mOwnsHandle = true;
    mReady = true;
    freeImage();
    return 0;
}

int Texture::updatePixels(const PixelBlock& block) {
    if (!mHandle || !block.data)
        return 1;
    uint32_t width = std::min(block.width, mWidth);
    uint32_t height = std::min(block.height, mHeight);
    if (width == 0 || height == 0)
        return 1;

    TextureBindingScope scope(mHandle);
    clearGlErrors();
    switch (block.kind) {
        case IK_RGB:
        case IK_RGBA: {
            if (mCompressed || (mTextureFormat != TF_A8R8G8B8 && mTextureFormat != TF_X8R8G8B8 &&
                                mTextureFormat != TF_BACKBUFFER))
                return 1;
            if (block.size < uint64_t(block.width) * (height - 1) * 4 + uint64_t(width) * 4)
                return 1;
            glPixelStorei(GL_UNPACK_ROW_LENGTH, GLint(block.width));
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, GLsizei(width), GLsizei(height), GL_RGBA,
                            GL_UNSIGNED_BYTE, block.data);
            break;
        }
        case IK_A8L8:
        case IK_L8: {
            int needed = block.kind == IK_A8L8 ? TF_A8L8 : TF_L8;
            uint32_t bytes = block.kind == IK_A8L8 ? 2 : 1;
            if (mTextureFormat != needed || mCompressed)
                return 1;
            if (block.size < uint64_t(block.width) * (height - 1) * bytes + uint64_t(width) * bytes)
                return 1;
            glPixelStorei(GL_UNPACK_ROW_LENGTH, GLint(block.width));
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, GLsizei(width), GLsizei(height),
                            block.kind == IK_A8L8 ? GL_RG : GL_RED, GL_UNSIGNED_BYTE, block.data);
            break;
        }
        case IK_DXT5: {
            // The whole level is replaced; the block must cover the texture.
            uint64_t needed = dxtDataSize(mWidth, mHeight, 16);
            if (block.width < mWidth || block.height < mHeight || block.size < needed)
                return 1;
            if (mCompressed) {
                glCompressedTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, GLsizei(mWidth), GLsizei(mHeight),
                                          GL_COMPRESSED_RGBA_S3TC_DXT5_EXT, GLsizei(needed), block.data);
            } else {
                if (mTextureFormat != TF_A8R8G8B8)
                    return 1;
                std::vector<uint8_t> rgba(size_t(mWidth) * mHeight * 4);
                decodeDxt5(block.data, mWidth, mHeight, rgba.data());
                glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, GLsizei(mWidth), GLsizei(mHeight), GL_RGBA,
                                GL_UNSIGNED_BYTE, rgba.data());
            }
            break;
        }
        default:
            return 1;
    }
    return glGetError() == GL_NO_ERROR ? 0 : 1;
}

void Texture::reset() {
    if (mTextureUsage == TU_IMAGE)
        return;
    imageLogf("Texture::reset() mTextureUsage %i mTextureFormat %i mHandle %p", mTextureUsage,
              mTextureFormat, handleForLog(mHandle));
    destroy();
    mReady = true;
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
        mWidth = std::min(viewportW, designW);
        mHeight = std::min(viewportH, designH);
    }
    mMemorySize = mWidth * mHeight * 4;
    if (mTextureUsage != TU_RENDER_TEXTURE)
        reportAssert("TK", "ERROR: There is no implementation for creating texture with specified usage type",
                     "texture_dx8", __LINE__);
    imageLogf("Create texture TU_RENDER_TEXTURE size (%i, %i)", int(mWidth), int(mHeight));
    GlFormat format = glFormatForCode(mTextureFormat);
    if (mWidth == 0 || mHeight == 0)
        return;
    GLuint handle = 0;
    glGenTextures(1, &handle);
    {
        TextureBindingScope scope(handle);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, format.swizzle);
        glTexImage2D(GL_TEXTURE_2D, 0, format.internalFormat, GLsizei(mWidth), GLsizei(mHeight), 0,
                     format.format, GL_UNSIGNED_BYTE, nullptr);
    }
    mHandle = handle;
    mOwnsHandle = true;
    imageLogf("mHandle %p", handleForLog(mHandle));
}

void Texture::destroy() {
    imageLogf("Texture::destroy() mTextureUsage %i mTextureFormat %i mHandle %p", mTextureUsage,
              mTextureFormat, handleForLog(mHandle));
    freeImage();
    if (mHandle && mOwnsHandle) {
        GLuint handle = mHandle;
        glDeleteTextures(1, &handle);
    }
    mHandle = 0;
    mOwnsHandle = true;
    mCompressed = false;
}

void Texture::freeImage() {
    delete mImage;
    mImage = nullptr;
    mData = nullptr;
}

}  // namespace TK
