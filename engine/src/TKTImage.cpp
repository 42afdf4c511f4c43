/*
 * Decodes tiled images into RGBA rows. loadFrom empties the image, checks the header, reads the
 * tiled payload into temporary memory and lets the untile function of its kind place the pixels.
 * The members are filled only after the payload was read in full, so a failed load leaves no data
 * and a width, height and kind of 0.
 */
#include "TKTImage.h"

#include <cstring>

#include "Assert.h"
#include "EngineAllocators.h"

namespace TK {

// Tiles are stored left to right, then top to bottom, each as 8 rows of 4 pixels (128 bytes). At
// width 8 there are 2 tiles per row, so tile 3 starts at payload byte 384 and lands at x0 = 4, y0
// = 8.
void untileTkt32(const uint8_t* payload, uint32_t width, uint32_t height, uint8_t* rgba) {
    uint32_t tilesPerRow = width / 4;
    uint32_t tiles = tilesPerRow * (height / 8);
    for (uint32_t t = 0; t < tiles; ++t) {
        uint32_t x0 = (t % tilesPerRow) * 4, y0 = (t / tilesPerRow) * 8;
        const uint8_t* tile = payload + size_t(t) * 32 * 4;
        for (uint32_t row = 0; row < 8; ++row)
            std::memcpy(rgba + (size_t(y0 + row) * width + x0) * 4, tile + row * 16, 16);
    }
}

void untileTktPalette(const uint8_t* payload, uint32_t width, uint32_t height, uint8_t* rgba) {
    const uint8_t* palette = payload;
    // The indices start after the palette's 256 entries of 4 bytes.
    const uint8_t* indices = payload + 1024;
    uint32_t tilesPerRow = width / 16;
    uint32_t tiles = tilesPerRow * (height / 8);
    for (uint32_t t = 0; t < tiles; ++t) {
        uint32_t x0 = (t % tilesPerRow) * 16, y0 = (t / tilesPerRow) * 8;
        const uint8_t* tile = indices + size_t(t) * 128;
        for (uint32_t i = 0; i < 128; ++i) {
            // Index 37 of a tile is column 5 of its row 2. An index is one byte, so the palette
            // lookup below stays within the 256 entries.
            uint32_t x = x0 + (i % 16), y = y0 + (i / 16);
            std::memcpy(rgba + (size_t(y) * width + x) * 4, palette + size_t(tile[i]) * 4, 4);
        }
    }
}

bool TKTImage::isTktFile(const std::string& name, const std::string& package) {
    std::unique_ptr<ByteSource> file = openImageFileOrDie(name, package, "tkt_image");
    char magic[4];
    // A file shorter than four bytes gives false, not an error.
    return file->readExact(magic, 4) && std::memcmp(magic, "TKT.", 4) == 0;
}

int TKTImage::loadFrom(ByteSource& source, const std::string& name) {
    mData.clear();
    mWidth = mHeight = 0;
    mKind = 0;

    uint8_t header[kHeaderSize];
    if (!source.readExact(header, kHeaderSize) || std::memcmp(header, "TKT.", 4) != 0) {
        imageLogf("Failed to load TKT image %s", name.c_str());
        return 1;
    }
    uint32_t kind = readLittleEndian32(header + 4);
    uint32_t width = readLittleEndian32(header + 8);
    uint32_t height = readLittleEndian32(header + 12);
    uint32_t payloadSize = readLittleEndian32(header + 16);

    // Everything the untiling relies on is checked before anything is allocated.
    const char* fault = nullptr;
    uint64_t needed = 0;
    if (kind != kKindRgba && kind != kKindPalette)
        fault = "unknown kind";
    else if (width == 0 || height == 0 || width > kMaxImageDimension || height > kMaxImageDimension)
        fault = "size out of range";
    else if (kind == kKindRgba && (width % 4 != 0 || height % 8 != 0))
        fault = "size is not a multiple of the 4x8 tile";
    else if (kind == kKindPalette && (width % 16 != 0 || height % 8 != 0))
        fault = "size is not a multiple of the 16x8 tile";
    else {
        // A 16x8 image needs 512 bytes as RGBA, or 1024 + 128 = 1152 with a palette. The products
        // use 64 bits so that large sizes cannot wrap.
        needed = kind == kKindRgba ? uint64_t(width) * height * 4 : 1024 + uint64_t(width) * height;
        // A payload longer than needed is accepted: it is read whole and the untiling ignores the
        // rest.
        if (payloadSize < needed)
            fault = "payload too short for the image size";
        else if (payloadSize > source.remaining())
            fault = "file shorter than its payload";
    }
    if (fault) {
        imageLogf("ERROR: Failed to load TKT image %s: %s", name.c_str(), fault);
        return 1;
    }

    // The tiled payload goes into the engine's stack allocator, used by this thread alone from the
    // allocation to the rewind (loading jobs decode at the same time). Without the engine's
    // allocators (tools) a heap block stands in.
    std::vector<uint8_t> pixels(size_t(width) * height * 4);
    StackAllocator* stack = EngineAllocators::instancePointer()
                                ? EngineAllocators::instancePointer()->getStackAllocator()
                                : nullptr;
    bool read = false;
    if (stack) {
        StackAllocator::ScopedUse use(*stack);
        // Receives the top from before the payload, which the rewind below restores.
        uint32_t mark = 0;
        auto* payload = static_cast<uint8_t*>(stack->alloc(payloadSize, &mark));
        if (!payload)
            reportAssert("TK", "Failed to allocated memory block through the stack allocator", "tkt_image",
                         __LINE__);
        read = source.readExact(payload, payloadSize);
        if (read) {
            if (kind == kKindRgba)
                untileTkt32(payload, width, height, pixels.data());
            else
                untileTktPalette(payload, width, height, pixels.data());
        }
        // Runs after a failed read too, so the payload never stays on the shared stack; the error
        // return waits until this is done.
        stack->rewind(mark);
    } else {
        std::vector<uint8_t> payload(payloadSize);
        read = source.readExact(payload.data(), payloadSize);
        if (read) {
            if (kind == kKindRgba)
                untileTkt32(payload.data(), width, height, pixels.data());
            else
                untileTktPalette(payload.data(), width, height, pixels.data());
        }
    }
    if (!read) {
        imageLogf("ERROR: Failed to load TKT image %s: read error", name.c_str());
        return 1;
    }

    // Moving hands over the pixel buffer without a copy. The kind is that of the decoded pixels,
    // also for palette files.
    mData = std::move(pixels);
    mWidth = width;
    mHeight = height;
    mKind = IK_RGBA;
    return 0;
}

}  // namespace TK
