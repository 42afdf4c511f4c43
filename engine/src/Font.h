#pragma once
// The minimal bitmap font of the overlays and debug texts: byte strings drawn on one line with
// one sprite showing "font2_image" (package "default"), through a contiguous table of character
// rectangles from the first code of the description to its last. The scale changes the spacing
// only; glyphs keep their size.
#include <cstdint>
#include <string>
#include <vector>

#include "Color.h"
#include "Vector2.h"

namespace TK {
class Sprite;
}

class Font {
public:
    struct Glyph {
        float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;
        int32_t index = -1;  // the entry's own position, or -1 for a gap in the codes
    };

    // Loads the description (package "default"); a missing script, "Image" that is not a
    // string, "CharList" that is not a table or more entries than its code range holds is
    // fatal. Entries with a code outside 0..65535 are reported and skipped.
    explicit Font(const std::string& description);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // Draws the string on one line from the position.
    void drawText(const TK::Vector2<float>& position, const char* text, float scale, const TK::Color& color);

    const std::string& getDescription() const { return mDescription; }
    int32_t getFirst() const { return mFirst; }
    int32_t getLast() const { return mLast; }
    int32_t getCount() const { return mCount; }
    // Entry p (for p below the count), else null.
    const Glyph* getGlyph(int32_t p) const;
    TK::Sprite* getSprite() const { return mSprite; }

private:
    void load();

    std::string mDescription;
    std::vector<Glyph> mGlyphs;
    TK::Sprite* mSprite = nullptr;
    int32_t mFirst = 0;
    int32_t mLast = 0;
    int32_t mCount = 0;
};
