// Decoding of PNG, DDS and TKT images from memory and from real files, damaged files included.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <thread>

#include "DDSImage.h"
#include "EngineAllocators.h"
#include "ImageWriter.h"
#include "PngImage.h"
#include "TKTImage.h"
#include "TextureTestSupport.h"
#include "TktWriter.h"
#include "support/PeakHeap.h"

#include <zlib.h>

using namespace TK;
using textest::pattern;

namespace {

// Members are built in declaration order and destroyed in reverse, so the temporary folder goes
// before the file registrations and the log capture goes last. gtest makes a new fixture for each
// test, so names registered through files in one test are not seen through this object in the
// next.
class ImageDecode : public ::testing::Test {
protected:
    textest::LogScope log;
    textest::FileScope files;
    textest::TempDir dir;
};

// ---------------------------------------------------------------- PNG

struct PngCase {
    const char* label;
    int colorType;
    int bitDepth;
    bool interlaced;
    // Read only when colorType is palette; the other colour types ignore it.
    bool withTrns;
    // The kind the reader should report. makePngCase does not use it; the test compares it after
    // loading.
    int expectedKind;
};

// Builds a 13 x 7 PNG of the given type and depth and the RGBA pixels a reader must produce.
void makePngCase(const PngCase& c, std::vector<uint8_t>& file, std::vector<uint8_t>& expected) {
    // An odd width makes rows of the small depths end inside a byte: 13 samples take 13 bits at
    // depth 1, 26 at depth 2 and 52 at depth 4, so the padding at the end of a row is exercised
    // too.
    const uint32_t w = 13, h = 7;
    const int maxValue = (1 << c.bitDepth) - 1;
    ImageWriter::PngDescription d;
    d.width = w;
    d.height = h;
    d.colorType = c.colorType;
    d.bitDepth = c.bitDepth;
    d.interlaced = c.interlaced;
    std::vector<uint16_t> samples;
    expected.assign(size_t(w) * h * 4, 0);
    // Maps a sample to 8 bits the way the reader is expected to. 16-bit samples keep their high
    // byte; smaller ones are stretched so that the largest value becomes 255. At depth 2 the steps
    // are 0, 85, 170 and 255, and at depth 8 the value is unchanged.
    auto scale8 = [&](int v) { return uint8_t(c.bitDepth == 16 ? v >> 8 : v * 255 / maxValue); };

    if (c.colorType == PNG_COLOR_TYPE_PALETTE) {
        int entries = 1 << c.bitDepth;
        // Fills all 2^bitDepth entries, so no sample can point past the palette. The casts wrap
        // large results: entry 7 has red 7 * 40 + 5 = 285, stored as 29. The expected pixels are
        // read back from this same table, so the wrapping cannot cause a mismatch.
        for (int i = 0; i < entries; ++i) {
            d.palette.push_back(uint8_t(i * 40 + 5));
            d.palette.push_back(uint8_t(200 - i * 7));
            d.palette.push_back(uint8_t(i * 13));
        }
        if (c.withTrns)
            for (int i = 0; i < entries / 2; ++i)  // the upper half of the palette has no tRNS entry
                d.trns.push_back(uint8_t(i * 30));
    }
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x) {
            uint8_t* e = &expected[(size_t(y) * w + x) * 4];
            // The modulo keeps a sample inside its depth. At depth 2, pixel (3, 1) gives 15 + 11 =
            // 26, and 26 % 4 = 2.
            int v = int((x * 5 + y * 11) % uint32_t(maxValue + 1));
            int a = int((x * 3 + y * 17 + 1) % uint32_t(maxValue + 1));
            switch (c.colorType) {
                case PNG_COLOR_TYPE_GRAY:
                    samples.push_back(uint16_t(v));
                    e[0] = e[1] = e[2] = scale8(v);
                    e[3] = 255;
                    break;
                case PNG_COLOR_TYPE_GRAY_ALPHA:
                    samples.push_back(uint16_t(v));
                    samples.push_back(uint16_t(a));
                    e[0] = e[1] = e[2] = scale8(v);
                    e[3] = scale8(a);
                    break;
                case PNG_COLOR_TYPE_PALETTE: {
                    samples.push_back(uint16_t(v));
                    e[0] = d.palette[size_t(v) * 3];
                    e[1] = d.palette[size_t(v) * 3 + 1];
                    e[2] = d.palette[size_t(v) * 3 + 2];
                    // Entries beyond the end of tRNS are opaque. With 4 palette entries and 2 tRNS
                    // bytes, indices 0 and 1 get alpha 0 and 30, and indices 2 and 3 get 255.
                    e[3] = size_t(v) < d.trns.size() ? d.trns[size_t(v)] : 255;
                    break;
                }
                default: {
                    // At 16 bits the factor spreads the values over the high byte, the one that
                    // survives the conversion. For x = 1, y = 0 the sample is 37 * 257 = 9509,
                    // whose high byte is 37. At 8 bits the factor is 1 and the sample is 37
                    // itself.
                    int r = int((x * 37 + y * 3) * (c.bitDepth == 16 ? 257 : 1)) % (maxValue + 1);
                    int g = int((y * 29 + x) * (c.bitDepth == 16 ? 251 : 1)) % (maxValue + 1);
                    int b = int(((x ^ y) * 11) * (c.bitDepth == 16 ? 263 : 1)) % (maxValue + 1);
                    samples.push_back(uint16_t(r));
                    samples.push_back(uint16_t(g));
                    samples.push_back(uint16_t(b));
                    e[0] = scale8(r);
                    e[1] = scale8(g);
                    e[2] = scale8(b);
                    e[3] = 255;
                    // Alpha must be pushed after blue, because PNG stores the samples of a pixel
                    // in the order R, G, B, A.
                    if (c.colorType == PNG_COLOR_TYPE_RGB_ALPHA) {
                        samples.push_back(uint16_t(a));
                        e[3] = scale8(a);
                    }
                }
            }
        }
    // Samples stored per pixel. It must match the number of push_back calls made for the colour
    // type above, since packSamples is told that a row has w * channels samples. Gray and palette
    // images store one.
    int channels = c.colorType == PNG_COLOR_TYPE_GRAY_ALPHA ? 2
                   : c.colorType == PNG_COLOR_TYPE_RGB      ? 3
                   : c.colorType == PNG_COLOR_TYPE_RGB_ALPHA ? 4
                                                             : 1;
    std::vector<uint8_t> rows = textest::packSamples(samples, w * channels, h, c.bitDepth);
    // A fatal assertion needs a function returning void, which is why the results leave through
    // reference parameters. On failure it returns from this helper only; the calling test carries
    // on.
    ASSERT_TRUE(ImageWriter::writePng(d, rows, file)) << c.label;
}

TEST_F(ImageDecode, EveryPngColourTypeAndDepthBecomes8BitRgba) {
    const PngCase cases[] = {
        {"rgba8", PNG_COLOR_TYPE_RGB_ALPHA, 8, false, false, IK_RGBA},
        {"rgba16", PNG_COLOR_TYPE_RGB_ALPHA, 16, false, false, IK_RGBA},
        {"rgba8 interlaced", PNG_COLOR_TYPE_RGB_ALPHA, 8, true, false, IK_RGBA},
        {"rgb8", PNG_COLOR_TYPE_RGB, 8, false, false, IK_RGB},
        {"rgb16", PNG_COLOR_TYPE_RGB, 16, false, false, IK_RGB},
        {"rgb8 interlaced", PNG_COLOR_TYPE_RGB, 8, true, false, IK_RGB},
        {"gray1", PNG_COLOR_TYPE_GRAY, 1, false, false, IK_RGBA},
        {"gray2", PNG_COLOR_TYPE_GRAY, 2, false, false, IK_RGBA},
        {"gray4", PNG_COLOR_TYPE_GRAY, 4, false, false, IK_RGBA},
        {"gray8", PNG_COLOR_TYPE_GRAY, 8, false, false, IK_RGBA},
        {"gray16", PNG_COLOR_TYPE_GRAY, 16, false, false, IK_RGBA},
        {"gray-alpha8", PNG_COLOR_TYPE_GRAY_ALPHA, 8, false, false, IK_RGBA},
        {"gray-alpha16", PNG_COLOR_TYPE_GRAY_ALPHA, 16, false, false, IK_RGBA},
        {"palette1", PNG_COLOR_TYPE_PALETTE, 1, false, false, IK_RGBA},
        {"palette2 tRNS", PNG_COLOR_TYPE_PALETTE, 2, false, true, IK_RGBA},
        {"palette4 tRNS", PNG_COLOR_TYPE_PALETTE, 4, false, true, IK_RGBA},
        {"palette8 tRNS", PNG_COLOR_TYPE_PALETTE, 8, false, true, IK_RGBA},
        {"palette8 interlaced", PNG_COLOR_TYPE_PALETTE, 8, true, false, IK_RGBA},
    };
    for (const PngCase& c : cases) {
        SCOPED_TRACE(c.label);
        std::vector<uint8_t> file, expected;
        makePngCase(c, file, expected);
        PngImage image;
        ASSERT_EQ(image.loadFromMemory(file.data(), file.size(), c.label), 0);
        EXPECT_EQ(image.getKind(), c.expectedKind);
        EXPECT_EQ(image.getWidth(), 13u);
        EXPECT_EQ(image.getHeight(), 7u);
        // Four bytes per pixel for every case, RGB included: IK_RGB tells that the source had no
        // alpha, not that the pixels are packed in threes. The whole image is 13 * 7 * 4 = 364
        // bytes.
        EXPECT_EQ(image.getPitch(), 13u * 4);
        // Must be fatal: with a smaller image the memcmp below would read past its end.
        ASSERT_EQ(image.getDataSize(), expected.size());
        EXPECT_EQ(std::memcmp(image.getData(), expected.data(), expected.size()), 0);
    }
}

TEST_F(ImageDecode, SixteenBitPngGivesTheSameDataAsItsEightBitTwin) {
    std::vector<uint8_t> rgba = pattern(9, 5);
    // Widens each byte to its own 16-bit element, so the loop below can add a low byte without
    // overflow: the largest result is 255 * 256 + 3 = 65283.
    std::vector<uint16_t> wide(rgba.begin(), rgba.end());
    // The added 3 tells stripping from rescaling. 200 becomes 51203, whose high byte is 200, while
    // dividing by 257 would give 199.
    for (uint16_t& v : wide)
        v = uint16_t(v * 256 + 3);  // the low byte must be stripped
    ImageWriter::PngDescription d;
    d.width = 9;
    d.height = 5;
    d.bitDepth = 16;
    std::vector<uint8_t> file16, file8;
    ASSERT_TRUE(ImageWriter::writePng(d, textest::packSamples(wide, 9 * 4, 5, 16), file16));
    ASSERT_TRUE(ImageWriter::writePngRgba(rgba.data(), 9, 5, file8));
    PngImage a, b;
    ASSERT_EQ(a.loadFromMemory(file16.data(), file16.size(), "16"), 0);
    ASSERT_EQ(b.loadFromMemory(file8.data(), file8.size(), "8"), 0);
    ASSERT_EQ(a.getDataSize(), b.getDataSize());
    EXPECT_EQ(std::memcmp(a.getData(), b.getData(), a.getDataSize()), 0);
}

// The padding repeats the picture's last column to the right and its last row below, so that a
// picture drawn filtered meets its own edge beyond it, never transparent black.
TEST_F(ImageDecode, ExpandToPowerOfTwoPadsWithThePicturesEdges) {
    std::vector<uint8_t> rgba = pattern(100, 60), file;
    ASSERT_TRUE(ImageWriter::writePngRgba(rgba.data(), 100, 60, file));
    PngImage image;
    ASSERT_EQ(image.loadFromMemory(file.data(), file.size(), "logo"), 0);
    EXPECT_EQ(image.getKind(), IK_RGBA);
    EXPECT_EQ(image.getPitch(), 400u);
    EXPECT_EQ(image.getDataSize(), 24000u);

    // Returns 0 when the image was padded. 100 x 60 grows to 128 x 64, so a row takes 128 * 4 =
    // 512 bytes and the image 512 * 64 = 32768, while the original size stays available for
    // drawing just the picture.
    ASSERT_EQ(image.expandToPowerOfTwo(), 0);
    EXPECT_EQ(image.getWidth(), 128u);
    EXPECT_EQ(image.getHeight(), 64u);
    EXPECT_EQ(image.getOriginalWidth(), 100u);
    EXPECT_EQ(image.getOriginalHeight(), 60u);
    EXPECT_EQ(image.getPitch(), 512u);
    ASSERT_EQ(image.getDataSize(), 32768u);
    const uint8_t* data = image.getData();
    for (uint32_t y = 0; y < 64; ++y)
        for (uint32_t x = 0; x < 128; ++x) {
            const uint8_t* p = data + (size_t(y) * 128 + x) * 4;
            // Clamping gives the source pixel of a padded one. Pixel (110, 62) lies beyond both
            // edges and must equal (99, 59), the picture's last pixel; inside the picture the
            // coordinates are unchanged, so the same check covers the copied part.
            const uint32_t fromX = std::min(x, 99u), fromY = std::min(y, 59u);
            ASSERT_EQ(std::memcmp(p, &rgba[(size_t(fromY) * 100 + fromX) * 4], 4), 0) << x << "," << y;
        }

    // An RGB image is not padded.
    std::vector<uint8_t> rgbRows(100 * 60 * 3, 77), rgbFile;
    ImageWriter::PngDescription d;
    d.width = 100;
    d.height = 60;
    d.colorType = PNG_COLOR_TYPE_RGB;
    ASSERT_TRUE(ImageWriter::writePng(d, rgbRows, rgbFile));
    PngImage rgb;
    ASSERT_EQ(rgb.loadFromMemory(rgbFile.data(), rgbFile.size(), "rgb"), 0);
    EXPECT_EQ(rgb.getKind(), IK_RGB);
    // Returns 1 and leaves the image as it was. The size stays 100 * 60 * 4 = 24000 although the
    // file stored three bytes per pixel.
    EXPECT_EQ(rgb.expandToPowerOfTwo(), 1);
    EXPECT_EQ(rgb.getWidth(), 100u);
    EXPECT_EQ(rgb.getDataSize(), 24000u);
    PngImage empty;
    // An image that was never loaded gives the same result as one that is not padded.
    EXPECT_EQ(empty.expandToPowerOfTwo(), 1);
}

TEST_F(ImageDecode, NextPowerOfTwo) {
    // Zero stays zero and a power of two maps to itself. 1025 is just above a power, and 65536
    // does not fit in 16 bits.
    const uint32_t cases[][2] = {{0, 0}, {1, 1}, {2, 2}, {3, 4}, {4, 4}, {5, 8}, {1025, 2048}, {65536, 65536}};
    for (auto& c : cases)
        EXPECT_EQ(nextPowerOfTwo(c[0]), c[1]) << c[0];
}

TEST_F(ImageDecode, DamagedPngFilesFailCleanly) {
    std::vector<uint8_t> rgba = pattern(32, 32), good;
    ASSERT_TRUE(ImageWriter::writePngRgba(rgba.data(), 32, 32, good));

    struct Damage {
        const char* label;
        std::vector<uint8_t> bytes;
    };
    std::vector<Damage> damaged;
    damaged.push_back({"empty", {}});
    // The signature is 8 bytes long. The cut at 20 in the next case leaves the signature, the
    // chunk length, the type and the width, so the header ends before the height.
    damaged.push_back({"signature only", std::vector<uint8_t>(good.begin(), good.begin() + 8)});
    damaged.push_back({"cut in the header", std::vector<uint8_t>(good.begin(), good.begin() + 20)});
    damaged.push_back({"cut in the pixels", std::vector<uint8_t>(good.begin(), good.begin() + long(good.size() / 2))});
    std::vector<uint8_t> badSignature = good;
    badSignature[1] = 'X';
    damaged.push_back({"bad signature", badSignature});
    std::vector<uint8_t> badCrc = good;
    // The offset skips the signature (8), the length and type of IHDR (8) and its data (13),
    // reaching byte 29, the first of the CRC. The XOR with 0xFF flips all its bits, so the value
    // surely changes.
    badCrc[8 + 8 + 13] ^= 0xFF;  // IHDR CRC
    damaged.push_back({"bad header CRC", badCrc});
    std::vector<uint8_t> badPixels = good;
    // Counted from the end: the IEND chunk takes 12 bytes and the CRC before it 4, so this lands
    // in the last four data bytes of the preceding chunk.
    badPixels[good.size() - 20] ^= 0x5A;  // inside the compressed stream or its CRC
    damaged.push_back({"bad pixel data", badPixels});

    for (const Damage& d : damaged) {
        SCOPED_TRACE(d.label);
        PngImage image;
        EXPECT_EQ(image.loadFromMemory(d.bytes.data(), d.bytes.size(), d.label), 1);
        EXPECT_EQ(image.getData(), nullptr);
        // Several of these files have an intact header that says 32. A failed load must still
        // report zero, as if nothing had been read.
        EXPECT_EQ(image.getWidth(), 0u);
    }
}

// One PNG chunk: length, type, data and the CRC over type and data.
void appendPngChunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
    // PNG stores its integers with the high byte first, so the shifts run 24, 16, 8, 0.
    auto put32 = [&out](uint32_t v) {
        for (int shift = 24; shift >= 0; shift -= 8)
            out.push_back(static_cast<uint8_t>(v >> shift));
    };
    put32(static_cast<uint32_t>(data.size()));
    // Taken after the length is written, because the CRC covers the type and data but not the
    // length.
    size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    // The CRC is computed before put32 appends anything, so it does not include its own bytes. For
    // IEND, with no data, it covers just the four letters of the type.
    put32(static_cast<uint32_t>(crc32(0, out.data() + start, static_cast<uInt>(out.size() - start))));
}

// A valid header that claims a huge image, then a few bytes of pixel data: the header alone must
// not make the reader allocate the whole image.
// A private chunk of padding bytes after the pixel data, when given, makes the file long enough
// to justify the size in its header.
std::vector<uint8_t> pngClaiming(uint32_t width, uint32_t height, uint8_t interlace, size_t pixelBytes,
                                 size_t paddingBytes = 0) {
    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // The 13 bytes of IHDR: width and height with the high byte first (16384 is 00 00 40 00), bit
    // depth 8, the colour type, compression and filter methods 0, then the interlace flag. All are
    // valid, so the reader cannot reject the file for its header fields alone.
    std::vector<uint8_t> header = {uint8_t(width >> 24),  uint8_t(width >> 16),  uint8_t(width >> 8),  uint8_t(width),
                                   uint8_t(height >> 24), uint8_t(height >> 16), uint8_t(height >> 8), uint8_t(height),
                                   8, PNG_COLOR_TYPE_RGB_ALPHA, 0, 0, interlace};
    appendPngChunk(png, "IHDR", header);
    // Zeros form valid rows: a row is one filter byte, where 0 means no filter, followed by width
    // * 4 sample bytes. One row at width 16384 is therefore 16384 * 4 + 1 = 65537 bytes.
    std::vector<uint8_t> raw(pixelBytes, 0);
    // compressBound gives the worst-case size for the buffer. compress then overwrites packedSize
    // with the length it used, and the resize drops the rest, which would otherwise end up inside
    // IDAT.
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::vector<uint8_t> packed(packedSize);
    compress(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()));
    packed.resize(packedSize);
    appendPngChunk(png, "IDAT", packed);
    // The lower-case first letter marks the chunk as ancillary, so a PNG reader that does not know
    // it may skip it and decode the rest.
    if (paddingBytes)
        appendPngChunk(png, "prVt", std::vector<uint8_t>(paddingBytes, 0x55));
    appendPngChunk(png, "IEND", {});
    return png;
}

TEST_F(ImageDecode, HugePngHeadersAllocateOnlyWhatTheFileJustifies) {
    struct Case {
        const char* label;
        std::vector<uint8_t> bytes;
    };
    // The headers claim 1 GiB twice, then 256 MiB and 64 MiB, all far above the 8 MiB limit
    // checked below. Deflate expands by about 1032 to 1 at most, so 64 MiB of pixels need some 64
    // KiB of file; the 80 KiB of padding passes that, while the 64 rows present fill just 1 MiB.
    const Case cases[] = {
        {"16384 x 16384, no pixels", pngClaiming(16384, 16384, 0, 0)},
        {"16384 x 16384 interlaced, no pixels", pngClaiming(16384, 16384, 1, 0)},
        {"16384 x 4096, one row", pngClaiming(16384, 4096, 0, 16384 * 4 + 1)},
        // The file holds enough compressed bytes to justify the size, but the rows stop early:
        // the buffer grows only with the rows that came.
        {"4096 x 4096, 64 of 4096 rows", pngClaiming(4096, 4096, 0, 64 * (4096 * 4 + 1), 80 * 1024)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        PngImage image;
        int result = 0;
        // The files were built before this point, so their memory is not counted in the growth.
        // The lambda hands the load result out by reference, because the helper returns the peak.
        uint64_t peak = testsupport::peakHeapGrowthDuring(
            [&] { result = image.loadFromMemory(c.bytes.data(), c.bytes.size(), c.label); });
        EXPECT_EQ(result, 1);
        EXPECT_EQ(image.getData(), nullptr);
        EXPECT_LT(peak, 8u * 1024u * 1024u);
        // The label doubles as the image name given to the loader. The capture keeps lines from
        // earlier cases, so looking for the label ties the error to this one.
        EXPECT_TRUE(log.lines->has("ERROR:", c.label));
    }
}

TEST_F(ImageDecode, PngSignatureTestsAndLoadingFromFiles) {
    std::vector<uint8_t> rgba = pattern(8, 8), png;
    ASSERT_TRUE(ImageWriter::writePngRgba(rgba.data(), 8, 8, png));
    files.add("a_png", dir.write("a.png", png));
    // Named like a PNG but starting with the DDS magic, and registered under "en" alone. Its 9
    // bytes are more than a PNG signature needs, so the answer comes from the content and not from
    // a short read.
    files.add("b_png", dir.write("b.png", {'D', 'D', 'S', ' ', 0, 0, 0, 0, 0}), "en");
    EXPECT_TRUE(PngImage::isPngFile("a_png", "default"));
    EXPECT_TRUE(PngImage::isPngFile("a_png", "en"));  // falls back to "default"
    EXPECT_FALSE(PngImage::isPngFile("b_png", "en"));
    // isPngFile answers false for a missing file. checkPngFile, isDdsFile and isTktFile end the
    // process instead, as the death test below shows.
    EXPECT_FALSE(PngImage::isPngFile("missing_png", "default"));
    EXPECT_TRUE(PngImage::checkPngFile("a_png", "default"));
    PngImage image;
    ASSERT_EQ(image.load("a_png", "default"), 0);
    EXPECT_EQ(std::memcmp(image.getData(), rgba.data(), rgba.size()), 0);
}

TEST(ImageDecodeDeath, MissingImageFileIsFatal) {
    textest::FileScope files;
    std::string missing = "nothing_png";
    // EXPECT_EXIT runs the call in a child process and matches the text against its stderr, so the
    // exit with code 255 does not stop this test program.
    EXPECT_EXIT(PngImage::checkPngFile(missing, "default"), ::testing::ExitedWithCode(255),
                "not found in package 'default'");
    EXPECT_EXIT(DDSImage::isDdsFile(missing, "default"), ::testing::ExitedWithCode(255), "not found");
    EXPECT_EXIT(TKTImage::isTktFile(missing, "default"), ::testing::ExitedWithCode(255), "not found");
}

// ---------------------------------------------------------------- DDS and DXT5

TEST_F(ImageDecode, DdsKindsFromPixelFormat) {
    struct DdsCase {
        const char* fourCC;
        uint32_t flags;
        uint32_t dataSize;
        int kind;
    };
    // 256 x 256 pixels are 64 x 64 = 4096 blocks: 65536 bytes at 16 per block, 32768 at 8 for
    // DXT1. The palette case adds 256 entries of 4 bytes to one byte per pixel. A four-character
    // code without a kind of its own still loads, as IK_OTHER.
    const DdsCase cases[] = {
        {"DXT5", 0x4, 65536, IK_DXT5},  {"DXT1", 0x4, 32768, IK_DXT1}, {"DXT3", 0x4, 65536, IK_DXT3},
        {"\0\0\0\0", 0x20, 65536 + 1024, IK_PALETTE}, {"ATI2", 0x4, 65536, IK_OTHER},
    };
    for (const DdsCase& c : cases) {
        SCOPED_TRACE(c.fourCC);
        std::vector<uint8_t> file =
            ImageWriter::buildDds(256, 256, c.flags, c.fourCC, std::vector<uint8_t>(c.dataSize, 7));
        DDSImage image;
        ASSERT_EQ(image.loadFromMemory(file.data(), file.size(), "dds"), 0);
        EXPECT_TRUE(image.isLoaded());
        EXPECT_EQ(image.getKind(), c.kind);
        EXPECT_EQ(image.getWidth(), 256u);
        EXPECT_EQ(image.getHeight(), 256u);
        EXPECT_EQ(image.getDataSize(), c.dataSize);
        // Unlike the PNG and TKT readers, this one reports no row pitch, for the palette image as
        // well as for the block formats.
        EXPECT_EQ(image.getPitch(), 0u);
    }
}

TEST_F(ImageDecode, DdsWithMipLevelsKeepsEveryByte) {
    // 64 x 32 DXT5 with two more levels: 2048 + 512 + 128 bytes.
    std::vector<uint8_t> data(2688, 1);
    std::vector<uint8_t> file = ImageWriter::buildDds(64, 32, 0x4, "DXT5", data);
    files.add("mips_dds", dir.write("mips.dds", file));
    EXPECT_TRUE(DDSImage::isDdsFile("mips_dds", "default"));
    DDSImage image;
    ASSERT_EQ(image.load("mips_dds", "default"), 0);
    EXPECT_EQ(image.getDataSize(), 2688u);
    EXPECT_EQ(image.getKind(), IK_DXT5);
}

TEST_F(ImageDecode, DamagedDdsFilesFailCleanly) {
    // 16 x 8 is 4 x 2 blocks of 16 bytes, so 128 bytes are exactly enough and one byte less must
    // fail. For DXT1 the limit is 64, and the case below gives 63. The 100000 x 100000 case would
    // need 10,000,000,000 bytes, which does not fit in 32 bits.
    std::vector<uint8_t> good = ImageWriter::buildDds(16, 8, 0x4, "DXT5", std::vector<uint8_t>(128, 3));
    struct Damage {
        const char* label;
        std::vector<uint8_t> bytes;
    };
    std::vector<Damage> damaged = {
        {"empty", {}},
        {"wrong magic", ImageWriter::buildDds(16, 8, 0x4, "DXT5", {})},
        {"short header", std::vector<uint8_t>(good.begin(), good.begin() + 60)},
        {"first level cut", std::vector<uint8_t>(good.begin(), good.end() - 1)},
        {"DXT1 level cut", ImageWriter::buildDds(16, 8, 0x4, "DXT1", std::vector<uint8_t>(63, 0))},
        {"zero width", ImageWriter::buildDds(0, 8, 0x4, "DXT5", std::vector<uint8_t>(128, 0))},
        {"huge size", ImageWriter::buildDds(100000, 100000, 0x4, "DXT5", std::vector<uint8_t>(128, 0))},
    };
    // Patches the "wrong magic" entry by position, so it must stay second in the list.
    damaged[1].bytes[0] = 'X';
    for (const Damage& d : damaged) {
        SCOPED_TRACE(d.label);
        DDSImage image;
        EXPECT_EQ(image.loadFromMemory(d.bytes.data(), d.bytes.size(), d.label), 1);
        EXPECT_FALSE(image.isLoaded());
        EXPECT_EQ(image.getData(), nullptr);
    }
}

TEST_F(ImageDecode, Dxt5BlockDecodingInterpolatesColourAndAlpha) {
    // Eight-value alpha (200 > 100), colour red to blue.
    uint8_t block[16] = {200, 100};
    // Alpha indices of pixels 0..3: 0, 1, 2, 7.
    uint64_t alphaBits = 0 | (1ull << 3) | (2ull << 6) | (7ull << 9);
    // Stores the 48 index bits with the low byte first, three bits per pixel from pixel 0 up. Here
    // alphaBits is 0xE88, so the first two bytes are 0x88 and 0x0E and the rest are 0.
    for (int i = 0; i < 6; ++i)
        block[2 + i] = uint8_t(alphaBits >> (8 * i));
    // The 5:6:5 colours are stored low byte first, so 0xF800 becomes 00 F8.
    block[8] = 0x00;
    block[9] = 0xF8;  // c0 = pure red
    block[10] = 0x1F;
    block[11] = 0x00;  // c1 = pure blue
    // Two bits per pixel: pixels 0 to 3 take colour indices 0, 1, 2 and 3, so one row covers both
    // end colours and both blends.
    uint32_t colorBits = 0 | (1u << 2) | (2u << 4) | (3u << 6);
    std::memcpy(block + 12, &colorBits, 4);
    uint8_t out[64];
    decodeDxt5Block(block, out);
    // Colour index 2 is (2 * c0 + c1) / 3, giving 170 and 85; index 3 swaps the weights. Alpha
    // index 2 is (6 * 200 + 100) / 7 = 185 and index 7 is (200 + 6 * 100) / 7 = 114, both rounded
    // down.
    const uint8_t expected[4][4] = {{255, 0, 0, 200}, {0, 0, 255, 100}, {170, 0, 85, 185}, {85, 0, 170, 114}};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(std::memcmp(out + i * 4, expected[i], 4), 0) << "pixel " << i;

    // Six-value alpha (50 <= 150): index 2 interpolates, 6 is 0, 7 is 255.
    uint8_t six[16] = {50, 150};
    uint64_t sixBits = (2ull << 0) | (6ull << 3) | (7ull << 6);
    for (int i = 0; i < 6; ++i)
        six[2 + i] = uint8_t(sixBits >> (8 * i));
    decodeDxt5Block(six, out);
    // The alphas of pixels 0, 1 and 2 are at bytes 3, 7 and 11. With six values the steps are
    // fifths: index 2 is (4 * 50 + 150) / 5 = 70.
    EXPECT_EQ(out[3], 70);
    EXPECT_EQ(out[7], 0);
    EXPECT_EQ(out[11], 255);
}

TEST_F(ImageDecode, Dxt5EncoderAndDecoderRoundTripFlatBlocks) {
    // 10 x 6 (partial edge blocks) of flat 4x4 areas whose colours survive 5:6:5 exactly.
    const uint32_t w = 10, h = 6;
    std::vector<uint8_t> rgba(w * h * 4);
    // The last colour checks the expansion from 5:6:5: 132 is 16 in five bits, 130 is 32 in six
    // and 66 is 8 in five, and repeating the top bits restores each. Its alpha is 0, so the
    // comparison also demands that colour under full transparency is kept.
    const uint8_t colours[3][4] = {{255, 0, 0, 255}, {0, 255, 255, 128}, {132, 130, 66, 0}};
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x)
            std::memcpy(&rgba[(y * w + x) * 4], colours[(x / 4 + y / 4) % 3], 4);
    std::vector<uint8_t> blocks = ImageWriter::encodeDxt5(rgba.data(), w, h);
    // Partial blocks count as whole ones: 10 x 6 needs 3 x 2 blocks of 16 bytes, 96 in all. The
    // decoder must write just the part inside the image, since decoded has no room for the rest.
    ASSERT_EQ(blocks.size(), dxtDataSize(w, h, 16));
    std::vector<uint8_t> decoded(w * h * 4);
    decodeDxt5(blocks.data(), w, h, decoded.data());
    EXPECT_EQ(decoded, rgba);
}

// ---------------------------------------------------------------- TKT

TEST_F(ImageDecode, TktRgbaTilesAreFourByEight) {
    // 8 x 8: two tiles. Payload pixel i carries its own number.
    std::vector<uint8_t> payload(8 * 8 * 4);
    for (uint32_t i = 0; i < 64; ++i) {
        payload[i * 4] = uint8_t(i);
        payload[i * 4 + 3] = 255;
    }
    std::vector<uint8_t> file = TktWriter::build(2, 8, 8, uint32_t(payload.size()), payload);
    TKTImage image;
    ASSERT_EQ(image.loadFromMemory(file.data(), file.size(), "tiles"), 0);
    EXPECT_EQ(image.getKind(), IK_RGBA);
    // The pitch of a TKT image counts pixels, not bytes: 8 here, where the PNG reader would report
    // 32.
    EXPECT_EQ(image.getPitch(), 8u);
    ASSERT_EQ(image.getDataSize(), 256u);
    for (uint32_t y = 0; y < 8; ++y)
        for (uint32_t x = 0; x < 8; ++x) {
            // Tiles are stored one after another with 32 pixels in each, row by row inside the
            // tile. Pixel (5, 2) is in tile 1 at i = 2 * 4 + 1 = 9, so it must carry the number
            // 41.
            uint32_t tile = x / 4, i = y * 4 + x % 4;
            EXPECT_EQ(image.getData()[(y * 8 + x) * 4], tile * 32 + i) << x << "," << y;
        }
}

TEST_F(ImageDecode, TktPaletteTilesAreSixteenByEight) {
    // A palette of 256 four-byte entries comes first, then one index byte per pixel for the single
    // 16 x 8 tile.
    std::vector<uint8_t> payload(1024 + 16 * 8, 0);
    for (int e = 0; e < 256; ++e) {
        payload[e * 4] = uint8_t(e);
        payload[e * 4 + 1] = uint8_t(255 - e);
        payload[e * 4 + 3] = 200;
    }
    payload[1041] = 99;  // index 17 of tile 0: pixel (1, 1)
    std::vector<uint8_t> file = TktWriter::build(3, 16, 8, uint32_t(payload.size()), payload);
    TKTImage image;
    ASSERT_EQ(image.loadFromMemory(file.data(), file.size(), "palette"), 0);
    EXPECT_EQ(image.getKind(), IK_RGBA);
    // Index 17 is row 1, column 1 of a 16-pixel-wide tile. Its value 99 selects the entry with red
    // 99, green 255 - 99 = 156 and alpha 200.
    const uint8_t* p = image.getData() + (1 * 16 + 1) * 4;
    EXPECT_EQ(p[0], 99);
    EXPECT_EQ(p[1], 156);
    EXPECT_EQ(p[3], 200);
    EXPECT_EQ(image.getData()[0], 0);  // every other pixel is entry 0
}

TEST_F(ImageDecode, TktWriterRoundTripsBothKinds) {
    // Both sizes suit either kind: 48 divides by the tile widths 4 and 16, and 24 by the tile
    // height 8. There are several tiles in both directions, so a wrong tile order would show.
    const uint32_t w = 48, h = 24;
    std::vector<uint8_t> rgba = pattern(w, h);
    std::vector<uint8_t> file;
    ASSERT_TRUE(TktWriter::writeRgba(rgba.data(), w, h, file));
    TKTImage a;
    ASSERT_EQ(a.loadFromMemory(file.data(), file.size(), "rgba"), 0);
    EXPECT_EQ(std::vector<uint8_t>(a.getData(), a.getData() + a.getDataSize()), rgba);

    // At most 256 colours for the palette kind.
    std::vector<uint8_t> few(w * h * 4);
    // The red value alone makes 250 distinct colours, within the 256 limit. One of them is fully
    // transparent, so alpha has to survive the palette as well.
    for (uint32_t i = 0; i < w * h; ++i) {
        few[i * 4] = uint8_t(i % 250);
        few[i * 4 + 1] = uint8_t((i % 250) / 2);
        few[i * 4 + 3] = uint8_t(i % 250 == 0 ? 0 : 255);
    }
    ASSERT_TRUE(TktWriter::writePalette(few.data(), w, h, file));
    TKTImage b;
    ASSERT_EQ(b.loadFromMemory(file.data(), file.size(), "palette"), 0);
    EXPECT_EQ(std::vector<uint8_t>(b.getData(), b.getData() + b.getDataSize()), few);

    std::string error;
    EXPECT_FALSE(TktWriter::writePalette(rgba.data(), w, h, file, &error));  // too many colours
    // Width 6 is not a multiple of 4. In the next call width 8 is not a multiple of 16, although
    // it would do for the RGBA kind.
    EXPECT_FALSE(TktWriter::writeRgba(rgba.data(), 6, 8, file, &error));
    EXPECT_FALSE(TktWriter::writePalette(few.data(), 8, 8, file, &error));
}

TEST_F(ImageDecode, DamagedTktFilesFailCleanly) {
    std::vector<uint8_t> pixels(8 * 8 * 4, 9);
    struct Damage {
        const char* label;
        std::vector<uint8_t> bytes;
    };
    // build takes the declared payload size apart from the payload, which lets the cases below
    // make the two disagree. 256 is the true size of 8 x 8 RGBA pixels.
    std::vector<uint8_t> badMagic = TktWriter::build(2, 8, 8, 256, pixels);
    badMagic[3] = '!';
    // The size cases sit at their limits: 255 is one byte short, and a 16 x 8 palette image needs
    // 1024 + 128 bytes but declares 1024. For 65536 x 65536 the pixel count is 2^32, which wraps
    // to 0 in 32 bits and would then seem to fit the 256 declared bytes.
    std::vector<Damage> damaged = {
        {"empty", {}},
        {"short header", {'T', 'K', 'T', '.', 2, 0, 0, 0}},
        {"bad magic", badMagic},
        {"unknown kind", TktWriter::build(4, 8, 8, 256, pixels)},
        {"height not a tile multiple", TktWriter::build(2, 8, 4, 256, pixels)},
        {"width not a tile multiple", TktWriter::build(2, 6, 8, 256, pixels)},
        {"palette width not a tile multiple", TktWriter::build(3, 8, 8, 1024 + 64, std::vector<uint8_t>(1088))},
        {"zero size", TktWriter::build(2, 0, 8, 256, pixels)},
        {"huge size", TktWriter::build(2, 65536, 65536, 256, pixels)},
        {"payload field too small", TktWriter::build(2, 8, 8, 255, pixels)},
        {"file shorter than payload", TktWriter::build(2, 8, 8, 256, std::vector<uint8_t>(100, 1))},
        {"palette payload too small", TktWriter::build(3, 16, 8, 1024, std::vector<uint8_t>(1024))},
    };
    for (const Damage& d : damaged) {
        SCOPED_TRACE(d.label);
        TKTImage image;
        EXPECT_EQ(image.loadFromMemory(d.bytes.data(), d.bytes.size(), d.label), 1);
        EXPECT_EQ(image.getData(), nullptr);
        EXPECT_EQ(image.getKind(), 0);
    }
}

TEST_F(ImageDecode, ReaderIsChosenBySignature) {
    std::vector<uint8_t> png, rgba = pattern(8, 8);
    ASSERT_TRUE(ImageWriter::writePngRgba(rgba.data(), 8, 8, png));
    std::vector<uint8_t> dds = ImageWriter::buildDds(4, 4, 4, "DXT5", std::vector<uint8_t>(16));
    std::vector<uint8_t> tkt;
    ASSERT_TRUE(TktWriter::writeRgba(rgba.data(), 8, 8, tkt));
    EXPECT_NE(dynamic_cast<PngImage*>(createImageReaderFor(png.data(), png.size()).get()), nullptr);
    EXPECT_NE(dynamic_cast<DDSImage*>(createImageReaderFor(dds.data(), dds.size()).get()), nullptr);
    EXPECT_NE(dynamic_cast<TKTImage*>(createImageReaderFor(tkt.data(), tkt.size()).get()), nullptr);
    const uint8_t junk[8] = {'G', 'I', 'F', '8', '9', 'a', 0, 0};
    EXPECT_EQ(createImageReaderFor(junk, 8), nullptr);
    // Data shorter than a signature must also give no reader.
    EXPECT_EQ(createImageReaderFor(junk, 2), nullptr);
}

}  // namespace

// ---------------------------------------------------------------- TKT through the stack allocator

namespace {

TEST(TktStackAllocator, ConcurrentLoadsUseTheScratchBlockOneAtATime) {
    textest::LogScope log;
    EngineAllocators allocators;
    allocators.init();
    StackAllocator* stack = allocators.getStackAllocator();
    ASSERT_NE(stack, nullptr);

    std::vector<std::vector<uint8_t>> images, files(6);
    // files has its final size from the start, and both lists are complete before a thread starts,
    // so the threads read them without a lock. The widths run from 64 to 144, so the loads differ
    // in size as well as in content.
    for (uint32_t i = 0; i < files.size(); ++i) {
        std::vector<uint8_t> rgba = pattern(64 + 16 * i, 64);
        for (size_t b = 0; b < rgba.size(); b += 4)
            rgba[b + 2] = uint8_t(i * 40);  // every image its own blue
        ASSERT_TRUE(TktWriter::writeRgba(rgba.data(), 64 + 16 * i, 64, files[i]));
        images.push_back(rgba);
    }
    std::vector<std::thread> threads;
    std::atomic<int> mismatches{0};
    // t is captured by value because the loop changes it while threads are running. Failures are
    // counted in an atomic, and the test thread checks the total after the join.
    for (uint32_t t = 0; t < files.size(); ++t)
        threads.emplace_back([&, t] {
            for (int round = 0; round < 20; ++round) {
                TKTImage image;
                if (image.loadFromMemory(files[t].data(), files[t].size(), "job") != 0 ||
                    std::memcmp(image.getData(), images[t].data(), images[t].size()) != 0)
                    ++mismatches;
            }
        });
    // Joining comes before the checks, so no load is still running when the counter and the stack
    // top are read. It is also needed before the vector goes away: destroying a joinable thread
    // ends the process.
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(mismatches.load(), 0);
    EXPECT_EQ(stack->getTop(), 0u);  // every block was given back
}

TEST(TktStackAllocator, LargestImageFitsOnlyAnEmptyAllocator) {
    textest::LogScope log;
    EngineAllocators allocators;
    allocators.init();
    std::vector<uint8_t> rgba(512 * 256 * 4, 9), file;
    ASSERT_TRUE(TktWriter::writeRgba(rgba.data(), 512, 256, file));
    TKTImage image;
    ASSERT_EQ(image.loadFromMemory(file.data(), file.size(), "large"), 0);
    EXPECT_EQ(image.getDataSize(), 512u * 256 * 4);
    EXPECT_EQ(allocators.getStackAllocator()->getTop(), 0u);

    // These 16 bytes stay allocated, and the same 512 x 256 file that loaded above no longer fits.
    // The failed load ends the process with code 255, so it runs in the child process of
    // EXPECT_EXIT.
    allocators.getStackAllocator()->alloc(16);
    EXPECT_EXIT(image.loadFromMemory(file.data(), file.size(), "large"), ::testing::ExitedWithCode(255),
                "Failed to allocated memory block through the stack allocator");
}

}  // namespace
