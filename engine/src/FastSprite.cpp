/*
 * Draws one textured rectangle through a quad that the sprite owns. setTexture builds the quad and
 * so has to come first: until then the render methods return at once, and colour or blend mode
 * settings are dropped. Both render methods compute four corners from position, size and scale,
 * write them into the quad's vertex buffer through cached pointers, clip them if enabled and pass
 * the quad to the render system.
 */
#include "FastSprite.h"

#include <cmath>

#include "Assert.h"
#include "RenderData.h"
#include "RenderSystem.h"
#include "SpriteCommon.h"
#include "Texture.h"
#include "VertexBuffer.h"

namespace TK {

namespace {

using SpriteCommon::inverse;
using SpriteCommon::kDegToRad;
using SpriteCommon::kEpsilon;
using SpriteCommon::middle;

// Vertex of the corner (column j, row i) of the source grid.
const unsigned kCornerVertex[4] = {0, 1, 3, 2};

}  // namespace

FastSprite::FastSprite() = default;

FastSprite::~FastSprite() {
    delete mQuad;
}

void FastSprite::createQuad() {
    delete mQuad;
    // The cached corner pointers lead into this quad's vertex buffer, so they have to be fetched
    // again whenever the quad is replaced.
    mQuad = SpriteCommon::createBlankQuad();
    for (unsigned i = 0; i < 4; ++i)
        mCornerPositions[i] = mQuad->getVertexBuffer()->position(i);
}

void FastSprite::updateTexelScale() {
    mTexelScale = SpriteCommon::texelScaleOf(mQuad);
}

void FastSprite::updateUVs() {
    if (mFrameRects.empty() || !mQuad)
        return;
    VertexBuffer* vb = mQuad->getVertexBuffer();
    const Rect& f = mFrameRects[0];
    for (unsigned i = 0; i < 2; ++i)
        for (unsigned j = 0; j < 2; ++j) {
            // Vertices run round the rectangle while i and j count rows and columns: i = 1, j = 0
            // gives index 2, which is vertex 3, the bottom left corner.
            float* uv = vb->texCoord(kCornerVertex[j + 2 * i]);
            uv[0] = (f.left + j * (f.right - f.left)) * mTexelScale.x;
            uv[1] = (f.top + i * (f.bottom - f.top)) * mTexelScale.y;
        }
}

// Order matters: the quad must exist before the blend mode and texture are set, the frame gives
// the size, the size gives the rotation centre, and the texel scale must be known before updateUVs
// multiplies by it. Scale and the clip switch keep their values.
void FastSprite::setTexture(Texture* texture) {
    createQuad();
    mPosition = Vector2<float>(0.0f, 0.0f);
    mMirrorH = mMirrorV = 0;
    mAngle = 0.0f;
    mQuad->setBlendMode(0);
    mQuad->addTexture(texture);
    mFrameRects.clear();
    mFrameRects.push_back(SpriteCommon::wholeTextureFrame(texture));
    const Rect& f = mFrameRects[0];
    mSize = Vector2<float>(f.right - f.left, f.bottom - f.top);
    mRotationCenter = mSize * 0.5f;
    mClipRect = SpriteCommon::kDefaultClipRect;
    updateTexelScale();
    setColor(Color(1.0f, 1.0f, 1.0f, 1.0f));
    updateUVs();
}

void FastSprite::setImage(const std::string& image, const std::string& package) {
    setTexture(SpriteCommon::loadImageTexture(image, package));
}

FastSprite& FastSprite::setClipEnabled(bool enabled) {
    const uint8_t value = enabled ? 1 : 0;
    if (value != mClipEnabled) {
        mClipEnabled = value;
        // applyClip leaves shifted and mirrored coordinates in the quad; without this they would
        // still be drawn after clipping is turned off.
        if (!value)
            updateUVs();
    }
    return *this;
}

FastSprite& FastSprite::setMirror(bool horizontal, bool vertical) {
    mMirrorH = horizontal ? 1 : 0;
    mMirrorV = vertical ? 1 : 0;
    return *this;
}

FastSprite& FastSprite::setBlendMode(int mode) {
    if (mQuad)
        mQuad->setBlendMode(mode);
    return *this;
}

int FastSprite::getBlendMode() const {
    return mQuad ? mQuad->getBlendMode() : 0;
}

void FastSprite::setFrameRect(const Rect& rect, int index) {
    // The size is not touched, so a new frame 0 is stretched over the old size until setSize is
    // called.
    SpriteCommon::storeFrame(mFrameRects, rect, index);
    updateUVs();
}

Rect FastSprite::getFrameRect(int index) const {
    return SpriteCommon::frameAt(mFrameRects, index);
}

void FastSprite::setColor(const Color& color) {
    if (!mQuad)
        return;
    VertexBuffer* vb = mQuad->getVertexBuffer();
    for (unsigned i = 0; i < 4; ++i)
        *vb->color(i) = color.argb;
}

Color& FastSprite::getColor() {
    TK_ASSERT(mQuad != nullptr, "Bad index specified");
    // The reference points into the vertex buffer: writing through it recolours vertex 0 alone,
    // and it must not be kept across setTexture, which replaces the quad.
    return *reinterpret_cast<Color*>(mQuad->getVertexBuffer()->color(0));
}

Texture* FastSprite::getTexture(int index) const {
    return SpriteCommon::textureAt(mQuad, index);
}

void FastSprite::applyClip(const Vector2<float>& shift) {
    VertexBuffer* vb = mQuad->getVertexBuffer();
    // Both extents are taken before the loop, which overwrites the corners they are measured from.
    const float dx = mCornerPositions[1][0] - mCornerPositions[0][0];
    const float dy = mCornerPositions[3][1] - mCornerPositions[0][1];
    // Starting again from the unclipped coordinates keeps the shifts of successive draws from
    // adding up.
    updateUVs();
    for (unsigned k = 0; k < 4; ++k) {
        float* p = mCornerPositions[k];
        const float cx = middle(p[0], mClipRect.left, mClipRect.right);
        const float cy = middle(p[1], mClipRect.top, mClipRect.bottom);
        // A corner moved by the clamp takes its texture coordinate along. With p[0] = 90, a clip
        // edge at 100 and shift.x = 1/256, su is 10/256; a corner already inside gets 0.
        const float su = std::fabs(dx) > 1e-10f ? -(p[0] - cx) * shift.x : 0.0f;
        const float sv = std::fabs(dy) > 1e-10f ? -(p[1] - cy) * shift.y : 0.0f;
        p[0] = cx;
        p[1] = cy;
        float* uv = vb->texCoord(k);
        uv[0] = mMirrorH ? 1.0f - (uv[0] + su) : uv[0] + su;
        uv[1] = mMirrorV ? 1.0f - (uv[1] + sv) : uv[1] + sv;
    }
}

void FastSprite::draw() {
    if (RenderSystem* renderSystem = RenderSystem::instancePointer())
        renderSystem->draw(mQuad);
}

void FastSprite::render() {
    if (!mQuad)
        return;
    const Vector2<float> w(mSize.x * mScale.x, mSize.y * mScale.y);
    const Vector2<float> corners[4] = {mPosition, mPosition + Vector2<float>(w.x, 0.0f), mPosition + w,
                                       mPosition + Vector2<float>(0.0f, w.y)};
    const bool rotate = std::fabs(mAngle) > 1.0f;
    const Vector2<float> c = mPosition + mRotationCenter;
    float s = 0.0f, k = 1.0f;
    if (rotate) {
        const float a = mAngle * kDegToRad;
        s = std::sin(a);
        k = std::cos(a);
    }
    for (unsigned i = 0; i < 4; ++i) {
        float* p = mCornerPositions[i];
        if (rotate) {
            const float dx = corners[i].x - c.x;
            const float dy = corners[i].y - c.y;
            // Turns the corner's offset from the centre: at 90 degrees an offset of (-10, 0)
            // becomes (0, -10).
            p[0] = dx * k - dy * s + c.x;
            p[1] = dx * s + dy * k + c.y;
        } else {
            p[0] = corners[i].x;
            p[1] = corners[i].y;
        }
    }
    if (mClipEnabled) {
        const Rect f = mFrameRects.empty() ? Rect() : mFrameRects[0];
        // Frame texels per drawn pixel: a frame 64 wide shown at size 128 and scale 2 covers 256
        // pixels, so rx is 0.5 * 64 / 128 = 0.25. The test avoids dividing by a zero size.
        const float rx = mSize.x != 0.0f ? inverse(mScale.x) * std::fabs(f.right - f.left) / mSize.x : 0.0f;
        const float ry = mSize.y != 0.0f ? inverse(mScale.y) * std::fabs(f.bottom - f.top) / mSize.y : 0.0f;
        applyClip(Vector2<float>(mTexelScale.x * rx, mTexelScale.y * ry));
    }
    draw();
}

// The matrix takes the place of the sprite's own rotation; mAngle and mRotationCenter are not used
// here.
void FastSprite::renderTransformed(const Matrix3& m) {
    if (!mQuad)
        return;
    const Vector2<float> w(mSize.x * mScale.x, mSize.y * mScale.y);
    const Vector2<float> corners[4] = {mPosition, mPosition + Vector2<float>(w.x, 0.0f), mPosition + w,
                                       mPosition + Vector2<float>(0.0f, w.y)};
    for (unsigned i = 0; i < 4; ++i) {
        float* p = mCornerPositions[i];
        const Vector2<float>& v = corners[i];
        // Elements 0, 1 and 3, 4 are the images of the x and y axes and 6, 7 the translation, so
        // m[6] = 5 moves the sprite 5 along x.
        p[0] = m.m[0] * v.x + m.m[3] * v.y + m.m[6];
        p[1] = m.m[1] * v.x + m.m[4] * v.y + m.m[7];
    }
    if (mClipEnabled) {
        const float sx = std::fabs(mScale.x) > kEpsilon ? mTexelScale.x : 0.0f;
        const float sy = std::fabs(mScale.y) > kEpsilon ? mTexelScale.y : 0.0f;
        applyClip(Vector2<float>(sx, sy));
    }
    draw();
}

}  // namespace TK
