/*
 * Reads pixels back from GL framebuffers and manages an off-screen target built from a borrowed
 * colour texture and an optional depth-stencil renderbuffer of its own. A target goes through
 * create, any drawing by name, then copyToWindow or readPixels, and finally destroy, which create
 * and the destructor also run. GL binding points are the shared state here: most functions query
 * the binding, work, and put it back, while copyToWindow ends with the window's framebuffer bound.
 */
#include "platform/GLFramebuffer.h"

#include <epoxy/gl.h>

#include <cstring>

namespace TK {
namespace GL {

std::vector<uint8_t> readPixels(uint32_t framebuffer, int width, int height, bool bottomUp) {
    if (width <= 0 || height <= 0)
        return {};
    // Widened to size_t before multiplying, so that a large picture does not overflow int.
    const size_t stride = size_t(width) * 4;
    std::vector<uint8_t> raw(stride * size_t(height));
    readPixels(framebuffer, 0, 0, width, height, raw.data(), stride);
    if (!bottomUp)
        return raw;
    std::vector<uint8_t> rows(raw.size());
    for (int y = 0; y < height; ++y) {
        // Mirrors the rows: with height 3, output rows 0, 1, 2 come from raw rows 2, 1, 0.
        const int source = height - 1 - y;
        std::memcpy(&rows[size_t(y) * stride], &raw[size_t(source) * stride], stride);
    }
    return rows;
}

void readPixels(uint32_t framebuffer, int x, int y, int width, int height, uint8_t* out, size_t stride) {
    if (width <= 0 || height <= 0)
        return;
    glFinish();
    GLint previous = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(framebuffer));
    // The read buffer is state of the bound framebuffer, and GL_BACK is valid only for the
    // window's, so an off-screen target keeps its default, colour attachment 0.
    if (framebuffer == 0)
        glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // GL counts the row length in pixels, not bytes: a stride of 4096 becomes 1024. It goes back
    // to 0 below, or later reads would inherit this spacing.
    glPixelStorei(GL_PACK_ROW_LENGTH, GLint(stride / 4));
    glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, out);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(previous));
}

Framebuffer::~Framebuffer() { destroy(); }

// The names made here stay in the object even when the result is false; destroy() or the next
// create() releases them.
bool Framebuffer::create(uint32_t colourTexture, int width, int height, int depthWidth, int depthHeight) {
    destroy();
    mColourTexture = colourTexture;
    mWidth = width;
    mHeight = height;
    GLint previous = 0;
    // This query gives the draw binding, while binding GL_FRAMEBUFFER sets draw and read together,
    // so both point at the former draw framebuffer on return.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glGenFramebuffers(1, &mFramebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, mFramebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colourTexture, 0);
    if (depthWidth > 0 && depthHeight > 0) {
        glGenRenderbuffers(1, &mDepthStencil);
        glBindRenderbuffer(GL_RENDERBUFFER, mDepthStencil);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, depthWidth, depthHeight);
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, mDepthStencil);
        mDepthStencilAttached = true;
    }
    bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
    return complete;
}

void Framebuffer::setDepthStencilAttached(bool attached) {
    // The flag mirrors what GL has attached, so a repeated request costs no GL call.
    if (!mDepthStencil || attached == mDepthStencilAttached)
        return;
    GLint previous = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previous);
    // Only the draw binding is used, which leaves the read binding untouched.
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, mFramebuffer);
    glFramebufferRenderbuffer(GL_DRAW_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                              attached ? mDepthStencil : 0);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, GLuint(previous));
    mDepthStencilAttached = attached;
}

// Builds a throwaway 4 x 4 target from an RGB8 texture and the same depth-stencil format as
// create(), and asks the driver whether it is complete. Texture and renderbuffer bindings are left
// at 0.
bool Framebuffer::isDepthStencilSupported() {
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    GLuint colour = 0, depth = 0, fbo = 0;
    glGenTextures(1, &colour);
    glBindTexture(GL_TEXTURE_2D, colour);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, 4, 4, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glBindTexture(GL_TEXTURE_2D, 0);
    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, 4, 4);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth);
    bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
    glDeleteFramebuffers(1, &fbo);
    glDeleteRenderbuffers(1, &depth);
    glDeleteTextures(1, &colour);
    return complete;
}

void Framebuffer::copyToWindow(int left, int top, int windowHeight) const {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, mFramebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // The window's rows run bottom-up: the target's first row goes to the window row at `top`.
    const int bottom = windowHeight - top;
    // The destination's vertical bounds are given in reverse, which makes the blit flip the
    // picture. With windowHeight 600, top 10 and mHeight 480, rows 0 to 480 go to 590 down to 110.
    // An enabled scissor test clips the blit.
    glBlitFramebuffer(0, 0, mWidth, mHeight, left, bottom, left + mWidth, bottom - mHeight, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// The colour texture is only forgotten, since it belongs to the caller. Zeroing the names makes a
// second call harmless.
void Framebuffer::destroy() {
    if (mFramebuffer)
        glDeleteFramebuffers(1, &mFramebuffer);
    if (mDepthStencil)
        glDeleteRenderbuffers(1, &mDepthStencil);
    mFramebuffer = 0;
    mDepthStencil = 0;
    mDepthStencilAttached = false;
    mColourTexture = 0;
    mWidth = mHeight = 0;
}

}  // namespace GL
}  // namespace TK
