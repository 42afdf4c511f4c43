/*
 * Plays a resource by streaming it through one OpenAL source that is kept supplied with two chunks
 * at a time. Starting queues the first two chunks, and each refill takes off those already played
 * and queues the ones that follow, wrapping round for a looped resource. A queued entry holds one
 * use of its chunk, taken before queueing and given back after unqueueing, which decides how long
 * the chunk's buffer exists. Once the source is gone, playing, refilling, stopping and volume
 * changes have no effect.
 */
#include "sound_system/SoundOAL.h"

#include <AL/al.h>

#include <algorithm>

#include "sound_system/SoundBufferOAL.h"
#include "sound_system/SoundDeviceOAL.h"
#include "sound_system/SoundManager.h"
#include "sound_system/SoundResourceOAL.h"

namespace TK {

SoundOAL::SoundOAL(SoundResourceOAL* resource) : mResource(resource) {
    alGenSources(1, &mSource);
    // A source that could not be made is never addressed: the sound counts as one without source.
    if (TK_AL_FAILED()) {
        mSource = 0;
        return;
    }
    const ALfloat zero[3] = {0.0f, 0.0f, 0.0f};
    alSourcef(mSource, AL_PITCH, 1.0f);
    TK_AL_FAILED();
    alSourcefv(mSource, AL_POSITION, zero);
    TK_AL_FAILED();
    alSourcefv(mSource, AL_VELOCITY, zero);
    TK_AL_FAILED();
    alSourcei(mSource, AL_LOOPING, AL_FALSE);
    TK_AL_FAILED();
    // Set before the volume, because setVolume ignores a sound whose source is not alive.
    mSourceAlive = true;
    setVolume(mVolume);
}

SoundOAL::~SoundOAL() { destroySource(); }

bool SoundOAL::queueChunk(int index) {
    SoundBufferOAL* chunk = mResource->getChunk(index);
    chunk->acquire();
    const OALName name = chunk->getName();
    alSourceQueueBuffers(mSource, 1, &name);
    if (TK_AL_FAILED()) {
        // Gives back the use taken above, since no queue entry will return it later.
        chunk->release();
        return false;
    }
    return true;
}

void SoundOAL::play() {
    if (!mSourceAlive)
        return;
    unqueueAll();
    if (!mResource || mResource->getChunkCount() == 0)
        return;
    mCurrentChunk = -1;
    const int first = std::min(2, mResource->getChunkCount());
    for (int i = 0; i < first; ++i) {
        ++mCurrentChunk;
        if (!queueChunk(i))
            return;
    }
    alSourcePlay(mSource);
    TK_AL_FAILED();
    setVolume(mVolume);
}

void SoundOAL::refill() {
    if (!mSourceAlive || mStopped || !mResource || mResource->getChunkCount() == 0)
        return;
    ALint processed = 0;
    alGetSourcei(mSource, AL_BUFFERS_PROCESSED, &processed);
    if (TK_AL_FAILED())
        return;
    // Played buffers still count as queued, so they come off before the queue length is read. Each
    // is unqueued before its chunk is released, because OpenAL refuses to delete a buffer attached
    // to a source.
    for (ALint i = 0; i < processed; ++i) {
        OALName name = 0;
        alSourceUnqueueBuffers(mSource, 1, &name);
        if (TK_AL_FAILED())
            return;
        releaseBuffer(name);
    }
    ALint queued = 0;
    alGetSourcei(mSource, AL_BUFFERS_QUEUED, &queued);
    if (TK_AL_FAILED())
        return;
    const int count = mResource->getChunkCount();
    for (ALint i = queued; i < 2; ++i) {
        // A sound that does not loop keeps counting past its end and queues nothing more.
        ++mCurrentChunk;
        if (!mResource->isLooped() && mCurrentChunk >= count)
            continue;
        // With three looped chunks the index after 2 is 3 % 3 = 0. A single looped chunk is queued
        // twice and then holds two uses.
        mCurrentChunk %= count;
        if (!queueChunk(mCurrentChunk))
            return;
    }
    ALint state = 0;
    alGetSourcei(mSource, AL_SOURCE_STATE, &state);
    if (TK_AL_FAILED())
        return;
    alGetSourcei(mSource, AL_BUFFERS_QUEUED, &queued);
    if (TK_AL_FAILED())
        return;
    // A source that ran dry before this refill has stopped by itself and must be started again.
    // The fresh queue length keeps a finished sound, with nothing queued, from restarting.
    if (state != AL_PLAYING && queued >= 1) {
        alSourcePlay(mSource);
        TK_AL_FAILED();
    }
}

void SoundOAL::releaseBuffer(OALName bufferName) {
    if (SoundBufferOAL* chunk = findChunk(bufferName))
        chunk->release();
}

SoundBufferOAL* SoundOAL::findChunk(OALName bufferName) {
    if (!mResource || bufferName == 0)
        return nullptr;
    for (int i = 0; i < mResource->getChunkCount(); ++i) {
        SoundBufferOAL* chunk = mResource->getChunk(i);
        if (chunk->isCreated() && chunk->getName() == bufferName)
            return chunk;
    }
    return nullptr;
}

void SoundOAL::unqueueAll() {
    ALint state = 0;
    alGetSourcei(mSource, AL_SOURCE_STATE, &state);
    if (TK_AL_FAILED())
        return;
    if (state == AL_PLAYING) {
        alSourceStop(mSource);
        if (TK_AL_FAILED())
            return;
    }
    // The chunks of the first two buffers wait until the source no longer names a buffer: one of
    // them may be the source's current buffer.
    SoundBufferOAL* kept[2] = {nullptr, nullptr};
    int keptCount = 0;
    bool failed = false;
    // Stopping marks the whole queue as processed, so the first pass normally empties it; the
    // second takes whatever is still queued.
    for (ALenum query : {AL_BUFFERS_PROCESSED, AL_BUFFERS_QUEUED}) {
        ALint count = 0;
        alGetSourcei(mSource, query, &count);
        if ((failed = TK_AL_FAILED()))
            break;
        for (ALint i = 0; i < count && !failed; ++i) {
            OALName name = 0;
            alSourceUnqueueBuffers(mSource, 1, &name);
            if ((failed = TK_AL_FAILED()))
                break;
            SoundBufferOAL* chunk = findChunk(name);
            if (keptCount < 2)
                kept[keptCount++] = chunk;
            else if (chunk)
                chunk->release();
        }
        if (failed)
            break;
    }
    if (!failed) {
        mCurrentChunk = -1;
        // Buffer 0 detaches the source from its last buffer, after which the kept chunks can
        // delete theirs.
        alSourcei(mSource, AL_BUFFER, 0);
        TK_AL_FAILED();
    }
    for (int i = 0; i < keptCount; ++i)
        if (kept[i])
            kept[i]->release();
}

void SoundOAL::stop() {
    if (!mSourceAlive)
        return;
    unqueueAll();
    // The flag keeps a later refill from queueing chunks again.
    mStopped = true;
}

void SoundOAL::destroySource() {
    if (!mSourceAlive)
        return;
    stop();
    alDeleteSources(1, &mSource);
    TK_AL_FAILED();
    mSourceAlive = false;
    mSource = 0;
}

void SoundOAL::setVolume(float volume) {
    if (!mSourceAlive)
        return;
    mVolume = volume;
    // The stored volume stays unscaled, so the gain can be computed again when the group or master
    // volume changes. Volume 0.8 on a resource at 0.5, with master 1.0 and group 0.5, gives a gain
    // of 0.2.
    float gain = volume;
    if (mResource) {
        gain *= mResource->getVolume();
        if (SoundManager* manager = SoundManager::instancePointer())
            gain *= manager->getMasterGain() * manager->getGroupVolume(mResource->getGroup());
    }
    alSourcef(mSource, AL_GAIN, std::clamp(gain, 0.0f, 1.0f));
    TK_AL_FAILED();
}

bool SoundOAL::isPlaying() {
    if (!mSourceAlive || mStopped)
        return false;
    if (mResource && mResource->isLooped())
        return true;
    ALint state = 0, queued = 0;
    alGetSourcei(mSource, AL_SOURCE_STATE, &state);
    TK_AL_FAILED();
    alGetSourcei(mSource, AL_BUFFERS_QUEUED, &queued);
    TK_AL_FAILED();
    // Played buffers count until refill removes them, so a sound that ran dry between two updates
    // is not taken for finished.
    return state == AL_PLAYING || queued >= 1;
}

}  // namespace TK
