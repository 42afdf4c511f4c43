#pragma once
// An off-screen render target: a colour texture with an optional depth-stencil renderbuffer.
// Main thread, with the context current.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace TK {
namespace GL {

// width x height RGBA pixels of a framebuffer (its GL name; 0: the window's back buffer) from its
// bottom-left, rows top-down: pass bottomUp for one that stores them the other way (the back
// buffer). Every draw queued before is finished first, those into other targets that a later
// draw only reads included (a software rasteriser's read does not wait for them). The read
// binding is restored afterwards. Empty when the size is not positive.
std::vector<uint8_t> readPixels(uint32_t framebuffer, int width, int height, bool bottomUp);
// The same for the rectangle of width x height pixels whose first pixel is (x, y), in the
// framebuffer's own row order, written into `out`: its rows `stride` bytes apart (a multiple of
// 4, at least width * 4). Nothing is read when the size is not positive.
void readPixels(uint32_t framebuffer, int x, int y, int width, int height, uint8_t* out, size_t stride);

class Framebuffer {
public:
    Framebuffer() = default;
    Framebuffer(const Framebuffer&) = delete;
    Framebuffer& operator=(const Framebuffer&) = delete;
    ~Framebuffer();

    // Attaches colourTexture (width x height, not owned). A depth-stencil renderbuffer of
    // depthWidth x depthHeight is made (and attached) when both are above 0. False when the target
    // is incomplete.
    bool create(uint32_t colourTexture, int width, int height, int depthWidth, int depthHeight);
    // Attaches or detaches the depth-stencil renderbuffer (no effect without one); the bindings stay
    // as they are. The software rasteriser draws a target without depth-stencil on a cheaper path, so
    // the frame target keeps it detached until a frame uses the stencil.
    void setDepthStencilAttached(bool attached);
    bool isDepthStencilAttached() const { return mDepthStencilAttached; }
    // Depth-stencil renderbuffer support of the device (the format of the frame's stencil).
    static bool isDepthStencilSupported();
    void destroy();
    // Copies the colour, whose rows are top-down, into the window's framebuffer at one pixel per
    // pixel with its top-left corner at (left, top) in window pixels counted from the window's top;
    // the window's framebuffer is bound afterwards.
    void copyToWindow(int left, int top, int windowHeight) const;

    uint32_t getName() const { return mFramebuffer; }
    uint32_t getColourTexture() const { return mColourTexture; }
    bool hasDepthStencil() const { return mDepthStencil != 0; }
    int getWidth() const { return mWidth; }
    int getHeight() const { return mHeight; }

private:
    uint32_t mFramebuffer = 0;
    uint32_t mDepthStencil = 0;
    bool mDepthStencilAttached = false;
    uint32_t mColourTexture = 0;
    int mWidth = 0;
    int mHeight = 0;
};

}  // namespace GL
}  // namespace TK
