#include "RenderSystem.h"

#include <algorithm>

#include "ApplicationHost.h"
#include "ConfigManager.h"
#include "LogSystem.h"
#include "NotificationDispatcher.h"
#include "ScreenFit.h"
#include "Sprite.h"
#include "SpriteManager.h"
#include "Texture.h"
#include "TextureManager.h"
#include "platform/GLContext.h"

namespace TK {

namespace {

// The end-of-frame upload of a manager above the render device (the video streamer's surfaces).
void (*sFrameEndUpload)() = nullptr;
bool sFramesKeptOffWindow = false;

}  // namespace

void RenderSystem::setFrameEndUpload(void (*upload)()) { sFrameEndUpload = upload; }

void RenderSystem::setFramesKeptOffWindow(bool kept) { sFramesKeptOffWindow = kept; }

RenderSystem::RenderSystem(ApplicationHost* application) : RenderSystemDX8(application) {}

RenderSystem::~RenderSystem() {
    // The program's shaders go while the context still exists (the device layer ends it).
    delete mDistortionProgram;
    mDistortionProgram = nullptr;
}

int RenderSystem::init() {
    createDevice();
    createDistortionShader();
    return 0;
}

void RenderSystem::reset() {
    if (!mContext)
        return;  // no device yet: the window layer may re-apply its mode before init
    logf("Resetting DirectX device...");
    flush();
    // The frame target and its depth-stencil are tied to the window size: drop them.
    releaseFrameTarget();
    releaseNormalMapTarget();
    TextureManager* textures = TextureManager::instancePointer();
    if (textures)
        textures->flushDestroyQueue();
    releaseBuffers();
    // Render textures of the texture manager are made again for the new device state.
    if (textures)
        textures->releaseRenderTextures();

    // The back buffer is the window record's window at its current client size.
    const WindowInfo* info = mApplication->getWindowInfo();
    if (mContext && info->window)
        platform::makeCurrent(info->window, mContext);
    logf("RenderSystem::reset, mWndWidth %i, mWndHeight %i", info->clientWidth, info->clientHeight);

    // New frame target: min(window, design) per axis, the depth-stencil at the design size.
    const Point& design = ConfigManager::getInstance()->getCurrentPlatform().resolution;
    int width = std::max(1, std::min(info->clientWidth, design.x));
    int height = std::max(1, std::min(info->clientHeight, design.y));
    createFrameTarget(width, height, design.x, design.y);
    createNormalMapTarget(width, height);
    if (textures)
        textures->restoreRenderTextures();

    createBuffers();
    setFixedState();

    mTriangleCount = 0;
    mDrawCallCount = 0;
    mDeviceLost = false;
    mBatchVertexCount = 0;
    mBatchPrimitiveCount = 0;

    rebuildFadeData();

    if (EngineNotificationDispatcher* dispatcher = EngineNotificationDispatcher::instancePointer())
        dispatcher->post(EngineNotification{1});
    logf("Resetting done.");
}

void RenderSystem::rebuildFadeData() {
    destroyDeviceSprite(mFadeSprite);
    const Point& design = ConfigManager::getInstance()->getCurrentPlatform().resolution;
    mFadeSprite = createDeviceSprite(nullptr);
    mFadeSprite->setColor(Color(0.0f, 0.0f, 0.0f, 1.0f));
    mFadeSprite->setSize(Vector2<float>(float(design.x), float(design.y)));
}

void RenderSystem::releaseBatchData() {
    mBatchData.release();
    mLineData.release();
}

void RenderSystem::endFrame(const std::function<void()>& overWindow) {
    if (!mContext)
        return;
    const bool wireframe = mWireframe;
    setSolidFill();
    if (mFrameOpen) {
        if (mFadeSprite && mFadeLevel < 1.0f) {
            mFadeSprite->setColor(Color(0.0f, 0.0f, 0.0f, 1.0f - mFadeLevel));
            mFadeSprite->render();
        }
        flush();
    }
    if (mFrameOpen && !sFramesKeptOffWindow) {
        Vector2<float> size, offset;
        float scale = 0.0f;
        computeScreenFit(size, offset, scale);
        bindBackBuffer();
        // Through the distortion program when a normal-map pass ran in this frame.
        const bool distort = isNormalMapPassAvailable() && mNormalMapPassDone && mDistortionProgram &&
                             mDistortionProgram->isReady();
        // The window is cleared for the bars beside the frame; a copy of the frame over all of
        // it leaves nothing of the clear.
        if (distort || !frameCopyCoversWindow(size, offset))
            clear(0, 0, 0, 0);

        const Transform2D saved = mTransform;
        mTransform = Transform2D();
        const WindowInfo* info = mApplication->getWindowInfo();
        setProjection(int(info->clientWidth), int(info->clientHeight));
        mApplication->beforeFrameBlit(size, offset);

        if (distort)
            bindDistortion();
        // An exact copy when the frame is shown at one pixel per pixel, the opaque sprite otherwise.
        if (distort || !copyFrameTarget(size, offset))
            drawFrameSprite(size, offset);
        flush();
        if (distort)
            unbindDistortion();

        if (overWindow) {
            // Design units onto window pixels: scaled by the fit, moved by its offset.
            mTransform = Transform2D();
            mTransform.hasMatrix = 1;
            mTransform.matrix = Matrix3(scale, 0.0f, 0.0f, 0.0f, scale, 0.0f, offset.x, offset.y, 1.0f);
            setProjection(int(info->clientWidth), int(info->clientHeight));
            overWindow();
            flush();
            mTransform = Transform2D();
            setProjection(int(info->clientWidth), int(info->clientHeight));
        }
        mApplication->drawCursor(scale);
        flush();
        mTransform = saved;
    }
    if (mFrameOpen)
        endScene();
    if (TextureManager* textures = TextureManager::instancePointer())
        textures->update();
    if (void (*upload)() = sFrameEndUpload)
        upload();
    resetBatchState();
    mTriangleCount = 0;
    mDrawCallCount = 0;
    mBatchVertexCount = 0;
    mBatchPrimitiveCount = 0;
    mWireframe = wireframe;
    mFrameOpen = false;
}

void RenderSystem::drawLine(const Vector2<float>& from, const Vector2<float>& to, const Color& color) {
    if (!mLineData.getVertexBuffer()) {
        mLineData.setPrimitiveType(RenderData::PT_LINES);
        mLineData.setBlendMode(RenderData::BM_UNCHANGED);
        mLineData.getTextures().assign(1, nullptr);
        VertexBuffer* vb = mLineData.createVertexBuffer(2);
        for (uint32_t i = 0; i < 2; ++i)
            vb->texCoord(i)[0] = vb->texCoord(i)[1] = 0.0f;
    }
    VertexBuffer* vb = mLineData.getVertexBuffer();
    float* p0 = vb->position(0);
    float* p1 = vb->position(1);
    p0[0] = from.x;
    p0[1] = from.y;
    p0[2] = 0.0f;
    p1[0] = to.x;
    p1[1] = to.y;
    p1[2] = 0.0f;
    *vb->color(0) = color.argb;
    *vb->color(1) = color.argb;
    draw(&mLineData);
    flush();
}

}  // namespace TK
