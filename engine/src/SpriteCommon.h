#pragma once
// What the two sprite kinds (Sprite and FastSprite) do alike: their number helpers, the blank
// quad they draw with, the frame and clip rectangle a new texture gives them, the frame list and
// the texture look-ups.
#include <cstddef>
#include <string>

#include "Rect.h"
#include "Vector2.h"

namespace TK {

class RenderData;
class Texture;

namespace SpriteCommon {

constexpr float kEpsilon = 1.1920929e-7f;
constexpr float kDegToRad = 3.1415927f / 180.0f;

// The clip rectangle a sprite starts with: the design screen.
inline const Rect kDefaultClipRect(0.0f, 0.0f, 1024.0f, 768.0f);

// v clamped into the range between a and b (given in either order).
float middle(float v, float a, float b);
// 1 / v, or 0 when v is about zero.
float inverse(float v);

// A new render data of 4 vertices, each at (0, 0, 0) with colour 0 and texel (0, 0).
RenderData* createBlankQuad();
// (1 / width, 1 / height) of the first texture of the data; (0, 0) without data or texture.
Vector2<float> texelScaleOf(const RenderData* data);
// The whole texture as a frame; a 32 x 32 frame without a texture.
Rect wholeTextureFrame(const Texture* texture);
// The texture of that image in that package; fatal "Failed to load texture" when there is none.
Texture* loadImageTexture(const std::string& image, const std::string& package);
// Texture index of the data, or null without data or when the index is out of range.
Texture* textureAt(const RenderData* data, int index);

// Frame index of the list; an empty rectangle when the index is out of range.
template <class Frames>
Rect frameAt(const Frames& frames, int index) {
    if (index < 0 || static_cast<size_t>(index) >= frames.size())
        return Rect();
    return frames[static_cast<size_t>(index)];
}

// Stores frame index; an index at or past the end (or negative) appends the frame.
template <class Frames>
void storeFrame(Frames& frames, const Rect& rect, int index) {
    if (index < 0 || static_cast<size_t>(index) >= frames.size()) {
        index = static_cast<int>(frames.size());
        frames.push_back(Rect());
    }
    frames[static_cast<size_t>(index)] = rect;
}

}  // namespace SpriteCommon

}  // namespace TK
