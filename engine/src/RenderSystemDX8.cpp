/*
 * Draws render data through OpenGL in batches. Vertices given to draw pass through the draw frame
 * in force, are copied by appendVertices into a staging array while texture, modes and shader
 * variant stay the same, and go to a stream buffer and the screen in flush. Device state belongs
 * to the whole batch, so it may change only after a flush. createDevice has to run first;
 * beginFrame then opens a frame on the off-screen frame target, and the back buffer is bound later
 * to receive the finished picture.
 */
#include "RenderSystemDX8.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "ApplicationHost.h"
#include "Assert.h"
#include "ConfigManager.h"
#include "InputManager.h"
#include "LogSystem.h"
#include "RenderSystem.h"
#include "ScreenFit.h"
#include "Sprite.h"
#include "SpriteManager.h"
#include "Texture.h"
#include "VertexBuffer.h"
#include "VertexFormat.h"
#include "platform/GLContext.h"
#include "platform/GLShader.h"
#include "platform/GLTexture.h"
#include "platform/HeapRetention.h"

namespace TK {

namespace {

// Floats of magnitude 2^23 and above carry no fraction; below it a round trip through int32
// finds the whole part without a library call (the check runs for every quad drawn).
constexpr float kNoFraction = 8388608.0f;

// True when v is a whole number (false for NaN).
inline bool isWhole(float v) {
    // The negated comparison also catches NaN and infinity, and it keeps the conversion to int32
    // within range, which would otherwise be undefined. Large numbers and infinity count as whole;
    // NaN differs from itself and does not.
    if (!(std::fabs(v) < kNoFraction))
        return v == v;
    return v == float(int32_t(v));
}

// Distance from v to the nearest whole number (NaN for NaN).
inline float fractionDistance(float v) {
    if (!(std::fabs(v) < kNoFraction))
        return v == v ? 0.0f : v;
    // The conversion cuts toward zero, so 2.75 leaves 0.75 and the answer is 0.25, the distance to
    // 3; -0.25 leaves 0.25, the distance to 0.
    const float d = std::fabs(v - float(int32_t(v)));
    return d < 0.5f ? d : 1.0f - d;
}

// True when each quad of the run is upright, unmirrored, on whole pixels and one texel per pixel
// (texel corners within a thousandth of a texel of whole texels). Every pixel centre then falls
// on a texel centre, where linear filtering reads that one texel: the nearest texel is the same.
bool quadsArePixelExact(const VertexBuffer& vertices, uint32_t first, uint32_t count, const Texture& texture) {
    // Texture coordinates are fractions of the texture, so they are multiplied by its size to
    // compare them with pixels. A texture without a size, or a run that is not whole quads, is
    // refused.
    const float tw = float(texture.getWidth()), th = float(texture.getHeight());
    if (tw <= 0.0f || th <= 0.0f || count % 4 != 0)
        return false;
    // Multiplying a fraction by the texture size can leave a small rounding error, which this
    // allows for. The tests are written as "not within the slack", so a NaN coordinate fails them
    // too.
    constexpr float kTexelSlack = 1e-3f;
    for (uint32_t q = first; q < first + count; q += 4) {
        // The corner order of sprites and glyphs (top left, top right, bottom right, bottom left)
        // with the texture unmirrored: the general test below gives the same answer with fewer
        // steps. Other quads take the general test.
        const float* p0 = vertices.position(q);
        const float* p1 = vertices.position(q + 1);
        const float* p2 = vertices.position(q + 2);
        const float* p3 = vertices.position(q + 3);
        const float* t0 = vertices.texCoord(q);
        const float* t1 = vertices.texCoord(q + 1);
        const float* t2 = vertices.texCoord(q + 2);
        const float* t3 = vertices.texCoord(q + 3);
        if (p0[0] == p3[0] && p1[0] == p2[0] && p0[1] == p1[1] && p2[1] == p3[1] && p0[0] < p1[0] &&
            p0[1] < p2[1] && t0[0] == t3[0] && t1[0] == t2[0] && t0[1] == t1[1] && t2[1] == t3[1]) {
            const float uLeft = t0[0] * tw, uRight = t1[0] * tw, vTop = t0[1] * th, vBottom = t2[1] * th;
            // Coordinates that run backwards do not end here: they go on to the general test,
            // which compares each corner by itself.
            if (uLeft <= uRight && vTop <= vBottom) {
                if (!isWhole(p0[0]) || !isWhole(p1[0]) || !isWhole(p0[1]) || !isWhole(p2[1]) ||
                    !(fractionDistance(uLeft) <= kTexelSlack) || !(fractionDistance(uRight) <= kTexelSlack) ||
                    !(fractionDistance(vTop) <= kTexelSlack) || !(fractionDistance(vBottom) <= kTexelSlack) ||
                    std::fabs((p1[0] - p0[0]) - (uRight - uLeft)) > kTexelSlack ||
                    std::fabs((p2[1] - p0[1]) - (vBottom - vTop)) > kTexelSlack)
                    return false;
                continue;
            }
        }
        // The general test takes the corners in whatever order they come. It first requires whole
        // positions and texels, then finds the bounding edges of both rectangles and matches each
        // corner against them.
        float x[4], y[4], u[4], v[4];
        for (uint32_t i = 0; i < 4; ++i) {
            const float* p = vertices.position(q + i);
            const float* t = vertices.texCoord(q + i);
            x[i] = p[0];
            y[i] = p[1];
            u[i] = t[0] * tw;
            v[i] = t[1] * th;
            if (!isWhole(x[i]) || !isWhole(y[i]) || !(fractionDistance(u[i]) <= kTexelSlack) ||
                !(fractionDistance(v[i]) <= kTexelSlack))
                return false;
        }
        const float left = std::min(std::min(x[0], x[1]), std::min(x[2], x[3]));
        const float right = std::max(std::max(x[0], x[1]), std::max(x[2], x[3]));
        const float top = std::min(std::min(y[0], y[1]), std::min(y[2], y[3]));
        const float bottom = std::max(std::max(y[0], y[1]), std::max(y[2], y[3]));
        const float uLeft = std::min(std::min(u[0], u[1]), std::min(u[2], u[3]));
        const float uRight = std::max(std::max(u[0], u[1]), std::max(u[2], u[3]));
        const float vTop = std::min(std::min(v[0], v[1]), std::min(v[2], v[3]));
        const float vBottom = std::max(std::max(v[0], v[1]), std::max(v[2], v[3]));
        // The rectangle must be as many pixels wide and high as it has texels. With a texture 64
        // wide, u from 0 to 0.5 covers 32 texels: a quad 32 pixels wide passes, one of 33 does
        // not.
        if (std::fabs((right - left) - (uRight - uLeft)) > kTexelSlack ||
            std::fabs((bottom - top) - (vBottom - vTop)) > kTexelSlack)
            return false;
        for (uint32_t i = 0; i < 4; ++i) {
            if ((x[i] != left && x[i] != right) || (y[i] != top && y[i] != bottom))
                return false;  // not a rectangle
            // The left edge must carry the smallest u and the top edge the smallest v. A mirrored
            // quad has the largest u at its left edge and is refused here.
            if (std::fabs(u[i] - (x[i] == left ? uLeft : uRight)) > kTexelSlack ||
                std::fabs(v[i] - (y[i] == top ? vTop : vBottom)) > kTexelSlack)
                return false;  // mirrored or turned
        }
    }
    return true;
}

// What the vertex colours of a run are: all opaque white (the colour multiplies the texel by
// one), all of alpha 255.
struct VertexColours {
    bool white = true;
    bool opaque = true;
};
VertexColours vertexColours(const VertexBuffer& vertices, uint32_t first, uint32_t count) {
    // A bit survives the AND only if it is set in each colour, so one pass answers both questions.
    // 0xFFFFFFFF and 0xFF808080 combine to 0xFF808080: opaque, but not white.
    uint32_t all = 0xFFFFFFFFu;
    for (uint32_t i = first; i < first + count; ++i)
        all &= *vertices.color(i);
    return {all == 0xFFFFFFFFu, (all >> 24) == 0xFFu};
}

// 4 x 4 matrices in row order, used with row vectors (as the original device's maths).
struct Mat4 {
    // With row vectors a point is multiplied from the left, so in a * b the transform a applies
    // first, and a translation lies in elements 12 to 14. Swapping the factors changes the result.
    float m[16];
    static Mat4 identity() {
        Mat4 r{};
        r.m[0] = r.m[5] = r.m[10] = r.m[15] = 1.0f;
        return r;
    }
    static Mat4 scaling(float x, float y, float z) {
        Mat4 r = identity();
        r.m[0] = x;
        r.m[5] = y;
        r.m[10] = z;
        return r;
    }
    static Mat4 translation(float x, float y, float z) {
        Mat4 r = identity();
        r.m[12] = x;
        r.m[13] = y;
        r.m[14] = z;
        return r;
    }
    // Rotation about z in the row-vector form [[c, s], [-s, c]].
    static Mat4 rotationZ(float radians) {
        Mat4 r = identity();
        float c = std::cos(radians), s = std::sin(radians);
        r.m[0] = c;
        r.m[1] = s;
        r.m[4] = -s;
        r.m[5] = c;
        return r;
    }
    // Left-handed off-centre orthographic projection (z from zn..zf to 0..1).
    static Mat4 orthoOffCenterLH(float l, float r, float b, float t, float zn, float zf) {
        // For l = 0 and r = W the scale is 2 / W and the shift -1, so x = 0 lands on -1 and x = W
        // on +1. The vertical axis works the same way from b to t. Equal bounds on an axis would
        // divide by zero.
        Mat4 p = identity();
        p.m[0] = 2.0f / (r - l);
        p.m[5] = 2.0f / (t - b);
        p.m[10] = 1.0f / (zf - zn);
        p.m[12] = (l + r) / (l - r);
        p.m[13] = (t + b) / (b - t);
        p.m[14] = zn / (zn - zf);
        return p;
    }
    Mat4 operator*(const Mat4& o) const {
        Mat4 r{};
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j) {
                float sum = 0.0f;
                for (int k = 0; k < 4; ++k)
                    sum += m[i * 4 + k] * o.m[k * 4 + j];
                r.m[i * 4 + j] = sum;
            }
        return r;
    }
};

const float kPi = 3.1415927f;

}  // namespace

RenderSystemDX8::RenderSystemDX8(ApplicationHost* application) : RenderSystemBase(application) {
    Mat4 id = Mat4::identity();
    std::memcpy(mViewProj, id.m, sizeof mViewProj);
}

RenderSystemDX8::~RenderSystemDX8() {
    // The mouse mapping is installed by createDevice once a device exists, so it is taken out
    // under the same condition.
    if (mContext)
        InputManager::setWindowToScreen(nullptr);
    if (!mContext)
        return;
    platform::NativeWindow* window = mApplication ? mApplication->getWindowInfo()->window : nullptr;
    // GL deletions act on the current context, so this one is made current before its objects go,
    // and the context itself is deleted last.
    if (window)
        platform::makeCurrent(window, mContext);
    releaseFrameTarget();
    releaseNormalMapTarget();
    releaseShaderObjects();
    releaseBuffers();
    if (mProgram)
        GL::deleteProgram(mProgram);
    // Variant 0 is the same program as mProgram, deleted just above; starting at 1 keeps it from
    // being deleted twice.
    for (int v = 1; v < kBatchVariants; ++v)
        if (mVariantPrograms[v])
            GL::deleteProgram(mVariantPrograms[v]);
    if (mSampler0)
        GL::deleteSampler(mSampler0);
    if (mWhiteTexture)
        GL::deleteTexture(mWhiteTexture);
    platform::deleteGLContext(mContext);
    mContext = nullptr;
}

void RenderSystemDX8::assertMainThread() const {
    // mMainThread is the thread that ran createDevice, where the GL context was made current. A
    // context is current on one thread at a time, so frames and flushes have to stay on that
    // thread.
    TK_ASSERT(std::this_thread::get_id() == mMainThread, "The render device is used off the main thread");
}

void RenderSystemDX8::createDevice() {
    WindowInfo* info = mApplication ? mApplication->getWindowInfo() : nullptr;
    platform::NativeWindow* window = info ? info->window : nullptr;
    if (!platform::loadGLLibrary(window))
        reportAssert("TK", "Failed to initialize Direct3D8", "render_system_dx8", __LINE__);
    mMainThread = std::this_thread::get_id();

    std::string modeError;
    if (!platform::hasDesktopMode(window, &modeError)) {
        logf("ERROR: Failed to get the display mode: %s", modeError.c_str());
        reportAssert("TK", "ERROR! Failed to create DirectX device. (no display mode)", "render_system_dx8",
                     __LINE__);
    }

    // Three attempts, from the most to the least demanding context; the log lines keep the
    // names of the original device's vertex-processing modes.
    for (int i = 0; i < platform::kContextAttempts && !mContext; ++i) {
        // Reached only when the first two attempts gave no context, since the loop ends at the
        // first success.
        if (i == 2)
            mVertexShaderUsage = 0x10;  // software processing flag of the original device
        mContext = platform::createGLContext(window, i);
        if (!mContext) {
            if (i == 0)
                logf("ERROR: Failed to create d3d device with D3DCREATE_HARDWARE_VERTEXPROCESSING, trying "
                     "D3DCREATE_MIXED_VERTEXPROCESSING");
            else if (i == 1)
                logf("ERROR: Failed to create d3d device with D3DCREATE_MIXED_VERTEXPROCESSING, trying "
                     "D3DCREATE_SOFTWARE_VERTEXPROCESSING");
        }
    }
    if (!mContext) {
        logf("ERROR: no OpenGL 3.3 core context: %s", platform::lastError().c_str());
        reportAssert("TK", "ERROR! Failed to create DirectX device.", "render_system_dx8", __LINE__);
    }
    platform::makeCurrent(window, mContext);
    platform::setSwapIntervalImmediate();
    platform::keepHeapWorkingSet();

    mFormatMask = VertexFormat::currentMask();
    // The stride follows from the configured vertex format, and draw asserts that render data has
    // the same one. The staging array holds one full batch; mVertexWritePointer points into it, so
    // resizing it later would leave that pointer dangling.
    mStride = VertexFormat::getStride(mFormatMask);
    mStaging.assign(size_t(MAX_BATCH_VERTICES) * mStride, 0);
    mVertexWritePointer = mStaging.data();

    // The built-in programs: attribute locations are the element order of the vertex format.
    std::vector<std::pair<uint32_t, const char*>> locations;
    // Locations count the elements present, not the bit numbers, and an element that the built-in
    // shader does not name still takes one. createBuffers counts in the same way; if the two loops
    // differed, the shader would read the wrong attributes.
    uint32_t location = 0;
    for (uint32_t bit = 1; bit <= 2048; bit <<= 1) {
        if (!(mFormatMask & bit))
            continue;
        if (bit == VertexFormat::POSITION)
            locations.push_back({location, "aPos"});
        else if (bit == VertexFormat::DIFFUSE)
            locations.push_back({location, "aColor"});
        else if (bit == VertexFormat::TEXCOORD0)
            locations.push_back({location, "aUV"});
        ++location;
    }
    std::string error;
    // The position in this array is the variant number that appendVertices builds from
    // kPlainVariant and kOpaqueVariant, so the order has to match those bits.
    const char* fragmentSources[kBatchVariants] = {
        GL::batchFragmentShaderSource(), GL::batchPlainFragmentShaderSource(),
        GL::batchOpaqueFragmentShaderSource(), GL::batchOpaquePlainFragmentShaderSource()};
    for (int v = 0; v < kBatchVariants; ++v) {
        mVariantPrograms[v] = buildBatchProgram(fragmentSources[v], locations, &error);
        if (!mVariantPrograms[v]) {
            logf("ERROR: Failed to build the batch program: %s", error.c_str());
            reportAssert("TK", "ERROR! Failed to create DirectX device.", "render_system_dx8", __LINE__);
        }
        mVariantProjMat[v] = GL::uniformLocation(mVariantPrograms[v], "projMat");
        // Setting a uniform acts on the program in use, so each variant is made current before its
        // texture unit is set to 0.
        GL::useProgram(mVariantPrograms[v]);
        GL::setUniformInt(GL::uniformLocation(mVariantPrograms[v], "tex0"), 0);
    }
    // Variant 0 is the general program and the default. An mActiveProgram of 0 means that the
    // built-in variants draw, and any other value is a program set through useProgram.
    mProgram = mVariantPrograms[0];
    mProjMatLocation = mVariantProjMat[0];
    GL::useProgram(mProgram);
    mBoundVariant = 0;
    mActiveProgram = 0;

    // The white texture is bound wherever a draw has no texture: multiplying by white leaves the
    // vertex colour as it is, so one shader serves both cases.
    mWhiteTexture = GL::createWhiteTexture();
    mSampler0 = GL::createSampler();
    mSamplerPoint = false;
    GL::useSamplerOnStageZero(mSampler0);

    logCapabilities();
    // The reset builds the frame target and the stream buffers and sets the fixed state, which
    // need the vertex format, sampler and white texture made above. It has to come after them.
    reset();
    // Mouse positions reach the game in design coordinates through the screen fit.
    InputManager::setWindowToScreen(&windowToScreen);
}

uint32_t RenderSystemDX8::buildBatchProgram(const char* fragmentSource,
                                            const std::vector<std::pair<uint32_t, const char*>>& locations,
                                            std::string* error) {
    // A failed step leaves 0 and the later steps are skipped, so the caller tests only the
    // returned program. The shader objects are deleted in either case, because a linked program
    // keeps working without them.
    uint32_t vs = GL::compileShader(GL::ShaderStage::Vertex, GL::batchVertexShaderSource(), error);
    uint32_t fs = vs ? GL::compileShader(GL::ShaderStage::Fragment, fragmentSource, error) : 0;
    uint32_t program = (vs && fs) ? GL::linkProgram({vs, fs}, locations, error) : 0;
    if (vs)
        GL::deleteShader(vs);
    if (fs)
        GL::deleteShader(fs);
    return program;
}

void RenderSystemDX8::logCapabilities() {
    // Programmable stages are what the context is made of; the test switch can deny them.
    mPixelShader14Supported = !sForceNoShaders;
    mVertexShader11Supported = !sForceNoShaders;
    if (!mPixelShader14Supported)
        logf("WARNING! Pixel Shader 1.4 is not supported");
    if (!mVertexShader11Supported)
        logf("WARNING! Vertex Shader 1.1 is not supported");
    const int maxSize = GL::maxTextureSize();
    logf("Device Capabilities...");
    logf("  Pixel Shader 1.4: %s", mPixelShader14Supported ? "SUPPORTED" : "NOT SUPPORTED");
    logf("  Vertex Shader 1.1: %s", mVertexShader11Supported ? "SUPPORTED" : "NOT SUPPORTED");
    logf("  MaxTextureWidth: %i", int(maxSize));
    logf("  MaxTextureHeight: %i", int(maxSize));
    if (!GL::Framebuffer::isDepthStencilSupported())
        logf("WARNING! Depth-stencil texture is not supported.");
}

void RenderSystemDX8::createBuffers() {
    // Quad 1 owns vertices 4 to 7 and gets the indices 4, 5, 6, 6, 7, 4, two triangles that share
    // a diagonal. The indices count from the start of a batch and flush adds the stream offset, so
    // this buffer is filled once. They are 16 bits wide, so a batch may not have more than 65536
    // vertices.
    std::vector<uint16_t> indices(size_t(MAX_BATCH_QUADS) * 6);
    for (uint32_t q = 0; q < MAX_BATCH_QUADS; ++q) {
        uint16_t b = uint16_t(q * 4);
        uint16_t* p = &indices[q * 6];
        p[0] = b;
        p[1] = uint16_t(b + 1);
        p[2] = uint16_t(b + 2);
        p[3] = uint16_t(b + 2);
        p[4] = uint16_t(b + 3);
        p[5] = b;
    }
    // Attribute pointers, one location per element in bit order (the shader registers).
    const VertexFormat::Layout& layout = VertexFormat::getLayout(mFormatMask);
    std::vector<GL::VertexAttribute> attributes;
    uint32_t location = 0;
    for (uint32_t i = 0; i < 12; ++i) {
        uint32_t bit = 1u << i;
        if (!(mFormatMask & bit))
            continue;
        // Two floats is the default, which suits texture coordinates; positions and normals have
        // three, and colours are packed into one 32-bit value.
        GL::AttributeKind kind = GL::AttributeKind::Float2;
        if (bit == VertexFormat::POSITION || bit == VertexFormat::NORMAL)
            kind = GL::AttributeKind::Float3;
        else if (bit == VertexFormat::DIFFUSE || bit == VertexFormat::SPECULAR)
            kind = GL::AttributeKind::PackedColour;
        attributes.push_back({location, kind, uint32_t(layout.offsets[i])});
        ++location;
    }
    mStream = GL::createStreamBuffers(size_t(STREAM_VERTICES) * mStride, indices.data(), indices.size(), attributes,
                                      mStride);
    // The new stream buffer holds no batches yet, so filling starts at its first vertex.
    mStreamOffset = 0;
    if (!mStream.vertexArray || !mStream.vertexBuffer)
        reportAssert("TK", "Failed to create DirectX Vertex Buffer", "render_system_dx8", __LINE__);
    if (!mStream.indexBuffer)
        reportAssert("TK", "Failed to create DirectX Index Buffer", "render_system_dx8", __LINE__);
}

void RenderSystemDX8::releaseBuffers() { GL::deleteStreamBuffers(mStream); }

void RenderSystemDX8::createFrameTarget(int width, int height, int depthWidth, int depthHeight) {
    // The depth-stencil size is separate from the colour size: reset limits the colour to the
    // window but keeps the depth-stencil at the design size. With a window of 800 x 600 and a
    // design of 1024 x 768 they are 800 x 600 and 1024 x 768.
    mFrameColour = GL::createTargetTexture(width, height, true);
    if (!mFrameTarget.create(mFrameColour, width, height, depthWidth, depthHeight))
        logf("ERROR: the frame render target is incomplete (%i x %i)", width, height);
    // This Texture only lets a sprite draw the colour texture. The GL texture stays owned through
    // mFrameColour and is deleted in releaseFrameTarget.
    mFrameTexture = new Texture();
    mFrameTexture->setHandle(mFrameColour, uint32_t(width), uint32_t(height));
    mFrameSprite = createDeviceSprite(mFrameTexture);
    mFrameSprite->setFrameRectRelative(Rect(0.0f, 0.0f, 1.0f, 1.0f), 0);
    // Stretched onto the window, the frame's edge pixels are filtered with the texels beside
    // them: past the edge that must be the edge itself, not the opposite side of the screen.
    mFrameSprite->getQuad()->setAddressMode(RenderData::AM_CLAMP);
}

void RenderSystemDX8::releaseFrameTarget() {
    // The sprite goes before the texture it draws from.
    destroyDeviceSprite(mFrameSprite);
    if (mFrameTexture) {
        // The handle is cleared before the delete, so the object no longer names the GL texture,
        // which is deleted below through mFrameColour.
        mFrameTexture->setHandle(0, 0, 0);
        delete mFrameTexture;
        mFrameTexture = nullptr;
    }
    // The batch may still name the deleted texture. A new Texture can be given the same address,
    // and would then be taken for one already bound.
    mBatchTexture = nullptr;
    mBatchTextureKnown = false;
    mFrameTarget.destroy();
    if (mFrameColour)
        GL::deleteTexture(mFrameColour);
    mFrameColour = 0;
    // A deleted framebuffer must not remain the recorded target, so the window's framebuffer takes
    // its place.
    if (isOffscreenTargetBound()) {
        GL::bindFramebuffer(0, mViewportWidth, mViewportHeight);
        mBoundFramebuffer = 0;
    }
}

void RenderSystemDX8::setFixedState() {
    useProgram(0);
    setCullMode(0);
    GL::setFixedState(mStream.vertexArray, mSampler0, mWhiteTexture);
    mBlendOff = false;
    mReplaceFactors = false;
    // Whatever the batch recorded no longer matches the device after this setup, so it is
    // forgotten and the next draw sets its texture and modes again.
    resetBatchState();
}

int RenderSystemDX8::testCooperativeLevel() {
    // After simulateDeviceLoss(2) the next two frames are skipped, and the third finds the count
    // at 0 and makes beginFrame reset the device. With no loss left to play out, the answer is
    // that a reset is due.
    if (mSimulatedLostFrames > 0) {
        --mSimulatedLostFrames;
        return COOPERATIVE_DEVICE_LOST;
    }
    return COOPERATIVE_NOT_RESET;
}

void RenderSystemDX8::simulateDeviceLoss(int lostFrames) {
    mDeviceLost = true;
    mSimulatedLostFrames = lostFrames;
}

void RenderSystemDX8::clearTarget(uint32_t buffers, const Color& color) {
    GL::clear(buffers, color.getRedFloat(), color.getGreenFloat(), color.getBlueFloat(), color.getAlphaFloat(),
              mColorWriteMask);
}

// Does not flush: vertices still in the batch would be drawn into the new target, so
// bindFrameTarget and bindBackBuffer flush before they call it. The projection depends on the
// target as well and has to be set again afterwards.
void RenderSystemDX8::bindRenderTarget(uint32_t framebuffer, int width, int height) {
    GL::bindFramebuffer(framebuffer, width, height);
    // The frame target's rows are top-down, so its GL rows count from the top as the area's do.
    const bool limited = framebuffer != 0 && framebuffer == mFrameTarget.getName() && sFrameArea[2] > 0 &&
                         sFrameArea[3] > 0;
    // Drawing is limited to sFrameArea only on the frame target and only when the area has a
    // positive width and height. For other targets the limit is lifted, or it would cut them off
    // as well.
    GL::setScissor(limited, sFrameArea[0], sFrameArea[1], sFrameArea[2], sFrameArea[3]);
    mBoundFramebuffer = framebuffer;
    mViewportWidth = width;
    mViewportHeight = height;
    // Which side is culled depends on whether an off-screen target is bound, so this follows the
    // update of mBoundFramebuffer.
    applyCullMode();
}

void RenderSystemDX8::bindFrameTarget() {
    flush();
    bindRenderTarget(mFrameTarget.getName(), mFrameTarget.getWidth(), mFrameTarget.getHeight());
}

void RenderSystemDX8::bindBackBuffer() {
    flush();
    const WindowInfo* info = mApplication->getWindowInfo();
    bindRenderTarget(0, info->clientWidth, info->clientHeight);
}

void RenderSystemDX8::clear(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha) {
    clearTarget(GL::kClearColour, Color(red, green, blue, alpha));
}

void RenderSystemDX8::beginFrame() {
    // Comes before the early returns, so draw frames left over are dropped even when this frame is
    // skipped.
    startWithoutDrawFrames();
    if (!mContext) {
        mFrameOpen = false;
        mFrameSkipped = true;
        return;
    }
    assertMainThread();
    if (mDeviceLost) {
        logf("DEVICE LOST!");
        // While the device counts as lost the frame stays closed: draw then returns early and
        // present leaves the window as it is. Otherwise the reset rebuilds the targets and clears
        // mDeviceLost, and this same frame goes on.
        int level = testCooperativeLevel();
        if (level == COOPERATIVE_DEVICE_LOST) {
            mFrameOpen = false;
            mFrameSkipped = true;
            return;
        }
        if (level == COOPERATIVE_NOT_RESET)
            reset();
    }
    bindRenderTarget(mFrameTarget.getName(), mFrameTarget.getWidth(), mFrameTarget.getHeight());
    // The depth-stencil joins the frame (cleared) at its first stencil use: see prepareStencil.
    if (mFrameTarget.getName())
        mFrameTarget.setDepthStencilAttached(false);
    // The alpha is forced to 255, so the frame starts opaque whatever the colour says: 0x00102030
    // clears as 0xFF102030.
    Color clearColor = mClearColor;
    clearColor.argb |= 0xFF000000u;
    clearTarget(mFrameTarget.isDepthStencilAttached() ? GL::kClearColour | GL::kClearDepth | GL::kClearStencil
                                                      : GL::kClearColour,
                clearColor);
    // Follows the binding of the frame target, because setProjection flips the rows for off-screen
    // targets.
    setDesignProjection();
    mVertexWritePointer = mStaging.data();
    mBatchVertexCount = 0;
    mBatchPrimitiveCount = 0;
    mTriangleCount = 0;
    mDrawCallCount = 0;
    mNormalMapPassDone = false;
    // The setting is copied once for each frame, so a call to setWireframe in the middle of a
    // frame cannot change how the rest of it is filled.
    mWireframeFill = mWireframe;
    GL::setWireframe(mWireframeFill);
    mFrameOpen = true;
    mFrameSkipped = false;
}

void RenderSystemDX8::present() {
    // A skipped frame has drawn nothing new, so swapping would show a stale or undefined back
    // buffer.
    if (mFrameSkipped)
        return;
    platform::swapWindow(mApplication->getWindowInfo()->window);
}

// The overdraw area adds up over the frame and starts again here, so it has to be read before the
// scene ends.
void RenderSystemDX8::endScene() { mOverdrawArea = 0.0f; }

void RenderSystemDX8::setSolidFill() {
    // What is batched so far was meant for the frame's own fill and is drawn before the change.
    // This also clears mWireframe, which endFrame saves beforehand and puts back at its end.
    flush();
    GL::setWireframe(false);
    mWireframe = false;
    if (mWireframeFill) {
        mWireframeFill = false;
        // In wireframe the white texture was bound while mBatchTexture named the real one.
        // Forgetting it makes the next draw bind its texture.
        mBatchTextureKnown = false;
    }
}

void RenderSystemDX8::setBlendMode(int32_t mode) {
    switch (mode) {
        case RenderData::BM_ALPHA: GL::setBlend(GL::Blend::Alpha); break;
        case RenderData::BM_COLOR: GL::setBlend(GL::Blend::Colour); break;
        case RenderData::BM_ADD: GL::setBlend(GL::Blend::Add); break;
        case RenderData::BM_OPAQUE: GL::setBlend(GL::Blend::None); break;
        default: return;  // the destination factor in force stays
    }
    // BM_UNCHANGED returns before this point, so a line drawn in that mode after an opaque quad
    // still goes without blending.
    mReplaceFactors = mode == RenderData::BM_OPAQUE;
    mBlendOff = mReplaceFactors;
}

void RenderSystemDX8::setTextureAddressMode(int32_t stage, int32_t mode) {
    if (stage != 0)
        return;  // only the batch stage carries an address mode
    // A value that is neither mirror nor clamp repeats the texture.
    GL::Wrap wrap = GL::Wrap::Repeat;
    if (mode == RenderData::AM_MIRROR)
        wrap = GL::Wrap::Mirror;
    else if (mode == RenderData::AM_CLAMP)
        wrap = GL::Wrap::Clamp;
    GL::setSamplerWrap(mSampler0, wrap);
}

void RenderSystemDX8::setCullMode(int32_t mode) {
    mCullMode = mode;
    applyCullMode();
}

void RenderSystemDX8::applyCullMode() {
    if (!mContext)
        return;
    // Only 1 and 2 cull; any other value draws both sides.
    if (mCullMode != 1 && mCullMode != 2) {
        GL::setCull(GL::Cull::None);
        return;
    }
    // Off-screen targets hold their rows top-down (the projection flips y), which reverses the
    // winding GL sees; the culled side is swapped with it so that it follows the screen.
    bool cullClockwise = mCullMode == 1;
    if (isOffscreenTargetBound())
        cullClockwise = !cullClockwise;
    GL::setCull(cullClockwise ? GL::Cull::Back : GL::Cull::Front);
}

void RenderSystemDX8::useProgram(uint32_t program) {
    // Passing 0 goes back to the built-in general program, which is variant 0, so mBoundVariant is
    // right for that case. Nothing is flushed here: vertices still in the batch would be drawn by
    // the new program.
    mActiveProgram = program;
    mBoundVariant = 0;
    if (mContext)
        GL::useProgram(program ? program : mProgram);
}

void RenderSystemDX8::bindStageTexture(int32_t stage, uint32_t handle) {
    GL::bindStageTexture(uint32_t(stage), handle ? handle : mWhiteTexture);
    // Stage 0 is the unit the batch draws from, so its record no longer holds and the next draw
    // has to bind again. Other stages leave the batch alone.
    if (stage == 0)
        mBatchTextureKnown = false;
}

void RenderSystemDX8::bindTextureForBatch(Texture* texture) {
    // In wireframe the lines show plain vertex colours, so white is bound; the record still names
    // the texture asked for, and batches split at the same places as with solid fill.
    uint32_t handle = (texture && !mWireframeFill) ? texture->getHandle() : 0;
    GL::bindTexture(handle ? handle : mWhiteTexture);
    mBatchTexture = texture;
    mBatchTextureKnown = true;
}

void RenderSystemDX8::setTransform(const Transform2D& t) {
    const Transform2D& c = mTransform;
    // A transform with a matrix counts as changed each time, because the matrix itself is not
    // compared. For the others a difference within FLT_EPSILON is ignored, which saves a flush
    // when the same view is set again.
    bool changed = (t.position - c.position).length() > FLT_EPSILON || std::fabs(t.angle - c.angle) > FLT_EPSILON ||
                   (t.scale - c.scale).length() > FLT_EPSILON || (t.hasMatrix != 0) != (c.hasMatrix != 0) ||
                   t.hasMatrix;
    if (!changed)
        return;
    // The batched vertices belong to the old view, and the matrix applies to a whole draw call, so
    // they are drawn before it changes.
    flush();
    mTransform = t;
    setDesignProjection();
}

// Builds the view in steps: flip y, move the origin to the centre, scale and rotate there, then
// move it back. Scale and angle therefore act around the middle of the given size, and on the
// position as well. Nothing is flushed here, so the batch has to be empty when this is called.
void RenderSystemDX8::setProjection(int width, int height) {
    const float W = float(width), H = float(height);
    const Transform2D& t = mTransform;
    mProjectionWidth = width;
    mProjectionHeight = height;
    // Holds when the view only shifts by whole units, so whole vertex coordinates stay whole. A
    // position of (3, 5) passes; (3.5, 5), any rotation or a scale of 2 does not.
    mProjectionWhole = !t.hasMatrix && t.angle == 0.0f && t.scale.x == 1.0f && t.scale.y == 1.0f &&
                       t.position.x == std::floor(t.position.x) && t.position.y == std::floor(t.position.y);
    // Pixel centres of GL already lie on texel centres: no half-pixel shift.
    Mat4 view = Mat4::scaling(1.0f, -1.0f, 1.0f) *
                Mat4::translation(t.position.x - W / 2.0f, H / 2.0f - t.position.y, 0.0f) *
                Mat4::scaling(t.scale.x, t.scale.y, 1.0f) * Mat4::rotationZ(t.angle * kPi / 180.0f) *
                Mat4::translation(W / 2.0f, H / 2.0f, 0.0f);
    // The 2D matrix is spread over a 4 x 4 one: its third row, the translation, moves to elements
    // 12 and 13. It stands on the left of the product, so vertices pass through it before the rest
    // of the view.
    if (t.hasMatrix) {
        const float* m = t.matrix.m;
        Mat4 extra = Mat4::identity();
        extra.m[0] = m[0];
        extra.m[1] = m[1];
        extra.m[4] = m[3];
        extra.m[5] = m[4];
        extra.m[12] = m[6];
        extra.m[13] = m[7];
        view = extra * view;
    }
    // With an identity transform at 800 x 600, the vertex (0, 0) leaves the view as (0, 600) and
    // is projected to (-1, 1), the top left corner; (800, 600) becomes (800, 0) and then (1, -1),
    // the bottom right.
    Mat4 viewProj = view * Mat4::orthoOffCenterLH(0.0f, W, 0.0f, H, 0.0f, 128.0f);
    // Off-screen targets keep the rows top-down (row 0 = top, as the original render textures).
    if (isOffscreenTargetBound())
        viewProj = viewProj * Mat4::scaling(1.0f, -1.0f, 1.0f);
    std::memcpy(mViewProj, viewProj.m, sizeof mViewProj);
    // Rows and columns are swapped for the shader, which moves the translation from elements 12
    // and 13 to 3 and 7.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            mShaderViewProj[r * 4 + c] = viewProj.m[c * 4 + r];
    if (mProgram) {
        // Uniforms belong to one program, so each variant gets its own copy of the matrix.
        // Counting down leaves variant 0 in use, as mBoundVariant then says. A program set by
        // useProgram is made current again but is not given the matrix here.
        for (int v = kBatchVariants - 1; v >= 0; --v) {
            GL::useProgram(mVariantPrograms[v]);
            GL::setUniformMatrixRows(mVariantProjMat[v], mShaderViewProj);
        }
        mBoundVariant = 0;
        if (mActiveProgram)
            GL::useProgram(mActiveProgram);
    }
}

void RenderSystemDX8::setDesignProjection() {
    const Point& design = ConfigManager::getInstance()->getCurrentPlatform().resolution;
    setProjection(design.x, design.y);
}

void RenderSystemDX8::draw(RenderData* data) {
    // The observer is called before any check, so it also sees data that is not drawn in the end,
    // for example outside a frame or with a texture that is not ready.
    if (sDrawObserver && data)
        sDrawObserver(data, sDrawObserverContext);
    if (!data || !mFrameOpen)
        return;
    // The area is taken from the data's own vertices, before a draw frame maps them, and also
    // counts data that the checks below leave out.
    if (mOverdrawCounting)
        countOverdraw(data);
    for (Texture* texture : data->getTextures())
        if (texture && !texture->isReady())
            return;  // drawn in a later frame, once uploaded
    if (!data->getVertexBuffer())
        return;
    const VertexBuffer& vertices = framedVertices(*data);
    // Tested after the draw frame has scaled the alpha, so anything inside a frame of alpha 0 is
    // dropped without costing a draw call.
    if (!hasVisibleVertex(vertices))
        return;
    TK_ASSERT(vertices.getStride() == mStride, "Render data in another vertex format than the device's");
    // A render data larger than the buffer goes in chunks of whole quads (or line pairs).
    const uint32_t total = vertices.getCount();
    // A total of MAX_BATCH_VERTICES + 4 gives one full chunk and one of 4. The mapped vertices
    // last only until the next framedVertices call, which is enough because each chunk is copied
    // at once.
    for (uint32_t first = 0; first < total; first += MAX_BATCH_VERTICES)
        appendVertices(data, vertices, first, std::min<uint32_t>(total - first, MAX_BATCH_VERTICES));
}

// Adds one chunk to the batch, or first closes the batch if the chunk needs another state.
// Everything that decides how a batch is drawn must be part of the comparison below; a state left
// out would be applied to vertices of both kinds.
void RenderSystemDX8::appendVertices(const RenderData* data, const VertexBuffer& vertices, uint32_t first,
                                     uint32_t count) {
    Texture* texture = data->getFirstTexture();
    // An empty texture list closes the batch at each call, while a list that holds a null entry
    // can join a batch that was also bound with null.
    const bool noTextures = data->getTextures().empty();
    // Only the built-in program and programs that say so read the texture at the vertices' own
    // coordinates.
    const bool point = texture && !mWireframeFill && (mActiveProgram == 0 || mProgramReadsVertexUV) &&
                       data->getPrimitiveType() == RenderData::PT_QUADS && isPixelExact() &&
                       quadsArePixelExact(vertices, first, count, *texture);
    bool close = noTextures || mBatchVertexCount + count > MAX_BATCH_VERTICES || !mBatchTextureKnown ||
                 texture != mBatchTexture || data->getBlendMode() != mBatchData.getBlendMode() ||
                 data->getPrimitiveType() != mBatchData.getPrimitiveType() ||
                 data->getAddressMode() != mBatchData.getAddressMode() || point != mBatchPoint;
    // White vertices go through the plain variant, which draws the same pixels for them. Where
    // every pixel comes out opaque (opaque texels or the white texture, vertices of alpha 255) an
    // alpha blend gives the source itself: such quads are drawn without blending or alpha test,
    // which the rasteriser does with far less work.
    int variant = 0;
    if (mActiveProgram == 0 && !mWireframeFill && (mFormatMask & VertexFormat::DIFFUSE)) {
        const VertexColours colours = vertexColours(vertices, first, count);
        if (colours.white)
            variant |= kPlainVariant;
        if (colours.opaque && (!texture || texture->isOpaque()) && data->getBlendMode() == RenderData::BM_ALPHA &&
            data->getPrimitiveType() == RenderData::PT_QUADS)
            variant |= kOpaqueVariant;
    }
    close = close || variant != mBatchVariant;
    if (close) {
        // The flush precedes each state change below, because the vertices waiting in the batch
        // need the state they were collected under. It also empties the batch, so a chunk of at
        // most MAX_BATCH_VERTICES fits.
        flush();
        mBatchVariant = variant;
        if (mActiveProgram == 0 && variant != mBoundVariant) {
            GL::useProgram(mVariantPrograms[variant]);
            mBoundVariant = variant;
        }
        if (point != mSamplerPoint) {
            GL::setSamplerFilter(mSampler0, point);
            mSamplerPoint = point;
        }
        mBatchPoint = point;
        if (noTextures || !mBatchTextureKnown || texture != mBatchTexture)
            bindTextureForBatch(texture);
        // BM_UNCHANGED is recorded too, although it sets nothing. The next data with a real mode
        // then differs from the record and sets its mode on the device.
        if (data->getBlendMode() != mBatchData.getBlendMode()) {
            setBlendMode(data->getBlendMode());
            mBatchData.setBlendMode(data->getBlendMode());
        }
        // After the blend mode, whose factors switch blending on: an opaque batch (the first of
        // every frame among them) is drawn without it.
        const bool blendOff = (variant & kOpaqueVariant) != 0 || mReplaceFactors;
        // An opaque quad and a translucent one can both ask for BM_ALPHA, so setBlendMode is not
        // called between them. This comparison is what turns blending off for the first and on
        // again for the second.
        if (blendOff != mBlendOff) {
            GL::setBlendEnabled(!blendOff);
            mBlendOff = blendOff;
        }
        if (data->getPrimitiveType() != mBatchData.getPrimitiveType())
            mBatchData.setPrimitiveType(data->getPrimitiveType());
        if (data->getAddressMode() != mBatchData.getAddressMode()) {
            setTextureAddressMode(0, data->getAddressMode());
            mBatchData.setAddressMode(data->getAddressMode());
        }
    }
    std::memcpy(mVertexWritePointer + size_t(mBatchVertexCount) * mStride,
                vertices.getData() + size_t(first) * mStride, size_t(count) * mStride);
    mBatchVertexCount += count;
    // Eight quad vertices count as 2 primitives, a line of two vertices as 1.
    mBatchPrimitiveCount += data->getPrimitiveType() == RenderData::PT_QUADS ? count / 4 : count - 1;
}

void RenderSystemDX8::flush() {
    if (mBatchVertexCount == 0)
        return;
    // Outside a frame no target is ready to draw into, so the waiting vertices are thrown away and
    // not kept for the next frame.
    if (!mFrameOpen) {
        mBatchVertexCount = 0;
        mBatchPrimitiveCount = 0;
        return;
    }
    assertMainThread();
    // Batches are appended to the stream buffer without synchronisation; when it is full its
    // store is orphaned and filling starts over: the driver never waits for earlier batches.
    const size_t bytes = size_t(mBatchVertexCount) * mStride;
    // A batch must lie in one piece. With 100 vertices of room left, a batch of 120 starts over at
    // 0, while one of exactly 100 still fits.
    const bool orphan = mStreamOffset + mBatchVertexCount > STREAM_VERTICES;
    if (orphan)
        mStreamOffset = 0;
    GL::writeStream(mStream, size_t(STREAM_VERTICES) * mStride, orphan, size_t(mStreamOffset) * mStride,
                    mStaging.data(), bytes);
    mTriangleCount += 2 * mBatchPrimitiveCount;
    mDrawCallCount += 1;
    if (sBatchObserver) {
        // The view points into the staging array and at mViewProj, which later draws overwrite, so
        // an observer has to copy what it wants to keep. It is called before the draw itself.
        BatchView view;
        view.vertices = mStaging.data();
        view.vertexCount = mBatchVertexCount;
        view.formatMask = mFormatMask;
        view.stride = mStride;
        view.lines = mBatchData.getPrimitiveType() == RenderData::PT_LINES;
        view.texture = mWireframeFill ? nullptr : mBatchTexture;
        view.blendMode = mBatchData.getBlendMode();
        view.blending = !mBlendOff;
        view.nearestTexel = mSamplerPoint;
        view.addressMode = mBatchData.getAddressMode();
        view.program = mActiveProgram;
        view.framebuffer = mBoundFramebuffer;
        view.frameTarget = mBoundFramebuffer != 0 && mBoundFramebuffer == mFrameTarget.getName();
        view.targetWidth = mViewportWidth;
        view.targetHeight = mViewportHeight;
        view.viewProjection = mViewProj;
        sBatchObserver(view, sBatchObserverContext);
    }
    // Each quad takes 6 indices, so 3 quads draw 18, counted from the batch's place in the stream.
    // Lines use no indices and need vertices in pairs: of 5 vertices, 4 are drawn.
    if (mBatchData.getPrimitiveType() == RenderData::PT_QUADS)
        GL::drawIndexedTriangles(6 * std::min<uint32_t>(mBatchPrimitiveCount, MAX_BATCH_QUADS), int32_t(mStreamOffset));
    else if (mBatchData.getPrimitiveType() == RenderData::PT_LINES)
        GL::drawLines(int32_t(mStreamOffset), mBatchVertexCount / 2 * 2);
    // The next batch is written behind this one, because the GPU may still be reading the vertices
    // just drawn.
    mStreamOffset += mBatchVertexCount;
    mBatchVertexCount = 0;
    mBatchPrimitiveCount = 0;
}

void RenderSystemDX8::drawFrameSprite(const Vector2<float>& size, const Vector2<float>& offset) {
    if (!mFrameSprite)
        return;
    // Size and offset are in window pixels, so the window's projection must be set first. The
    // sprite goes through draw like any other and may wait in the batch until the caller flushes.
    mFrameSprite->setSize(size);
    mFrameSprite->setPosition(offset);
    mFrameSprite->render();
}

bool RenderSystemDX8::canCopyFrameTarget(const Vector2<float>& size, const Vector2<float>& offset) const {
    const int width = mFrameTarget.getWidth(), height = mFrameTarget.getHeight();
    // A copy cannot scale, place at a fraction of a pixel or run a shader, so each of these rules
    // it out, and the window must be the bound target. A frame of 1024 x 768 shown at that size at
    // offset (448, 156) qualifies.
    return mFrameTarget.getName() && !isOffscreenTargetBound() && mActiveProgram == 0 && size.x == float(width) &&
           size.y == float(height) && offset.x == std::floor(offset.x) && offset.y == std::floor(offset.y);
}

bool RenderSystemDX8::frameCopyCoversWindow(const Vector2<float>& size, const Vector2<float>& offset) const {
    // The viewport size stands for the window here, so the back buffer has to be bound before this
    // is asked. A frame with bars beside it is smaller than the window and gives false.
    return canCopyFrameTarget(size, offset) && offset.x == 0.0f && offset.y == 0.0f &&
           size.x == float(mViewportWidth) && size.y == float(mViewportHeight);
}

bool RenderSystemDX8::copyFrameTarget(const Vector2<float>& size, const Vector2<float>& offset) {
    if (!canCopyFrameTarget(size, offset))
        return false;
    flush();  // what was drawn under the frame goes first, as the sprite would cover it
    // The offset counts from the top of the window while GL counts window rows from the bottom, so
    // the window height goes along with it.
    mFrameTarget.copyToWindow(int(offset.x), int(offset.y), mViewportHeight);
    return true;
}

}  // namespace TK
