/*
 * Passes the render system's requests on to OpenGL, where the current context holds all the
 * resulting state. createStreamBuffers() builds a vertex array, writeStream() fills its vertex
 * buffer, and the draw calls read whichever array is bound at that moment. A setting lasts until
 * another call changes it, so the order of calls decides what a draw sees.
 */
#include "platform/GLDevice.h"

#include <epoxy/gl.h>

#include <cstring>

namespace TK {
namespace GL {

uint32_t createSampler() {
    GLuint sampler = 0;
    glGenSamplers(1, &sampler);
    // GL's default minification filter needs mipmaps, and a texture without them would count as
    // incomplete and sample as black. Wrapping needs no call here, since a new sampler already
    // repeats.
    glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    return sampler;
}

void deleteSampler(uint32_t sampler) {
    GLuint name = sampler;
    glDeleteSamplers(1, &name);
}

void useSamplerOnStageZero(uint32_t sampler) {
    // A bound sampler overrides the filter and wrap settings stored in a texture, so whatever
    // texture is on stage 0 follows this sampler.
    glBindSampler(0, sampler);
    glActiveTexture(GL_TEXTURE0);
}

void setSamplerFilter(uint32_t sampler, bool nearest) {
    const GLint filter = nearest ? GL_NEAREST : GL_LINEAR;
    glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, filter);
    glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, filter);
}

void setSamplerWrap(uint32_t sampler, Wrap wrap) {
    GLint mode = GL_REPEAT;
    if (wrap == Wrap::Mirror)
        mode = GL_MIRRORED_REPEAT;
    else if (wrap == Wrap::Clamp)
        mode = GL_CLAMP_TO_EDGE;
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, mode);
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, mode);
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_R, mode);
}

StreamBuffers createStreamBuffers(size_t vertexBytes, const uint16_t* indices, size_t indexCount,
                                  const std::vector<VertexAttribute>& attributes, uint32_t stride) {
    StreamBuffers buffers;
    glGenVertexArrays(1, &buffers.vertexArray);
    // The array must be bound before the rest: the index buffer binding and the attribute pointers
    // below are recorded in it, and binding the array alone later brings them back.
    glBindVertexArray(buffers.vertexArray);
    glGenBuffers(1, &buffers.vertexBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, buffers.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertexBytes), nullptr, GL_STREAM_DRAW);
    glGenBuffers(1, &buffers.indexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers.indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indexCount * sizeof(uint16_t)), indices, GL_STATIC_DRAW);
    for (const VertexAttribute& attribute : attributes) {
        // With a vertex buffer bound, GL takes the pointer argument as a byte offset into that
        // buffer.
        const void* offset = reinterpret_cast<const void*>(uintptr_t(attribute.offset));
        glEnableVertexAttribArray(attribute.location);
        // GL_BGRA is valid only with normalisation on. On a little-endian machine the word
        // 0x80FF0000 lies in memory as 00 00 FF 80 and arrives as red 1, green 0, blue 0 and alpha
        // about 0.5.
        if (attribute.kind == AttributeKind::Float3)
            glVertexAttribPointer(attribute.location, 3, GL_FLOAT, GL_FALSE, GLsizei(stride), offset);
        else if (attribute.kind == AttributeKind::PackedColour)
            // Packed ARGB words are the bytes B, G, R, A: the BGRA size reads them in order.
            glVertexAttribPointer(attribute.location, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, GLsizei(stride), offset);
        else
            glVertexAttribPointer(attribute.location, 2, GL_FLOAT, GL_FALSE, GLsizei(stride), offset);
    }
    return buffers;
}

void deleteStreamBuffers(StreamBuffers& buffers) {
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    if (buffers.vertexBuffer)
        glDeleteBuffers(1, &buffers.vertexBuffer);
    if (buffers.indexBuffer)
        glDeleteBuffers(1, &buffers.indexBuffer);
    if (buffers.vertexArray)
        glDeleteVertexArrays(1, &buffers.vertexArray);
    // With the names at 0, a second call deletes nothing.
    buffers = StreamBuffers();
}

void writeStream(const StreamBuffers& buffers, size_t capacityBytes, bool orphan, size_t byteOffset,
                 const void* data, size_t bytes) {
    glBindVertexArray(buffers.vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, buffers.vertexBuffer);
    // Fresh storage under the same name lets pending draws keep the old contents. The mapping
    // below does not wait for the GPU, so without orphan the range must be one that no pending
    // draw reads: after bytes 0 to 4095 are in use, the next write may start at 4096.
    if (orphan)
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(capacityBytes), nullptr, GL_STREAM_DRAW);
    void* target = glMapBufferRange(GL_ARRAY_BUFFER, GLintptr(byteOffset), GLsizeiptr(bytes),
                                    GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_RANGE_BIT | GL_MAP_UNSYNCHRONIZED_BIT);
    if (target) {
        // The mapping invalidates the range, so its old contents are lost and all of it has to be
        // written.
        std::memcpy(target, data, bytes);
        glUnmapBuffer(GL_ARRAY_BUFFER);
    } else {
        // When mapping fails, GL copies the data itself and keeps earlier draws correct, possibly
        // by waiting.
        glBufferSubData(GL_ARRAY_BUFFER, GLintptr(byteOffset), GLsizeiptr(bytes), data);
    }
}

// baseVertex is added to each index after it is read, so one index pattern serves any place in the
// stream, even past vertex 65535: index 2 with baseVertex 400 reads vertex 402.
void drawIndexedTriangles(uint32_t indexCount, int32_t baseVertex) {
    glDrawElementsBaseVertex(GL_TRIANGLES, GLsizei(indexCount), GL_UNSIGNED_SHORT, nullptr, baseVertex);
}

// Takes vertices in pairs without the index buffer: 6 vertices give 3 separate lines, and an odd
// last one is ignored.
void drawLines(int32_t firstVertex, uint32_t vertexCount) { glDrawArrays(GL_LINES, firstVertex, GLsizei(vertexCount)); }

void setFixedState(uint32_t vertexArray, uint32_t sampler, uint32_t texture) {
    glBindVertexArray(vertexArray);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_SCISSOR_TEST);
    glActiveTexture(GL_TEXTURE0);
    glBindSampler(0, sampler);
    setSamplerWrap(sampler, Wrap::Repeat);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    // The default alignment of 4 would expect a row of three one-byte texels to fill 4 bytes; with
    // 1, rows follow each other without padding.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
}

// Add, for example, puts a source of 0.8 with alpha 0.5 over 0.3 as 0.8 x 0.5 + 0.3 = 0.7. None
// returns early and leaves the factors as they were.
void setBlend(Blend blend) {
    if (blend == Blend::None) {
        glDisable(GL_BLEND);
        return;
    }
    glEnable(GL_BLEND);
    switch (blend) {
        case Blend::Alpha: glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA); break;
        case Blend::Colour: glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_COLOR); break;
        case Blend::Add: glBlendFunc(GL_SRC_ALPHA, GL_ONE); break;
        case Blend::None: break;
    }
}

// The factors survive being switched off, so blending resumes with the last ones set.
void setBlendEnabled(bool enabled) {
    if (enabled)
        glEnable(GL_BLEND);
    else
        glDisable(GL_BLEND);
}

void setCull(Cull cull) {
    if (cull == Cull::None) {
        glDisable(GL_CULL_FACE);
        return;
    }
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
    glCullFace(cull == Cull::Back ? GL_BACK : GL_FRONT);
}

void setWireframe(bool lines) { glPolygonMode(GL_FRONT_AND_BACK, lines ? GL_LINE : GL_FILL); }

void bindFramebuffer(uint32_t framebuffer, int width, int height) {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    // The viewport does not belong to a framebuffer, so without this call the previous target's
    // size would still apply.
    glViewport(0, 0, width, height);
}

void clear(uint32_t buffers, float red, float green, float blue, float alpha, const bool colourMask[4]) {
    // A GL clear obeys the write masks and the scissor: force them on around it.
    const GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glStencilMask(0xFF);
    glClearColor(red, green, blue, alpha);
    glClearDepth(1.0);
    glClearStencil(0);
    // Flags combine: kClearColour | kClearStencil is 5, which clears those two and leaves depth
    // alone.
    GLbitfield bits = 0;
    if (buffers & kClearColour)
        bits |= GL_COLOR_BUFFER_BIT;
    if (buffers & kClearDepth)
        bits |= GL_DEPTH_BUFFER_BIT;
    if (buffers & kClearStencil)
        bits |= GL_STENCIL_BUFFER_BIT;
    glClear(bits);
    glColorMask(colourMask[0], colourMask[1], colourMask[2], colourMask[3]);
    glDepthMask(GL_FALSE);
    if (scissor)
        glEnable(GL_SCISSOR_TEST);
}

void setScissor(bool on, int x, int y, int width, int height) {
    if (!on) {
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    // A negative width or height is a GL error that leaves the earlier rectangle in force.
    glScissor(x, y, width, height);
    glEnable(GL_SCISSOR_TEST);
}

void setColourMask(bool red, bool green, bool blue, bool alpha) { glColorMask(red, green, blue, alpha); }

// Test sets neither the mask nor the operation, so those of Write stay; as only pixels already at
// 1 pass, replacing them with 1 changes nothing. createGLContext() asks for no stencil bits, so
// masking needs a framebuffer that has its own.
void setStencil(Stencil stencil) {
    switch (stencil) {
        case Stencil::Off: glDisable(GL_STENCIL_TEST); break;
        case Stencil::Write:
            glEnable(GL_STENCIL_TEST);
            glStencilFunc(GL_ALWAYS, 1, 0xFF);
            glStencilMask(0xFF);
            glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
            break;
        case Stencil::Test:
            glEnable(GL_STENCIL_TEST);
            glStencilFunc(GL_EQUAL, 1, 0xFF);
            break;
    }
}

void bindTexture(uint32_t texture) { glBindTexture(GL_TEXTURE_2D, texture); }

void bindStageTexture(uint32_t stage, uint32_t texture) {
    glActiveTexture(GL_TEXTURE0 + GLenum(stage));
    glBindTexture(GL_TEXTURE_2D, texture);
    // bindTexture() acts on the active stage, so leaving another one active would send its next
    // texture there.
    glActiveTexture(GL_TEXTURE0);
}

}  // namespace GL
}  // namespace TK
