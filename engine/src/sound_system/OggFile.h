#pragma once
#include <vorbis/vorbisfile.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace TK {

// One Ogg Vorbis stream decoded from memory: the whole file is read once through the file system
// (package "default") and vorbisfile reads it through the memory callbacks below.
class OggFile {
public:
    // The memory a stream is decoded from.
    struct MemorySource {
        const unsigned char* data = nullptr;
        size_t size = 0;
        size_t position = 0;
    };

    // Longest stream accepted, in seconds: a length read from the file beyond it is refused.
    static constexpr int kMaxSeconds = 3600;

    OggFile() = default;
    ~OggFile();
    OggFile(const OggFile&) = delete;
    OggFile& operator=(const OggFile&) = delete;

    // Opens the resource of that name. False (and nothing to decode) when the file is missing, is
    // not an Ogg Vorbis stream, is cut short, has other than one or two channels, or claims a
    // length or rate out of range; each case logs why.
    bool open(const std::string& name);
    void close();

    // Decodes frameCount frames from firstFrame into the destination as 16-bit signed
    // little-endian PCM, never writing more than capacity bytes. Returns the bytes written.
    int readFrames(void* destination, int capacity, int64_t firstFrame, int frameCount);

    bool isOpened() const { return mOpened; }
    int getChannels() const { return mChannels; }
    int getSampleRate() const { return mSampleRate; }
    int64_t getTotalFrames() const { return mTotalFrames; }
    const std::string& getName() const { return mName; }

    // vorbisfile's callbacks over a MemorySource (fread, fseek, fclose and ftell contracts).
    static size_t readCallback(void* destination, size_t elementSize, size_t elementCount, void* source);
    static int seekCallback(void* source, ogg_int64_t offset, int whence);
    static int closeCallback(void* source);
    static long tellCallback(void* source);

    // True when the last complete Ogg page of the bytes ends its stream and nothing follows it
    // (a file cut short ends on a page without the end-of-stream mark, or inside a page).
    static bool endsWithFinalPage(const unsigned char* data, size_t size);

private:
    void freeData();

    OggVorbis_File mFile{};
    bool mOpened = false;
    unsigned char* mData = nullptr;
    MemorySource mSource;
    int mChannels = 0;
    int mSampleRate = 0;
    int64_t mTotalFrames = 0;
    std::string mName;
};

}  // namespace TK
