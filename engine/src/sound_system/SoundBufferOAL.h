#pragma once
#include "sound_system/SoundDeviceOAL.h"

#include <cstdint>

namespace TK {

class SoundResourceOAL;

// One chunk of a sound resource: an OpenAL buffer that exists only while some source has the
// chunk queued. Decoded on the first use, deleted when the last use goes.
class SoundBufferOAL {
public:
    SoundBufferOAL() = default;
    ~SoundBufferOAL() { destroy(); }
    SoundBufferOAL(const SoundBufferOAL&) = delete;
    SoundBufferOAL& operator=(const SoundBufferOAL&) = delete;

    void setup(SoundResourceOAL* resource, int64_t firstFrame, int frameCount);

    // One more use; the first decodes the chunk and fills its buffer.
    void acquire();
    // One use fewer; the last deletes the buffer.
    void release();
    // Generates the buffer and hands it the samples. True on success.
    bool create(const void* samples, int byteSize, int sampleRate, int channels);
    void destroy();

    OALName getName() const { return mName; }
    bool isCreated() const { return mCreated; }
    int64_t getFirstFrame() const { return mFirstFrame; }
    int getFrameCount() const { return mFrameCount; }
    int getUseCount() const { return mUseCount; }
    int getByteSize() const { return mByteSize; }

private:
    OALName mName = 0;
    SoundResourceOAL* mResource = nullptr;
    bool mCreated = false;
    int64_t mFirstFrame = 0;
    int mFrameCount = 0;
    int mUseCount = 0;
    int mByteSize = 0;
};

}  // namespace TK
