#pragma once
#include <atomic>
#include <string>

#include "Mutex.h"
#include "Singleton.h"
#include "Thread.h"

namespace TK {

class VideoSurface;

// Owns the video surfaces, decodes their frames on one worker thread and uploads them at the end
// of a frame on the main thread.
class VideoSurfaceStreamer : public Singleton<VideoSurfaceStreamer> {
public:
    static constexpr int MAX_SURFACES = 127;
    // Worker pauses: while a movie plays (short, so the main thread gets the lock between passes)
    // and while nothing plays or the application is inactive.
    static constexpr unsigned BUSY_SLEEP_MS = 1;
    static constexpr unsigned IDLE_SLEEP_MS = 100;

    // Starts the worker thread.
    VideoSurfaceStreamer();
    // No worker: passes run only through runPass (tests).
    struct WithoutWorker {};
    explicit VideoSurfaceStreamer(WithoutWorker);
    ~VideoSurfaceStreamer() override;

    // Main thread. A surface playing the video resource (package "default"), or null when the
    // surfaces are all in use, the file is missing or it is no playable Theora movie.
    VideoSurface* createSurface(const std::string& videoFile);
    // 0 when the surface was found and deleted, 1 otherwise.
    int releaseSurface(VideoSurface* surface);
    // Main thread, from the render device's end of frame: copies newly decoded frames into the
    // surfaces' textures.
    void uploadSurfaces();
    // One worker pass: with the application active, every surface that needs decoding runs its
    // clock and pacing step; otherwise clocks pause. True when some surface was worked on.
    bool runPass(bool applicationActive);
    int getSurfaceCount();
    // Surfaces made from now on keep the processor path (checks of both paths).
    void setShadersAllowed(bool allowed) { mShadersAllowed = allowed; }

private:
    static void workerRoutine(void* self);

    VideoSurface* mSurfaces[MAX_SURFACES + 1] = {};
    int mCount = 0;
    Mutex mMutex;
    Thread mWorker;
    std::atomic<bool> mStop{false};
    bool mShadersAllowed = true;
};

}  // namespace TK
