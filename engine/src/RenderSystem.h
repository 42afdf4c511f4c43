#pragma once
// The render device: frames are drawn off screen at the design size and fitted into the window.
#include <functional>

#include "RenderSystemDX8.h"
#include "Singleton.h"


namespace TK {

class RenderSystem : public RenderSystemDX8, public Singleton<RenderSystem> {
public:
    explicit RenderSystem(ApplicationHost* application);
    ~RenderSystem() override;

    // After the window exists: the device, its capabilities and the first reset.
    int init();
    // Re-creates everything that depends on the window size and sets the fixed state; posts
    // engine notification 1.
    void reset() override;
    // Gives the textures of the batch and line data back and deletes their vertices.
    void releaseBatchData();
    // Fade, flush, the frame into the window at the screen fit, `overWindow` (when given), the
    // cursor, the texture pass, then the upload set below. `overWindow` draws on the window in
    // design units, placed and scaled as the screen fit places the frame, on top of the frame and
    // of the bars beside it: what it draws beyond the design's edges shows on the bars, where
    // the frame itself is cut off.
    void endFrame(const std::function<void()>& overWindow = {});
    // The end-of-frame upload of a manager above the render device (the video streamer sets its
    // surfaces' upload when it is made); null for none.
    static void setFrameEndUpload(void (*upload)());
    // Test seam: while set, a frame ends in the frame target and goes no further (the window is
    // neither cleared nor drawn into, nor the cursor drawn), for tests that read the frame target
    // back and never look at the window.
    static void setFramesKeptOffWindow(bool kept);
    // One coloured line, drawn at once (its own draw call), in the blend mode in force.
    void drawLine(const Vector2<float>& from, const Vector2<float>& to, const Color& color);

    // Shader files and programs (RenderSystemShaders.cpp). Paths are resource names in package
    // "default"; a null path or text leaves that shader out.
    int loadPixelShaderFile(PixelShaderRecord* record, const char* path);
    int loadVertexShaderFile(VertexShader* shader, const char* path);
    int loadShaderProgram(ShaderProgram* program, const char* pixelShaderPath, const char* vertexShaderPath);
    int createShaderProgram(ShaderProgram* program, const char* pixelShaderText, const char* vertexShaderText);
    int releaseShaderProgram(ShaderProgram* program);
    // The built-in distortion program (pixel shader only); made by init.
    int createDistortionShader();
    void bindDistortion();
    void unbindDistortion();
    ShaderProgram* getDistortionProgram() const { return mDistortionProgram; }

private:
    void rebuildFadeData();
    ShaderProgram* mDistortionProgram = nullptr;
};

}  // namespace TK
