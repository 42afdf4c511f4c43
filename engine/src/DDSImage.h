#pragma once
#include <vector>

#include "Image.h"

namespace TK {

// DDS files: the 124-byte header is kept whole and the data stay compressed as stored.
class DDSImage : public Image {
public:
    static constexpr size_t kHeaderSize = 124;

    DDSImage() = default;
    ~DDSImage() override = default;

    int loadFrom(ByteSource& source, const std::string& name) override;

    const uint8_t* getData() const override { return mData.empty() ? nullptr : mData.data(); }
    uint32_t getWidth() const override;
    uint32_t getHeight() const override;
    uint32_t getDataSize() const override { return static_cast<uint32_t>(mData.size()); }
    uint32_t getPitch() const override { return 0; }
    const uint8_t* getHeader() const { return mHeader; }
    bool isLoaded() const { return mLoaded != 0; }

    // True when the file starts with "DDS "; a missing file is fatal.
    static bool isDdsFile(const std::string& name, const std::string& package);

private:
    uint8_t mHeader[kHeaderSize] = {};
    std::vector<uint8_t> mData;
    uint8_t mLoaded = 0;
};

// Software DXT5 decoding, for devices without S3TC: one 16-byte block to 4x4 RGBA pixels (row order).
void decodeDxt5Block(const uint8_t* block, uint8_t out[64]);
// Decodes a whole DXT5 image into width x height RGBA pixels. The caller guarantees
// dxtDataSize(width, height, 16) bytes of input.
void decodeDxt5(const uint8_t* blocks, uint32_t width, uint32_t height, uint8_t* rgba);

}  // namespace TK
