#pragma once
#include "Singleton.h"

class Application;

namespace TK {

// The render device: frames are drawn off screen at the design size and fitted into the window.
class RenderSystem : public Singleton<RenderSystem> {
public:
    explicit RenderSystem(Application* application);
    ~RenderSystem() override;

    int init();
    void reset();
    void releaseBatchData();
    void beginFrame();
    void endFrame();
    void present();

private:
    Application* mApplication;
};

}  // namespace TK
