#pragma once
#include <string>

#include "Color.h"
#include "Vector2.h"

// The simple bitmap font of the system font ("system_font_fnt").
class Font {
public:
    explicit Font(const std::string& description);
    ~Font();

    // Draws one line of text with the render device.
    void drawText(const TK::Vector2<float>& position, const char* text, float scale, const TK::Color& color);

    const std::string& getDescription() const { return mDescription; }

private:
    std::string mDescription;
};
