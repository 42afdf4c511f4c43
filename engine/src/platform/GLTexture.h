#pragma once
// Small GL texture helpers of the device layer. Main thread, with the context current.
#include <epoxy/gl.h>

#include <cstdint>

namespace TK {
namespace GL {

// A 1 x 1 opaque white RGBA texture: bound wherever "no texture" is drawn, so that the stage
// "texture x vertex colour" shows the vertex colour.
GLuint createWhiteTexture();

// A one-level texture without pixels. opaque = true makes an RGB texture whose alpha always
// reads 1 (the layout of a render target without alpha).
GLuint createTargetTexture(int width, int height, bool opaque);

}  // namespace GL
}  // namespace TK
