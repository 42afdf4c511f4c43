#include "Font.h"

Font::Font(const std::string& description) : mDescription(description) {}

Font::~Font() = default;

void Font::drawText(const TK::Vector2<float>&, const char*, float, const TK::Color&) {
    // The glyph atlas is not loaded yet: nothing to draw.
}
