#pragma once
// The device layer of the render system, on OpenGL 3.3 core (SDL2 context, libepoxy). It keeps
// the behaviour of the original device: frames drawn into an off-screen frame texture at the
// design size, one dynamic vertex buffer of 4000 vertices with a static quad index buffer,
// three blend modes, three address modes, the alpha test, render textures in top-down row order.
// GL itself is reached through the device layer (platform/GLDevice.h); names are GL names.
#include <cstdint>
#include <thread>
#include <vector>

#include <map>
#include <string>
#include <utility>

#include "ConfigManager.h"
#include "RenderSystemBase.h"
#include "ShaderProgram.h"
#include "platform/GLDevice.h"
#include "platform/GLFramebuffer.h"

namespace TK::platform {
struct NativeContext;
}

namespace TK {

class RenderSystemDX8 : public RenderSystemBase {
public:
    enum : uint32_t { MAX_BATCH_VERTICES = 4000, MAX_BATCH_QUADS = 1000 };
    // The GL buffer behind the batch holds this many vertices: batches are streamed into it.
    // (Kept small: the software rasteriser copies far more per draw from a large buffer.)
    enum : uint32_t { STREAM_VERTICES = MAX_BATCH_VERTICES * 4 };
    // Results of the cooperative-level test.
    enum CooperativeLevel : int { COOPERATIVE_OK = 0, COOPERATIVE_DEVICE_LOST = 1, COOPERATIVE_NOT_RESET = 2 };

    explicit RenderSystemDX8(ApplicationHost* application);
    ~RenderSystemDX8() override;

    // Creates the GL context on the application's window (three attempts), logs the
    // capabilities and resets the device.
    void createDevice();
    // Re-creates everything that depends on the window size and sets the fixed state (the
    // render system above does it: it also owns the texture manager's render textures).
    virtual void reset() = 0;
    void logCapabilities();
    // Compiles the batch vertex shader with fragmentSource and links them; 0 with the log in error on failure.
    uint32_t buildBatchProgram(const char* fragmentSource,
                               const std::vector<std::pair<uint32_t, const char*>>& locations, std::string* error);

    // Starts a frame: binds and clears the frame texture. While the device is lost the frame is
    // skipped: then draw, flush, the drawing part of the frame end and present do nothing.
    void beginFrame();
    void present();
    bool isFrameOpen() const { return mFrameOpen; }
    bool isDeviceLost() const { return mDeviceLost; }

    // Clears the current target's colour to the ARGB bytes (depth 1.0, stencil 0 untouched).
    void clear(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha);
    // Flushes and makes the window's back buffer the target.
    void bindBackBuffer();
    // Flushes and binds the frame texture with its depth-stencil (the frame start's target).
    void bindFrameTarget();
    // Binds an off-screen target (fbo != 0, rows kept top-down) or the back buffer (0) and sets
    // the viewport to it. Does not flush.
    void bindRenderTarget(uint32_t framebuffer, int width, int height);
    bool isOffscreenTargetBound() const { return mBoundFramebuffer != 0; }

    void draw(RenderData* data);
    void flush();
    // Test seam: a function that sees every render data handed to draw, before anything else
    // (frame state, textures, visibility) is looked at. Null switches it off.
    using DrawObserver = void (*)(const RenderData* data, void* context);
    static void setDrawObserver(DrawObserver observer, void* context) {
        sDrawObserver = observer;
        sDrawObserverContext = context;
    }
    // Test seam: from the next frame's start, draws into the frame target reach only the rectangle
    // of width x height pixels whose top-left pixel is (left, top); a width or height of 0 lets
    // them reach all of it again. For tests that read part of a frame back: the software
    // rasteriser skips the work outside, and the pixels inside are those of the whole frame. The
    // clears still cover the whole target.
    static void setFrameArea(int left, int top, int width, int height) {
        sFrameArea[0] = left;
        sFrameArea[1] = top;
        sFrameArea[2] = width;
        sFrameArea[3] = height;
    }

    // Benchmark seam: a function that sees every batch as it goes to the driver, with the state
    // the device chose for it. The vertices are in the device's vertex format (mask and stride
    // given); the matrix (row vectors) maps their positions to the bound target. Null switches it off.
    struct BatchView {
        const uint8_t* vertices = nullptr;
        uint32_t vertexCount = 0;
        uint32_t formatMask = 0;
        uint32_t stride = 0;
        bool lines = false;             // line pairs; otherwise quads of four vertices
        const Texture* texture = nullptr;  // none: the white texture
        int32_t blendMode = 0;          // the RenderData blend mode the batch was given
        bool blending = true;           // false: the source replaces the destination
        bool nearestTexel = false;      // sampled at the nearest texel rather than filtered
        int32_t addressMode = 0;        // RenderData::AM_WRAP, AM_MIRROR or AM_CLAMP
        uint32_t program = 0;           // 0: the built-in batch program
        uint32_t framebuffer = 0;       // 0: the window
        bool frameTarget = false;       // the framebuffer is the frame texture's
        int targetWidth = 0;
        int targetHeight = 0;
        const float* viewProjection = nullptr;
    };
    using BatchObserver = void (*)(const BatchView& batch, void* context);
    static void setBatchObserver(BatchObserver observer, void* context) {
        sBatchObserver = observer;
        sBatchObserverContext = context;
    }

    void setTransform(const Transform2D& transform);
    void setProjection(int width, int height);
    void setDesignProjection();

    // 0 alpha, 1 color, 2 add; any other value leaves the destination factor as it is.
    void setBlendMode(int32_t mode);
    // 0 wrap, 1 mirror, 2 clamp, any other wrap. Stage 0 is the batch stage.
    void setTextureAddressMode(int32_t stage, int32_t mode);
    void setSolidFill();
    // 1 culls triangles that are clockwise on screen, 2 counter-clockwise ones, other none. The
    // winding follows the screen in off-screen targets too. Does not flush.
    void setCullMode(int32_t mode);
    void endScene();

    // The projection maps one unit to one pixel of the bound target, on whole pixels: sprites
    // drawn there at one texel per pixel (UIFont's glyphs, the frame texture) come out the same
    // whatever the filter, and their batches are sampled at the nearest texel, which costs a
    // software rasteriser far less than linear filtering.
    bool isPixelExact() const {
        return mProjectionWhole && mProjectionWidth == mViewportWidth && mProjectionHeight == mViewportHeight;
    }

    // The open batch holds vertices and is drawn with stage 0 sampled at the nearest texel (its
    // quads fall one texel per pixel on whole pixels).
    bool isBatchPointSampled() const { return mBatchVertexCount > 0 && mBatchPoint; }

    // Draws the frame texture at the fitted size and offset (window pixels).
    void drawFrameSprite(const Vector2<float>& size, const Vector2<float>& offset);
    // Copies the frame target into the bound window framebuffer when the fit shows it at one
    // pixel per pixel on whole pixels, where drawing the opaque frame sprite gives the same pixels;
    // false (nothing done) otherwise.
    bool copyFrameTarget(const Vector2<float>& size, const Vector2<float>& offset);
    bool canCopyFrameTarget(const Vector2<float>& size, const Vector2<float>& offset) const;
    // With the window bound: the copy above would fill the whole window (nothing of a clear
    // before it would be left).
    bool frameCopyCoversWindow(const Vector2<float>& size, const Vector2<float>& offset) const;

    // Binds a texture name (0: the white texture) on a stage outside the batch state.
    void bindStageTexture(int32_t stage, uint32_t handle);
    // The program draws use (0: the built-in batch program).
    void useProgram(uint32_t program);
    uint32_t getBatchProgram() const { return mProgram; }
    uint32_t getWhiteTexture() const { return mWhiteTexture; }
    // The frame texture (top-down rows, alpha reads 1) and its size.
    uint32_t getFrameTextureHandle() const { return mFrameColour; }
    Texture* getFrameTexture() const { return mFrameTexture; }
    const GL::Framebuffer& getFrameTarget() const { return mFrameTarget; }
    uint32_t getVertexShaderUsage() const { return mVertexShaderUsage; }

    // The GL version does not lose its device; tests simulate a loss: the next lostFrames frame
    // starts find the device lost, the one after that asks for a reset.
    void simulateDeviceLoss(int lostFrames);
    // Test switch, before createDevice: report both shader models as not supported.
    static void setShadersUnsupportedForTests(bool unsupported) { sForceNoShaders = unsupported; }

    // --- Stencil masks and clips, colour write mask (RenderSystemStencil.cpp) ---
    // Mask: what is drawn next writes 1 into the stencil and nothing into colour.
    void beginStencilMask();
    void endStencilMask();
    // Clip: what is drawn next shows only where the mask was drawn.
    void beginStencilClip();
    void endStencilClip();
    // Clears the stencil of the current target to 0; does not flush.
    void clearStencil();
    void setColorWriteMask(bool red, bool green, bool blue, bool alpha);
    void restoreColorWriteMask();
    // Normal-map pass: drawables paint displacement colours into the normal-map texture; the
    // first pass of a frame clears it to the flat normal (127, 127, 255, 0).
    bool isNormalMapPassAvailable() const { return areShadersSupported() && mDistortionEnabled; }
    void beginNormalMapPass();
    void endNormalMapPass();
    bool isNormalMapPassDone() const { return mNormalMapPassDone; }
    Texture* getNormalMapTexture() const { return mNormalMapTexture; }
    const GL::Framebuffer& getNormalMapTarget() const { return mNormalMapTarget; }

    // --- Shaders (RenderSystemShaders.cpp); results 0 success, 1 failure ---
    int createPixelShader(PixelShaderRecord* record, const char* text);
    int createVertexShader(VertexShader* shader, const char* text);
    int deletePixelShader(PixelShaderRecord* record);
    int deleteVertexShader(VertexShader* shader);
    void setPixelShader(PixelShaderRecord* record);
    void clearPixelShader();
    void setVertexShader(VertexShader* shader);
    void clearVertexShader();
    void bindShaderProgram(ShaderProgram* program);
    void unbindShaderProgram(ShaderProgram* program);
    int bindShaderConstant(ShaderProgram* program, ShaderConstant* constant, const char* name,
                           uint32_t registerNumber);
    // count 4: a 4 x 4 matrix given row by row (the stored shader view-projection); otherwise
    // count vectors of 4 floats.
    int setVertexShaderConstant(ShaderConstant* constant, const float* data, uint32_t count);
    // Binds a texture (null: none) on a stage outside the batch state; does not flush.
    void setTexture(int32_t stage, Texture* texture);
    int linkShaderProgram(ShaderProgram* program);

protected:
    int testCooperativeLevel();
    void createBuffers();
    void releaseBuffers();
    void createFrameTarget(int width, int height, int depthWidth, int depthHeight);
    void releaseFrameTarget();
    void setFixedState();
    void bindTextureForBatch(Texture* texture);
    // Appends vertices [first, first + count) of `vertices` (the data's own, or their framed copy)
    // with the data's texture and state.
    void appendVertices(const RenderData* data, const VertexBuffer& vertices, uint32_t first, uint32_t count);
    void applyCullMode();
    void clearTarget(uint32_t buffers, const Color& color);  // GL::ClearBits
    // Gives the bound frame target its depth-stencil, cleared, before the frame's first stencil
    // use (frames without stencil draw on the rasteriser's cheaper path without it).
    void prepareStencil();
    void assertMainThread() const;
    static bool checkResult(int result) { return result < 0; }

    // Device record.
    platform::NativeContext* mContext = nullptr;
    bool mDeviceLost = false;
    bool mFrameOpen = false;     // between a frame start that ran and the frame end
    bool mFrameSkipped = false;  // the last frame start found the device lost
    int mSimulatedLostFrames = 0;
    uint32_t mVertexShaderUsage = 0;
    uint32_t mFormatMask = ConfigManager::kDefaultVertexFormat;
    uint32_t mStride = 24;
    std::vector<uint8_t> mStaging;  // the "locked" dynamic vertex buffer
    GL::StreamBuffers mStream;
    uint32_t mStreamOffset = 0;  // in vertices
    uint32_t mProgram = 0;
    int32_t mProjMatLocation = -1;
    // Variants of the built-in batch program, by the flags below; variant 0 is mProgram.
    enum : int { kPlainVariant = 1, kOpaqueVariant = 2, kBatchVariants = 4 };
    // kPlainVariant: opaque white vertices (the texel alone, no colour product); kOpaqueVariant:
    // every pixel comes out with alpha 1 (no alpha test; the batch is drawn without blending).
    uint32_t mVariantPrograms[kBatchVariants] = {};
    int32_t mVariantProjMat[kBatchVariants] = {-1, -1, -1, -1};
    int mBoundVariant = 0;    // the variant in use while the built-in program is active
    int mBatchVariant = 0;    // the variant of the open batch
    bool mBlendOff = false;   // blending is switched off (an opaque batch, or the factors below)
    bool mReplaceFactors = false;  // the blend mode in force is BM_OPAQUE (the source replaces)
    uint32_t mActiveProgram = 0;
    uint32_t mWhiteTexture = 0;
    uint32_t mSampler0 = 0;
    bool mSamplerPoint = false;  // mSampler0 samples the nearest texel
    bool mProgramReadsVertexUV = false;  // the bound program reads stage 0 at the vertex coordinates
    bool mBatchPoint = false;    // the open batch is drawn with point sampling
    int mViewportWidth = 0;
    int mViewportHeight = 0;
    int mProjectionWidth = 0;
    int mProjectionHeight = 0;
    bool mProjectionWhole = false;  // the transform moves by whole units only
    uint32_t mFrameColour = 0;
    GL::Framebuffer mFrameTarget;
    Texture* mFrameTexture = nullptr;  // wraps mFrameColour for the batch
    Sprite* mFrameSprite = nullptr;  // draws the frame texture into the window
    uint32_t mBoundFramebuffer = 0;  // the framebuffer drawn into: 0 the window's
    bool mWireframeFill = false;  // the fill mode in force: lines, drawn untextured
    int32_t mCullMode = 0;
    float mViewProj[16];
    std::thread::id mMainThread;
    static inline bool sForceNoShaders = false;
    static inline DrawObserver sDrawObserver = nullptr;
    static inline void* sDrawObserverContext = nullptr;
    static inline int sFrameArea[4] = {0, 0, 0, 0};  // left, top, width, height (setFrameArea)
    static inline BatchObserver sBatchObserver = nullptr;
    static inline void* sBatchObserverContext = nullptr;

    // Normal-map target and shader state (RenderSystemStencil.cpp, RenderSystemShaders.cpp).
    void createNormalMapTarget(int width, int height);
    void releaseNormalMapTarget();
    void applyShaders();
    uint32_t programForPair(uint32_t vertexShader, uint32_t pixelShader, std::string* error);
    void dropProgramsUsing(uint32_t shader);
    void releaseShaderObjects();
    GL::Framebuffer mNormalMapTarget;
    uint32_t mNormalMapColour = 0;
    RenderTarget mRenderTargets[8];
    uint32_t mCurrentPixelShader = 0;
    uint32_t mCurrentVertexShader = 0;
    uint32_t mBuiltInVertexShader = 0;
    uint32_t mBuiltInPixelShader = 0;
    std::map<std::pair<uint32_t, uint32_t>, uint32_t> mLinkedPrograms;  // (vertex, pixel) -> program
};

}  // namespace TK
