#include "PngImage.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>

namespace TK {

namespace {

struct PngReadState {
    ByteSource* source;
    char error[256];
};

void pngReadCallback(png_structp png, png_bytep out, png_size_t count) {
    PngReadState* state = static_cast<PngReadState*>(png_get_io_ptr(png));
    if (!state->source->readExact(out, count))
        png_error(png, "unexpected end of file");
}

void pngErrorCallback(png_structp png, png_const_charp message) {
    PngReadState* state = static_cast<PngReadState*>(png_get_error_ptr(png));
    std::snprintf(state->error, sizeof state->error, "%s", message ? message : "libpng error");
    png_longjmp(png, 1);
}

void pngWarningCallback(png_structp, png_const_charp) {}

constexpr uint64_t kMaxDeflateRatio = 1032;
constexpr uint64_t kDeflateSlack = 4096;

struct PngHeader {
    uint32_t width = 0;
    uint32_t height = 0;
    int kind = 0;
};

// All libpng work happens here. Nothing in this frame has a destructor, so the long jump of an
// error lands safely; the buffers live in the caller.
bool decodePng(PngReadState* state, std::vector<uint8_t>* data, std::vector<png_bytep>* rows,
               PngHeader* header) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, state, pngErrorCallback,
                                             pngWarningCallback);
    if (!png) {
        std::snprintf(state->error, sizeof state->error, "cannot create the PNG reader");
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        std::snprintf(state->error, sizeof state->error, "cannot create the PNG reader");
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_read_fn(png, state, pngReadCallback);
    png_set_sig_bytes(png, 8);
    png_read_info(png, info);

    png_uint_32 width = 0, height = 0;
    int bitDepth = 0, colorType = 0, interlace = 0;
    png_get_IHDR(png, info, &width, &height, &bitDepth, &colorType, &interlace, nullptr, nullptr);
    if (width == 0 || height == 0 || width > kMaxImageDimension || height > kMaxImageDimension)
        png_error(png, "image size out of range");

    // Deflate expands its input at most about 1032 times: a header that claims more rows than the
    // rest of the file can hold is refused before anything is allocated for them.
    const uint64_t channels = png_get_channels(png, info);
    const uint64_t filteredBytes = uint64_t(height) * (1 + (uint64_t(width) * channels * uint64_t(bitDepth) + 7) / 8);
    if (filteredBytes > uint64_t(state->source->remaining()) * kMaxDeflateRatio + kDeflateSlack)
        png_error(png, "image data too short for the size in its header");

    bool hasTrns = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    header->kind = (colorType == PNG_COLOR_TYPE_RGB && !hasTrns) ? IK_RGB : IK_RGBA;

    // Normalise to 8-bit RGBA.
    png_set_expand(png);  // palettes, low grey depths and tRNS
    if (bitDepth == 16)
        png_set_strip_16(png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);

    size_t rowBytes = png_get_rowbytes(png, info);
    if (rowBytes != size_t(width) * 4)
        png_error(png, "unexpected row layout");

    if (passes == 1) {
        // The buffer grows as rows arrive, so a file that ends early costs only what it held.
        const size_t fullSize = size_t(height) * rowBytes;
        for (png_uint_32 y = 0; y < height; ++y) {
            const size_t needed = size_t(y + 1) * rowBytes;
            if (needed > data->capacity())
                data->reserve(std::min(fullSize, std::max(needed, data->capacity() * 2)));
            data->resize(needed);
            png_read_row(png, data->data() + size_t(y) * rowBytes, nullptr);
        }
    } else {
        // Every pass of an interlaced image fills rows all over the image.
        data->resize(size_t(width) * height * 4);
        rows->resize(height);
        for (png_uint_32 y = 0; y < height; ++y)
            (*rows)[y] = data->data() + size_t(y) * rowBytes;
        png_read_image(png, rows->data());
    }
    png_destroy_read_struct(&png, &info, nullptr);
    header->width = width;
    header->height = height;
    return true;
}

}  // namespace

bool PngImage::hasPngSignature(const uint8_t* head, size_t size) {
    return size >= 8 && png_sig_cmp(head, 0, 8) == 0;
}

bool PngImage::isPngFile(const std::string& name, const std::string& package) {
    std::unique_ptr<ByteSource> file = openImageFile(name, package);
    if (!file)
        return false;
    uint8_t head[8];
    return file->readExact(head, 8) && hasPngSignature(head, 8);
}

bool PngImage::checkPngFile(const std::string& name, const std::string& package) {
    std::unique_ptr<ByteSource> file = openImageFileOrDie(name, package, "png_image");
    uint8_t head[8];
    return file->readExact(head, 8) && hasPngSignature(head, 8);
}

int PngImage::loadFrom(ByteSource& source, const std::string& name) {
    mData.clear();
    mWidth = mHeight = mRowBytes = mOriginalWidth = mOriginalHeight = 0;
    mKind = 0;

    uint8_t head[8];
    if (!source.readExact(head, 8) || !hasPngSignature(head, 8)) {
        imageLogf("ERROR: '%s' is not a PNG file", name.c_str());
        return 1;
    }
    PngReadState state{&source, {0}};
    std::vector<uint8_t> data;
    std::vector<png_bytep> rows;
    PngHeader header;
    if (!decodePng(&state, &data, &rows, &header)) {
        imageLogf("ERROR: Failed to decode PNG image '%s': %s", name.c_str(), state.error);
        return 1;
    }
    mData = std::move(data);
    mWidth = mOriginalWidth = header.width;
    mHeight = mOriginalHeight = header.height;
    mRowBytes = mWidth * 4;
    mKind = header.kind;
    return 0;
}

int PngImage::expandToPowerOfTwo() {
    if (mData.empty() || mKind != IK_RGBA)
        return 1;
    uint32_t w = nextPowerOfTwo(mWidth);
    uint32_t h = nextPowerOfTwo(mHeight);
    // The added area repeats the picture's last column and row: a picture drawn filtered takes
    // the texels beyond its right and bottom edges into those edges, which must find the edges
    // themselves there, not transparent black.
    std::vector<uint8_t> padded(size_t(w) * h * 4);
    for (uint32_t y = 0; y < h; ++y) {
        uint8_t* row = padded.data() + size_t(y) * w * 4;
        std::memcpy(row, mData.data() + size_t(std::min(y, mHeight - 1)) * mWidth * 4, size_t(mWidth) * 4);
        for (uint32_t x = mWidth; x < w; ++x)
            std::memcpy(row + size_t(x) * 4, row + size_t(mWidth - 1) * 4, 4);
    }
    mData = std::move(padded);
    mWidth = w;
    mHeight = h;
    mRowBytes = w * 4;
    return 0;
}

}  // namespace TK
