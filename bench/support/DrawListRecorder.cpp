/*
 * Turns the batches a render device reports into a self-contained draw list, first in memory and
 * then on disk. While recording, the device calls observe(), which passes each batch to record().
 * That resolves the texture through textureId(), appends the vertices to one shared byte buffer
 * and stores the batch's state with its range in that buffer. write() works from these copies
 * alone and can run after stop(). Nothing here empties the buffers, so a second start() adds to
 * the earlier recording.
 */
#include "DrawListRecorder.h"

#include <epoxy/gl.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "RenderData.h"
#include "Texture.h"
#include "VertexFormat.h"
#include "ImageWriter.h"

namespace benchsupport {

namespace {

// Four floats take 16 bytes and four colour bytes the rest. Batch ranges are derived from the
// buffer size with this number, so it must match what record() appends.
constexpr size_t kVertexBytes = 20;  // x, y, u, v as floats; r, g, b, a as bytes

// Modes other than mirror and clamp come out as "repeat". The results are string literals, so a
// Batch can keep the pointer without owning it.
const char* wrapName(int32_t addressMode) {
    if (addressMode == TK::RenderData::AM_MIRROR)
        return "mirroredrepeat";
    if (addressMode == TK::RenderData::AM_CLAMP)
        return "clamp";
    return "repeat";
}

}  // namespace

// The device holds a raw pointer to this object, which would dangle if the observer stayed
// registered.
DrawListRecorder::~DrawListRecorder() { stop(); }

void DrawListRecorder::start() {
    mRecording = true;
    TK::RenderSystemDX8::setBatchObserver(&DrawListRecorder::observe, this);
}

void DrawListRecorder::stop() {
    // An idle recorder leaves the device's observer alone, so destroying it cannot unhook another
    // recorder.
    if (!mRecording)
        return;
    mRecording = false;
    TK::RenderSystemDX8::setBatchObserver(nullptr, nullptr);
}

void DrawListRecorder::observe(const TK::RenderSystemDX8::BatchView& batch, void* self) {
    static_cast<DrawListRecorder*>(self)->record(batch);
}

// Returns 0 for a missing texture or one without a GL handle, otherwise an id from 1 upwards in
// order of first use. Pixels are read once per Texture pointer, so the saved image shows the
// contents at that first use.
int DrawListRecorder::textureId(const TK::Texture* texture) {
    if (!texture || !texture->getHandle())
        return 0;
    auto found = mTextures.find(texture);
    if (found != mTextures.end())
        return found->second.id;
    // Read back what the texture holds now; the binding of the active stage is put back.
    Pixels pixels;
    // The entry is not in the map yet: the first texture gets 0 + 1 = 1, which keeps 0 free for
    // "none".
    pixels.id = int(mTextures.size()) + 1;
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    glBindTexture(GL_TEXTURE_2D, texture->getHandle());
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &pixels.width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &pixels.height);
    pixels.rgba.assign(size_t(pixels.width) * size_t(pixels.height) * 4, 0);
    if (!pixels.rgba.empty()) {
        // Stops GL padding the rows, so the image fills exactly width * height * 4 bytes. With an
        // alignment of 8, a row 3 texels wide would take 16 bytes instead of 12 and overrun the
        // buffer.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.rgba.data());
    }
    glBindTexture(GL_TEXTURE_2D, GLuint(bound));
    const int id = pixels.id;
    mTextures.emplace(texture, std::move(pixels));
    return id;
}

void DrawListRecorder::record(const TK::RenderSystemDX8::BatchView& batch) {
    // Framebuffer 0 is the window. An off-screen batch is kept only when its target is flagged as
    // the frame's; others are just counted and leave the blend state below untouched.
    if (batch.framebuffer != 0 && !batch.frameTarget) {
        ++mOtherTargetBatches;
        return;
    }
    if (batch.program != 0)
        ++mOwnProgramBatches;

    // A mode without a case keeps the previous name: after a BM_ADD batch, one with BM_UNCHANGED
    // is also recorded as "add".
    switch (batch.blendMode) {
        case TK::RenderData::BM_ALPHA: mBlendFactor = "alpha"; break;
        case TK::RenderData::BM_COLOR: mBlendFactor = "colour"; break;
        case TK::RenderData::BM_ADD: mBlendFactor = "add"; break;
        case TK::RenderData::BM_OPAQUE: mBlendFactor = "none"; break;
        default: break;
    }
    Batch out;
    out.texture = textureId(batch.texture);
    out.blend = mBlendFactor;
    out.deviceBlend = batch.blending ? mBlendFactor : "none";
    out.nearest = batch.nearestTexel;
    out.wrap = wrapName(batch.addressMode);
    // Taken before this batch's vertices are appended. After batches of 4 and 8 vertices the
    // buffer holds 240 bytes, so the next one starts at 240 / 20 = 12.
    out.first = uint32_t(mVertices.size() / kVertexBytes);
    out.count = batch.vertexCount;
    out.lines = batch.lines;

    // Positions through the device's matrix to the target's pixels, rows from the top: off-screen
    // targets keep their rows top-down (the matrix flips y for them), the window bottom-up.
    const TK::VertexFormat::Layout& layout = TK::VertexFormat::getLayout(batch.formatMask);
    // Bit 1 << i owns slot i of the offset table. The 0 for no match is also a valid offset, hence
    // the separate hasColour and hasUv tests.
    const auto offsetOf = [&](uint32_t bit) {
        for (int i = 0; i < 12; ++i)
            if (bit == (1u << i))
                return layout.offsets[i];
        return 0u;
    };
    const uint32_t position = offsetOf(TK::VertexFormat::POSITION);
    const uint32_t colour = offsetOf(TK::VertexFormat::DIFFUSE);
    const uint32_t uv = offsetOf(TK::VertexFormat::TEXCOORD0);
    const bool hasColour = (batch.formatMask & TK::VertexFormat::DIFFUSE) != 0;
    const bool hasUv = (batch.formatMask & TK::VertexFormat::TEXCOORD0) != 0;
    const float* m = batch.viewProjection;
    const float w = float(batch.targetWidth), h = float(batch.targetHeight);
    for (uint32_t i = 0; i < batch.vertexCount; ++i) {
        const uint8_t* v = batch.vertices + size_t(i) * batch.stride;
        float p[3];
        std::memcpy(p, v + position, sizeof p);
        // Row-vector convention: the translation sits in m[12] and m[13]. Clip z is not needed for
        // a flat pixel position.
        const float clipX = p[0] * m[0] + p[1] * m[4] + p[2] * m[8] + m[12];
        const float clipY = p[0] * m[1] + p[1] * m[5] + p[2] * m[9] + m[13];
        const float clipW = p[0] * m[3] + p[1] * m[7] + p[2] * m[11] + m[15];
        const float x = (clipX / clipW + 1.0f) * 0.5f * w;
        const float ndcY = clipY / clipW;
        // With h = 720, ndcY = 1 gives row 0 in the window but row 720 in an off-screen target.
        const float y = batch.framebuffer != 0 ? (ndcY + 1.0f) * 0.5f * h : (1.0f - ndcY) * 0.5f * h;
        float t[2] = {0.0f, 0.0f};
        if (hasUv)
            std::memcpy(t, v + uv, sizeof t);
        // Vertices without a colour count as opaque white.
        uint32_t argb = 0xFFFFFFFFu;
        if (hasColour)
            std::memcpy(&argb, v + colour, sizeof argb);
        uint8_t record[kVertexBytes];
        const float f[4] = {x, y, t[0], t[1]};
        std::memcpy(record, f, sizeof f);
        // The packed colour has alpha in its top byte and is stored as r, g, b, a: 0x80FF4020
        // becomes 255, 64, 32, 128.
        record[16] = uint8_t(argb >> 16);
        record[17] = uint8_t(argb >> 8);
        record[18] = uint8_t(argb);
        record[19] = uint8_t(argb >> 24);
        mVertices.insert(mVertices.end(), record, record + kVertexBytes);
    }
    mBatches.push_back(out);
}

bool DrawListRecorder::write(const std::string& folder, float clearRed, float clearGreen, float clearBlue) const {
    std::error_code error;
    // The error is not examined here; a folder that could not be made shows up when list.txt fails
    // to open.
    std::filesystem::create_directories(folder, error);
    std::ofstream list(folder + "/list.txt");
    if (!list) {
        std::fprintf(stderr, "cannot write %s/list.txt\n", folder.c_str());
        return false;
    }
    list << "clear " << clearRed << ' ' << clearGreen << ' ' << clearBlue << " 1\n";
    // The map is ordered by pointer, so texture lines may not follow id order; each line therefore
    // carries its id.
    for (const auto& [texture, pixels] : mTextures) {
        std::vector<uint8_t> png;
        const std::string name = "texture" + std::to_string(pixels.id) + ".png";
        if (!TK::ImageWriter::writePngRgba(pixels.rgba.data(), uint32_t(pixels.width), uint32_t(pixels.height), png) ||
            !TK::ImageWriter::writeFile(folder + "/" + name, png)) {
            std::fprintf(stderr, "cannot write %s/%s\n", folder.c_str(), name.c_str());
            return false;
        }
        list << "texture " << pixels.id << ' ' << name << '\n';
    }
    for (const Batch& b : mBatches)
        list << "draw " << b.texture << ' ' << b.blend << ' ' << b.deviceBlend << ' ' << (b.nearest ? "nearest" : "linear") << ' ' << b.wrap
             << ' ' << b.first << ' ' << b.count << ' ' << (b.lines ? "lines" : "quads") << '\n';
    std::vector<uint8_t> vertices = mVertices;
    // The stream is tested as well, since a failed << above only sets its error state.
    if (!TK::ImageWriter::writeFile(folder + "/vertices.bin", vertices) || !list) {
        std::fprintf(stderr, "cannot write the draw list into %s\n", folder.c_str());
        return false;
    }
    return true;
}

}  // namespace benchsupport
