/*
 * Small stateless helpers for sprites: clamping, guarded division, the blank quad, and texture
 * look-ups that fall back to fixed values when there is no data or texture.
 */
#include "SpriteCommon.h"

#include <cmath>

#include "Assert.h"
#include "RenderData.h"
#include "Texture.h"
#include "TextureManager.h"
#include "VertexBuffer.h"

namespace TK {

namespace SpriteCommon {

float middle(float v, float a, float b) {
    // Sorting the bounds first lets a mirrored range work: middle(12, 10, 0) gives 10. A NaN fails
    // both comparisons and comes back unchanged.
    const float lo = a < b ? a : b;
    const float hi = a < b ? b : a;
    return v < lo ? lo : (v > hi ? hi : v);
}

float inverse(float v) {
    return std::fabs(v) > kEpsilon ? 1.0f / v : 0.0f;
}

RenderData* createBlankQuad() {
    RenderData* quad = new RenderData();
    VertexBuffer* vb = quad->createVertexBuffer(4);
    // All four corners coincide and have colour 0, so the caller has to fill in the vertices
    // before the quad shows anything.
    for (unsigned i = 0; i < 4; ++i) {
        float* p = vb->position(i);
        p[0] = p[1] = p[2] = 0.0f;
        *vb->color(i) = 0;
        float* uv = vb->texCoord(i);
        uv[0] = uv[1] = 0.0f;
    }
    return quad;
}

Vector2<float> texelScaleOf(const RenderData* data) {
    Texture* texture = data ? data->getFirstTexture() : nullptr;
    // The size test prevents a division by zero. A 256 x 128 texture gives (0.00390625,
    // 0.0078125).
    if (texture && texture->getWidth() > 0 && texture->getHeight() > 0)
        return Vector2<float>(1.0f / texture->getWidth(), 1.0f / texture->getHeight());
    return Vector2<float>(0.0f, 0.0f);
}

Rect wholeTextureFrame(const Texture* texture) {
    if (!texture)
        return Rect(0.0f, 0.0f, 32.0f, 32.0f);
    return Rect(0.0f, 0.0f, static_cast<float>(texture->getWidth()), static_cast<float>(texture->getHeight()));
}

Texture* loadImageTexture(const std::string& image, const std::string& package) {
    Texture* texture = TextureManager::getInstance()->getTexture(image, package);
    TK_ASSERT(texture != nullptr, "Failed to load texture");
    return texture;
}

Texture* textureAt(const RenderData* data, int index) {
    if (!data || index < 0 || static_cast<size_t>(index) >= data->getTextures().size())
        return nullptr;
    return data->getTextures()[static_cast<size_t>(index)];
}

}  // namespace SpriteCommon

}  // namespace TK
