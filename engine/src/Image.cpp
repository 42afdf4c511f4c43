/*
 * Supplies image readers with bytes through one stream interface, whether these come from memory
 * or from the file system. Image::load and loadFromMemory each wrap their input in a source and
 * pass it to loadFrom. The remaining functions are shared helpers that pick a reader from the
 * leading bytes, compute sizes and write log lines.
 */
#include "Image.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "Assert.h"
#include "FileSystem.h"
#include "DDSImage.h"
#include "LogSystem.h"
#include "PngImage.h"
#include "TKTImage.h"

namespace TK {

size_t MemorySource::read(void* buffer, size_t count) {
    // Cannot wrap, because the position advances by no more than what is left.
    size_t left = mSize - mPosition;
    if (count > left)
        count = left;
    // memcpy must not be given a null pointer even for zero bytes, so an empty read skips it.
    if (count) {
        std::memcpy(buffer, mData + mPosition, count);
        mPosition += count;
    }
    return count;
}

namespace {

// An open file of the file system.
class FileSource : public ByteSource {
public:
    // Takes ownership of the file, which must not be null; openImageFile tests for that first.
    explicit FileSource(File* file) : mFile(file), mSize(file->size()) {}
    ~FileSource() override { delete mFile; }
    size_t read(void* buffer, size_t count) override {
        uint8_t* out = static_cast<uint8_t*>(buffer);
        size_t total = 0;
        while (total < count) {
            // File::read counts in int, so larger requests are split into pieces of at most 2^30
            // bytes.
            size_t chunk = std::min<size_t>(count - total, 1u << 30);
            int got = mFile->read(out + total, int(chunk));
            // End of file and failure look the same to the caller: a count smaller than requested.
            if (got <= 0)
                break;
            total += size_t(got);
        }
        mPosition += total;
        return total;
    }
    size_t size() const override { return mSize; }
    size_t tell() const override { return mPosition; }

private:
    File* mFile;
    size_t mSize;
    size_t mPosition = 0;
};

}  // namespace

std::unique_ptr<ByteSource> openImageFile(const std::string& name, const std::string& package) {
    File* file = FileSystem::getInstance()->open(name, package);
    if (!file)
        return nullptr;
    return std::make_unique<FileSource>(file);
}

std::unique_ptr<ByteSource> openImageFileOrDie(const std::string& name, const std::string& package,
                                               const char* source) {
    std::unique_ptr<ByteSource> file = openImageFile(name, package);
    if (!file) {
        char text[1024];
        std::snprintf(text, sizeof text, "ERROR: file '%s' not found in package '%s'", name.c_str(),
                      package.c_str());
        reportAssert("TK", text, source, __LINE__);
    }
    return file;
}

int Image::load(const std::string& name, const std::string& package) {
    std::unique_ptr<ByteSource> file = openImageFileOrDie(name, package, "image");
    return loadFrom(*file, name);
}

int Image::loadFromMemory(const void* data, size_t size, const std::string& name) {
    MemorySource source(data, size);
    return loadFrom(source, name);
}

void imageLogf(const char* format, ...) {
    LogSystem* log = LogSystem::instancePointer();
    // Messages logged while no log system exists are dropped; longer ones are cut to 1023
    // characters.
    if (!log)
        return;
    char buffer[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    log->log(buffer, 0);
}

uint32_t nextPowerOfTwo(uint32_t v) {
    // Subtracting first maps an exact power to itself: 8 becomes 7, then 8 again, while 5 becomes
    // 4, fills to 7 and gives 8. Zero wraps round and returns 0, as does anything above 2^31.
    v--;
    v |= v >> 1;
    v |= v >> 2;
    v |= v >> 4;
    v |= v >> 8;
    v |= v >> 16;
    return v + 1;
}

uint64_t dxtDataSize(uint32_t width, uint32_t height, uint32_t blockBytes) {
    // Partial 4x4 blocks count as whole ones: 5 by 4 pixels at 8 bytes a block need 2 * 1 * 8 = 16
    // bytes. Widening before the addition keeps sizes near the 32-bit limit from wrapping.
    return ((uint64_t(width) + 3) / 4) * ((uint64_t(height) + 3) / 4) * blockBytes;
}

std::unique_ptr<Image> createImageReaderFor(const uint8_t* head, size_t headSize) {
    if (PngImage::hasPngSignature(head, headSize))
        return std::make_unique<PngImage>();
    // The length is tested first so that a short head is not read past its end.
    if (headSize >= 4 && std::memcmp(head, "DDS ", 4) == 0)
        return std::make_unique<DDSImage>();
    if (headSize >= 4 && std::memcmp(head, "TKT.", 4) == 0)
        return std::make_unique<TKTImage>();
    return nullptr;
}

}  // namespace TK
