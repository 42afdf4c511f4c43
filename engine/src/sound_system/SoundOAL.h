#pragma once
#include "sound_system/SoundDeviceOAL.h"

namespace TK {

class SoundBufferOAL;
class SoundResourceOAL;

// One playing sound: an OpenAL source that streams its resource's chunks through a queue of two
// buffers. Looping re-queues the first chunk after the last; the source itself never loops.
class SoundOAL {
public:
    explicit SoundOAL(SoundResourceOAL* resource);
    ~SoundOAL();
    SoundOAL(const SoundOAL&) = delete;
    SoundOAL& operator=(const SoundOAL&) = delete;

    // Queues the first (at most two) chunks and starts the source.
    void play();
    // Unqueues everything and marks the sound stopped; it never plays again.
    void stop();
    void unqueueAll();
    void destroySource();
    void setVolume(float volume);
    void reapplyVolume() { setVolume(mVolume); }
    bool isPlaying();
    // Streaming step: gives back processed chunks, tops the queue up to two, resumes a source
    // that ran dry.
    void refill();
    // The chunk of the resource whose buffer has this name, or null.
    SoundBufferOAL* findChunk(OALName bufferName);

    SoundResourceOAL* getResource() const { return mResource; }
    OALName getSourceName() const { return mSource; }
    bool hasSource() const { return mSourceAlive; }
    bool isStopped() const { return mStopped; }
    float getVolume() const { return mVolume; }
    int getCurrentChunk() const { return mCurrentChunk; }
    int getAge() const { return mAge; }
    // One more update; the count stops at 10.
    void countUpdate() {
        if (mAge < 10)
            ++mAge;
    }

private:
    bool queueChunk(int index);
    void releaseBuffer(OALName bufferName);

    OALName mSource = 0;
    SoundResourceOAL* mResource;
    int mCurrentChunk = -1;
    float mVolume = 1.0f;
    bool mStopped = false;
    bool mSourceAlive = false;
    int mAge = 0;
};

}  // namespace TK
