#pragma once
// The engine vertex layout: one bit mask picks the elements, in bit order, packed without gaps.
#include <cstdint>

namespace TK {
namespace VertexFormat {

enum Element : uint32_t {
    POSITION = 1,   // 3 floats
    NORMAL = 2,     // 3 floats
    DIFFUSE = 4,    // packed ARGB u32 (bytes B, G, R, A in memory)
    SPECULAR = 8,   // packed ARGB u32
    TEXCOORD0 = 16  // 2 floats; texture sets 1..7 are the bits 32 .. 2048
};

// Flexible vertex format codes of the original device layer (kept for the layout's identity).
enum : uint32_t { FVF_XYZ = 0x002, FVF_NORMAL = 0x010, FVF_DIFFUSE = 0x040, FVF_TEX1 = 0x100 };

struct Layout {
    uint32_t mask = 0;
    uint32_t stride = 0;
    uint32_t offsets[12] = {};  // byte offset of the element of bit 1 << i
};

// The layout of a mask (computed once per thread and mask, then served from a cache).
const Layout& getLayout(uint32_t mask);
// Byte offset of one element bit (of any bit when the mask does not hold it: where it would lie).
uint32_t getOffset(uint32_t mask, uint32_t elementBit);

// The configuration's mask (ConfigManager::kDefaultVertexFormat when no configuration exists).
uint32_t currentMask();
uint32_t getStride();
uint32_t getStride(uint32_t mask);
uint32_t toFVF();
uint32_t toFVF(uint32_t mask);

}  // namespace VertexFormat
}  // namespace TK
