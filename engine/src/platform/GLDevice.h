#pragma once
// The GL device layer under the render system: samplers, the streamed vertex buffer with its quad
// index buffer, draw calls and the fixed-function state the render system changes (blending,
// culling, fill mode, targets, clears, write masks, stencil). Names are GL names (0: none). Main
// thread, with the context current. Each call is a few GL calls and keeps no state of its own.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace TK {
namespace GL {

// ---- samplers

// A sampler with linear filtering and repeat wrapping.
uint32_t createSampler();
void deleteSampler(uint32_t sampler);
// Binds the sampler on stage 0 and makes stage 0 the active one.
void useSamplerOnStageZero(uint32_t sampler);
// Nearest-texel or linear filtering, for both minification and magnification.
void setSamplerFilter(uint32_t sampler, bool nearest);
enum class Wrap { Repeat, Mirror, Clamp };
void setSamplerWrap(uint32_t sampler, Wrap wrap);

// ---- vertex stream

enum class AttributeKind { Float3, Float2, PackedColour };
// One vertex input: its location, what it holds and its byte offset in the vertex. PackedColour
// reads an ARGB word (bytes B, G, R, A) as a normalised colour.
struct VertexAttribute {
    uint32_t location;
    AttributeKind kind;
    uint32_t offset;
};

struct StreamBuffers {
    uint32_t vertexArray = 0;
    uint32_t vertexBuffer = 0;
    uint32_t indexBuffer = 0;
};

// A vertex array over a streamed vertex buffer of vertexBytes and a static 16-bit index buffer.
StreamBuffers createStreamBuffers(size_t vertexBytes, const uint16_t* indices, size_t indexCount,
                                  const std::vector<VertexAttribute>& attributes, uint32_t stride);
// Unbinds and deletes them; the names become 0.
void deleteStreamBuffers(StreamBuffers& buffers);
// Writes bytes at byteOffset of the vertex buffer without waiting for draws that read it; with
// orphan the buffer's store (capacityBytes) is replaced first.
void writeStream(const StreamBuffers& buffers, size_t capacityBytes, bool orphan, size_t byteOffset,
                 const void* data, size_t bytes);
// Triangles of indexCount 16-bit indices from the start of the index buffer, from baseVertex on.
void drawIndexedTriangles(uint32_t indexCount, int32_t baseVertex);
void drawLines(int32_t firstVertex, uint32_t vertexCount);

// ---- state

// The state every frame starts from: the vertex array bound, alpha blending, no depth, stencil or
// scissor test, the sampler on stage 0 (repeat wrap) with the texture bound, solid fill, byte
// alignment for pixel transfers. The program and culling are the caller's.
void setFixedState(uint32_t vertexArray, uint32_t sampler, uint32_t texture);
// Destination factors: Alpha 1 - source alpha, Colour 1 - source colour, Add one (source alpha);
// None turns blending off (the source replaces the destination).
enum class Blend { Alpha, Colour, Add, None };
void setBlend(Blend blend);
// Blending on (the factors set above) or off (the source replaces the destination).
void setBlendEnabled(bool enabled);
// No culling, or culling of the back or the front faces (counter-clockwise front faces).
enum class Cull { None, Back, Front };
void setCull(Cull cull);
// Lines (wireframe) or solid fill.
void setWireframe(bool lines);
// Draws into the framebuffer (0: the window's back buffer) with a viewport of its size.
void bindFramebuffer(uint32_t framebuffer, int width, int height);
enum ClearBits : uint32_t { kClearColour = 1, kClearDepth = 2, kClearStencil = 4 };
// Clears the buffers to the colour, depth 1 and stencil 0 whatever the write masks and scissor,
// then puts colourMask and the scissor test back and turns depth writes off.
void clear(uint32_t buffers, float red, float green, float blue, float alpha, const bool colourMask[4]);
// Draws reach only the rectangle of width x height pixels from (x, y) of the bound framebuffer, in
// its own row order (on), or all of it (off). Clears are not limited (see clear).
void setScissor(bool on, int x, int y, int width, int height);
void setColourMask(bool red, bool green, bool blue, bool alpha);
// Off; Write: every pixel drawn writes 1; Test: pixels show only where the stencil is 1.
enum class Stencil { Off, Write, Test };
void setStencil(Stencil stencil);
// Binds a texture on the active stage.
void bindTexture(uint32_t texture);
// Binds a texture on a stage and makes stage 0 the active one again.
void bindStageTexture(uint32_t stage, uint32_t texture);

}  // namespace GL
}  // namespace TK
