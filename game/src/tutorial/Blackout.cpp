/*
 * Darkens the screen behind a tutorial window, either with one black sprite or with a grid of nine
 * quads whose middle cell shows a mask image. setTarget() does the layout and draw() only submits
 * it, so a target must be set before the first draw and again when the point or the orientation
 * changes. The two kinds differ in when alpha counts: the solid one reads it at each draw, the
 * masked one writes it into its vertices in setTarget(). Sprites are borrowed from the sprite
 * manager and handed back on destruction, while the render data belongs to the masked blackout
 * itself.
 */
#include "tutorial/Blackout.h"

#include "Color.h"
#include "ConfigManager.h"
#include "GameStateManager.h"
#include "LogSystem.h"
#include "RenderData.h"
#include "RenderSystem.h"
#include "Sprite.h"
#include "SpriteManager.h"
#include "Texture.h"
#include "VertexBuffer.h"

namespace {

TK::SpriteManager<TK::Sprite>* sprites() { return TK::SpriteManager<TK::Sprite>::instancePointer(); }

void giveBack(TK::Sprite* sprite) {
    // A missing sprite or manager makes this do nothing, so the destructors need no checks of
    // their own.
    if (sprite && sprites())
        sprites()->destroySprite(sprite);
}

// Vertex order of each quad: top-left, top-right, bottom-right, bottom-left.
constexpr int kCornerX[4] = {0, 1, 1, 0};
constexpr int kCornerY[4] = {0, 0, 1, 1};

}  // namespace

TK::Vector2<float> Blackout::designSize() {
    if (GameStateManager* states = GameStateManager::instancePointer())
        return states->getDesignSize();
    if (TK::ConfigManager* config = TK::ConfigManager::instancePointer()) {
        const TK::Point resolution = config->getCurrentPlatform().resolution;
        return TK::Vector2<float>(float(resolution.x), float(resolution.y));
    }
    // With neither source the size is (0, 0), and a solid blackout covers nothing.
    return TK::Vector2<float>(0.0f, 0.0f);
}

bool Blackout::isPortrait() {
    GameStateManager* states = GameStateManager::instancePointer();
    return states && states->getPortrait() != 0;
}

// ---- SolidBlackout

SolidBlackout::SolidBlackout() {
    if (sprites())
        mSprite = sprites()->createSprite(nullptr);
}

SolidBlackout::~SolidBlackout() { giveBack(mSprite); }

void SolidBlackout::setTarget(const TK::Vector2<float>& /*point*/) {
    if (mSprite)
        mSprite->setPosition(0.0f, 0.0f).setSize(designSize());
}

void SolidBlackout::draw() {
    if (!mSprite)
        return;
    // Set on each draw, so a changed alpha shows without another setTarget().
    mSprite->setColor(TK::Color(0.0f, 0.0f, 0.0f, getAlpha()));
    mSprite->render();
}

// ---- MaskBlackout

MaskBlackout::MaskBlackout(const std::string& maskFile, const std::string& maskTable) {
    if (sprites() && !maskFile.empty() && !maskTable.empty())
        mSprite = sprites()->tryCreateSpriteFromScript(maskFile, maskTable, "default");
    if (!mSprite)
        TK::logf("ERROR: tutorial mask sprite '%.100s' of '%.100s' is missing; the blackout has no hole",
                 maskTable.c_str(), maskFile.c_str());
    // Created even when the sprite is missing, so that setTarget() and draw() can still darken the
    // screen with plain black quads.
    mRenderData = new TK::RenderData();
    mRenderData->createVertexBuffer(kVertexCount);
    mRenderData->setAddressMode(TK::RenderData::AM_CLAMP);
    if (mSprite && mSprite->getQuad()) {
        mRenderData->addTextures(*mSprite->getQuad());
        mRenderData->setBlendMode(mSprite->getQuad()->getBlendMode());
    }
    TK::VertexBuffer* vertices = mRenderData->getVertexBuffer();
    // All corners start on one point with colour 0, so a draw before the first setTarget() shows
    // nothing.
    for (int i = 0; i < kVertexCount; ++i) {
        float* p = vertices->position(uint32_t(i));
        p[0] = p[1] = 0.0f;
        p[2] = 1.0f;
        *vertices->color(uint32_t(i)) = 0;
    }
    // Texture coordinates depend on the sprite alone; they are built once, and setTarget()
    // rewrites only positions and colours.
    buildTexCoords();
}

MaskBlackout::~MaskBlackout() {
    delete mRenderData;
    giveBack(mSprite);
}

void MaskBlackout::buildTexCoords() {
    // Without a mask texture every quad samples nothing: the vertex colour alone darkens.
    float u[2] = {0.0f, 0.0f};
    float v[2] = {0.0f, 0.0f};
    TK::Texture* texture = mSprite ? mSprite->getTexture(0) : nullptr;
    // The sizes are divisors below, hence the test for zero.
    if (texture && texture->getWidth() > 0 && texture->getHeight() > 0) {
        const float w = float(texture->getWidth());
        const float h = float(texture->getHeight());
        const TK::Vector2<float> first = mSprite->getVertexUV(0, 0);
        const TK::Vector2<float> last = mSprite->getVertexUV(mSprite->getSizeX(), mSprite->getSizeY());
        // Texel positions are moved inward and scaled to 0..1. A mask from texel 10 to 110 in a
        // texture 256 wide gives 13 / 256 and 107 / 256, about 0.051 and 0.418.
        u[0] = (first.x + kInset) / w;
        u[1] = (last.x - kInset) / w;
        v[0] = (first.y + kInset) / h;
        v[1] = (last.y - kInset) / h;
    }
    TK::VertexBuffer* vertices = mRenderData->getVertexBuffer();
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            for (int corner = 0; corner < 4; ++corner) {
                // Column 0 sits on the first inset edge, column 2 on the last; column 1 spans them.
                const int ui = column == 0 ? 0 : column == 2 ? 1 : kCornerX[corner];
                // Rows follow the same rule. An outer cell thus has one coordinate the same at all
                // its corners and repeats the edge texels along it; the four corner cells show a
                // single texel each.
                const int vi = row == 0 ? 0 : row == 2 ? 1 : kCornerY[corner];
                // Nine quads of four vertices, row by row: row 1, column 2, corner 3 is vertex 23,
                // and the last is 35. setTarget() must use the same numbering.
                float* uv = vertices->texCoord(uint32_t((row * 3 + column) * 4 + corner));
                uv[0] = u[ui];
                uv[1] = v[vi];
            }
}

TK::Vector2<float> MaskBlackout::getMaskSize() const {
    return mSprite ? mSprite->getSize() : TK::Vector2<float>(0.0f, 0.0f);
}

void MaskBlackout::setOffsets(const TK::Vector2<float>& landscape, const TK::Vector2<float>& portrait) {
    // Slot 0 is landscape and slot 1 portrait, as setTarget() picks them; new offsets take effect
    // with its next call.
    mOffsets[0] = landscape;
    mOffsets[1] = portrait;
}

void MaskBlackout::setTarget(const TK::Vector2<float>& point) {
    mTarget = point;
    const TK::Vector2<float>& offset = mOffsets[isPortrait() ? 1 : 0];
    const TK::Vector2<float> o(point.x + offset.x - mPadding.x, point.y + offset.y - mPadding.y);
    const TK::Vector2<float> s = getMaskSize();
    const TK::Vector2<float> screen = designSize();
    const float xs[4] = {0.0f, o.x, o.x + s.x, screen.x};
    const float ys[4] = {0.0f, o.y, o.y + s.y, screen.y};
    // White tints the mask's own black; without a mask texture the quads are black themselves.
    const float shade = mRenderData->getFirstTexture() ? 1.0f : 0.0f;
    // Alpha is fixed into the vertices here, so a later setAlpha() waits for the next setTarget().
    const uint32_t colour = TK::Color(shade, shade, shade, getAlpha()).argb;
    TK::VertexBuffer* vertices = mRenderData->getVertexBuffer();
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            for (int corner = 0; corner < 4; ++corner) {
                const uint32_t i = uint32_t((row * 3 + column) * 4 + corner);
                float* p = vertices->position(i);
                // The corner's 0 or 1 picks the near or far line of the cell: column 1, corner 1
                // lands on xs[2].
                p[0] = xs[column + kCornerX[corner]];
                p[1] = ys[row + kCornerY[corner]];
                p[2] = 1.0f;
                *vertices->color(i) = colour;
            }
}

void MaskBlackout::draw() {
    TK::RenderSystem* render = TK::RenderSystem::instancePointer();
    if (!render)
        return;
    // Flushing before and after keeps the grid in its place between what was queued earlier and
    // what is drawn next.
    render->flush();
    render->draw(mRenderData);
    render->flush();
}
