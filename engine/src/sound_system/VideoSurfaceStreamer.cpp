#include "sound_system/VideoSurfaceStreamer.h"

namespace TK {

VideoSurfaceStreamer::VideoSurfaceStreamer() { mMutex.init(1); }
VideoSurfaceStreamer::~VideoSurfaceStreamer() = default;

void VideoSurfaceStreamer::uploadSurfaces() {
    ScopedLock lock(&mMutex);
    // No surface is registered.
}

}  // namespace TK
