#include "sound_system/SoundResourceOAL.h"

#include <algorithm>

#include "AllocOperators.h"
#include "LogSystem.h"

namespace TK {

SoundResourceOAL::SoundResourceOAL(const SoundResourceDesc& desc)
    : mName(desc.fileName), mGroup(desc.group), mVolume(desc.volume), mLooped(desc.looped),
      mPriority(desc.priority) {
    load(desc.fileName);
}

// The chunks go first: their buffers must not outlive the context they were made in, and the
// file is only read while decoding.
SoundResourceOAL::~SoundResourceOAL() {
    mChunks.reset();
    mFile.reset();
}

void SoundResourceOAL::load(const std::string& fileName) {
    mChunks.reset();
    mChunkCount = 0;
    mFile.reset(new TK_NEW OggFile());
    if (!mFile->open(fileName))
        return;
    // The total is checked at open (at most an hour at 192 kHz), so the count fits an int.
    const int64_t total = mFile->getTotalFrames();
    const int count = static_cast<int>((total + kChunkFrames - 1) / kChunkFrames);
    if (count <= 0)
        return;
    mChunks.reset(new TK_NEW SoundBufferOAL[count]);
    for (int i = 0; i < count; ++i) {
        const int64_t first = int64_t(i) * kChunkFrames;
        mChunks[i].setup(this, first, static_cast<int>(std::min<int64_t>(kChunkFrames, total - first)));
    }
    mChunkCount = count;
}

void SoundResourceOAL::fillChunk(SoundBufferOAL* chunk) {
    if (!mFile || !mFile->isOpened())
        return;
    unsigned char samples[kChunkBytes];
    const int channels = mFile->getChannels();
    const int planned = chunk->getFrameCount() * channels * 2;
    const int bytes = mFile->readFrames(samples, kChunkBytes, chunk->getFirstFrame(), chunk->getFrameCount());
    if (bytes < planned)
        logf("ERROR: Sound %s: chunk at frame %lli decoded %i of %i bytes", mName.c_str(),
             static_cast<long long>(chunk->getFirstFrame()), bytes, planned);
    chunk->create(samples, bytes, mFile->getSampleRate(), channels);
}

}  // namespace TK
