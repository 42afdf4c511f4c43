#pragma once
// The render device: frames are drawn off screen at the design size and fitted into the window.
#include "RenderSystemDX8.h"
#include "Singleton.h"

class Application;

namespace TK {

class RenderSystem : public RenderSystemDX8, public Singleton<RenderSystem> {
public:
    explicit RenderSystem(Application* application);
    ~RenderSystem() override;

    // After the window exists: the device, its capabilities and the first reset.
    int init();
    // Re-creates everything that depends on the window size and sets the fixed state; posts
    // engine notification 1.
    void reset();
    // Gives the textures of the batch and line data back and deletes their vertices.
    void releaseBatchData();
    // Fade, flush, the frame into the window at the screen fit, the texture pass.
    void endFrame();
    // One coloured line, drawn at once (its own draw call), in the blend mode in force.
    void drawLine(const Vector2<float>& from, const Vector2<float>& to, const Color& color);

private:
    void rebuildFadeData();
};

}  // namespace TK
