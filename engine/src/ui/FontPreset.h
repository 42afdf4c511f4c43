#pragma once
// A text drawing preset: spacing factors, alignment, word wrap, a font and a colour. The preset
// holds one counted reference of its font; it does not give it back itself: whoever takes the
// font out of the preset (takeFont) takes the reference over.
#include <cstdint>

#include "Color.h"

class UIFont;

namespace TK {

struct FontPreset {
    float xcoeff = 0.0f;
    float ycoeff = 0.0f;
    int32_t halign = 0;  // 0 left, 1 centre, 2 right; any other value acts as left
    int32_t valign = 0;  // 0 top, 1 middle, 2 bottom; any other value acts as top
    uint8_t wordWrap = 0;
    UIFont* font = nullptr;
    Color color;

    // The font with its reference; the preset no longer holds it.
    UIFont* takeFont() {
        UIFont* taken = font;
        font = nullptr;
        return taken;
    }
};

}  // namespace TK
