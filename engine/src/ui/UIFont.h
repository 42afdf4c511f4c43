#pragma once
// A bitmap font of the user interface: up to four images ("levels") of one glyph set made for
// different screen scales, a character index shared by the levels, and text measuring, layout
// and drawing through one fast sprite (the chosen level's image). The glyph records of level 0
// are the layout metrics; the other levels only give source rectangles. Fonts are made and
// counted by TK::UIFontManager.
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "Color.h"
#include "Matrix3.h"
#include "Rect.h"
#include "Vector2.h"

namespace TK {
class FastSprite;
class RenderData;
class LuaScript2;
}  // namespace TK

class UIFont {
public:
    static constexpr int MAX_LEVELS = 4;
    static constexpr int MAX_LINES = 128;
    // Codes 0..65534 have index entries; 0xFFFF marks "no glyph".
    static constexpr uint32_t INDEX_SIZE = 65535;
    static constexpr uint16_t NO_GLYPH = 0xFFFF;
    // Longest text laid out; later characters are ignored.
    static constexpr size_t MAX_TEXT_LENGTH = 65535;

    struct Glyph {
        float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;
    };

    struct Level {
        TK::FastSprite* sprite = nullptr;
        float scale = 1.0f;
        std::vector<Glyph> glyphs;
        std::string image;
        std::string package;
        // The glyph rectangles were found inside the level's image when its sprite was made.
        bool checked = false;
        bool usable = true;
        // Per glyph, the part of its rectangle that drawing can colour (UIFontInk), anywhere and
        // at one texel per pixel on whole pixels; empty when the rectangles are drawn whole.
        // Found once, when the level's sprite is first made.
        std::vector<Glyph> ink;
        std::vector<Glyph> tightInk;
        bool inkFound = false;
        // The glyph quads of one text, drawn as one render data (see UIFontLayout); made with
        // the sprite, deleted with it.
        TK::RenderData* run = nullptr;
    };

    // Reads the description of the font name from the package. A missing description or a
    // missing "CharList" table is fatal; a description whose glyph data cannot be trusted is
    // reported with an "ERROR:" line and leaves the font unusable (isValid() false).
    UIFont(const std::string& name, const std::string& package);
    ~UIFont();
    UIFont(const UIFont&) = delete;
    UIFont& operator=(const UIFont&) = delete;

    bool isValid() const { return mValid; }
    const std::string& getName() const { return mName; }

    void setColor(const TK::Color& color) { mColor = color; }
    const TK::Color& getColor() const { return mColor; }

    // Glyph of the character in the level (level 0 when null and the font has levels); null
    // when the font has no glyph for it.
    const Glyph* findGlyph(uint32_t code, const Level* level = nullptr) const;
    float getCharWidth(uint32_t code, const Level* level = nullptr) const;
    float getCharHeight(uint32_t code, const Level* level = nullptr) const;

    // Width of the text: every character with a level-0 glyph adds its width plus
    // letterSpacing x xcoeff (the spacing after the last glyph included).
    float measureText(std::u16string_view text, float xcoeff) const;
    // The same for a byte string, each byte widened as a signed 8-bit value (0xE9 -> 0xFFE9).
    float measureNarrowText(std::string_view text, float xcoeff) const;

    // Draws the text in the box at position (see the layout rules in UIFontLayout.cpp). A
    // maxChars of 1 or more limits the number of glyphs drawn.
    void drawText(const TK::Vector2<float>& position, std::u16string_view text, bool wordWrap, float width,
                  float height, int halign, int valign, float xcoeff, float ycoeff, bool clip = false,
                  const TK::Rect& clipRect = TK::Rect(), bool pixelPrecision = false, int maxChars = 0);
    void drawNarrowText(const TK::Vector2<float>& position, std::string_view text, bool wordWrap, float width,
                        float height, int halign, int valign, float xcoeff, float ycoeff, bool clip = false,
                        const TK::Rect& clipRect = TK::Rect(), bool pixelPrecision = false, int maxChars = 0);
    // Draws the text laid out in a box of boxSize under the transform (text scene nodes).
    void drawTransformed(const TK::Matrix3& transform, std::u16string_view text, bool wordWrap,
                         const TK::Vector2<float>& boxSize, int halign, int valign, float xcoeff, float ycoeff,
                         bool clip = false, const TK::Rect& clipRect = TK::Rect(), bool pixelPrecision = false,
                         int maxChars = 0);
    // The rectangle the glyphs of a drawing would cover (clip and clipRect are not used).
    TK::Rect getTextBounds(const TK::Vector2<float>& position, std::u16string_view text, bool wordWrap, float width,
                           float height, int halign, int valign, float xcoeff, float ycoeff, bool clip = false,
                           const TK::Rect& clipRect = TK::Rect(), bool pixelPrecision = false,
                           int maxChars = 0) const;
    // The rectangle the text's drawing colours, laid out as drawText lays it out: each glyph's
    // inked part (Level::tightInk of the level chooseLevel picks, in layout units), a glyph whose ink
    // the level does not know counted whole. False when no glyph of the text has ink (an empty text,
    // spaces only); ink is then unchanged.
    bool getTextInkBounds(const TK::Vector2<float>& position, std::u16string_view text, bool wordWrap, float width,
                          float height, int halign, int valign, float xcoeff, float ycoeff, TK::Rect& ink);

    // Picks the level nearest to the current screen scale (a tie goes to the later level),
    // keeps only its sprite and makes it when missing; null without levels. Loading jobs call it
    // (through getTextInkBounds) while the main thread draws: one thread at a time sets levels
    // up, and the level chosen for the current scale keeps its sprite until the scale changes,
    // which only the main thread does.
    Level* chooseLevel();
    // The level nearest to a screen scale, without touching any sprite.
    int nearestLevel(float screenScale) const;

    // R(v x s) / s where R rounds the part beyond .5 up and truncates toward zero otherwise.
    static float snapToPixel(float value, float screenScale);
    // The render system's screen scale, or 1 when there is no usable one.
    static float currentScreenScale();
    // A break opportunity at c followed by next (0 at the end); the result's character is c,
    // or 0 for no break.
    static bool findBreak(uint32_t c, uint32_t next, bool cjk, uint16_t* character);
    // The current language asks for the break rules of Japanese, Korean or Chinese.
    static bool isCjkLanguage();

    uint32_t getGlyphCount() const { return mGlyphCount; }
    int getLevelCount() const { return int(mLevelCount); }
    const Level& getLevel(int index) const { return mLevels[index]; }
    float getLargestGlyphWidth() const { return mLargestGlyphWidth; }
    float getLargestGlyphHeight() const { return mLargestGlyphHeight; }
    uint16_t getWidestCharacter() const { return mWidestCharacter; }
    uint16_t getTallestCharacter() const { return mTallestCharacter; }
    float getLetterSpacing() const { return mLetterSpacing; }
    float getLineSpacing() const { return mLineSpacing; }

    // Reference count kept by the font manager.
    uint32_t getReferenceCount() const { return mReferenceCount; }
    void addReference() { ++mReferenceCount; }
    uint32_t removeReference() { return mReferenceCount > 0 ? --mReferenceCount : 0; }

private:
    friend struct UIFontLayout;

    void readDescription(TK::LuaScript2& script, const std::string& package);
    bool readGlyphList(TK::LuaScript2& script, const char* key, Level& level, bool firstLevel);
    void computeLargestGlyphs();
    void releaseLevels();
    void destroySprite(Level& level);
    // Checks the level's rectangles against its image once its sprite exists.
    bool checkLevelRectangles(Level& level);
    void findLevelInk(Level& level);
    void fail(const char* reason);

    uint32_t mGlyphCount = 0;
    std::vector<uint16_t> mCharacterIndex;
    TK::Color mColor;
    float mLetterSpacing = 5.0f;
    float mLineSpacing = 5.0f;
    uint32_t mReferenceCount = 0;
    float mLargestGlyphWidth = 0.0f;
    float mLargestGlyphHeight = 0.0f;
    uint16_t mTallestCharacter = 0;
    uint16_t mWidestCharacter = 0;
    Level mLevels[MAX_LEVELS];
    uint32_t mLevelCount = 0;
    // Held while chooseLevel reads the scale and makes or destroys the levels' sprites.
    std::mutex mLevelMutex;

    std::string mName;
    bool mValid = true;
    bool mWarnedLineCap = false;
};
