/*
 * Draws a grid of textured cells as one four-vertex quad per cell. A vertex starts as a local
 * position in mMeshPositions and a texel coordinate in mMeshUVs; updateScreenPositions() or
 * renderTransformed() writes the placed position into the mesh's vertex buffer, and submit()
 * copies positions, coordinates and colours cell by cell into the quad and hands it to the render
 * system. The mesh is thus storage and the quad is what gets drawn. mDirty tells render() that the
 * placed positions are out of date. The grid size must be set and the arrays sized before the
 * functions that fill them run.
 */
#include "Sprite.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Assert.h"
#include "ConfigManager.h"
#include "IFunction.h"
#include "RenderData.h"
#include "RenderSystem.h"
#include "SpriteAnimation.h"
#include "SpriteCommon.h"
#include "Texture.h"
#include "VertexBuffer.h"
#include "VertexFormat.h"

namespace TK {

namespace {

using SpriteCommon::inverse;
using SpriteCommon::kDegToRad;
using SpriteCommon::middle;

// A change counts when any component moved by 0.001 or more.
bool counts(float a, float b) {
    return std::fabs(a - b) >= 0.001f;
}

// The frame-to-screen ratio of one axis; a zero size gives 0.
float ratioOf(float invScale, float extent, float size) {
    return size != 0.0f ? invScale * std::fabs(extent) / size : 0.0f;
}

// Two opposite insets fitted into an extent: together wider, both shrink in proportion.
void fitInsets(float& first, float& second, float extent) {
    // Taken before either inset changes, so that both shrink by the same factor: 30 and 10 in an
    // extent of 20 become 15 and 5. With an extent of 0 both become 0.
    const float sum = first + second;
    if (sum > extent && sum > 0.0f) {
        first *= extent / sum;
        second *= extent / sum;
    }
}

// The four grid lines of one axis of a sliced sprite: the two ends and the insets from them.
void sliceLines(float (&lines)[4], float from, float to, float first, float second) {
    // A flipped frame or a negative size runs downwards, and the insets must still point inwards:
    // from 0 to -100 with insets 10 and 20 gives 0, -10, -80, -100.
    const float direction = to >= from ? 1.0f : -1.0f;
    lines[0] = from;
    lines[1] = from + direction * first;
    lines[2] = to - direction * second;
    lines[3] = to;
}

// The texture coordinates of one drawn cell, in fractions of the texture.
struct CellCoordinates {
    // Low starts at the top and high at the bottom, so the first corner added replaces both when
    // it lies within 0 to 1. Corners all outside that range still leave one bound outside it,
    // which is what the edge test looks for.
    float low[2] = {1.0f, 1.0f};
    float high[2] = {0.0f, 0.0f};

    void add(float u, float v) {
        low[0] = std::min(low[0], u);
        high[0] = std::max(high[0], u);
        low[1] = std::min(low[1], v);
        high[1] = std::max(high[1], v);
    }
    // Within the texture, and within a texel (texelScale: one texel in fractions) of one of its
    // edges: a filtered read there takes in texels beyond that edge.
    bool reachEdgeFromInside(const Vector2<float>& texelScale) const {
        // Lets a coordinate such as 1.00005, off by rounding, still count as inside the texture.
        constexpr float kSlack = 1e-4f;
        const float texel[2] = {texelScale.x, texelScale.y};
        bool nearEdge = false;
        for (int axis = 0; axis < 2; ++axis) {
            // One axis outside is enough to refuse: the address mode is set for the whole cell,
            // and clamping would stop the repeat on that axis.
            if (low[axis] < -kSlack || high[axis] > 1.0f + kSlack)
                return false;
            // For a texture 64 texels wide one texel is 0.015625, so a cell from 0 to 1 is near an
            // edge and one from 0.25 to 0.5 is not. Either axis suffices.
            nearEdge = nearEdge || low[axis] < texel[axis] || high[axis] > 1.0f - texel[axis];
        }
        return nearEdge;
    }
};

}  // namespace

Sprite::Sprite() = default;

Sprite::Sprite(const Sprite& other)
    : mAngle(other.mAngle),
      mFrameRects(other.mFrameRects),
      mPosition(other.mPosition),
      mRotationCenter(other.mRotationCenter),
      mScale(other.mScale),
      mSize(other.mSize),
      mClipRect(other.mClipRect),
      mClipEnabled(other.mClipEnabled),
      mMirrorH(other.mMirrorH),
      mMirrorV(other.mMirrorV),
      mMeshPositions(other.mMeshPositions),
      mSizeX(other.mSizeX),
      mSizeY(other.mSizeY),
      mDirty(other.mDirty),
      mCustomMesh(other.mCustomMesh),
      mMeshUVs(other.mMeshUVs),
      mSlice(other.mSlice),
      mSliced(other.mSliced),
      mSliceScale(other.mSliceScale) {
    if (other.mQuad)
        mQuad = new RenderData(*other.mQuad);
    // The source's pointer arrays lead into its own vertex buffer, so they are not copied; the
    // copy collects addresses from its own mesh, or a colour set on one sprite would show on the
    // other.
    if (other.mMesh) {
        mMesh = new RenderData(*other.mMesh);
        VertexBuffer* vb = mMesh->getVertexBuffer();
        const unsigned n = vb ? vb->getCount() : 0;
        mVertexPositions.resize(n);
        mVertexColors.resize(n);
        for (unsigned i = 0; i < n; ++i) {
            mVertexPositions[i] = vb->position(i);
            mVertexColors[i] = reinterpret_cast<Color*>(vb->color(i));
        }
    }
    updateMeshUVs();
    updateTexelScale();
}

Sprite::~Sprite() {
    delete mQuad;
    delete mMesh;
}

void Sprite::createQuad() {
    delete mQuad;
    mQuad = SpriteCommon::createBlankQuad();
}

// Replaces the vertex storage, so addresses taken earlier from mVertexPositions or mVertexColors
// are dead afterwards. Colours start at 0 and callers have to set them; z is 0 and the placing
// code leaves it alone. The grid size must be final before the call.
void Sprite::createMesh() {
    delete mMesh;
    mMesh = new RenderData();
    const unsigned n = vertexCount();
    VertexBuffer* vb = mMesh->createVertexBuffer(n);
    mVertexPositions.assign(n, nullptr);
    mVertexColors.assign(n, nullptr);
    for (unsigned i = 0; i < n; ++i) {
        float* p = vb->position(i);
        p[0] = p[1] = p[2] = 0.0f;
        float* uv = vb->texCoord(i);
        uv[0] = uv[1] = 0.0f;
        mVertexPositions[i] = p;
        mVertexColors[i] = reinterpret_cast<Color*>(vb->color(i));
        mVertexColors[i]->argb = 0;
    }
}

// Spreads the texture evenly over the grid in texels: at a width of 64 and 4 cells, column 1 gets
// 16. Both grid sizes must be non-zero and mMeshUVs already sized. Without a texture the
// coordinates stay as they were.
void Sprite::fillWholeTextureUVs() {
    Texture* texture = mQuad ? mQuad->getFirstTexture() : nullptr;
    if (!texture)
        return;
    const float w = static_cast<float>(texture->getWidth());
    const float h = static_cast<float>(texture->getHeight());
    for (unsigned y = 0; y <= mSizeY; ++y)
        for (unsigned x = 0; x <= mSizeX; ++x)
            mMeshUVs[vertexIndex(x, y)] = Vector2<float>(w * x / mSizeX, h * y / mSizeY);
}

// Has to follow both the quad's own set-up and createMesh(), since a new mesh starts without the
// quad's textures and updateTexelScale() reads the mesh.
void Sprite::shareQuadIntoMesh() {
    mMesh->setPrimitiveType(mQuad->getPrimitiveType());
    mMesh->setBlendMode(mQuad->getBlendMode());
    mMesh->setReserved(mQuad->getReserved());
    mMesh->setAddressMode(mQuad->getAddressMode());
    mMesh->addTextures(*mQuad);
}

void Sprite::updateTexelScale() {
    mTexelScale = SpriteCommon::texelScaleOf(mMesh);
}

// The order matters: the quad gets its texture first, the frame gives the size, the size and grid
// fill the arrays, and only then is the mesh made and given the quad's textures. Scale, the clip
// switch and frames after the first are left as they were.
void Sprite::setTexture(Texture* texture) {
    createQuad();
    mPosition = Vector2<float>(0.0f, 0.0f);
    mMirrorH = mMirrorV = 0;
    mAngle = 0.0f;
    mQuad->setBlendMode(0);
    mQuad->addTexture(texture);
    // The update is held back with false because the coordinate array is sized further down.
    setFrameRect(SpriteCommon::wholeTextureFrame(texture), 0, false);
    const Rect& f = mFrameRects[0];
    // Assigned directly, as setSize() would write grid positions before the array is sized for the
    // new grid.
    mSize = Vector2<float>(f.right - f.left, f.bottom - f.top);
    mRotationCenter = mSize * 0.5f;
    mClipRect = SpriteCommon::kDefaultClipRect;
    // vertexCount() depends on these, so they precede each assign() below. Slicing is dropped with
    // them, as a sliced grid needs 3 x 3 cells.
    mSizeX = mSizeY = 1;
    mSlice = Rect();
    mSliced = 0;
    mMeshPositions.assign(vertexCount(), Vector2<float>());
    updateMeshPositions();
    mMeshUVs.assign(vertexCount(), Vector2<float>());
    fillWholeTextureUVs();
    createMesh();
    for (Color* c : mVertexColors)
        *c = Color(1.0f, 1.0f, 1.0f, 1.0f);
    updateMeshUVs();
    shareQuadIntoMesh();
    updateTexelScale();
}

void Sprite::setImage(const std::string& image, const std::string& package) {
    setTexture(SpriteCommon::loadImageTexture(image, package));
}

// The setters store the new value even when the step is too small to count, so a later
// recomputation for another reason picks it up.
void Sprite::markIfMoved(const Vector2<float>& from, const Vector2<float>& to) {
    if (counts(from.x, to.x) || counts(from.y, to.y))
        mDirty = 1;
}

Sprite& Sprite::setPosition(const Vector2<float>& position) {
    markIfMoved(mPosition, position);
    mPosition = position;
    return *this;
}

Sprite& Sprite::setScale(const Vector2<float>& scale) {
    markIfMoved(mScale, scale);
    mScale = scale;
    return *this;
}

Sprite& Sprite::setAngle(float degrees) {
    if (counts(mAngle, degrees))
        mDirty = 1;
    mAngle = degrees;
    return *this;
}

// The local grid is rebuilt from the size here, while position, scale and angle come in later when
// the screen positions are computed.
Sprite& Sprite::setSize(const Vector2<float>& size) {
    markIfMoved(mSize, size);
    mSize = size;
    updateMeshPositions();
    return *this;
}

Sprite& Sprite::setRotationCenter(const Vector2<float>& center) {
    mRotationCenter = center;
    return *this;
}

// Needs no dirty mark: clipping is applied in submit() at each draw and leaves the mesh's
// positions unclipped. The same holds for the mirror flags.
Sprite& Sprite::setClipRect(const Rect& rect) {
    mClipRect = rect;
    return *this;
}

Sprite& Sprite::setClipEnabled(bool enabled) {
    const uint8_t value = enabled ? 1 : 0;
    if (value != mClipEnabled) {
        mClipEnabled = value;
        mDirty = 1;
    }
    return *this;
}

Sprite& Sprite::setMirror(bool horizontal, bool vertical) {
    mMirrorH = horizontal ? 1 : 0;
    mMirrorV = vertical ? 1 : 0;
    return *this;
}

// Goes to the quad because that is what submit() draws; the mesh keeps the mode copied by
// shareQuadIntoMesh().
Sprite& Sprite::setBlendMode(int mode) {
    if (mQuad)
        mQuad->setBlendMode(mode);
    return *this;
}

int Sprite::getBlendMode() const {
    return mQuad ? mQuad->getBlendMode() : 0;
}

// Writes through the pointers straight into the mesh's vertex buffer. submit() copies colours at
// each draw, so no dirty mark is needed.
Sprite& Sprite::setColor(const Color& color) {
    for (Color* c : mVertexColors)
        *c = color;
    return *this;
}

void Sprite::checkCoordinates(unsigned x, unsigned y) const {
    // Computed in 64 bits so that a huge row cannot wrap round to a valid index: on a 1 x 1 grid,
    // row 2147483648 would come out as 0 in 32 bits.
    const uint64_t index = static_cast<uint64_t>(y) * (mSizeX + 1) + x;
    TK_ASSERT(index < mVertexColors.size() && index < mMeshPositions.size() && index < mMeshUVs.size(),
              "Bad coordinates specified");
}

Sprite& Sprite::setVertexColor(const Color& color, unsigned x, unsigned y) {
    checkCoordinates(x, y);
    *mVertexColors[vertexIndex(x, y)] = color;
    return *this;
}

// The caller must supply as many entries as the grid has vertices: 4 for a plain sprite, 16 for a
// sliced one.
Sprite& Sprite::setVertexColors(const Color* colors) {
    for (size_t i = 0; i < mVertexColors.size(); ++i)
        *mVertexColors[i] = colors[i];
    return *this;
}

Color Sprite::getVertexColor(unsigned x, unsigned y) const {
    checkCoordinates(x, y);
    return *mVertexColors[vertexIndex(x, y)];
}

Texture* Sprite::getTexture(int index) const {
    return SpriteCommon::textureAt(mQuad, index);
}

unsigned Sprite::getTextureCount() const {
    return mQuad ? static_cast<unsigned>(mQuad->getTextures().size()) : 0;
}

// Only frame 0 feeds the grid's texel coordinates. With updateUVs false the old coordinates stay
// in use until updateMeshUVs() is called.
void Sprite::setFrameRect(const Rect& rect, int index, bool updateUVs) {
    SpriteCommon::storeFrame(mFrameRects, rect, index);
    if (updateUVs)
        updateMeshUVs();
}

void Sprite::setFrameRectRelative(const Rect& rect, int index) {
    Texture* texture = getTexture(index);
    TK_ASSERT(texture != nullptr, "Bad index specified");
    const float w = static_cast<float>(texture->getWidth());
    const float h = static_cast<float>(texture->getHeight());
    // Turns fractions into texels: left 0.5 and right 1 of a texture 256 wide become 128 and 256.
    setFrameRect(Rect(rect.left * w, rect.top * h, rect.right * w, rect.bottom * h), index, false);
    updateMeshUVs();
}

Rect Sprite::getFrameRect(int index) const {
    return SpriteCommon::frameAt(mFrameRects, index);
}

// Rebuilds the whole local grid, so positions set one by one with setMeshPosition() are replaced.
// A plain grid is not marked dirty here; setSize() does that itself, while placeSlices() marks its
// own changes.
void Sprite::updateMeshPositions() {
    if (mSizeX == 0 || mSizeY == 0)
        return;
    if (mSliced) {
        placeSlices(mSliceScale);
        return;
    }
    for (unsigned y = 0; y <= mSizeY; ++y)
        for (unsigned x = 0; x <= mSizeX; ++x)
            mMeshPositions[vertexIndex(x, y)] = Vector2<float>(mSize.x * x / mSizeX, mSize.y * y / mSizeY);
}

void Sprite::updateMeshUVs() {
    if (mFrameRects.empty() || mSizeX == 0 || mSizeY == 0)
        return;
    const Rect& f = mFrameRects[0];
    if (mSliced) {
        float l = mSlice.left, t = mSlice.top, r = mSlice.right, b = mSlice.bottom;
        // Fitted to the frame here and again in placeSlices(), so that the texel lines and the
        // drawn lines split the border at the same insets.
        fitInsets(l, r, std::fabs(f.right - f.left));
        fitInsets(t, b, std::fabs(f.bottom - f.top));
        float us[4], vs[4];
        sliceLines(us, f.left, f.right, l, r);
        sliceLines(vs, f.top, f.bottom, t, b);
        for (unsigned y = 0; y <= 3; ++y)
            for (unsigned x = 0; x <= 3; ++x)
                mMeshUVs[vertexIndex(x, y)] = Vector2<float>(us[x], vs[y]);
        // The border's drawn width follows the frame's size in texels: a new frame places it anew.
        placeSlices(mSliceScale);
        return;
    }
    for (unsigned y = 0; y <= mSizeY; ++y)
        for (unsigned x = 0; x <= mSizeX; ++x) {
            const unsigned i = vertexIndex(x, y);
            TK_ASSERT(i < mMeshUVs.size(), "Bad index specified");
            // Interpolates across frame 0 in texels: left 32, right 96 and 4 cells give 32, 48,
            // 64, 80, 96. A frame with right below left runs backwards and so shows flipped.
            // submit() reads these values directly, so the plain grid needs no dirty mark.
            mMeshUVs[i] = Vector2<float>(f.left + x * (f.right - f.left) / mSizeX, f.top + y * (f.bottom - f.top) / mSizeY);
        }
}

// Switches between a 1 x 1 and a 3 x 3 grid. Changing insets on a sprite that is already sliced
// keeps the mesh and its vertex colours; changing the grid rebuilds the arrays and the mesh.
void Sprite::setSlice(const Rect& insets) {
    TK_ASSERT(!mCustomMesh, "A sprite with a mesh of its own cannot be sliced");
    TK_ASSERT(insets.left >= 0.0f && insets.top >= 0.0f && insets.right >= 0.0f && insets.bottom >= 0.0f,
              "Bad slice specified");
    mSliced = insets != Rect() ? 1 : 0;
    mSlice = mSliced ? insets : Rect();
    const unsigned cells = mSliced ? 3 : 1;
    if (cells != mSizeX || cells != mSizeY || !mMesh) {
        // Must be read before createMesh(), which deletes the buffer this pointer leads into.
        // Vertex 0's colour is then given to the whole new grid, so differing colours per vertex
        // are lost.
        const Color color = mVertexColors.empty() ? Color(1.0f, 1.0f, 1.0f, 1.0f) : *mVertexColors[0];
        mSizeX = mSizeY = cells;
        mMeshPositions.assign(vertexCount(), Vector2<float>());
        mMeshUVs.assign(vertexCount(), Vector2<float>());
        createMesh();
        if (mQuad)
            shareQuadIntoMesh();
        setColor(color);
        updateTexelScale();
    }
    // Places the border for the last drawn scale; render() and renderTransformed() place it again
    // when they draw at another one.
    updateMeshPositions();
    updateMeshUVs();
    mDirty = 1;
}

// Computes the 4 x 4 grid positions so that border texels come out equally large on both axes.
// With a 30 x 30 frame, insets of 10, size 300 x 60 and scale 1, the axes give 10 and 2 units per
// texel; 2 is used, so the columns lie at 0, 20, 280, 300 and the rows at 0, 20, 40, 60.
void Sprite::placeSlices(const Vector2<float>& drawnScale) {
    mSliceScale = drawnScale;
    const Rect f = getFrameRect(0);
    const float frameW = std::fabs(f.right - f.left);
    const float frameH = std::fabs(f.bottom - f.top);
    float l = mSlice.left, t = mSlice.top, r = mSlice.right, b = mSlice.bottom;
    fitInsets(l, r, frameW);
    fitInsets(t, b, frameH);
    // Drawn units per texel along each axis; the border is drawn at the smaller of the two on both.
    const float sx = std::fabs(drawnScale.x), sy = std::fabs(drawnScale.y);
    const float perTexelX = frameW > 0.0f ? sx * std::fabs(mSize.x) / frameW : 0.0f;
    const float perTexelY = frameH > 0.0f ? sy * std::fabs(mSize.y) / frameH : 0.0f;
    // Taking the smaller scale also keeps the lines from crossing: the insets together fit the
    // frame, so at this scale they fit the size on both axes.
    const float border = std::min(perTexelX, perTexelY);
    // Local units per texel of the border along each axis.
    const float localX = sx > 0.0f ? border / sx : 0.0f;
    // The scale is divided out because it is applied again when drawing: at a scale of 2 and a
    // border of 2 units per texel, an inset of 10 is 10 local units and is drawn 20 wide. A zero
    // scale gives 0 instead of a division by zero.
    const float localY = sy > 0.0f ? border / sy : 0.0f;
    float xs[4], ys[4];
    sliceLines(xs, 0.0f, mSize.x, l * localX, r * localX);
    sliceLines(ys, 0.0f, mSize.y, t * localY, b * localY);
    for (unsigned y = 0; y <= 3; ++y)
        for (unsigned x = 0; x <= 3; ++x)
            mMeshPositions[vertexIndex(x, y)] = Vector2<float>(xs[x], ys[y]);
    mDirty = 1;
}

// The change lasts until the grid is next regenerated, for example by setSize().
Sprite& Sprite::setMeshPosition(const Vector2<float>& position, unsigned x, unsigned y) {
    checkCoordinates(x, y);
    mMeshPositions[vertexIndex(x, y)] = position;
    mDirty = 1;
    return *this;
}

const Vector2<float>& Sprite::getMeshPosition(unsigned x, unsigned y) const {
    checkCoordinates(x, y);
    return mMeshPositions[vertexIndex(x, y)];
}

// The coordinate is in texels, not fractions. It lasts until updateMeshUVs() next rebuilds the
// grid from frame 0.
Sprite& Sprite::setVertexUV(const Vector2<float>& uv, unsigned x, unsigned y) {
    checkCoordinates(x, y);
    mMeshUVs[vertexIndex(x, y)] = uv;
    mDirty = 1;
    return *this;
}

Vector2<float>& Sprite::getVertexUV(unsigned x, unsigned y) {
    checkCoordinates(x, y);
    return mMeshUVs[vertexIndex(x, y)];
}

// Reads the mesh's buffer as it stands: after renderTransformed() these are the matrix's
// positions, and after a setter they are the old ones until updateScreenPositions() runs.
Vector2<float> Sprite::getScreenPosition(unsigned x, unsigned y) const {
    checkCoordinates(x, y);
    const float* p = mVertexPositions[vertexIndex(x, y)];
    return Vector2<float>(p[0], p[1]);
}

void Sprite::updateScreenPositions() {
    if (!mDirty || !mMesh)
        return;
    // The centre is an offset from the position and is not scaled, while the grid is scaled about
    // the position before the turn. At position (100, 100), centre (10, 10), scale 1 and 90
    // degrees, the local point (20, 0) goes from (120, 100) to (120, 120).
    const Vector2<float> c = mPosition + mRotationCenter;
    const float a = mAngle * kDegToRad;
    const float s = std::sin(a);
    const float k = std::cos(a);
    const size_t n = mVertexPositions.size();
    for (size_t i = 0; i < n; ++i) {
        const Vector2<float>& m = mMeshPositions[i];
        const float px = m.x * mScale.x + mPosition.x;
        const float py = m.y * mScale.y + mPosition.y;
        const float dx = px - c.x;
        const float dy = py - c.y;
        float* out = mVertexPositions[i];
        out[0] = dx * k - dy * s + c.x;
        out[1] = dx * s + dy * k + c.y;
    }
    mDirty = 0;
}

void Sprite::render() {
    if (!mMesh || !mQuad)
        return;
    // Has to come before the screen positions are computed: it rewrites the local grid for the new
    // scale and sets the dirty mark that makes the next call do its work.
    if (mSliced && mScale != mSliceScale)
        placeSlices(mScale);
    updateScreenPositions();
    submit();
}

// Places the local grid by the matrix alone; the sprite's own position, scale and angle play no
// part in the vertex positions.
void Sprite::renderTransformed(const Matrix3& m) {
    if (!mMesh || !mQuad)
        return;
    if (mSliced) {
        // The first two matrix entries are where a unit step along x lands, so their length is the
        // drawn scale whatever the rotation: (0, 2) is a quarter turn at scale 2. The other pair
        // does the same for y.
        const Vector2<float> drawnScale(std::hypot(m.m[0], m.m[1]), std::hypot(m.m[3], m.m[4]));
        if (drawnScale != mSliceScale)
            placeSlices(drawnScale);
    }
    const size_t n = mVertexPositions.size();
    for (size_t i = 0; i < n; ++i) {
        const Vector2<float>& p = mMeshPositions[i];
        float* out = mVertexPositions[i];
        out[0] = m.m[0] * p.x + m.m[3] * p.y + m.m[6];
        out[1] = m.m[1] * p.x + m.m[4] * p.y + m.m[7];
    }
    // The buffer now holds the matrix's positions, so a later render() must compute its own again
    // even if no setter was called.
    mDirty = 1;
    submit();
}

// One quad is refilled for each cell, so draw() must be done with its vertices when it returns.
// Without a render system the quad is still filled but nothing is drawn.
void Sprite::submit() {
    RenderSystem* renderSystem = RenderSystem::instancePointer();
    VertexBuffer* q = mQuad->getVertexBuffer();
    if (!q)
        return;
    const Vector2<float> invScale(inverse(mScale.x), inverse(mScale.y));
    const Rect frame = mFrameRects.empty() ? Rect() : mFrameRects[0];
    const Vector2<float> ratio(ratioOf(invScale.x, frame.right - frame.left, mSize.x),
                               ratioOf(invScale.y, frame.bottom - frame.top, mSize.y));
    // A cell that shows the texture up to its edge is drawn clamped where the sprite wraps:
    // wrapped, the filter would take the far side of the texture (or its padding) into the
    // picture's edge, a line of another colour along a picture drawn to the screen's edge.
    // Coordinates beyond the texture repeat it as the sprite asks.
    const int32_t addressMode = mQuad->getAddressMode();
    for (unsigned y = 0; y < mSizeY; ++y) {
        for (unsigned x = 0; x < mSizeX; ++x) {
            // The corners go round the cell, so corner 1 less corner 0 is its extent along x and
            // corner 3 less corner 0 its extent along y; the clip values below rely on this order.
            const unsigned corners[4] = {vertexIndex(x, y), vertexIndex(x + 1, y), vertexIndex(x + 1, y + 1),
                                         vertexIndex(x, y + 1)};
            CellCoordinates drawn;
            float du = 0.0f, dv = 0.0f, dx = 0.0f, dy = 0.0f;
            if (mClipEnabled) {
                du = mMeshUVs[corners[1]].x - mMeshUVs[corners[0]].x;
                dv = mMeshUVs[corners[3]].y - mMeshUVs[corners[0]].y;
                dx = mVertexPositions[corners[1]][0] - mVertexPositions[corners[0]][0];
                dy = mVertexPositions[corners[3]][1] - mVertexPositions[corners[0]][1];
            }
            for (unsigned k = 0; k < 4; ++k) {
                const unsigned i = corners[k];
                const float* src = mVertexPositions[i];
                float* dst = q->position(k);
                float px = src[0];
                float py = src[1];
                float su = 0.0f, sv = 0.0f;
                if (mClipEnabled) {
                    const float cx = middle(px, mClipRect.left, mClipRect.right);
                    const float cy = middle(py, mClipRect.top, mClipRect.bottom);
                    // A cell edge turned upright has no extent along x; the shift then stays 0
                    // instead of dividing by almost nothing.
                    if (std::fabs(dx) > 1e-10f)
                        su = -du * (px - cx) * ratio.x / dx;
                    if (std::fabs(dy) > 1e-10f)
                        sv = -dv * (py - cy) * ratio.y / dy;
                    px = cx;
                    py = cy;
                }
                dst[0] = px;
                dst[1] = py;
                dst[2] = src[2];
                // Coordinates are texels up to here and fractions of the texture from here on:
                // texel 32 of 128 becomes 0.25. Mirroring then works on the fraction, turning 0.25
                // into 0.75.
                float u = (mMeshUVs[i].x + su) * mTexelScale.x;
                if (mMirrorH)
                    u = 1.0f - u;
                float v = (mMeshUVs[i].y + sv) * mTexelScale.y;
                if (mMirrorV)
                    v = 1.0f - v;
                float* uv = q->texCoord(k);
                uv[0] = u;
                uv[1] = v;
                // Collected after clipping and mirroring, so the edge test judges the coordinates
                // that are really drawn.
                drawn.add(u, v);
                *q->color(k) = mVertexColors[i]->argb;
            }
            const bool clamp = addressMode == RenderData::AM_WRAP && drawn.reachEdgeFromInside(mTexelScale);
            // Set for each cell, because the cell before may have left the quad clamped.
            mQuad->setAddressMode(clamp ? int32_t(RenderData::AM_CLAMP) : addressMode);
            if (renderSystem)
                renderSystem->draw(mQuad);
        }
    }
    // Without this a clamped last cell would leave its mode on the quad, and the next submit()
    // would read it as the mode the sprite asks for.
    mQuad->setAddressMode(addressMode);
}

// Hands the animation addresses inside the sprite, so bind after the mesh is final: setTexture()
// and a slice that changes the grid replace the storage behind the colours. Writes through these
// addresses bypass the setters, which is why invalidate() goes along with the placement values.
void Sprite::bindAnimation(SpriteAnimation& animation) {
    animation.bindParameter<Vector2<float>>("pos", &mPosition, true);
    animation.addParameterFunction("pos", new Function<Sprite>(this, &Sprite::invalidate));
    animation.bindParameter<float>("angle", &mAngle, true);
    animation.addParameterFunction("angle", new Function<Sprite>(this, &Sprite::invalidate));
    animation.bindParameter<Vector2<float>>("scale", &mScale, true);
    animation.addParameterFunction("scale", new Function<Sprite>(this, &Sprite::invalidate));
    animation.bindParameter<Vector2<float>>("rotCenter", &mRotationCenter, true);
    animation.addParameterFunction("rotCenter", new Function<Sprite>(this, &Sprite::invalidate));
    // Colours need no function of their own, since submit() reads them afresh at each draw.
    for (Color* c : mVertexColors)
        animation.bindParameter<Color>("color", c, true);
    // A sprite without frames has no source rectangle to animate.
    if (!mFrameRects.empty()) {
        animation.bindParameter<Rect>("SrcRect0", &mFrameRects[0], false);
        // A changed frame needs its texel grid rebuilt, which a dirty mark alone would not do.
        animation.addParameterFunction("SrcRect0", new Function<Sprite>(this, &Sprite::updateMeshUVs));
    }
    // A plain or sliced grid is derived from the size and frame 0, so its vertices are not offered
    // one by one.
    if (!mCustomMesh)
        return;
    char name[32];
    const unsigned n = static_cast<unsigned>(mVertexColors.size());
    // Names follow the vertex index, row by row: on a 2 x 2 grid, vertex (1, 1) is 1 * 3 + 1 and
    // is bound as p4, c4 and uv4.
    for (unsigned i = 0; i < n && i < mMeshPositions.size() && i < mMeshUVs.size(); ++i) {
        snprintf(name, sizeof(name), "p%u", i);
        animation.bindParameter<Vector2<float>>(name, &mMeshPositions[i], true);
        animation.addParameterFunction(name, new Function<Sprite>(this, &Sprite::invalidate));
        snprintf(name, sizeof(name), "c%u", i);
        animation.bindParameter<Color>(name, mVertexColors[i], true);
        snprintf(name, sizeof(name), "uv%u", i);
        animation.bindParameter<Vector2<float>>(name, &mMeshUVs[i], true);
        animation.addParameterFunction(name, new Function<Sprite>(this, &Sprite::invalidate));
    }
}

}  // namespace TK
