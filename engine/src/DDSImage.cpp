/*
 * Loads DDS files into a raw header plus undecoded data, and decodes DXT5 blocks to RGBA in
 * software. loadFrom checks magic, header, size and data length in that order, and sets the kind
 * and the loaded mark only once all bytes are read. Width and height are not stored separately but
 * read from the header, so a failed load zeroes it. The decoders are free functions that do no
 * bounds checks on their input and rely on the length the caller guarantees.
 */
#include "DDSImage.h"

#include <cstring>

namespace TK {

namespace {

// Expands a 5:6:5 colour to 8-bit channels by bit replication.
void expand565(uint16_t c, uint8_t rgb[3]) {
    // Copying the top bits into the low ones makes full scale reach 255: red 31 gives 248 | 7 =
    // 255, and red 16 gives 128 | 4 = 132.
    uint8_t r = (c >> 11) & 31, g = (c >> 5) & 63, b = c & 31;
    rgb[0] = uint8_t((r << 3) | (r >> 2));
    rgb[1] = uint8_t((g << 2) | (g >> 4));
    rgb[2] = uint8_t((b << 3) | (b >> 2));
}

}  // namespace

// mHeader begins after the four magic bytes, so offsets into it are 4 less than offsets in the
// file.
uint32_t DDSImage::getWidth() const { return readLittleEndian32(mHeader + 12); }
uint32_t DDSImage::getHeight() const { return readLittleEndian32(mHeader + 8); }

bool DDSImage::isDdsFile(const std::string& name, const std::string& package) {
    std::unique_ptr<ByteSource> file = openImageFileOrDie(name, package, "dds_image");
    char magic[4];
    return file->readExact(magic, 4) && std::memcmp(magic, "DDS ", 4) == 0;
}

int DDSImage::loadFrom(ByteSource& source, const std::string& name) {
    // Resets everything first, so reusing an object whose new load fails does not leave the
    // previous image behind.
    mData.clear();
    mLoaded = 0;
    mKind = 0;
    std::memset(mHeader, 0, sizeof mHeader);

    char magic[4];
    if (!source.readExact(magic, 4) || std::memcmp(magic, "DDS ", 4) != 0) {
        imageLogf("ERROR: '%s' is not a DDS file", name.c_str());
        return 1;
    }
    if (!source.readExact(mHeader, kHeaderSize)) {
        imageLogf("ERROR: DDS image '%s' has a short header", name.c_str());
        // A partly filled header could otherwise still report a width and height for an image that
        // was rejected.
        std::memset(mHeader, 0, sizeof mHeader);
        return 1;
    }
    uint32_t width = getWidth(), height = getHeight();
    if (width == 0 || height == 0 || width > kMaxImageDimension || height > kMaxImageDimension) {
        imageLogf("ERROR: DDS image '%s' has a bad size %ux%u", name.c_str(), width, height);
        std::memset(mHeader, 0, sizeof mHeader);
        return 1;
    }

    uint32_t flags = readLittleEndian32(mHeader + 76);
    const uint8_t* fourCC = mHeader + 80;
    int32_t kind = IK_OTHER;
    // This is an equality test, not a bit test: with any further flag set, the four-character code
    // decides the kind.
    if (flags == 0x20)
        kind = IK_PALETTE;
    else if (std::memcmp(fourCC, "DXT1", 4) == 0)
        kind = IK_DXT1;
    else if (std::memcmp(fourCC, "DXT3", 4) == 0)
        kind = IK_DXT3;
    else if (std::memcmp(fourCC, "DXT5", 4) == 0)
        kind = IK_DXT5;

    // Takes all that is left in the source, so data after the first level is kept too. Only the
    // DXT kinds have a minimum length; for the others needed stays 0 and the check below passes.
    size_t dataSize = source.remaining();
    uint64_t needed = 0;
    if (kind == IK_DXT1)
        needed = dxtDataSize(width, height, 8);
    else if (kind == IK_DXT3 || kind == IK_DXT5)
        needed = dxtDataSize(width, height, 16);
    if (dataSize < needed) {
        imageLogf("ERROR: DDS image '%s' holds %zu bytes, its first level needs %llu", name.c_str(),
                  dataSize, static_cast<unsigned long long>(needed));
        std::memset(mHeader, 0, sizeof mHeader);
        return 1;
    }
    mData.resize(dataSize);
    if (dataSize && !source.readExact(mData.data(), dataSize)) {
        imageLogf("ERROR: Failed to read DDS image '%s'", name.c_str());
        mData.clear();
        std::memset(mHeader, 0, sizeof mHeader);
        return 1;
    }
    mKind = kind;
    mLoaded = 255;
    return 0;
}

void decodeDxt5Block(const uint8_t* block, uint8_t out[64]) {
    // Alpha: two endpoints and sixteen 3-bit indices.
    uint8_t alpha[8];
    alpha[0] = block[0];
    alpha[1] = block[1];
    // The order of the endpoints selects the mode. With 255 and 0 there are six steps between
    // them, from 1530 / 7 = 218 down to 36; with 0 and 255 there are four, 51 to 204, and the last
    // two entries are fixed at 0 and 255.
    if (alpha[0] > alpha[1]) {
        for (int i = 2; i < 8; ++i)
            alpha[i] = uint8_t((alpha[0] * (8 - i) + alpha[1] * (i - 1)) / 7);
    } else {
        for (int i = 2; i < 6; ++i)
            alpha[i] = uint8_t((alpha[0] * (6 - i) + alpha[1] * (i - 1)) / 5);
        alpha[6] = 0;
        alpha[7] = 255;
    }
    uint64_t alphaBits = 0;
    // Gathers the 48 index bits, lowest byte first, into one word because indices cross byte
    // borders: pixel 5 uses bits 15 to 17, which lie in block[3] and block[4].
    for (int i = 0; i < 6; ++i)
        alphaBits |= uint64_t(block[2 + i]) << (8 * i);

    // Colour: two 5:6:5 endpoints, always the four-colour mode, sixteen 2-bit indices.
    uint16_t c0 = uint16_t(block[8] | (block[9] << 8));
    uint16_t c1 = uint16_t(block[10] | (block[11] << 8));
    uint8_t colors[4][3];
    expand565(c0, colors[0]);
    expand565(c1, colors[1]);
    for (int ch = 0; ch < 3; ++ch) {
        // The two middle colours lie at one third and two thirds: endpoints 255 and 0 give 170 and
        // 85.
        colors[2][ch] = uint8_t((2 * colors[0][ch] + colors[1][ch]) / 3);
        colors[3][ch] = uint8_t((colors[0][ch] + 2 * colors[1][ch]) / 3);
    }
    uint32_t colorBits = readLittleEndian32(block + 12);

    for (int i = 0; i < 16; ++i) {
        const uint8_t* c = colors[(colorBits >> (2 * i)) & 3];
        uint8_t* p = out + i * 4;
        p[0] = c[0];
        p[1] = c[1];
        p[2] = c[2];
        p[3] = alpha[(alphaBits >> (3 * i)) & 7];
    }
}

void decodeDxt5(const uint8_t* blocks, uint32_t width, uint32_t height, uint8_t* rgba) {
    // Rounds up to whole blocks, so a width of 5 needs 2 blocks per row, the second supplying just
    // one column.
    uint32_t blocksX = (width + 3) / 4, blocksY = (height + 3) / 4;
    uint8_t pixels[64];
    for (uint32_t by = 0; by < blocksY; ++by) {
        for (uint32_t bx = 0; bx < blocksX; ++bx) {
            decodeDxt5Block(blocks + (size_t(by) * blocksX + bx) * 16, pixels);
            for (uint32_t py = 0; py < 4; ++py) {
                uint32_t y = by * 4 + py;
                if (y >= height)
                    break;
                for (uint32_t px = 0; px < 4; ++px) {
                    uint32_t x = bx * 4 + px;
                    // Pixels past the right edge are padding; writing them would spill into the
                    // next row of the output.
                    if (x >= width)
                        break;
                    std::memcpy(rgba + (size_t(y) * width + x) * 4, pixels + (py * 4 + px) * 4, 4);
                }
            }
        }
    }
}

}  // namespace TK
