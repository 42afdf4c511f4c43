#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace TK {

// The little-endian 32-bit number at p.
inline uint32_t readLittleEndian32(const uint8_t* p) {
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

// Kinds of decoded images; the texture upload chooses its format by them.
enum ImageKind : int32_t {
    IK_OTHER = 0,    // a DDS file of a pixel format the engine does not know
    IK_RGB = 1,      // 32-bit pixels R, G, B, 255
    IK_RGBA = 2,     // 32-bit pixels R, G, B, A
    IK_PALETTE = 3,  // palette and 8-bit indices (palettised DDS)
    IK_DXT1 = 4,
    IK_DXT3 = 5,
    IK_DXT5 = 6,
    IK_A8L8 = 17,    // pixel blocks only: 2-byte luminance, alpha pixels
    IK_L8 = 18,      // pixel blocks only: 1-byte luminance pixels
};

// Images wider or higher than this are refused before anything is allocated.
constexpr uint32_t kMaxImageDimension = 16384;

// Sequential reader over the bytes of one image file, from the file system or from memory.
class ByteSource {
public:
    virtual ~ByteSource() = default;
    // Copies up to count bytes; returns the number copied (0 at the end).
    virtual size_t read(void* buffer, size_t count) = 0;
    virtual size_t size() const = 0;
    virtual size_t tell() const = 0;
    size_t remaining() const { return size() - tell(); }
    // Reads exactly count bytes; false (and a partial read) when the source ends first.
    bool readExact(void* buffer, size_t count) { return read(buffer, count) == count; }
};

class MemorySource : public ByteSource {
public:
    MemorySource(const void* data, size_t size) : mData(static_cast<const uint8_t*>(data)), mSize(size) {}
    size_t read(void* buffer, size_t count) override;
    size_t size() const override { return mSize; }
    size_t tell() const override { return mPosition; }

private:
    const uint8_t* mData;
    size_t mSize;
    size_t mPosition = 0;
};

// Opens the image file (name, package) through the file system; null when it does not exist.
std::unique_ptr<ByteSource> openImageFile(const std::string& name, const std::string& package);
// As openImageFile, but a missing file is the fatal "ERROR: file '%s' not found in package '%s'".
std::unique_ptr<ByteSource> openImageFileOrDie(const std::string& name, const std::string& package,
                                               const char* source);

// Common interface of the image readers. Data stay owned by the image.
class Image {
public:
    virtual ~Image() = default;
    // Reads and decodes the whole file: 0 loaded, 1 failed (the reason is logged as "ERROR:").
    virtual int load(const std::string& name, const std::string& package);
    // Decodes an image held by a byte source; `name` only labels log lines.
    virtual int loadFrom(ByteSource& source, const std::string& name) = 0;
    int loadFromMemory(const void* data, size_t size, const std::string& name);

    virtual const uint8_t* getData() const = 0;
    virtual uint32_t getWidth() const = 0;
    virtual uint32_t getHeight() const = 0;
    virtual uint32_t getDataSize() const = 0;
    virtual uint32_t getPitch() const = 0;

    int32_t getKind() const { return mKind; }

protected:
    int32_t mKind = 0;
};

// Smallest power of two not below the value (bit smearing); 0 gives 0.
uint32_t nextPowerOfTwo(uint32_t value);

// Bytes of a DXT image of the given block size (8 for DXT1, 16 for DXT3/5): one block per 4x4 pixels.
uint64_t dxtDataSize(uint32_t width, uint32_t height, uint32_t blockBytes);

// Log line through the log system when one exists (decoders also run in tools without one).
void imageLogf(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Picks the reader by the first bytes of the source (PNG signature, "DDS ", "TKT."); null when none fits.
std::unique_ptr<Image> createImageReaderFor(const uint8_t* head, size_t headSize);

}  // namespace TK
