#pragma once
#include "Mutex.h"
#include "Singleton.h"

namespace TK {

// Decodes the frames of the registered video surfaces and uploads them at the end of a frame.
class VideoSurfaceStreamer : public Singleton<VideoSurfaceStreamer> {
public:
    VideoSurfaceStreamer();
    ~VideoSurfaceStreamer() override;

    // Main thread, from the render device's end of frame: copies newly decoded frames into the
    // surfaces' textures.
    void uploadSurfaces();

private:
    Mutex mMutex;
};

}  // namespace TK
