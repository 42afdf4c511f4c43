#include "sound_system/VideoPlayer.h"

namespace TK {

VideoPlayer::VideoPlayer() { mMutex.init(1); }
VideoPlayer::~VideoPlayer() = default;

void VideoPlayer::update() { ScopedLock lock(&mMutex); }

void VideoPlayer::render() {
    ScopedLock lock(&mMutex);
    // No movie is queued: nothing to draw.
}

}  // namespace TK
