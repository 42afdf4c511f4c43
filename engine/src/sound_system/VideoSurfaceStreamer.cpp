/*
 * Keeps a list of open movies and moves their frames along in two steps: a worker thread
 * repeatedly runs a pass that decodes, and the render device's end of frame uploads what was
 * decoded. Both steps, and creating or releasing a surface, hold one mutex, so a release cannot
 * delete a surface in the middle of a pass or an upload. Live surfaces fill the first mCount slots
 * without gaps, which the loops rely on.
 */
#include "sound_system/VideoSurfaceStreamer.h"

#include "ApplicationHost.h"
#include "File.h"
#include "FileSystem.h"
#include "LogSystem.h"
#include "RenderSystem.h"
#include "sound_system/VideoSurface.h"

namespace TK {

namespace {

// The render device's end of frame uploads the decoded frames of the streamer that runs.
void uploadRunningStreamer() {
    if (VideoSurfaceStreamer* streamer = VideoSurfaceStreamer::instancePointer())
        streamer->uploadSurfaces();
}

}  // namespace

VideoSurfaceStreamer::VideoSurfaceStreamer() {
    RenderSystem::setFrameEndUpload(uploadRunningStreamer);
    mMutex.init(1);
    // Started last, because the worker's passes lock the mutex and need it initialised.
    mWorker.start(&VideoSurfaceStreamer::workerRoutine, this);
}

VideoSurfaceStreamer::VideoSurfaceStreamer(WithoutWorker) {
    RenderSystem::setFrameEndUpload(uploadRunningStreamer);
    mMutex.init(1);
}

VideoSurfaceStreamer::~VideoSurfaceStreamer() {
    mStop.store(true);
    // Joined before the lock is taken: a pass needs the same mutex, so joining while holding it
    // could wait for ever.
    mWorker.join();
    ScopedLock lock(&mMutex);
    for (int i = 0; i < mCount; ++i) {
        delete mSurfaces[i];
        mSurfaces[i] = nullptr;
    }
    mCount = 0;
}

void VideoSurfaceStreamer::workerRoutine(void* self) {
    auto* streamer = static_cast<VideoSurfaceStreamer*>(self);
    while (!streamer->mStop.load()) {
        const ApplicationHost* application = runningApplication();
        const bool active = application && application->isActive();
        const bool worked = streamer->runPass(active);
        // Sleeps after runPass has released the mutex. The stop flag is read again only
        // afterwards, so shutdown may wait out an idle sleep of 100 ms.
        Thread::sleep(worked ? BUSY_SLEEP_MS : IDLE_SLEEP_MS);
    }
}

bool VideoSurfaceStreamer::runPass(bool applicationActive) {
    ScopedLock lock(&mMutex);
    bool worked = false;
    for (int i = 0; i < mCount; ++i) {
        VideoSurface* surface = mSurfaces[i];
        if (surface->needsDecoding() && applicationActive) {
            surface->resumeClock();
            surface->advance();
            // Set even when advance() decoded nothing, so pacing is checked again after the short
            // sleep.
            worked = true;
        } else {
            surface->pauseClock();
        }
    }
    return worked;
}

VideoSurface* VideoSurfaceStreamer::createSurface(const std::string& videoFile) {
    ScopedLock lock(&mMutex);
    if (mCount >= MAX_SURFACES) {
        logf("ERROR: VideoSurfaceStreamer: no free surface for '%s'", videoFile.c_str());
        return nullptr;
    }
    FileSystem* files = FileSystem::instancePointer();
    File* file = files ? files->open(videoFile, "default") : nullptr;
    if (!file) {
        logf("ERROR: VideoSurfaceStreamer: cannot open the video '%s'", videoFile.c_str());
        return nullptr;
    }
    auto* surface = new VideoSurface(mShadersAllowed);
    if (surface->open(file) != 0) {
        logf("ERROR: VideoSurfaceStreamer: '%s' is not a playable movie", videoFile.c_str());
        delete surface;
        return nullptr;
    }
    mSurfaces[mCount++] = surface;
    return surface;
}

int VideoSurfaceStreamer::releaseSurface(VideoSurface* surface) {
    ScopedLock lock(&mMutex);
    for (int i = 0; i < mCount; ++i) {
        if (mSurfaces[i] != surface)
            continue;
        delete surface;
        for (int j = i; j + 1 < mCount; ++j)
            mSurfaces[j] = mSurfaces[j + 1];
        // With three surfaces, releasing slot 0 moves slots 1 and 2 down, then clears slot 2 and
        // leaves a count of 2.
        mSurfaces[--mCount] = nullptr;
        return 0;
    }
    return 1;
}

void VideoSurfaceStreamer::uploadSurfaces() {
    ScopedLock lock(&mMutex);
    for (int i = 0; i < mCount; ++i)
        mSurfaces[i]->upload();
}

int VideoSurfaceStreamer::getSurfaceCount() {
    ScopedLock lock(&mMutex);
    return mCount;
}

}  // namespace TK
