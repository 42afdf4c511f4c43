#include "RenderSystemBase.h"

#include <cmath>

#include "ScreenFit.h"
#include "SpriteManager.h"
#include "Texture.h"

namespace TK {

RenderSystemBase::RenderSystemBase(ApplicationHost* application) : mApplication(application) {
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
    mBatchData.setBlendMode(STATE_UNKNOWN);
    mBatchData.setAddressMode(STATE_UNKNOWN);
}

bool RenderSystemBase::hasVisibleVertex(const RenderData* data) {
    const VertexBuffer* vertices = data ? data->getVertexBuffer() : nullptr;
    if (!vertices)
        return false;
    for (uint32_t i = 0; i < vertices->getCount(); ++i)
        if ((*vertices->color(i) >> 24) != 0)
            return true;
    return false;
}

void RenderSystemBase::countOverdraw(const RenderData* data) {
    const VertexBuffer* vertices = data ? data->getVertexBuffer() : nullptr;
    if (!vertices || data->getPrimitiveType() != RenderData::PT_QUADS || (vertices->getCount() & 1))
        return;
    // Half cross products: the area of the two triangles (p0, p1, p2) and (p0, p2, p3); a
    // degenerate quad counts 0.
    float area = 0.0f;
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
