/*
 * Turns an element mask into byte offsets and a stride, and into a flexible vertex format code.
 * The overloads without a mask use the configured one. Offsets and strides both go through
 * getLayout(), which remembers the last mask used on each thread.
 */
#include "VertexFormat.h"

#include "ConfigManager.h"

namespace TK {
namespace VertexFormat {

static_assert(ConfigManager::kDefaultVertexFormat == (POSITION | DIFFUSE | TEXCOORD0));

namespace {

uint32_t elementSize(uint32_t bitIndex) {
    switch (bitIndex) {
        case 0:
        case 1:
            return 12;
        case 2:
        case 3:
            return 4;
        default:
            // Bits 4 to 11 are texture sets of two floats; higher bits take no space.
            return bitIndex < 12 ? 8 : 0;
    }
}

Layout computeLayout(uint32_t mask) {
    Layout layout;
    layout.mask = mask;
    uint32_t offset = 0;
    for (uint32_t i = 0; i < 32; ++i) {
        // Stored before the size is added, so absent elements get an offset too. Mask 21
        // (position, diffuse, first texture set) gives 0, 12 and 16 for its elements, 12 for the
        // missing normal, and stride 24.
        if (i < 12)
            layout.offsets[i] = offset;
        if (mask & (1u << i))
            offset += elementSize(i);
    }
    layout.stride = offset;
    return layout;
}

}  // namespace

// The result stays valid only until this thread asks for a different mask, which overwrites it in
// place.
const Layout& getLayout(uint32_t mask) {
    // One cached layout per thread: loading jobs build vertex buffers too, so no shared state.
    thread_local Layout cached = computeLayout(ConfigManager::kDefaultVertexFormat);
    if (cached.mask != mask)
        cached = computeLayout(mask);
    return cached;
}

uint32_t getOffset(uint32_t mask, uint32_t elementBit) {
    for (uint32_t i = 0; i < 12; ++i)
        if (elementBit == (1u << i))
            return getLayout(mask).offsets[i];
    return 0;
}

uint32_t currentMask() {
    ConfigManager* config = ConfigManager::instancePointer();
    return config ? config->getVertexFormat() : ConfigManager::kDefaultVertexFormat;
}

uint32_t getStride(uint32_t mask) { return getLayout(mask).stride; }
uint32_t getStride() { return getStride(currentMask()); }

// Mask 21 becomes 0x002 | 0x040 | 0x100 = 0x142.
uint32_t toFVF(uint32_t mask) {
    static const uint32_t order[] = {1, 4, 16, 32, 64, 128, 256, 512, 1024, 2048, 2};
    uint32_t fvf = 0;
    for (uint32_t bit : order) {
        if (!(mask & bit))
            continue;
        switch (bit) {
            case POSITION: fvf |= FVF_XYZ; break;
            case NORMAL: fvf |= FVF_NORMAL; break;
            case DIFFUSE: fvf |= FVF_DIFFUSE; break;
            default: {
                // Texture set n contributes the texture count n + 1 (bits 8..11).
                uint32_t set = 0;
                while ((TEXCOORD0 << set) != bit)
                    ++set;
                fvf |= (set + 1) << 8;
                break;
            }
        }
    }
    return fvf;
}

uint32_t toFVF() { return toFVF(currentMask()); }

}  // namespace VertexFormat
}  // namespace TK
