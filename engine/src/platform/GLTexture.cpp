/*
 * Creates, fills, updates and deletes single-level 2D textures. The layout-based and DXT5 creators
 * pass their upload call to createFilled, which binds the new texture through TextureBindingScope,
 * sets filter and swizzle, and collects the GL error; the updates use the same scope directly. The
 * white and target textures are made without the scope and leave texture 0 bound on the active
 * unit.
 */
#include "platform/GLTexture.h"

#include <epoxy/gl.h>

namespace TK {
namespace GL {

namespace {

// GL's default minifying filter expects mipmaps, and a texture with only level 0 would then be
// incomplete and not sample properly. Limiting the levels to 0 and using a filter without mipmaps
// avoids that. Acts on the texture currently bound.
void setSingleLevel() {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
}

// Binds a texture on the active unit for the length of a scope and puts the previous one back
// (with the unpack state), so that the render device's record of bound textures stays true.
class TextureBindingScope {
public:
    // The active unit must not change during the scope, because the destructor rebinds on
    // whichever unit is active then.
    explicit TextureBindingScope(GLuint texture) {
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &mPrevious);
        glGetIntegerv(GL_UNPACK_ALIGNMENT, &mAlignment);
        glGetIntegerv(GL_UNPACK_ROW_LENGTH, &mRowLength);
        glBindTexture(GL_TEXTURE_2D, texture);
        // Rows are tightly packed: an Opaque row of 3 pixels is 9 bytes, which GL's default
        // alignment of 4 would take as 12.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    }
    ~TextureBindingScope() {
        glPixelStorei(GL_UNPACK_ALIGNMENT, mAlignment);
        // The constructor only saves the row length; updateTexture changes it inside the scope and
        // relies on this line.
        glPixelStorei(GL_UNPACK_ROW_LENGTH, mRowLength);
        glBindTexture(GL_TEXTURE_2D, GLuint(mPrevious));
    }
    // A copy would restore the saved state a second time, at the wrong moment.
    TextureBindingScope(const TextureBindingScope&) = delete;
    TextureBindingScope& operator=(const TextureBindingScope&) = delete;

private:
    GLint mPrevious = 0;
    GLint mAlignment = 4;
    GLint mRowLength = 0;
};

// How a layout is stored (internalFormat), which bytes fill it at creation (format), and which
// stored channel each of red, green, blue and alpha reads when sampled.
struct LayoutFormat {
    GLint internalFormat;
    GLenum format;
    GLint swizzle[4];
};

// The swizzle lets shaders treat every layout as RGBA: LuminanceAlpha bytes (200, 50) read as
// (200, 200, 200, 50), and a Luminance byte 200 reads as grey 200 with alpha 1.
LayoutFormat formatOf(TextureLayout layout) {
    switch (layout) {
        case TextureLayout::Opaque: return {GL_RGB8, GL_RGB, {GL_RED, GL_GREEN, GL_BLUE, GL_ONE}};
        case TextureLayout::LuminanceAlpha: return {GL_RG8, GL_RG, {GL_RED, GL_RED, GL_RED, GL_GREEN}};
        case TextureLayout::Luminance: return {GL_R8, GL_RED, {GL_RED, GL_RED, GL_RED, GL_ONE}};
        case TextureLayout::RGBA: break;
    }
    return {GL_RGBA8, GL_RGBA, {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA}};
}

// The format of pixels handed to an update: RGBA bytes for the colour layouts.
GLenum updateFormatOf(TextureLayout layout) {
    // Differs from formatOf for Opaque: creation takes 3 bytes per pixel, an update takes 4, and
    // GL drops the alpha.
    switch (layout) {
        case TextureLayout::LuminanceAlpha: return GL_RG;
        case TextureLayout::Luminance: return GL_RED;
        default: return GL_RGBA;
    }
}

// Drops errors left by earlier calls, so that the next glGetError speaks for the caller's own
// work. The limit of 16 ends the loop even if GL keeps reporting errors.
void clearErrors() {
    for (int i = 0; i < 16 && glGetError() != GL_NO_ERROR; ++i) {
    }
}

// Creates a texture, binds it for the scope of fill and reports the GL error of it when asked.
template <class Fill>
uint32_t createFilled(const GLint swizzle[4], uint32_t* error, Fill fill) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    TextureBindingScope scope(texture);
    if (error)
        clearErrors();
    setSingleLevel();
    glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
    fill();
    // Without an error pointer nothing is read, and an error raised here stays queued in GL for a
    // later check. The name is returned even when creation failed.
    if (error)
        *error = glGetError();
    return texture;
}

}  // namespace

uint32_t createWhiteTexture() {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    const uint8_t white[4] = {255, 255, 255, 255};
    // The alignment stays at 1 afterwards, as no scope restores it here.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    setSingleLevel();
    glBindTexture(GL_TEXTURE_2D, 0);
    return texture;
}

uint32_t createTargetTexture(int width, int height, bool opaque) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, opaque ? GL_RGB8 : GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 nullptr);
    setSingleLevel();
    // GL's default is to repeat, which would blend the opposite edge into border pixels under
    // linear filtering.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    return texture;
}

// Deleting the texture bound on the active unit reverts that binding to 0; the name 0 is ignored.
void deleteTexture(uint32_t texture) {
    GLuint name = texture;
    glDeleteTextures(1, &name);
}

int maxTextureSize() {
    GLint size = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &size);
    return size > 0 ? size : 2048;
}

bool hasS3tc() { return epoxy_has_gl_extension("GL_EXT_texture_compression_s3tc"); }

uint32_t createTexture(TextureLayout layout, uint32_t width, uint32_t height, const void* pixels, uint32_t* error) {
    const LayoutFormat format = formatOf(layout);
    return createFilled(format.swizzle, error, [&] {
        glTexImage2D(GL_TEXTURE_2D, 0, format.internalFormat, GLsizei(width), GLsizei(height), 0, format.format,
                     GL_UNSIGNED_BYTE, pixels);
    });
}

// DXT5 stores each 4 x 4 block in 16 bytes, partial blocks counting whole: 10 x 6 pixels are 3 x 2
// blocks, 96 bytes. GL reports an error when bytes does not match the size. Needs the extension
// hasS3tc() checks for.
uint32_t createDxt5Texture(uint32_t width, uint32_t height, const void* blocks, size_t bytes, uint32_t* error) {
    return createFilled(formatOf(TextureLayout::RGBA).swizzle, error, [&] {
        glCompressedTexImage2D(GL_TEXTURE_2D, 0, GL_COMPRESSED_RGBA_S3TC_DXT5_EXT, GLsizei(width), GLsizei(height), 0,
                               GLsizei(bytes), blocks);
    });
}

bool updateTexture(uint32_t texture, TextureLayout layout, uint32_t width, uint32_t height, uint32_t rowLength,
                   const void* pixels) {
    TextureBindingScope scope(texture);
    clearErrors();
    // Counted in pixels, so a part of a wider picture can be uploaded: RGBA with width 100 and
    // rowLength 256 starts a row every 1024 bytes. 0 means rows of exactly width pixels.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, GLint(rowLength));
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, GLsizei(width), GLsizei(height), updateFormatOf(layout), GL_UNSIGNED_BYTE,
                    pixels);
    return glGetError() == GL_NO_ERROR;
}

void setTextureFilter(uint32_t texture, bool nearest) {
    TextureBindingScope scope(texture);
    const GLint filter = nearest ? GL_NEAREST : GL_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
}

// The size should be that of the texture: GL accepts a width or height that is no multiple of 4
// only where the region reaches the texture's edge.
bool updateDxt5Texture(uint32_t texture, uint32_t width, uint32_t height, const void* blocks, size_t bytes) {
    TextureBindingScope scope(texture);
    clearErrors();
    glCompressedTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, GLsizei(width), GLsizei(height),
                              GL_COMPRESSED_RGBA_S3TC_DXT5_EXT, GLsizei(bytes), blocks);
    return glGetError() == GL_NO_ERROR;
}

}  // namespace GL
}  // namespace TK
