#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace TK {

// Writer of the engine's tiled image format (see TKTImage.h). Content tools and test fixtures use it.
namespace TktWriter {

// Header with the given field values, followed by the payload as given (no checks: fixtures of
// damaged files are built with it).
std::vector<uint8_t> build(uint32_t kind, uint32_t width, uint32_t height, uint32_t payloadSizeField,
                           const std::vector<uint8_t>& payload);

// Kind 2: tiles row-ordered RGBA pixels. Width must be a multiple of 4, height a
// multiple of 8 (else `error` says so and gives the picture's size).
bool writeRgba(const uint8_t* rgba, uint32_t width, uint32_t height, std::vector<uint8_t>& out,
               std::string* error = nullptr);

// Kind 3: builds a palette of the image's distinct colours and tiles the indices. Width must be a
// multiple of 16, height a multiple of 8, and the image may hold at most 256 distinct colours.
bool writePalette(const uint8_t* rgba, uint32_t width, uint32_t height, std::vector<uint8_t>& out,
                  std::string* error = nullptr);

}  // namespace TktWriter
}  // namespace TK
