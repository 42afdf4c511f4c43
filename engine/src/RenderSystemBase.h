#pragma once
// Device-independent state of the render device: batch state, counters, fade, view transform.
#include <cstdint>
#include <vector>

#include "Color.h"
#include "Matrix3.h"
#include "RenderData.h"
#include "Transform2D.h"
#include "VertexBuffer.h"

namespace TK {

class ApplicationHost;
class Texture;
class Sprite;

// A frame that what is drawn passes through: the positions of the vertices handed to the device
// (as they are handed over, before the view transform) are mapped by the matrix and their alpha
// is scaled.
struct DrawFrame {
    Matrix3 matrix;
    float alpha = 1.0f;

    bool isIdentity() const { return alpha == 1.0f && matrix == Matrix3(); }
    // This frame inside outer: this one applies first, then outer.
    DrawFrame within(const DrawFrame& outer) const { return {matrix * outer.matrix, alpha * outer.alpha}; }
};

class RenderSystemBase;

// Draws through a frame for as long as it lives: the frame is pushed on the device when the scope
// begins and taken off when it ends, so every push has its pop. Scopes nest as blocks do. Without
// a device, or without a frame, nothing is pushed. A scope that outlives its frame's drawing past
// the next frame start (which drops what is left) takes nothing off at its end.
class DrawFrameScope {
public:
    DrawFrameScope(RenderSystemBase* device, const DrawFrame& frame);
    DrawFrameScope(RenderSystemBase* device, const DrawFrame* frame);
    ~DrawFrameScope();
    DrawFrameScope(const DrawFrameScope&) = delete;
    DrawFrameScope& operator=(const DrawFrameScope&) = delete;

private:
    RenderSystemBase* mDevice;
    uint32_t mStart = 0;  // the device's frame start count when the frame was pushed
};

class RenderSystemBase {
public:
    explicit RenderSystemBase(ApplicationHost* application);
    virtual ~RenderSystemBase();
    RenderSystemBase(const RenderSystemBase&) = delete;
    RenderSystemBase& operator=(const RenderSystemBase&) = delete;

    ApplicationHost* getApplication() const { return mApplication; }

    // 1.0: no fade; below 1.0 a black quad of alpha 1 - level covers the frame.
    void setFadeLevel(float level) { mFadeLevel = level; }
    float getFadeLevel() const { return mFadeLevel; }
    // Takes effect at the next frame start; the frame composition is always drawn solid.
    void setWireframe(bool wireframe) { mWireframe = wireframe; }
    bool isWireframe() const { return mWireframe; }

    void setOverdrawCounting(bool counting) { mOverdrawCounting = counting; }
    bool isOverdrawCounting() const { return mOverdrawCounting; }
    float getOverdrawArea() const { return mOverdrawArea; }
    // Overdraw area divided by the design area.
    float getOverdrawRatio() const;
    uint32_t getTriangleCount() const { return mTriangleCount; }
    uint32_t getDrawCallCount() const { return mDrawCallCount; }

    bool isDistortionEnabled() const { return mDistortionEnabled; }
    bool areShadersSupported() const { return mPixelShader14Supported && mVertexShader11Supported; }
    bool isPixelShaderSupported() const { return mPixelShader14Supported; }
    bool isVertexShaderSupported() const { return mVertexShader11Supported; }

    // Colour of the frame clear (its alpha is not used).
    void setClearColor(const Color& color) { mClearColor = color; }
    const Color& getClearColor() const { return mClearColor; }

    // Window pixels per design unit at the current screen fit.
    float getScreenScale() const;

    // The current view transform (copied by callers that set their own and restore it).
    const Transform2D& getTransform() const { return mTransform; }

    // Draw frames: what is drawn inside a DrawFrameScope passes through its frame, and through the
    // frames of the scopes around it (the innermost applies first).
    // The frames in force, composed; the identity when none is.
    DrawFrame getDrawFrame() const { return mDrawFrames.empty() ? DrawFrame() : mDrawFrames.back(); }
    // How many frames are in force now.
    size_t getDrawFrameDepth() const { return mDrawFrames.size(); }

    // The transposed view-projection of the last projection set, and an identity, as 16 floats
    // in row order: the vertex-shader constants "projMat" and the world matrix.
    const float* getShaderViewProjMatrix() const { return mShaderViewProj; }
    const float* getShaderWorldMatrix() const { return mShaderWorld; }

    // Forgets the batch state without touching the device. The state recorded is "unknown", so
    // the first draw of the next frame binds its texture and sets blend and address mode for real.
    void resetBatchState();

    // True when the alpha byte of any vertex colour is not 0.
    static bool hasVisibleVertex(const RenderData* data);
    static bool hasVisibleVertex(const VertexBuffer& vertices);
    // Adds the area of each quad of data (times the view scale) to the overdraw area.
    void countOverdraw(const RenderData* data);

    // The sprite that holds the normal-map render texture (a texture source only), or null.
    Sprite* getNormalMapSprite() const { return mNormalMapSprite; }

protected:
    enum : int32_t { STATE_UNKNOWN = -1 };

    // The vertices of the data as the draw frame in force draws them: the data's own under the
    // identity, otherwise a mapped copy that stays valid until the next call.
    const VertexBuffer& framedVertices(const RenderData& data);
    // At a frame's start: no draw frame is in force. One left over from the frame before (a scope
    // that outlived its drawing) is dropped, and the first time this happens it is logged.
    void startWithoutDrawFrames();

    ApplicationHost* mApplication;
    RenderData mBatchData;  // first texture = bound texture; primitive type, blend and address mode
    RenderData mLineData;
    uint8_t* mVertexWritePointer = nullptr;
    uint32_t mBatchPrimitiveCount = 0;
    uint32_t mTriangleCount = 0;
    uint32_t mDrawCallCount = 0;
    Transform2D mTransform;
    float mFadeLevel = 1.0f;
    Sprite* mFadeSprite = nullptr;  // black sprite of the design size, made at every reset
    bool mPixelShader14Supported = false;
    bool mVertexShader11Supported = false;
    bool mWireframe = false;
    bool mColorWriteMask[4] = {true, true, true, true};
    bool mPrevColorWriteMask[4] = {true, true, true, true};
    uint32_t mBatchVertexCount = 0;
    bool mNormalMapPassDone = false;
    bool mDistortionEnabled = true;
    Texture* mNormalMapTexture = nullptr;
    Sprite* mNormalMapSprite = nullptr;
    float mOverdrawArea = 0.0f;
    bool mOverdrawCounting = false;
    Color mClearColor;
    float mShaderViewProj[16];
    float mShaderWorld[16];
    Texture* mBatchTexture = nullptr;  // what unit 0 holds for the batch (no reference taken)
    bool mBatchTextureKnown = false;
    std::vector<DrawFrame> mDrawFrames;  // each entry composed with those before it
    bool mDrawFramesLeftLogged = false;
    uint32_t mDrawFramesDropped = 0;  // times frames left over were dropped at a frame's start

private:
    friend class DrawFrameScope;
    // The frame on top of those in force (the new one applies first), and off again.
    void pushDrawFrame(const DrawFrame& frame);
    void popDrawFrame();
    VertexBuffer mFramedVertices;
};

}  // namespace TK
