// Text measuring, line layout, alignment and glyph drawing of UIFont.
//
// Two word-wrap layouts exist and differ on purpose. The drawing layout fits a word when the box
// is strictly wider than the line with it, and drops a last line that received no character. The
// bounds layout fits when the box is at least as wide, restarts a line that does not fit at the
// word's start, adds an empty line after a line feed, and always counts its last line.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "FastSprite.h"
#include "LogSystem.h"
#include "RenderData.h"
#include "RenderSystem.h"
#include "Texture.h"
#include "VertexBuffer.h"
#include "ui/UIFont.h"

using TK::Rect;
using TK::Vector2;

namespace {

// UTF-16 text, read by position.
struct WideText {
    std::u16string_view text;
    size_t size() const { return text.size(); }
    uint32_t at(size_t p) const { return text[p]; }
};

// A byte string; each byte widens as a signed 8-bit value (0xE9 -> 0xFFE9).
struct NarrowText {
    std::string_view text;
    size_t size() const { return text.size(); }
    uint32_t at(size_t p) const { return uint16_t(int16_t(int8_t(text[p]))); }
};

// One line as positions in the text. `last` is inclusive, and 0xFFFF there means that the line has
// received no character yet. The positions are 16-bit, so the text has to pass through limited()
// before it is laid out.
struct LineRecord {
    uint16_t first = 0;
    uint16_t last = 0xFFFF;
    float width = 0.0f;
};

// The result of a layout, held in a fixed array: only the first `count` records are meant to be
// read, and no layout may write a record at MAX_LINES or beyond.
struct Lines {
    LineRecord records[UIFont::MAX_LINES];
    int count = 0;
    // Set when the text needed another record than the array has. layoutForBounds then leaves its
    // last line as it is instead of stretching it to the end of the text.
    bool capped = false;
};

}  // namespace

// Does the work behind UIFont's text calls in three steps: a layout fills Lines with ranges and
// widths, place() turns those into glyph corners, and a callback draws or measures each glyph.
// Drawing and measuring share place(), so their glyph positions follow the same alignment rules.
struct UIFontLayout {
    // Shortens the view without copying characters. The layout and place() must both get this
    // shortened text, because the line records hold positions in it.
    template <class Text>
    static Text limited(const Text& text) {
        Text t = text;
        if (t.text.size() > UIFont::MAX_TEXT_LENGTH)
            t.text = t.text.substr(0, UIFont::MAX_TEXT_LENGTH);
        return t;
    }

    // Width of the characters of positions first up to, not including, end.
    template <class Text>
    static float measure(const UIFont& font, const Text& text, size_t first, size_t end, float xcoeff) {
        // The spacing is added once per glyph found, the last one included: widths 10 and 12 with
        // a spacing of 1 give 24. A character without a glyph adds neither width nor spacing,
        // matching place(), which skips it. xcoeff stretches the spacing but not the glyphs. `end`
        // is not checked against the text, so callers keep it within the size.
        float width = 0.0f;
        if (font.mLevelCount == 0)
            return width;
        const float spacing = font.mLetterSpacing * xcoeff;
        for (size_t p = first; p < end; ++p)
            if (const UIFont::Glyph* glyph = font.findGlyph(text.at(p)))
                width += spacing + glyph->width;
        return width;
    }

    // Marks this layout as cut off and logs once per font, so that a long text drawn every frame
    // does not fill the log.
    static void capReached(UIFont& font, Lines& lines) {
        lines.capped = true;
        if (!font.mWarnedLineCap) {
            font.mWarnedLineCap = true;
            TK::logf("WARNING: Font %s: a text needs more than %d lines; the rest is not shown", font.mName.c_str(),
                     UIFont::MAX_LINES);
        }
    }

    // Puts the whole text on one line without comparing it to a box. The text must not be empty,
    // as size() - 1 would wrap around; the callers return early for an empty text.
    template <class Text>
    static void singleLine(const UIFont& font, const Text& text, float xcoeff, Lines& lines) {
        lines.records[0] = LineRecord{0, uint16_t(text.size() - 1), measure(font, text, 0, text.size(), xcoeff)};
        lines.count = 1;
    }

    template <class Text>
    static void layoutForDrawing(UIFont& font, const Text& text, bool wordWrap, float maxWidth, float xcoeff,
                                 Lines& lines) {
        if (!wordWrap) {
            singleLine(font, text, xcoeff, lines);
            return;
        }
        const bool cjk = UIFont::isCjkLanguage();
        const size_t length = text.size();
        int current = 0;
        lines.records[0] = LineRecord{0, 0xFFFF, 0.0f};
        // Words given to the current line. It is zero exactly while the line's `last` is still
        // 0xFFFF, and the wrap branch below depends on that when it reads `last`.
        int wordsOnLine = 0;
        // Makes the next record current, starting after position p; false at the line cap.
        auto openLine = [&](size_t p) {
            if (current + 1 >= UIFont::MAX_LINES) {
                capReached(font, lines);
                return false;
            }
            lines.records[++current] = LineRecord{uint16_t(p + 1), 0xFFFF, 0.0f};
            wordsOnLine = 0;
            return true;
        };
        for (size_t p = 0; p < length; ++p) {
            const bool lastPosition = p + 1 == length;
            uint16_t character = 0;
            bool isBreak = UIFont::findBreak(text.at(p), lastPosition ? 0 : text.at(p + 1), cjk, &character);
            // The end of the text closes the last word even where findBreak sees no break. The
            // character becomes 32 so that a line feed in the final position does not open another
            // line here.
            if (lastPosition && wordsOnLine >= 1) {
                isBreak = true;
                character = 32;
            }
            const bool lineFeed = isBreak && character == 10;
            // The last position goes on even without a break; otherwise a text of a single word
            // would never be given to a line.
            if (!isBreak && !lastPosition)
                continue;
            ++wordsOnLine;
            LineRecord& line = lines.records[current];
            // Measured from the start of the line up to and including p, so the break character
            // counts too when the font has a glyph for it.
            const float w = measure(font, text, line.first, p + 1, xcoeff);
            if (maxWidth > w) {
                line.last = uint16_t(p);
                line.width = w;
                if (lineFeed && !openLine(p))
                    break;
            } else if (wordsOnLine == 1) {
                line.last = uint16_t(p);
                line.width = w;
                if (!openLine(p))
                    break;
            } else {
                if (current + 1 >= UIFont::MAX_LINES) {
                    capReached(font, lines);
                    break;
                }
                // The word that does not fit starts right after the last position accepted on the
                // old line. `line` refers to the current record, so this is read before `current`
                // moves on.
                const uint16_t first = uint16_t(line.last + 1);
                // The moved word is not compared with the box here. If it is too wide by itself,
                // the next word finds a line that is already over the limit and moves on in turn.
                lines.records[++current] =
                    LineRecord{first, uint16_t(p), measure(font, text, first, p + 1, xcoeff)};
                wordsOnLine = 1;
                if (lineFeed && !openLine(p))
                    break;
            }
        }
        // A final record still at 0xFFFF was opened by a line feed or a too wide word with nothing
        // after it. Leaving it out keeps it from shifting centred or bottom-aligned text.
        lines.count = current + (lines.records[current].last != 0xFFFF ? 1 : 0);
    }

    // The same greedy scan with the rules of the bounds. A text without breaks passes through the
    // loop untouched and gets its range and width from the step after it.
    template <class Text>
    static void layoutForBounds(UIFont& font, const Text& text, bool wordWrap, float maxWidth, float xcoeff,
                                Lines& lines) {
        if (!wordWrap) {
            singleLine(font, text, xcoeff, lines);
            return;
        }
        const bool cjk = UIFont::isCjkLanguage();
        const size_t length = text.size();
        int current = 0;
        lines.records[0] = LineRecord{0, 0xFFFF, 0.0f};
        int wordsOnLine = 0;
        // Start of the word being scanned, moved past each break. A new line begins here rather
        // than after the old line's `last`.
        size_t wordStart = 0;
        for (size_t p = 0; p < length; ++p) {
            const bool lastPosition = p + 1 == length;
            uint16_t character = 0;
            bool isBreak = UIFont::findBreak(text.at(p), lastPosition ? 0 : text.at(p + 1), cjk, &character);
            if (lastPosition && wordsOnLine >= 1) {
                isBreak = true;
                character = 32;
            }
            const bool lineFeed = isBreak && character == 10;
            if (!isBreak)
                continue;
            LineRecord* line = &lines.records[current];
            const float w = measure(font, text, line->first, p + 1, xcoeff);
            // The first word of a line is accepted whatever its width, so no line is left empty
            // because of a word wider than the box.
            if (maxWidth >= w || wordsOnLine == 0) {
                line->last = uint16_t(p);
                line->width = measure(font, text, line->first, p + 1, xcoeff);
                ++wordsOnLine;
            } else {
                if (current + 1 >= UIFont::MAX_LINES) {
                    capReached(font, lines);
                    break;
                }
                lines.records[++current] =
                    LineRecord{uint16_t(wordStart), uint16_t(p), measure(font, text, wordStart, p + 1, xcoeff)};
                // A moved word leaves the count at zero, so the next word joins it without a width
                // test. With a box of 35 and three words of 20, the second line takes two words
                // and is 40 wide. After a line feed the count is kept, because the test below
                // needs it to open the empty line.
                if (!lineFeed)
                    wordsOnLine = 0;
            }
            if (lineFeed && wordsOnLine != 0) {
                if (current + 1 >= UIFont::MAX_LINES) {
                    capReached(font, lines);
                    break;
                }
                // The empty line starts and provisionally ends at the position after the line
                // feed. The next accepted word overwrites `last` and the width.
                lines.records[++current] = LineRecord{uint16_t(p + 1), uint16_t(p + 1), 0.0f};
                wordsOnLine = 0;
            }
            wordStart = p + 1;
            if (wordStart >= length)
                break;
        }
        // Stretches the last line over whatever follows the final break. After a line feed at the
        // very end, `first` equals the length and `last` is one less, so the line places no glyph
        // but still adds to the text height. At the line cap this is skipped, as the rest of the
        // text does not belong to the last line.
        if (!lines.capped) {
            LineRecord& line = lines.records[current];
            line.last = uint16_t(length - 1);
            line.width = measure(font, text, line.first, length, xcoeff);
        }
        lines.count = current + 1;
    }

    // Places the glyphs of the laid-out lines in the box at origin, calling
    // emit(level-0 glyph, glyph position, corner) for each; stops after maxChars glyphs (>= 1).
    template <class Text, class Emit>
    static void place(const UIFont& font, const Text& text, const Lines& lines, const Vector2<float>& origin,
                      float boxWidth, float boxHeight, int halign, int valign, float xcoeff, float ycoeff,
                      int maxChars, Emit emit) {
        // Every line has the same height, taken from glyph 0 of level 0 and not from the tallest
        // glyph in the line. A font without glyphs gets zero here.
        const float firstHeight = font.mLevelCount > 0 && font.mGlyphCount > 0 ? font.mLevels[0].glyphs[0].height : 0.0f;
        const float lineGap = font.mLineSpacing * ycoeff;
        const float lineHeight = lineGap + firstHeight;
        // The gap below the last line is left out from two lines on, while a single line keeps it.
        // With a height of 20 and a gap of 4, one line is 24 high and three are 68; in a box of
        // 100 the three start at 16 when centred and at 32 when aligned to the bottom.
        const float textHeight = lines.count < 2 ? lineHeight : float(lines.count) * lineHeight - lineGap;
        float vOffset = 0.0f;
        // Other values of valign, like those of halign below, leave the offset at zero, meaning
        // top and left. A text larger than the box gets a negative offset and sticks out on both
        // sides when centred.
        if (valign == 1)
            vOffset = (boxHeight - textHeight) / 2;
        else if (valign == 2)
            vOffset = boxHeight - textHeight;
        const float spacing = font.mLetterSpacing * xcoeff;
        // Counts over all lines, and the return below ends the whole text, not just the line.
        // Characters without a glyph are not counted, and a maxChars below 1 sets no limit.
        int placed = 0;
        for (int n = 0; n < lines.count; ++n) {
            const LineRecord& line = lines.records[n];
            float hOffset = 0.0f;
            if (halign == 1)
                hOffset = (boxWidth - line.width) / 2;
            else if (halign == 2)
                hOffset = boxWidth - line.width;
            float advance = 0.0f;
            // The size test keeps the loop inside the text whatever `last` holds, including the
            // provisional end of an empty line.
            for (size_t p = line.first; p <= line.last && p < text.size(); ++p) {
                const uint32_t code = text.at(p);
                const UIFont::Glyph* glyph = font.findGlyph(code);
                if (!glyph)
                    continue;
                const Vector2<float> corner(origin.x + (hOffset + advance), origin.y + (vOffset + float(n) * lineHeight));
                // The glyph passed on gives the level-0 size used for spacing, while the index
                // selects the same character in the glyph and ink tables of the level being drawn.
                emit(*glyph, font.mCharacterIndex[code], corner);
                // The spacing comes after the glyph, so the first one sits exactly at the aligned
                // edge: widths 10 and 12 with a spacing of 1 put the corners at 0 and 11.
                advance += spacing + glyph->width;
                if (maxChars >= 1 && ++placed >= maxChars)
                    return;
            }
        }
    }

    // The quad of one glyph: its source rectangle, and its place and size inside the glyph's box.
    struct GlyphQuad {
        // In texels of the level's texture, unlike the offset and size, which are in the units of
        // the box.
        Rect frame;
        Vector2<float> offset;
        Vector2<float> size;
    };

    // The glyph's quad for a box of boxSize covering its whole rectangle, cut down to the inked
    // part when the level knows it and `cut` allows (the pixels drawn stay the same); `tight`
    // when the glyph lies at one texel per pixel on whole pixels. False when nothing of the glyph
    // can show.
    static bool inkedQuad(const UIFont::Level& level, uint16_t index, const Vector2<float>& boxSize, bool cut,
                          bool tight, GlyphQuad& quad) {
        // The box may differ from the cell in size, so the ink is scaled along. For a cell at x
        // 100, 20 wide, and a box 10 wide, the factor is 0.5; ink from 104 to 116 then gives an
        // offset of 2 and a width of 6.
        const UIFont::Glyph& cell = level.glyphs[index];
        quad.frame = Rect(cell.x, cell.y, cell.x + cell.width, cell.y + cell.height);
        quad.offset = Vector2<float>(0.0f, 0.0f);
        quad.size = boxSize;
        const std::vector<UIFont::Glyph>& inks = tight ? level.tightInk : level.ink;
        // An index beyond the ink table means the ink is not known, and the whole cell is used.
        if (!cut || index >= inks.size())
            return true;
        const UIFont::Glyph& ink = inks[index];
        // An ink without area, as a blank glyph has, needs no quad. Its advance is not lost, since
        // place() adds it independently of the callback.
        if (ink.width <= 0.0f || ink.height <= 0.0f)
            return false;
        // Ink that fills the cell keeps the box size as given, without a round trip through the
        // factors that could change the last bits.
        if (ink.x == cell.x && ink.y == cell.y && ink.width == cell.width && ink.height == cell.height)
            return true;
        const float kx = boxSize.x / cell.width;
        const float ky = boxSize.y / cell.height;
        quad.frame = Rect(ink.x, ink.y, ink.x + ink.width, ink.y + ink.height);
        quad.offset = Vector2<float>((ink.x - cell.x) * kx, (ink.y - cell.y) * ky);
        quad.size = Vector2<float>(ink.width * kx, ink.height * ky);
        return true;
    }

    static Vector2<float> snap(const Vector2<float>& corner, float scale) {
        return Vector2<float>(UIFont::snapToPixel(corner.x, scale), UIFont::snapToPixel(corner.y, scale));
    }

    // The level to draw with, its sprite coloured; null when nothing is to be drawn.
    static UIFont::Level* startDrawing(UIFont& font, size_t length) {
        // Checked before a level is chosen. The test for zero length also protects the layouts,
        // which need at least one character.
        if (length == 0 || font.mColor.getAlpha() == 0 || !font.mValid)
            return nullptr;
        UIFont::Level* level = font.chooseLevel();
        if (!level || !level->sprite || !level->usable)
            return nullptr;
        // The colour has to be set before GlyphRun::start, which copies it from the vertices of
        // the sprite's quad.
        level->sprite->setColor(font.mColor);
        return level;
    }

    // The glyph quads of one text, gathered into the level's run and drawn with one call. The
    // vertices are the ones the level's sprite makes for each glyph (FastSprite::render without
    // rotation, scale or clip, and FastSprite::updateUVs): the pixels are the same, while the
    // per-glyph sprite updates and draw calls are left out.
    class GlyphRun {
    public:
        // Glyphs per draw call; a longer text is drawn in several batches from the same buffer.
        static constexpr uint32_t kGlyphs = 256;

        // A run for the level's sprite, or null when its state is one the run does not copy
        // (turned, scaled or clipped glyphs go through the sprite).
        static GlyphRun start(UIFont::Level& level, bool clip) {
            TK::FastSprite* sprite = level.sprite;
            // The run returned here has no render data: active() is false and draw() does nothing,
            // so the caller can use the sprite without further checks.
            if (clip || std::fabs(sprite->getAngle()) > 1.0f || sprite->getScale().x != 1.0f ||
                sprite->getScale().y != 1.0f || !sprite->getQuad() || !sprite->getTexture(0))
                return GlyphRun();
            // Created on first use and kept by the level for later texts. Depth is set to zero
            // once for all 1024 vertices, because add() writes only x and y.
            if (!level.run) {
                level.run = new TK::RenderData();
                level.run->createVertexBuffer(4 * kGlyphs);
                for (uint32_t i = 0; i < 4 * kGlyphs; ++i)
                    level.run->getVertexBuffer()->position(i)[2] = 0.0f;
            }
            TK::RenderData* run = level.run;
            TK::Texture* texture = sprite->getTexture(0);
            // The texture is attached again only when it differs from the sprite's, so repeated
            // texts from one level leave the list alone.
            if (run->getFirstTexture() != texture || run->getTextures().size() != 1) {
                run->releaseTextures();
                run->addTexture(texture);
            }
            const TK::RenderData* quad = sprite->getQuad();
            // Copied for every text, since the sprite's states may have changed since the run was
            // last used.
            run->setBlendMode(quad->getBlendMode());
            run->setPrimitiveType(quad->getPrimitiveType());
            run->setAddressMode(quad->getAddressMode());
            GlyphRun r;
            r.mRun = run;
            // One colour serves the whole run. It is read from the first vertex, so all four
            // corners of the sprite are taken to have the same colour.
            r.mColor = *quad->getVertexBuffer()->color(0);
            r.mTexelScale = sprite->getTexelScale();
            return r;
        }

        bool active() const { return mRun != nullptr; }

        void add(const GlyphQuad& quad, const Vector2<float>& position) {
            // The buffer is full after 256 glyphs; the 257th first draws them and then starts
            // again at vertex 0.
            if (mGlyphs == kGlyphs)
                draw();
            TK::VertexBuffer* vb = mRun->getVertexBuffer();
            const uint32_t v = 4 * mGlyphs++;
            const Vector2<float> w(quad.size.x, quad.size.y);
            // The corners go round from the top left: right, down, left. The column and row tables
            // below follow the same order, so each corner gets its own texture coordinate.
            const Vector2<float> corners[4] = {position, position + Vector2<float>(w.x, 0.0f), position + w,
                                               position + Vector2<float>(0.0f, w.y)};
            const Rect& f = quad.frame;
            // Corner (column j, row i) is vertex {0, 1, 3, 2}[j + 2 i], as the sprite's. The far
            // edges are left plus width, as the sprite works them out (not always `right` in floats).
            const float u[2] = {f.left * mTexelScale.x, (f.left + (f.right - f.left)) * mTexelScale.x};
            const float t[2] = {f.top * mTexelScale.y, (f.top + (f.bottom - f.top)) * mTexelScale.y};
            const unsigned column[4] = {0, 1, 1, 0}, row[4] = {0, 0, 1, 1};
            for (unsigned k = 0; k < 4; ++k) {
                float* p = vb->position(v + k);
                p[0] = corners[k].x;
                p[1] = corners[k].y;
                *vb->color(v + k) = mColor;
                float* uv = vb->texCoord(v + k);
                uv[0] = u[column[k]];
                uv[1] = t[row[k]];
            }
        }

        // Draws the gathered glyphs.
        void draw() {
            if (!mRun || mGlyphs == 0)
                return;
            mRun->getVertexBuffer()->setCount(4 * mGlyphs);
            if (TK::RenderSystem* device = TK::RenderSystem::instancePointer())
                device->draw(mRun);
            // Reset even without a render system, so that add() always finds room in the buffer.
            mGlyphs = 0;
        }

    private:
        // Borrowed from the level, which keeps it; the run itself can be copied and dropped
        // freely.
        TK::RenderData* mRun = nullptr;
        uint32_t mGlyphs = 0;
        uint32_t mColor = 0;
        Vector2<float> mTexelScale;
    };

    // Lays the text out as drawing does (asDrawn) or as its bounds count it, and calls
    // each(level-0 glyph, glyph index, corner) for every glyph placed; the corners on whole pixels
    // of the screen with pixelPrecision.
    template <class Each>
    static void walk(UIFont& font, const Vector2<float>& position, std::u16string_view fullText, bool asDrawn,
                     bool wordWrap, float width, float height, int halign, int valign, float xcoeff, float ycoeff,
                     bool pixelPrecision, int maxChars, Each each) {
        // Unlike draw(), this checks neither colour nor validity, so a fully transparent text
        // still has bounds.
        const WideText text = limited(WideText{fullText});
        if (text.size() == 0)
            return;
        Lines lines;
        if (asDrawn)
            layoutForDrawing(font, text, wordWrap, width, xcoeff, lines);
        else
            layoutForBounds(font, text, wordWrap, width, xcoeff, lines);
        const float scale = pixelPrecision ? UIFont::currentScreenScale() : 1.0f;
        place(font, text, lines, position, width, height, halign, valign, xcoeff, ycoeff, maxChars,
              [&](const UIFont::Glyph& metrics, uint16_t index, Vector2<float> corner) {
                  if (pixelPrecision)
                      corner = snap(corner, scale);
                  each(metrics, index, corner);
              });
    }

    template <class Text>
    static void draw(UIFont& font, const Vector2<float>& position, const Text& fullText, bool wordWrap, float width,
                     float height, int halign, int valign, float xcoeff, float ycoeff, bool clip,
                     const Rect& clipRect, bool pixelPrecision, int maxChars) {
        const Text text = limited(fullText);
        UIFont::Level* level = startDrawing(font, text.size());
        if (!level)
            return;
        TK::FastSprite* sprite = level->sprite;
        Lines lines;
        layoutForDrawing(font, text, wordWrap, width, xcoeff, lines);
        const float scale = pixelPrecision ? UIFont::currentScreenScale() : 1.0f;
        TK::RenderSystem* device = TK::RenderSystem::instancePointer();
        // Needed for the tight ink, which holds only when texels fall exactly on pixels.
        const bool pixelExact = device && device->isPixelExact();
        // Set on every draw, also to false, so that the clip of an earlier text does not stay on
        // the shared sprite.
        sprite->setClipEnabled(clip);
        if (clip)
            sprite->setClipRect(clipRect);
        GlyphRun run = GlyphRun::start(*level, clip);
        place(font, text, lines, position, width, height, halign, valign, xcoeff, ycoeff, maxChars,
              [&](const UIFont::Glyph& metrics, uint16_t index, Vector2<float> corner) {
                  if (pixelPrecision)
                      corner = snap(corner, scale);
                  const UIFont::Glyph& source = level->glyphs[index];
                  // Tested after snapping, since the final corner decides. The level's glyph must
                  // also have the level-0 size: a glyph 40 wide shown 20 wide is filtered, and the
                  // tight ink could cut off its edge.
                  const bool tight = pixelExact && corner.x == std::floor(corner.x) &&
                                     corner.y == std::floor(corner.y) && metrics.width == source.width &&
                                     metrics.height == source.height;
                  GlyphQuad quad;
                  // The box has the level-0 size whichever level supplies the texels, so a finer
                  // level changes the sharpness but not the layout.
                  if (!inkedQuad(*level, index, Vector2<float>(metrics.width, metrics.height), true, tight, quad))
                      return;
                  if (run.active()) {
                      run.add(quad, corner + quad.offset);
                      return;
                  }
                  sprite->setSize(quad.size);
                  sprite->setFrameRect(quad.frame, 0);
                  sprite->setPosition(corner + quad.offset);
                  sprite->render();
              });
        // Draws the last, partly filled batch; without this a text of fewer than 257 glyphs would
        // not show at all.
        run.draw();
    }
};

// Measures everything as one line: no wrapping takes place, and the text is not cut to
// MAX_TEXT_LENGTH as it is for drawing.
float UIFont::measureText(std::u16string_view text, float xcoeff) const {
    return UIFontLayout::measure(*this, WideText{text}, 0, text.size(), xcoeff);
}

float UIFont::measureNarrowText(std::string_view text, float xcoeff) const {
    return UIFontLayout::measure(*this, NarrowText{text}, 0, text.size(), xcoeff);
}

void UIFont::drawText(const Vector2<float>& position, std::u16string_view text, bool wordWrap, float width,
                      float height, int halign, int valign, float xcoeff, float ycoeff, bool clip,
                      const Rect& clipRect, bool pixelPrecision, int maxChars) {
    UIFontLayout::draw(*this, position, WideText{text}, wordWrap, width, height, halign, valign, xcoeff, ycoeff, clip,
                       clipRect, pixelPrecision, maxChars);
}

void UIFont::drawNarrowText(const Vector2<float>& position, std::string_view text, bool wordWrap, float width,
                            float height, int halign, int valign, float xcoeff, float ycoeff, bool clip,
                            const Rect& clipRect, bool pixelPrecision, int maxChars) {
    UIFontLayout::draw(*this, position, NarrowText{text}, wordWrap, width, height, halign, valign, xcoeff, ycoeff,
                       clip, clipRect, pixelPrecision, maxChars);
}

// Lays the text out in an upright box at the origin and sends each glyph through the transform.
// Wrapping and alignment therefore use box units, before any scaling or turning.
void UIFont::drawTransformed(const TK::Matrix3& transform, std::u16string_view fullText, bool wordWrap,
                             const Vector2<float>& boxSize, int halign, int valign, float xcoeff, float ycoeff,
                             bool clip, const Rect& clipRect, bool pixelPrecision, int maxChars) {
    const WideText text = UIFontLayout::limited(WideText{fullText});
    Level* level = UIFontLayout::startDrawing(*this, text.size());
    if (!level)
        return;
    TK::FastSprite* sprite = level->sprite;
    // The sprite's own rotation is cleared, so the matrix alone turns the glyphs.
    sprite->setRotationCenter(Vector2<float>(0.0f, 0.0f));
    sprite->setAngle(0.0f);
    sprite->setClipEnabled(clip);
    if (clip)
        sprite->setClipRect(clipRect);
    Lines lines;
    UIFontLayout::layoutForDrawing(*this, text, wordWrap, boxSize.x, xcoeff, lines);
    const float scale = UIFont::currentScreenScale();
    // The bound is so small that any level scale other than exactly 1 passes it.
    const bool resize = pixelPrecision && std::fabs(level->scale - 1.0f) > 1.17549435e-38f;
    // The clip moves each corner of a quad into the rectangle on its own and shifts its texture
    // coordinates by one texel per pixel moved: a true cut only for upright glyphs drawn at one
    // texel per pixel. Other clipped glyphs are drawn whole, as cut quads would bend differently.
    const bool upright = transform.m[1] == 0.0f && transform.m[3] == 0.0f;
    // The transform without its translation, which is worked out per glyph below.
    TK::Matrix3 glyphMatrix(transform.m[0], transform.m[1], transform.m[2], transform.m[3], transform.m[4],
                            transform.m[5], 0.0f, 0.0f, transform.m[8]);
    UIFontLayout::place(
        *this, text, lines, Vector2<float>(0.0f, 0.0f), boxSize.x, boxSize.y, halign, valign, xcoeff, ycoeff,
        maxChars, [&](const Glyph&, uint16_t index, Vector2<float> corner) {
            const Glyph& source = level->glyphs[index];
            // Turns and scales the corner as a row vector. With a scale of 2 and a translation of
            // (100, 50), corner (10, 24) gives the offset (20, 48) and the final translation (120,
            // 98).
            const Vector2<float> offset(corner.x * glyphMatrix.m[0] + corner.y * glyphMatrix.m[3],
                                        corner.x * glyphMatrix.m[1] + corner.y * glyphMatrix.m[4]);
            // Brings the glyph back from the level's size to box units: 40 texels at a level scale
            // of 2 give 20. Resizing then drops fractions of a screen pixel, so 20.7 at a screen
            // scale of 2 becomes 20.5.
            Vector2<float> size(source.width / level->scale, source.height / level->scale);
            if (resize)
                size = Vector2<float>(std::trunc(size.x * scale) / scale, std::trunc(size.y * scale) / scale);
            const bool cut = !clip || (upright && size.x * glyphMatrix.m[0] == source.width &&
                                       size.y * glyphMatrix.m[4] == source.height);
            UIFontLayout::GlyphQuad quad;
            // The tight ink is not used, because a transformed glyph need not lie on whole pixels.
            if (!UIFontLayout::inkedQuad(*level, index, size, cut, false, quad))
                return;
            // The offset inside the glyph's box goes to the sprite, so the matrix scales and turns
            // it too; the corner is already part of the translation.
            sprite->setPosition(quad.offset);
            sprite->setSize(quad.size);
            sprite->setFrameRect(quad.frame, 0);
            Vector2<float> translation(offset.x + transform.m[6], offset.y + transform.m[7]);
            // Truncation goes towards zero: at a screen scale of 2, 10.7 becomes 10.5 and -10.7
            // becomes -10.5.
            if (pixelPrecision)
                translation = Vector2<float>(std::trunc(translation.x * scale) / scale,
                                             std::trunc(translation.y * scale) / scale);
            glyphMatrix.m[6] = translation.x;
            glyphMatrix.m[7] = translation.y;
            sprite->renderTransformed(glyphMatrix);
            glyphMatrix.m[6] = glyphMatrix.m[7] = 0.0f;
        });
}

Rect UIFont::getTextBounds(const Vector2<float>& position, std::u16string_view text, bool wordWrap, float width,
                           float height, int halign, int valign, float xcoeff, float ycoeff, bool, const Rect&,
                           bool pixelPrecision, int maxChars) const {
    Rect bounds(position.x, position.y, position.x, position.y);
    // The layout only notes the line cap on the font; nothing else changes.
    UIFont& self = const_cast<UIFont&>(*this);
    UIFontLayout::walk(self, position, text, false, wordWrap, width, height, halign, valign, xcoeff, ycoeff,
                       pixelPrecision, maxChars, [&](const Glyph& metrics, uint16_t, Vector2<float> corner) {
                           bounds.left = std::min(bounds.left, corner.x);
                           bounds.top = std::min(bounds.top, corner.y);
                           bounds.right = std::max(bounds.right, corner.x + metrics.width);
                           bounds.bottom = std::max(bounds.bottom, corner.y + metrics.height);
                       });
    return bounds;
}

bool UIFont::getTextInkBounds(const Vector2<float>& position, std::u16string_view text, bool wordWrap, float width,
                              float height, int halign, int valign, float xcoeff, float ycoeff, Rect& ink) {
    // Without a level the ink is unknown, and the glyphs count with their full rectangles.
    const Level* level = mValid ? chooseLevel() : nullptr;
    const float far = std::numeric_limits<float>::max();
    // Turned inside out, so the first glyph sets all four edges and the position itself does not
    // count, unlike in getTextBounds.
    Rect found(far, far, -far, -far);
    UIFontLayout::walk(*this, position, text, true, wordWrap, width, height, halign, valign, xcoeff, ycoeff, false,
                       0, [&](const Glyph& metrics, uint16_t index, Vector2<float> corner) {
                           Rect part(corner.x, corner.y, corner.x + metrics.width, corner.y + metrics.height);
                           if (level && index < level->tightInk.size() && index < level->glyphs.size()) {
                               const Glyph& cell = level->glyphs[index];
                               const Glyph& inked = level->tightInk[index];
                               // Blank glyphs do not widen the result, so leading and trailing
                               // spaces fall away.
                               if (inked.width <= 0.0f || inked.height <= 0.0f)
                                   return;
                               // Scales from the level's texels to level-0 units: a cell 40 wide
                               // shown 20 wide gives 0.5, so ink 6 in and 24 wide runs from 3 to
                               // 15 past the corner.
                               const float kx = metrics.width / cell.width, ky = metrics.height / cell.height;
                               part = Rect(corner.x + (inked.x - cell.x) * kx, corner.y + (inked.y - cell.y) * ky,
                                           corner.x + (inked.x - cell.x + inked.width) * kx,
                                           corner.y + (inked.y - cell.y + inked.height) * ky);
                           }
                           found.left = std::min(found.left, part.left);
                           found.top = std::min(found.top, part.top);
                           found.right = std::max(found.right, part.right);
                           found.bottom = std::max(found.bottom, part.bottom);
                       });
    // Still inside out when no glyph left any ink; the caller's rectangle is then not touched.
    if (found.right < found.left)
        return false;
    ink = found;
    return true;
}
