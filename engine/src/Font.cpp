/*
 * Builds a glyph table from a Lua description and draws byte strings with it. load collects the
 * valid "CharList" entries, derives the code range from the first and last of them, and places
 * each glyph at its code minus mFirst. drawText finds each byte by the same subtraction and reuses
 * one sprite for the glyphs, setting it up afresh before each render.
 */
#include "Font.h"

#include <lua.h>

#include <cmath>

#include "Assert.h"
#include "LogSystem.h"
#include "LuaScript2.h"
#include "Rect.h"
#include "Sprite.h"
#include "SpriteManager.h"

namespace {

// Holds an entry until the code range, and with it the table size, is known.
struct Record {
    int32_t code;
    float x, y, width, height;
};

// Elements 1 to 5 of the entry on the top of the stack, when all five are numbers.
bool readEntry(lua_State* L, double values[5]) {
    for (int k = 0; k < 5; ++k) {
        lua_rawgeti(L, -1, k + 1);
        const bool number = lua_isnumber(L, -1) != 0;
        values[k] = number ? lua_tonumber(L, -1) : 0.0;
        // Popped before the early return too, so the entry is back on top for the caller's
        // lua_next loop.
        lua_pop(L, 1);
        if (!number)
            return false;
    }
    return true;
}

}  // namespace

Font::Font(const std::string& description) : mDescription(description) {
    load();
}

Font::~Font() = default;

void Font::load() {
    TK::LuaScript2 script;
    if (!script.load(mDescription, "default"))
        TK::reportAssert("TK", "", __FILE__, __LINE__);
    lua_State* L = script.getLuaState();
    // Declared after script, so it is destroyed first, while the Lua state still exists.
    TK::LuaStackGuard guard(L);

    lua_getglobal(L, "Image");
    if (lua_type(L, -1) != LUA_TSTRING)
        TK::reportAssert("TK", "", __FILE__, __LINE__);
    lua_pop(L, 1);
    if (auto* sprites = TK::SpriteManager<TK::Sprite>::instancePointer())
        mSprite = sprites->createSpriteFromImage("font2_image", "default");

    lua_getglobal(L, "CharList");
    if (!lua_istable(L, -1))
        TK::reportAssert("TK", "", __FILE__, __LINE__);
    mGlyphs.clear();
    mCount = 0;
    std::vector<Record> records;
    lua_pushnil(L);
    while (lua_next(L, -2)) {
        double v[5];
        if (lua_istable(L, -1) && readEntry(L, v)) {
            // The code range decides the table size: only codes a character can have are kept.
            if (v[0] >= 0.0 && v[0] <= 65535.0 && v[0] == std::floor(v[0]))
                records.push_back(Record{int32_t(v[0]), float(v[1]), float(v[2]), float(v[3]), float(v[4])});
            else
                TK::logf("ERROR: Font %s: bad character code %g skipped", mDescription.c_str(), v[0]);
        }
        // Removes the value but leaves the key, which lua_next needs to find the following entry.
        lua_pop(L, 1);
    }
    if (records.empty())
        return;
    // The range comes from the first and last entries as met, not from a search for the extremes.
    // Codes 32, 33 and 35 give a count of 4, with a gap at position 2.
    mFirst = records.front().code;
    mLast = records.back().code;
    const int64_t count = int64_t(mLast) - int64_t(mFirst) + 1;
    // Fewer places than records means repeated codes or a list that does not run upwards.
    if (count < int64_t(records.size()))
        TK::reportAssert("TK", "", __FILE__, __LINE__);
    mCount = int32_t(count);
    mGlyphs.assign(size_t(mCount), Glyph());
    for (const Record& r : records) {
        const int32_t p = r.code - mFirst;
        // Codes outside the range are dropped, and the first entry for a code wins over later
        // ones.
        if (p < 0 || p >= mCount || mGlyphs[size_t(p)].index != -1)
            continue;
        mGlyphs[size_t(p)] = Glyph{r.x, r.y, r.width, r.height, p};
    }
}

const Font::Glyph* Font::getGlyph(int32_t p) const {
    if (p < 0 || p >= mCount)
        return nullptr;
    // A gap also yields a pointer, so callers have to check for index -1.
    return &mGlyphs[size_t(p)];
}

void Font::drawText(const TK::Vector2<float>& position, const char* text, float scale, const TK::Color& color) {
    if (!text || !mSprite || mCount == 0)
        return;
    float advance = 0.0f;
    for (const unsigned char* c = reinterpret_cast<const unsigned char*>(text); *c; ++c) {
        // The mask keeps the position within 0..255 and never negative. With mFirst = 32, byte 65
        // gives 33, while byte 10 gives -22, which wraps to 234 and is skipped if the table is
        // shorter.
        const int32_t p = (int32_t(*c) - mFirst) & 0xFF;
        // A character without a glyph takes up no space.
        if (p >= mCount || mGlyphs[size_t(p)].index == -1)
            continue;
        const Glyph& g = mGlyphs[size_t(p)];
        mSprite->setFrameRect(TK::Rect(g.x, g.y, g.x + g.width, g.y + g.height), 0, true);
        mSprite->setPosition(position.x + advance, position.y);
        mSprite->setSize(g.width, g.height);
        mSprite->setColor(color);
        mSprite->render();
        advance += scale == 1.0f ? g.width : g.width * scale;
    }
}
