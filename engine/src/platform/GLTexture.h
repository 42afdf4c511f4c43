#pragma once
// Textures of the GL device layer: creation, uploads, deletion. Textures are GL names (0: none).
// Main thread, with the context current.
#include <cstddef>
#include <cstdint>

namespace TK {
namespace GL {

// A 1 x 1 opaque white RGBA texture: bound wherever "no texture" is drawn, so that the stage
// "texture x vertex colour" shows the vertex colour.
uint32_t createWhiteTexture();

// A one-level texture without pixels. opaque = true makes an RGB texture whose alpha always
// reads 1 (the layout of a render target without alpha). It holds a picture of the screen, whose
// far edge is no neighbour of the near one: where no sampler object overrides it (stages above
// 0), it is read with clamped addressing.
uint32_t createTargetTexture(int width, int height, bool opaque);

void deleteTexture(uint32_t texture);

// The largest width and height a texture may have (2048 when the driver does not say).
int maxTextureSize();
// The driver takes DXT5 blocks (S3TC).
bool hasS3tc();

// How a texture keeps its pixels and how they read: Opaque RGB (alpha reads 1), RGBA,
// LuminanceAlpha (two bytes: grey, alpha), Luminance (one byte, alpha reads 1).
enum class TextureLayout { Opaque, RGBA, LuminanceAlpha, Luminance };

// Creates a one-level, linearly filtered texture and fills it with pixels in the layout's bytes
// (Opaque takes RGB bytes), or leaves it unfilled for null. With error given, the GL error of the
// creation goes there (0 none) and the caller deletes the texture on one. The texture binding
// and the unpack state in force stay.
uint32_t createTexture(TextureLayout layout, uint32_t width, uint32_t height, const void* pixels, uint32_t* error);
// The same for DXT5 blocks (bytes long) read as RGBA.
uint32_t createDxt5Texture(uint32_t width, uint32_t height, const void* blocks, size_t bytes, uint32_t* error);
// Overwrites width x height pixels at the top-left of level 0 with rows rowLength pixels apart,
// in the bytes of the layout (RGBA bytes for Opaque and RGBA). False on a GL error. The texture
// binding and the unpack state in force stay.
bool updateTexture(uint32_t texture, TextureLayout layout, uint32_t width, uint32_t height, uint32_t rowLength,
                   const void* pixels);
// Overwrites the whole level of a DXT5 texture. False on a GL error.
bool updateDxt5Texture(uint32_t texture, uint32_t width, uint32_t height, const void* blocks, size_t bytes);
// Nearest-texel or linear filtering of the texture where no sampler object overrides it. The
// texture binding in force stays.
void setTextureFilter(uint32_t texture, bool nearest);

}  // namespace GL
}  // namespace TK
