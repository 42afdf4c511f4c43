#pragma once
#include <memory>
#include <string>

#include "sound_system/OggFile.h"
#include "sound_system/SoundBufferOAL.h"
#include "sound_system/SoundResourceDesc.h"

namespace TK {

// One registered sound: its Ogg Vorbis file held in memory and cut into chunks of 8192 frames,
// decoded lazily into shared, use-counted buffers.
class SoundResourceOAL {
public:
    static constexpr int kChunkFrames = 8192;
    // 8192 frames of 16-bit stereo.
    static constexpr int kChunkBytes = kChunkFrames * 2 * 2;

    // Copies the description and loads the file named by it.
    explicit SoundResourceOAL(const SoundResourceDesc& desc);
    ~SoundResourceOAL();
    SoundResourceOAL(const SoundResourceOAL&) = delete;
    SoundResourceOAL& operator=(const SoundResourceOAL&) = delete;

    // Opens the file and lays out its chunks (none when it cannot be opened). Decodes nothing.
    void load(const std::string& fileName);
    // Decodes the chunk and creates its buffer.
    void fillChunk(SoundBufferOAL* chunk);

    int getChunkCount() const { return mChunkCount; }
    SoundBufferOAL* getChunk(int index) { return &mChunks[index]; }
    const OggFile* getFile() const { return mFile.get(); }

    const std::string& getName() const { return mName; }
    int getGroup() const { return mGroup; }
    float getVolume() const { return mVolume; }
    bool isLooped() const { return mLooped; }
    void setLooped(bool looped) { mLooped = looped; }
    int getPriority() const { return mPriority; }

    int getReferenceCount() const { return mReferenceCount; }
    void addReference() { ++mReferenceCount; }
    // One reference fewer; returns the count left.
    int removeReference() { return --mReferenceCount; }

private:
    std::string mName;
    std::unique_ptr<OggFile> mFile;
    std::unique_ptr<SoundBufferOAL[]> mChunks;
    int mChunkCount = 0;
    int mGroup = 0;
    float mVolume = 1.0f;
    bool mLooped = false;
    int mPriority = 0;
    int mReferenceCount = 0;
};

}  // namespace TK
