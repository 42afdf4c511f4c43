#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace TK {

// Encoders used by the content tools and by test fixtures (the game itself only reads images).
namespace ImageWriter {

// PNG of any colour type and bit depth through libpng. `rows` holds the packed rows exactly as
// libpng expects them for that type and depth (16-bit samples big-endian). Palette images take
// `palette` (RGB triples) and optional `trns` alphas. Returns false on a libpng error.
struct PngDescription {
    uint32_t width = 0;
    uint32_t height = 0;
    int colorType = 6;  // PNG_COLOR_TYPE_RGB_ALPHA
    int bitDepth = 8;
    bool interlaced = false;
    std::vector<uint8_t> palette;
    std::vector<uint8_t> trns;
};
bool writePng(const PngDescription& description, const std::vector<uint8_t>& rows,
              std::vector<uint8_t>& out);
// 8-bit RGBA pixels in row order.
bool writePngRgba(const uint8_t* rgba, uint32_t width, uint32_t height, std::vector<uint8_t>& out);

// DXT5 compression of row-ordered RGBA pixels (a simple bounding-box encoder).
std::vector<uint8_t> encodeDxt5(const uint8_t* rgba, uint32_t width, uint32_t height);
// A DDS file: "DDS ", a 124-byte header with the size, the pixel-format flags and FourCC, then data.
std::vector<uint8_t> buildDds(uint32_t width, uint32_t height, uint32_t pixelFormatFlags,
                              const char fourCC[4], const std::vector<uint8_t>& data);

// The bytes at `path`, whole or not at all (replaceFile); errno tells why not.
bool writeFile(const std::string& path, const std::vector<uint8_t>& bytes);
// The whole file at `path` (readWholeFile): never waits on a pipe or a device at the name.
bool readFile(const std::string& path, std::vector<uint8_t>& bytes);

}  // namespace ImageWriter
}  // namespace TK
