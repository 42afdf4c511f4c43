/*
 * Packs pixels into PNG, DXT5 and DDS bytes held in memory; reading and writing files is handed on
 * to shared helpers. The PNG path runs from writePngRgba through writePng to encodePng, where
 * libpng sends its output back through a callback that appends to the caller's vector. The DXT5
 * path cuts the picture into 4 x 4 blocks and gives each to encodeBlock, and buildDds can put a
 * header before such data. Nothing is kept between calls.
 */
#include "ImageWriter.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include "FileReading.h"
#include "FileReplacement.h"

namespace TK {
namespace ImageWriter {

namespace {

// libpng hands over the output piece by piece; the io pointer is the `out` vector that encodePng
// gave to png_set_write_fn.
void pngWriteCallback(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

void pngFlushCallback(png_structp) {}

// libpng does not allow its error function to return, so this jumps to the setjmp in encodePng.
// The message is dropped: callers learn only that the encoding failed.
void pngError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void pngWarning(png_structp, png_const_charp) {}

// No object with a destructor lives in this frame: a libpng error jumps back here safely.
bool encodePng(const PngDescription* d, const std::vector<uint8_t>* rows, std::vector<uint8_t>* out,
               std::vector<png_bytep>* rowPointers) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, pngError, pngWarning);
    if (!png)
        return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    // Every libpng error after this point lands here with a nonzero value, and both structs are
    // freed in this one place. The setjmp has to come before the first call that may raise an
    // error.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, out, pngWriteCallback, pngFlushCallback);
    png_set_IHDR(png, info, d->width, d->height, d->bitDepth, d->colorType,
                 d->interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (d->colorType == PNG_COLOR_TYPE_PALETTE) {
        // PLTE counts colours, not bytes: 768 palette bytes make 256 entries.
        int entries = int(d->palette.size() / 3);
        png_set_PLTE(png, info, reinterpret_cast<png_const_colorp>(d->palette.data()), entries);
    }
    if (!d->trns.empty())
        png_set_tRNS(png, info, d->trns.data(), int(d->trns.size()), nullptr);
    png_write_info(png, info);
    // libpng works out the packed row length from the IHDR values, rounded up to whole bytes: 5
    // pixels of 4 bits take 3 bytes.
    size_t rowBytes = png_get_rowbytes(png, info);
    // Checked before any row pointer is made, since libpng would read past the end of a short
    // buffer. png_error does not return; it goes to the setjmp branch above.
    if (rows->size() < rowBytes * d->height)
        png_error(png, "not enough pixel data");
    // The vector belongs to writePng, so its memory is still freed normally when a later error
    // jumps out of this frame.
    rowPointers->resize(d->height);
    for (uint32_t y = 0; y < d->height; ++y)
        (*rowPointers)[y] = const_cast<png_bytep>(rows->data() + y * rowBytes);
    // Takes full rows for interlaced pictures too: libpng picks the pixels of each Adam7 pass
    // itself.
    png_write_image(png, rowPointers->data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

// Lowest byte first whatever the machine's byte order, as DDS headers and DXT blocks need.
void putU32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        p[i] = uint8_t(v >> (8 * i));
}

uint16_t to565(const uint8_t* rgb) {
    return uint16_t(((rgb[0] >> 3) << 11) | ((rgb[1] >> 2) << 5) | (rgb[2] >> 3));
}

// The top bits of each channel are repeated in its low bits, so that the full range is reached: 31
// becomes 248 | 7 = 255, and 0 stays 0.
void from565(uint16_t c, int rgb[3]) {
    int r = (c >> 11) & 31, g = (c >> 5) & 63, b = c & 31;
    rgb[0] = (r << 3) | (r >> 2);
    rgb[1] = (g << 2) | (g >> 4);
    rgb[2] = (b << 3) | (b >> 2);
}

// Fills 16 bytes: two alpha endpoints, 6 bytes of 3-bit alpha indices, two 565 colours, then 4
// bytes of 2-bit colour indices. Each index names the nearest value of the palette that a decoder
// rebuilds from the endpoints, so the palettes here must follow the decoder's order.
void encodeBlock(const uint8_t pixels[64], uint8_t* block) {
    // Alpha endpoints: max and min (eight-value mode when they differ).
    uint8_t aMax = 0, aMin = 255;
    for (int i = 0; i < 16; ++i) {
        aMax = std::max(aMax, pixels[i * 4 + 3]);
        aMin = std::min(aMin, pixels[i * 4 + 3]);
    }
    block[0] = aMax;
    block[1] = aMin;
    int alphas[8];
    alphas[0] = aMax;
    alphas[1] = aMin;
    // Six steps between the endpoints, nearest to aMax first: for 255 and 0, entry 2 is 1530 / 7 =
    // 218 and entry 7 is 36.
    for (int i = 2; i < 8; ++i)
        alphas[i] = (aMax * (8 - i) + aMin * (i - 1)) / 7;
    uint64_t alphaBits = 0;
    for (int i = 0; i < 16; ++i) {
        int a = pixels[i * 4 + 3], best = 0, bestError = 1 << 30;
        // Equal endpoints switch a decoder to its six-value mode, where entries 2 to 7 mean
        // something else. Index 0 is the endpoint itself in both modes, so only that one is tried.
        int count = aMax > aMin ? 8 : 1;
        for (int k = 0; k < count; ++k) {
            int e = std::abs(alphas[k] - a);
            if (e < bestError) {
                bestError = e;
                best = k;
            }
        }
        // Pixel 0 sits in the lowest bits; 16 indices of 3 bits fill the 48 bits written out
        // below.
        alphaBits |= uint64_t(best) << (3 * i);
    }
    for (int i = 0; i < 6; ++i)
        block[2 + i] = uint8_t(alphaBits >> (8 * i));

    // Colour endpoints: the bounding box of the block's colours, larger one first.
    uint8_t lo[3] = {255, 255, 255}, hi[3] = {0, 0, 0};
    for (int i = 0; i < 16; ++i)
        for (int c = 0; c < 3; ++c) {
            lo[c] = std::min(lo[c], pixels[i * 4 + c]);
            hi[c] = std::max(hi[c], pixels[i * 4 + c]);
        }
    uint16_t c0 = to565(hi), c1 = to565(lo);
    if (c0 < c1)
        std::swap(c0, c1);
    int colors[4][3];
    // Distances are measured against the colours as a decoder expands them from 565, not against
    // the exact box corners.
    from565(c0, colors[0]);
    from565(c1, colors[1]);
    for (int c = 0; c < 3; ++c) {
        colors[2][c] = (2 * colors[0][c] + colors[1][c]) / 3;
        colors[3][c] = (colors[0][c] + 2 * colors[1][c]) / 3;
    }
    uint32_t colorBits = 0;
    for (int i = 0; i < 16; ++i) {
        int best = 0, bestError = 1 << 30;
        for (int k = 0; k < 4; ++k) {
            // Squared distance over the three channels. On a tie the lower index stays, because
            // only a smaller error replaces it.
            int e = 0;
            for (int c = 0; c < 3; ++c) {
                int d = colors[k][c] - pixels[i * 4 + c];
                e += d * d;
            }
            if (e < bestError) {
                bestError = e;
                best = k;
            }
        }
        colorBits |= uint32_t(best) << (2 * i);
    }
    block[8] = uint8_t(c0);
    block[9] = uint8_t(c0 >> 8);
    block[10] = uint8_t(c1);
    block[11] = uint8_t(c1 >> 8);
    putU32(block + 12, colorBits);
}

}  // namespace

bool writePng(const PngDescription& description, const std::vector<uint8_t>& rows,
              std::vector<uint8_t>& out) {
    // Drops earlier contents, as the callback only appends. After a failure `out` may hold the
    // start of a PNG.
    out.clear();
    std::vector<png_bytep> rowPointers;
    return encodePng(&description, &rows, &out, &rowPointers);
}

bool writePngRgba(const uint8_t* rgba, uint32_t width, uint32_t height, std::vector<uint8_t>& out) {
    // The description's defaults already say 8-bit RGBA without interlacing, so only the size is
    // set.
    PngDescription d;
    d.width = width;
    d.height = height;
    std::vector<uint8_t> rows(rgba, rgba + size_t(width) * height * 4);
    return writePng(d, rows, out);
}

std::vector<uint8_t> encodeDxt5(const uint8_t* rgba, uint32_t width, uint32_t height) {
    // Rounds up to whole blocks: a 5 x 5 picture takes 2 x 2 blocks, 64 bytes.
    uint32_t blocksX = (width + 3) / 4, blocksY = (height + 3) / 4;
    std::vector<uint8_t> out(size_t(blocksX) * blocksY * 16);
    uint8_t pixels[64];
    for (uint32_t by = 0; by < blocksY; ++by)
        for (uint32_t bx = 0; bx < blocksX; ++bx) {
            for (uint32_t i = 0; i < 16; ++i) {
                // Edge blocks repeat the last row and column of the image.
                uint32_t x = std::min(bx * 4 + i % 4, width - 1);
                // In a picture 5 pixels high, the second block row asks for rows 4 to 7 and gets
                // row 4 each time.
                uint32_t y = std::min(by * 4 + i / 4, height - 1);
                std::memcpy(pixels + i * 4, rgba + (size_t(y) * width + x) * 4, 4);
            }
            encodeBlock(pixels, out.data() + (size_t(by) * blocksX + bx) * 16);
        }
    return out;
}

std::vector<uint8_t> buildDds(uint32_t width, uint32_t height, uint32_t pixelFormatFlags,
                              const char fourCC[4], const std::vector<uint8_t>& data) {
    // The 4 magic bytes and the 124-byte header. Fields not set below stay zero, and `h` starts
    // after the magic, so its offsets are those within the header.
    uint8_t head[128] = {};
    std::memcpy(head, "DDS ", 4);
    uint8_t* h = head + 4;
    putU32(h + 0, 124);
    putU32(h + 4, 0x1 | 0x2 | 0x4 | 0x1000 | 0x80000);  // caps, height, width, pixel format, linear size
    putU32(h + 8, height);
    putU32(h + 12, width);
    putU32(h + 16, uint32_t(data.size()));
    putU32(h + 72, 32);
    putU32(h + 76, pixelFormatFlags);
    std::memcpy(h + 80, fourCC, 4);
    putU32(h + 104, 0x1000);  // texture
    std::vector<uint8_t> out(sizeof head + data.size());
    std::memcpy(out.data(), head, sizeof head);
    // An empty vector may give a null data pointer, which memcpy must not be passed even for zero
    // bytes.
    if (!data.empty())
        std::memcpy(out.data() + sizeof head, data.data(), data.size());
    return out;
}

bool writeFile(const std::string& path, const std::vector<uint8_t>& bytes) { return replaceFile(path, bytes); }

bool readFile(const std::string& path, std::vector<uint8_t>& bytes) { return readWholeFile(path, bytes); }

}  // namespace ImageWriter
}  // namespace TK
