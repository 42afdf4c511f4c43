// Stencil masks and clips, the colour write mask and the normal-map pass of the render device.
#include "Color.h"
#include "LogSystem.h"
#include "RenderSystem.h"
#include "Sprite.h"
#include "SpriteManager.h"
#include "Texture.h"
#include "platform/GLDevice.h"
#include "platform/GLTexture.h"

namespace TK {

// Attaches the frame target's depth-stencil on first need and clears it once. It does nothing if
// another target is bound, if the frame has no depth-stencil, or if it is already attached. That
// last case matters: beginStencilClip calls this again after a mask is drawn, and a second clear
// would wipe the mask.
void RenderSystemDX8::prepareStencil() {
    if (!mFrameTarget.getName() || mBoundFramebuffer != mFrameTarget.getName() ||
        mFrameTarget.isDepthStencilAttached() || !mFrameTarget.hasDepthStencil())
        return;
    mFrameTarget.setDepthStencilAttached(true);
    clearTarget(GL::kClearDepth | GL::kClearStencil, Color());
}

void RenderSystemDX8::beginStencilMask() {
    flush();
    prepareStencil();
    GL::setStencil(GL::Stencil::Write);
    // With colour writes off, shapes drawn until endStencilMask change the stencil and not the
    // picture.
    setColorWriteMask(false, false, false, false);
}

void RenderSystemDX8::endStencilMask() {
    flush();
    GL::setStencil(GL::Stencil::Off);
    restoreColorWriteMask();
}

// Follows endStencilMask: what is drawn from here to endStencilClip is tested against the mask.
void RenderSystemDX8::beginStencilClip() {
    flush();
    prepareStencil();
    GL::setStencil(GL::Stencil::Test);
}

void RenderSystemDX8::endStencilClip() {
    flush();
    GL::setStencil(GL::Stencil::Off);
}

// Needed before a second, separate mask while the stencil stays attached, since prepareStencil
// clears only when it attaches.
void RenderSystemDX8::clearStencil() {
    flush();
    prepareStencil();
    // A GL clear obeys the scissor and the stencil write mask: clearTarget forces them on.
    clearTarget(GL::kClearStencil, Color());
}

void RenderSystemDX8::setColorWriteMask(bool red, bool green, bool blue, bool alpha) {
    flush();
    // Just one earlier mask is kept, so nested changes lose the outer one.
    for (int i = 0; i < 4; ++i)
        mPrevColorWriteMask[i] = mColorWriteMask[i];
    mColorWriteMask[0] = red;
    mColorWriteMask[1] = green;
    mColorWriteMask[2] = blue;
    mColorWriteMask[3] = alpha;
    GL::setColourMask(red, green, blue, alpha);
}

// The arguments are copies, so setColorWriteMask may overwrite the saved mask while using them. It
// also saves the mask being replaced: a second restore in a row brings that one back.
void RenderSystemDX8::restoreColorWriteMask() {
    setColorWriteMask(mPrevColorWriteMask[0], mPrevColorWriteMask[1], mPrevColorWriteMask[2],
                      mPrevColorWriteMask[3]);
}

void RenderSystemDX8::createNormalMapTarget(int width, int height) {
    // Makes repeated calls possible, for instance with a new size.
    releaseNormalMapTarget();
    // Like the frame texture: the back buffer's format (alpha reads 1), no depth-stencil.
    mNormalMapColour = GL::createTargetTexture(width, height, true);
    if (!mNormalMapTarget.create(mNormalMapColour, width, height, 0, 0))
        logf("ERROR: the normal-map render target is incomplete (%i x %i)", width, height);
    mNormalMapTexture = new Texture();
    mNormalMapTexture->setHandle(mNormalMapColour, uint32_t(width), uint32_t(height));
    mNormalMapSprite = createDeviceSprite(mNormalMapTexture);
    mNormalMapSprite->setFrameRectRelative(Rect(0.0f, 0.0f, 1.0f, 1.0f), 0);
}

// The sprite goes first because it was made from the texture. The handle is taken out of the
// Texture before its deletion, leaving the GL texture to the single deleteTexture call below.
void RenderSystemDX8::releaseNormalMapTarget() {
    destroyDeviceSprite(mNormalMapSprite);
    if (mNormalMapTexture) {
        mNormalMapTexture->setHandle(0, 0, 0);
        delete mNormalMapTexture;
        mNormalMapTexture = nullptr;
    }
    mNormalMapTarget.destroy();
    if (mNormalMapColour)
        GL::deleteTexture(mNormalMapColour);
    mNormalMapColour = 0;
}

void RenderSystemDX8::beginNormalMapPass() {
    if (!isNormalMapPassAvailable() || !mNormalMapTarget.getName())
        return;
    flush();
    bindRenderTarget(mNormalMapTarget.getName(), mNormalMapTarget.getWidth(), mNormalMapTarget.getHeight());
    // Only the first pass clears; while the flag is set, later passes add to the same map. Red and
    // green 127 are the distortion shader's zero shift.
    if (!mNormalMapPassDone)
        clearTarget(GL::kClearColour, Color(uint8_t(127), uint8_t(127), uint8_t(255), uint8_t(0)));
    setDesignProjection();
    mNormalMapPassDone = true;
}

void RenderSystemDX8::endNormalMapPass() {
    // The same test as in beginNormalMapPass, so a pass that did not begin does not rebind the
    // frame.
    if (!isNormalMapPassAvailable() || !mNormalMapTarget.getName())
        return;
    bindFrameTarget();  // flushes first
    setDesignProjection();
}

}  // namespace TK
