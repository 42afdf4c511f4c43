/*
 * Rearranges row-ordered RGBA pixels into tiles and puts a 20-byte header before them. writeRgba
 * stores the pixels themselves as kind 2, while writePalette stores a colour table and one index
 * per pixel as kind 3. Both check the size first, fill a payload tile by tile and pass it to
 * build, so `out` changes only on success.
 */
#include "TktWriter.h"

#include <cstring>
#include <string>
#include <unordered_map>

namespace TK {
namespace TktWriter {

namespace {

bool fail(std::string* error, const std::string& text) {
    if (error)
        *error = text;
    return false;
}

// The words for a picture whose size does not fill whole tiles of `tileWidth` x 8 pixels.
bool failSize(std::string* error, uint32_t kind, uint32_t tileWidth, uint32_t width, uint32_t height) {
    return fail(error, "kind " + std::to_string(kind) + " needs a width that is a multiple of " +
                           std::to_string(tileWidth) + " and a height that is a multiple of 8: the picture is " +
                           std::to_string(width) + " x " + std::to_string(height));
}

}  // namespace

// The size field is written as given and not compared with the payload, so a caller can build a
// header that disagrees with its data.
std::vector<uint8_t> build(uint32_t kind, uint32_t width, uint32_t height, uint32_t payloadSizeField,
                           const std::vector<uint8_t>& payload) {
    std::vector<uint8_t> out(20 + payload.size());
    std::memcpy(out.data(), "TKT.", 4);
    const uint32_t fields[4] = {kind, width, height, payloadSizeField};
    // Little-endian fields from byte 4 on: the width is field 1 and starts at byte 8.
    for (int f = 0; f < 4; ++f)
        for (int i = 0; i < 4; ++i)
            out[size_t(4 + f * 4 + i)] = uint8_t(fields[f] >> (8 * i));
    if (!payload.empty())
        std::memcpy(out.data() + 20, payload.data(), payload.size());
    return out;
}

bool writeRgba(const uint8_t* rgba, uint32_t width, uint32_t height, std::vector<uint8_t>& out,
               std::string* error) {
    if (width == 0 || height == 0 || width % 4 != 0 || height % 8 != 0)
        return failSize(error, 2, 4, width, height);
    // Whole tiles of 4 x 8 pixels, 128 bytes each, fill this exactly.
    std::vector<uint8_t> payload(size_t(width) * height * 4);
    uint32_t tilesPerRow = width / 4;
    uint32_t tiles = tilesPerRow * (height / 8);
    for (uint32_t t = 0; t < tiles; ++t) {
        // Tiles run left to right, then down: in a picture 8 pixels wide, tile 3 starts at (4, 8).
        uint32_t x0 = (t % tilesPerRow) * 4, y0 = (t / tilesPerRow) * 8;
        for (uint32_t row = 0; row < 8; ++row)
            std::memcpy(payload.data() + size_t(t) * 128 + row * 16,
                        rgba + (size_t(y0 + row) * width + x0) * 4, 16);
    }
    out = build(2, width, height, uint32_t(payload.size()), payload);
    return true;
}

bool writePalette(const uint8_t* rgba, uint32_t width, uint32_t height, std::vector<uint8_t>& out,
                  std::string* error) {
    if (width == 0 || height == 0 || width % 16 != 0 || height % 8 != 0)
        return failSize(error, 3, 16, width, height);
    // 256 colours of 4 bytes come first, then the indices. Unused colours stay zero.
    std::vector<uint8_t> payload(1024 + size_t(width) * height, 0);
    std::unordered_map<uint32_t, uint8_t> indexOf;
    uint32_t tilesPerRow = width / 16;
    uint32_t tiles = tilesPerRow * (height / 8);
    for (uint32_t t = 0; t < tiles; ++t) {
        uint32_t x0 = (t % tilesPerRow) * 16, y0 = (t / tilesPerRow) * 8;
        for (uint32_t i = 0; i < 128; ++i) {
            // Pixel i within a 16 x 8 tile: i = 17 is the second pixel of the second row.
            const uint8_t* p = rgba + (size_t(y0 + i / 16) * width + x0 + i % 16) * 4;
            uint32_t key;
            // All four bytes count, so colours that differ only in alpha get separate entries. The
            // key is only compared, so the machine's byte order does not matter.
            std::memcpy(&key, p, 4);
            auto found = indexOf.find(key);
            uint8_t index;
            if (found != indexOf.end()) {
                index = found->second;
            } else {
                // Checked before adding: the 257th colour fails, and the new index is at most 255
                // and fits its byte. Colours are numbered as they first appear in tile order.
                if (indexOf.size() == 256)
                    return fail(error, "more than 256 colours");
                index = uint8_t(indexOf.size());
                indexOf.emplace(key, index);
                std::memcpy(payload.data() + size_t(index) * 4, p, 4);
            }
            payload[1024 + size_t(t) * 128 + i] = index;
        }
    }
    out = build(3, width, height, uint32_t(payload.size()), payload);
    return true;
}

}  // namespace TktWriter
}  // namespace TK
