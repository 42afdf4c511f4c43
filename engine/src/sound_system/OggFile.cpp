/*
 * Loads a whole Ogg Vorbis sound into memory and decodes it on demand into interleaved 16-bit
 * samples. Opening reads the bytes, checks that they end on a stream's final page, hands them to
 * vorbisfile through stdio-like callbacks, and keeps the stream only if its channels, rate and
 * length are within limits. The callbacks share a read position over the loaded array, so that
 * array must outlive the decoder: closing clears the decoder first and frees the bytes last.
 * Decoding gives 0 bytes unless a stream is open.
 */
#include "sound_system/OggFile.h"

#include <ogg/ogg.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

#include "AllocOperators.h"
#include "File.h"
#include "FileSystem.h"
#include "LogSystem.h"

namespace TK {

namespace {

// Highest sample rate accepted from a file.
constexpr int kMaxSampleRate = 192000;

}  // namespace

OggFile::~OggFile() { close(); }

// Must not run while the decoder is open, since its callbacks read this array. Resetting mSource
// leaves no pointer to the freed bytes.
void OggFile::freeData() {
    delete[] mData;
    mData = nullptr;
    mSource = MemorySource();
}

void OggFile::close() {
    if (mOpened)
        ov_clear(&mFile);
    mOpened = false;
    mChannels = 0;
    mSampleRate = 0;
    mTotalFrames = 0;
    freeData();
}

bool OggFile::open(const std::string& name) {
    close();
    mName = name;
    std::unique_ptr<File> file(FileSystem::getInstance()->open(name, "default"));
    if (!file) {
        logf("WARNING. Sound not found %s", name.c_str());
        return false;
    }
    const uint32_t size = file->size();
    mData = new TK_NEW unsigned char[size > 0 ? size : 1];
    uint32_t got = 0;
    while (got < size) {
        // read takes an int count, so each request is capped at 1 GiB and a larger size cannot
        // turn negative in the cast.
        const int n = file->read(mData + got, static_cast<int>(std::min<uint32_t>(size - got, 1u << 30)));
        if (n <= 0)
            break;
        got += static_cast<uint32_t>(n);
    }
    file.reset();
    if (got != size) {
        logf("ERROR: Sound %s could not be read (%u of %u bytes)", name.c_str(), got, size);
        freeData();
        return false;
    }
    mSource.data = mData;
    mSource.size = size;
    mSource.position = 0;

    if (!endsWithFinalPage(mData, size)) {
        logf("ERROR: Sound %s is cut short or is not an Ogg stream", name.c_str());
        freeData();
        return false;
    }
    const ov_callbacks callbacks = {readCallback, seekCallback, closeCallback, tellCallback};
    const int result = ov_open_callbacks(&mSource, &mFile, nullptr, 0, callbacks);
    if (result != 0) {
        logf("ERROR: Sound %s is not an Ogg Vorbis stream (%i)", name.c_str(), result);
        freeData();
        return false;
    }
    // From here a failure must go through close(), not freeData() alone, so that ov_clear releases
    // the decoder's own memory.
    mOpened = true;
    const vorbis_info* info = ov_info(&mFile, -1);
    const int64_t total = ov_pcm_total(&mFile, -1);
    const int channels = info ? info->channels : 0;
    const long rate = info ? info->rate : 0;
    const char* fault = nullptr;
    if (channels != 1 && channels != 2)
        fault = "has a channel count other than 1 or 2";
    else if (rate < 1 || rate > kMaxSampleRate)
        fault = "has a sample rate out of range";
    else if (total < 0 || total > int64_t(kMaxSeconds) * rate)
        fault = "has a length out of range";
    if (fault) {
        logf("ERROR: Sound %s %s (%i channels, %li Hz, %lli frames)", name.c_str(), fault, channels, rate,
             static_cast<long long>(total));
        close();
        return false;
    }
    mChannels = channels;
    mSampleRate = static_cast<int>(rate);
    mTotalFrames = total;
    return true;
}

int OggFile::readFrames(void* destination, int capacity, int64_t firstFrame, int frameCount) {
    if (!mOpened || !destination || capacity <= 0 || frameCount <= 0)
        return 0;
    // Chunks are mostly read in order: a decoder already at the first frame need not seek.
    if (ov_pcm_tell(&mFile) != firstFrame && ov_pcm_seek(&mFile, firstFrame) != 0)
        return 0;
    // Two bytes per sample, computed in 64 bits: 1024 stereo frames plan 4096 bytes. With a
    // capacity of 4095 ov_read stores whole frames only, so 4092 bytes are returned.
    const int64_t planned = int64_t(frameCount) * mChannels * 2;
    const int budget = static_cast<int>(std::min<int64_t>(planned, capacity));
    char* out = static_cast<char*>(destination);
    int written = 0;
    int bitstream = 0;
    while (written < budget) {
        // The arguments ask for little-endian, 2-byte, signed samples. One call may give less than
        // asked, hence the loop; end of stream or an error ends it with what was written so far.
        const long n = ov_read(&mFile, out + written, budget - written, 0, 2, 1, &bitstream);
        if (n < 1)
            break;
        written += static_cast<int>(n);
    }
    return written;
}

size_t OggFile::readCallback(void* destination, size_t elementSize, size_t elementCount, void* source) {
    auto* src = static_cast<MemorySource*>(source);
    if (!destination || !src || !src->data || elementSize == 0 || elementCount == 0)
        return 0;
    // Clamping the position keeps the unsigned subtraction from wrapping. Only whole elements are
    // copied, as with fread: 10 bytes left and 4-byte elements give 2 elements, 8 bytes.
    const size_t left = src->size - std::min(src->position, src->size);
    size_t count = elementCount;
    if (elementCount > left / elementSize)
        count = left / elementSize;
    const size_t bytes = count * elementSize;
    std::memcpy(destination, src->data + src->position, bytes);
    src->position += bytes;
    return count;
}

int OggFile::seekCallback(void* source, ogg_int64_t offset, int whence) {
    auto* src = static_cast<MemorySource*>(source);
    if (!src)
        return -1;
    ogg_int64_t base;
    switch (whence) {
        case SEEK_SET: base = 0; break;
        case SEEK_CUR: base = static_cast<ogg_int64_t>(src->position); break;
        case SEEK_END: base = static_cast<ogg_int64_t>(src->size); break;
        default: return -1;
    }
    // Both terms are far below the 64-bit limits (sizes fit in 32 bits), unless offset is extreme.
    if ((offset > 0 && base > INT64_MAX - offset) || (offset < 0 && base < INT64_MIN - offset))
        return -1;
    const ogg_int64_t target = base + offset;
    // The end itself is a valid position, which vorbisfile seeks to when it measures the stream. A
    // refused seek leaves the position unchanged.
    if (target < 0 || target > static_cast<ogg_int64_t>(src->size))
        return -1;
    src->position = static_cast<size_t>(target);
    return 0;
}

// Frees nothing: the bytes belong to the OggFile, which releases them in freeData() after ov_clear
// has made this call.
int OggFile::closeCallback(void* source) { return source ? 0 : -1; }

long OggFile::tellCallback(void* source) {
    auto* src = static_cast<MemorySource*>(source);
    return src ? static_cast<long>(src->position) : -1;
}

bool OggFile::endsWithFinalPage(const unsigned char* data, size_t size) {
    if (!data || size == 0)
        return false;
    // A page is at most 27 + 255 + 255 * 255 bytes: the tail of twice that holds the last page whole.
    const size_t tail = std::min<size_t>(size, 2 * (27 + 255 + 255 * 255));
    ogg_sync_state sync;
    ogg_sync_init(&sync);
    char* buffer = ogg_sync_buffer(&sync, static_cast<long>(tail));
    bool ok = false;
    if (buffer) {
        std::memcpy(buffer, data + size - tail, tail);
        ogg_sync_wrote(&sync, static_cast<long>(tail));
        ogg_page page;
        bool sawPage = false, lastIsFinal = false;
        int result;
        while ((result = ogg_sync_pageout(&sync, &page)) != 0) {
            if (result < 0)
                continue;  // bytes before the first page boundary found
            sawPage = true;
            lastIsFinal = ogg_page_eos(&page) != 0;
        }
        // A page cut off after the last whole one stays in the buffer unreturned, so returned
        // falls short of fill and the file is refused even if an earlier page was marked final.
        ok = sawPage && lastIsFinal && sync.returned == sync.fill;
    }
    ogg_sync_clear(&sync);
    return ok;
}

}  // namespace TK
