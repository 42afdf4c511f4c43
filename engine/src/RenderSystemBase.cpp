/*
 * Keeps the part of the render device that makes no device calls: the record of the batch state,
 * the stack of draw frames, and the measurements of fit and overdraw. A DrawFrameScope pushes a
 * frame composed with those around it, and framedVertices then hands the drawing code either the
 * data's own vertices or a mapped copy. startWithoutDrawFrames empties the stack at a frame's
 * start and counts the drop, by which a scope that is still alive knows not to pop.
 */
#include "RenderSystemBase.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "LogSystem.h"
#include "ScreenFit.h"
#include "SpriteManager.h"
#include "Texture.h"
#include "VertexFormat.h"

namespace TK {

RenderSystemBase::RenderSystemBase(ApplicationHost* application) : mApplication(application) {
    // In a 4 x 4 matrix stored as 16 floats the diagonal is at 0, 5, 10 and 15, the multiples of
    // 5, so both matrices start as the identity.
    for (int i = 0; i < 16; ++i) {
        mShaderViewProj[i] = (i % 5 == 0) ? 1.0f : 0.0f;
        mShaderWorld[i] = (i % 5 == 0) ? 1.0f : 0.0f;
    }
    resetBatchState();
}

RenderSystemBase::~RenderSystemBase() { destroyDeviceSprite(mFadeSprite); }

float RenderSystemBase::getOverdrawRatio() const {
    Vector2<float> design = getDesignSize();
    return mOverdrawArea / (design.x * design.y);
}

float RenderSystemBase::getScreenScale() const {
    Vector2<float> size, offset;
    float scale = 0.0f;
    computeScreenFit(size, offset, scale);
    return scale;
}

void RenderSystemBase::resetBatchState() {
    mBatchData.releaseTextures();
    mBatchTexture = nullptr;
    mBatchTextureKnown = false;
    mBatchData.setPrimitiveType(RenderData::PT_QUADS);
    // STATE_UNKNOWN is -1, which equals no blend or address mode, so the next comparison with real
    // data fails and the state is set on the device.
    mBatchData.setBlendMode(STATE_UNKNOWN);
    mBatchData.setAddressMode(STATE_UNKNOWN);
}

bool RenderSystemBase::hasVisibleVertex(const RenderData* data) {
    const VertexBuffer* vertices = data ? data->getVertexBuffer() : nullptr;
    return vertices && hasVisibleVertex(*vertices);
}

bool RenderSystemBase::hasVisibleVertex(const VertexBuffer& vertices) {
    for (uint32_t i = 0; i < vertices.getCount(); ++i)
        if ((*vertices.color(i) >> 24) != 0)
            return true;
    return false;
}

DrawFrameScope::DrawFrameScope(RenderSystemBase* device, const DrawFrame& frame) : DrawFrameScope(device, &frame) {}

DrawFrameScope::DrawFrameScope(RenderSystemBase* device, const DrawFrame* frame) : mDevice(frame ? device : nullptr) {
    if (!mDevice)
        return;
    // The count is taken at the push; if it has changed by the destructor, this frame is already
    // gone and a pop would take another scope's frame.
    mStart = mDevice->mDrawFramesDropped;
    mDevice->pushDrawFrame(*frame);
}

DrawFrameScope::~DrawFrameScope() {
    if (mDevice && mDevice->mDrawFramesDropped == mStart)
        mDevice->popDrawFrame();
}

void RenderSystemBase::pushDrawFrame(const DrawFrame& frame) {
    // Each entry already includes the outer ones, so the top alone describes the whole nesting and
    // a pop restores the outer frame without recomputing.
    mDrawFrames.push_back(mDrawFrames.empty() ? frame : frame.within(mDrawFrames.back()));
}

void RenderSystemBase::popDrawFrame() {
    if (!mDrawFrames.empty())
        mDrawFrames.pop_back();
}

void RenderSystemBase::startWithoutDrawFrames() {
    if (mDrawFrames.empty())
        return;
    if (!mDrawFramesLeftLogged)
        logf("ERROR: %u draw frame(s) still in force at a frame's start; dropped", unsigned(mDrawFrames.size()));
    mDrawFramesLeftLogged = true;
    mDrawFrames.clear();
    ++mDrawFramesDropped;
}

const VertexBuffer& RenderSystemBase::framedVertices(const RenderData& data) {
    const VertexBuffer& source = *data.getVertexBuffer();
    if (mDrawFrames.empty() || mDrawFrames.back().isIdentity())
        return source;
    const DrawFrame& frame = mDrawFrames.back();
    const uint32_t count = source.getCount();
    // The copy buffer is kept between calls and made again only for another format or a larger
    // count, with room for at least 64 vertices.
    if (mFramedVertices.getFormatMask() != source.getFormatMask() || mFramedVertices.getCapacity() < count)
        mFramedVertices.create(std::max(count, 64u), source.getFormatMask());
    mFramedVertices.setCount(count);
    if (count)
        std::memcpy(mFramedVertices.getData(), source.getData(), size_t(count) * source.getStride());
    const bool colours = (source.getFormatMask() & VertexFormat::DIFFUSE) != 0;
    for (uint32_t i = 0; i < count; ++i) {
        float* p = mFramedVertices.position(i);
        const Vector2<float> at = frame.matrix.transformPoint(Vector2<float>(p[0], p[1]));
        p[0] = at.x;
        p[1] = at.y;
        if (colours) {
            uint32_t& colour = *mFramedVertices.color(i);
            // Alpha 200 under a frame alpha of 0.5 becomes 100; the clamp keeps a frame alpha
            // outside 0 to 1 from spilling out of the byte.
            const float alpha = std::clamp(float(colour >> 24) * frame.alpha, 0.0f, 255.0f);
            colour = (colour & 0x00FFFFFFu) | (uint32_t(std::lround(alpha)) << 24);
        }
    }
    return mFramedVertices;
}

void RenderSystemBase::countOverdraw(const RenderData* data) {
    const VertexBuffer* vertices = data ? data->getVertexBuffer() : nullptr;
    if (!vertices || data->getPrimitiveType() != RenderData::PT_QUADS || (vertices->getCount() & 1))
        return;
    // Half cross products: the area of the two triangles (p0, p1, p2) and (p0, p2, p3); a
    // degenerate quad counts 0.
    float area = 0.0f;
    // A quad of 10 by 10 gives 50 for each triangle, 100 in all. Two or three vertices left at the
    // end are not counted.
    for (uint32_t q = 0; q + 3 < vertices->getCount(); q += 4) {
        const float* p0 = vertices->position(q);
        const float* p1 = vertices->position(q + 1);
        const float* p2 = vertices->position(q + 2);
        const float* p3 = vertices->position(q + 3);
        float ax = p1[0] - p0[0], ay = p1[1] - p0[1];
        float bx = p2[0] - p0[0], by = p2[1] - p0[1];
        float cx = p3[0] - p0[0], cy = p3[1] - p0[1];
        area += 0.5f * std::fabs(ax * by - ay * bx) + 0.5f * std::fabs(bx * cy - by * cx);
    }
    mOverdrawArea += area * mTransform.scale.x * mTransform.scale.y;
}

}  // namespace TK
