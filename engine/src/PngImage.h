#pragma once
#include <vector>

#include "Image.h"

namespace TK {

// PNG through libpng. Every PNG is normalised to 8-bit RGBA rows: palettes (with tRNS alpha),
// grey, 16-bit channels and low bit depths all become 4 bytes per pixel. Kind 1 for RGB sources
// (alpha 255), kind 2 for everything else.
class PngImage : public Image {
public:
    PngImage() = default;
    ~PngImage() override = default;

    int loadFrom(ByteSource& source, const std::string& name) override;

    const uint8_t* getData() const override { return mData.empty() ? nullptr : mData.data(); }
    uint32_t getWidth() const override { return mWidth; }
    uint32_t getHeight() const override { return mHeight; }
    uint32_t getDataSize() const override { return static_cast<uint32_t>(mData.size()); }
    uint32_t getPitch() const override { return mRowBytes; }
    uint32_t getOriginalWidth() const { return mOriginalWidth; }
    uint32_t getOriginalHeight() const { return mOriginalHeight; }

    // Pads a kind-2 image to power-of-two sizes: 0 done, 1 not applicable. The added columns
    // repeat the picture's last column and the added rows its last row (the corner its last
    // pixel), so that the picture's edges filter against themselves.
    int expandToPowerOfTwo();

    static bool hasPngSignature(const uint8_t* head, size_t size);
    // True when the file exists and starts with the PNG signature.
    static bool isPngFile(const std::string& name, const std::string& package);
    // As isPngFile, but a missing file is fatal.
    static bool checkPngFile(const std::string& name, const std::string& package);

private:
    std::vector<uint8_t> mData;
    uint32_t mWidth = 0;
    uint32_t mHeight = 0;
    uint32_t mRowBytes = 0;
    uint32_t mOriginalWidth = 0;
    uint32_t mOriginalHeight = 0;
};

}  // namespace TK
