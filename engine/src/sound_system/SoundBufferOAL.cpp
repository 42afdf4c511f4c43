/*
 * Counts the uses of one chunk and ties the life of its OpenAL buffer to that count. The first use
 * asks the resource to fill the chunk, and the buffer is deleted when the count returns to zero.
 * Only create sets the created flag, so after a failed fill the next use tries again.
 */
#include "sound_system/SoundBufferOAL.h"

#include <AL/al.h>

#include "sound_system/SoundDeviceOAL.h"
#include "sound_system/SoundResourceOAL.h"

namespace TK {

void SoundBufferOAL::setup(SoundResourceOAL* resource, int64_t firstFrame, int frameCount) {
    mResource = resource;
    mFirstFrame = firstFrame;
    mFrameCount = frameCount;
}

void SoundBufferOAL::acquire() {
    ++mUseCount;
    if (!mCreated && mResource)
        mResource->fillChunk(this);
}

void SoundBufferOAL::release() {
    if (--mUseCount <= 0) {
        mUseCount = 0;
        destroy();
    }
}

bool SoundBufferOAL::create(const void* samples, int byteSize, int sampleRate, int channels) {
    alGenBuffers(1, &mName);
    if (TK_AL_FAILED()) {
        mName = 0;
        return false;
    }
    alBufferData(mName, channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, samples, byteSize, sampleRate);
    if (TK_AL_FAILED()) {
        alDeleteBuffers(1, &mName);
        // Reading the error clears it, so a failed delete is not blamed on the next call checked.
        TK_AL_FAILED();
        mName = 0;
        return false;
    }
    mByteSize = byteSize;
    mCreated = true;
    return true;
}

void SoundBufferOAL::destroy() {
    if (mCreated) {
        alDeleteBuffers(1, &mName);
        TK_AL_FAILED();
    }
    mName = 0;
    mByteSize = 0;
    mCreated = false;
}

}  // namespace TK
