#pragma once
#include <vector>

#include "Image.h"

namespace TK {

// The engine's tiled image format. The 20-byte header ("TKT.", kind, width, height, payload size,
// little-endian) is followed by RGBA pixels in 4x8 tiles (kind 2) or by a 256-entry RGBA palette and
// 8-bit indices in 16x8 tiles (kind 3). Loading untiles into row-ordered RGBA: always kind 2.
class TKTImage : public Image {
public:
    static constexpr size_t kHeaderSize = 20;
    static constexpr uint32_t kKindRgba = 2;
    static constexpr uint32_t kKindPalette = 3;

    TKTImage() = default;
    ~TKTImage() override = default;

    int loadFrom(ByteSource& source, const std::string& name) override;

    const uint8_t* getData() const override { return mData.empty() ? nullptr : mData.data(); }
    uint32_t getWidth() const override { return mWidth; }
    uint32_t getHeight() const override { return mHeight; }
    uint32_t getDataSize() const override { return static_cast<uint32_t>(mData.size()); }
    uint32_t getPitch() const override { return mWidth; }

    // True when the file starts with "TKT."; a missing file is fatal.
    static bool isTktFile(const std::string& name, const std::string& package);

private:
    std::vector<uint8_t> mData;
    uint32_t mWidth = 0;
    uint32_t mHeight = 0;
};

// Untiling of the two payload kinds into row-ordered RGBA (width x height x 4 bytes). The caller has
// checked the tile constraints and the payload length.
void untileTkt32(const uint8_t* payload, uint32_t width, uint32_t height, uint8_t* rgba);
void untileTktPalette(const uint8_t* payload, uint32_t width, uint32_t height, uint8_t* rgba);

}  // namespace TK
