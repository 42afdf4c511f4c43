/*
 * Turns a Lua font description into glyph tables and keeps a sprite for the image that suits the
 * screen scale. Construction reads the levels first, then counts CharList, because that count
 * sizes every level's glyph table, and last chooses a level so that a glyph rectangle outside its
 * image can refuse the font. A character code leads through mCharacterIndex to a position, and
 * that position picks the glyph in whichever level is asked. chooseLevel changes sprites under
 * mLevelMutex; lookups take no lock, since the code here fills the tables only during
 * construction.
 */
#include "ui/UIFont.h"

#include <lua.h>

#include <cfloat>
#include <cmath>
#include <memory>

#include "Assert.h"
#include "ConfigManager.h"
#include "FastSprite.h"
#include "Image.h"
#include "LogSystem.h"
#include "LuaScript2.h"
#include "RenderData.h"
#include "RenderSystem.h"
#include "SpriteManager.h"
#include "Texture.h"
#include "ui/UIFontInk.h"

namespace {

// Largest coordinate or size a glyph rectangle may give (images are far smaller).
constexpr double kMaxGlyphCoordinate = 65536.0;

// Expects the table on top of the Lua stack and leaves the stack as it found it. A missing or
// non-numeric element reads as 0, so a short glyph entry passes as zeros instead of failing.
double elementNumber(lua_State* L, int index) {
    lua_rawgeti(L, -1, index);
    double value = lua_isnumber(L, -1) ? lua_tonumber(L, -1) : 0.0;
    lua_pop(L, 1);
    return value;
}

}  // namespace

UIFont::UIFont(const std::string& name, const std::string& package) : mName(name) {
    // Must precede the reading: a code the description never mentions has to lead to NO_GLYPH, not
    // to position 0.
    mCharacterIndex.assign(INDEX_SIZE, NO_GLYPH);
    TK::LuaScript2 script;
    if (!script.load(name, package)) {
        const std::string text = "Failed to load " + name + " in " + package + " package";
        TK::reportAssert("TK", text.c_str(), __FILE__, __LINE__);
    }
    readDescription(script, package);
    if (mValid)
        computeLargestGlyphs();
}

UIFont::~UIFont() {
    releaseLevels();
}

void UIFont::fail(const char* reason) {
    // Only the first failure is logged, because mValid is already false for the later ones.
    if (mValid)
        TK::logf("ERROR: Font %s: %s", mName.c_str(), reason);
    mValid = false;
}

void UIFont::destroySprite(Level& level) {
    // The run goes together with the sprite it was made with. RenderData.h is included for this
    // delete, as the class header only forward-declares the type. Clearing both pointers makes a
    // second call harmless.
    delete level.run;
    level.run = nullptr;
    if (!level.sprite)
        return;
    if (auto* sprites = TK::SpriteManager<TK::FastSprite>::instancePointer())
        sprites->destroySprite(level.sprite);
    level.sprite = nullptr;
}

void UIFont::releaseLevels() {
    for (Level& level : mLevels) {
        destroySprite(level);
        level.scale = 1.0f;
    }
    mLevelCount = 0;
}

void UIFont::readDescription(TK::LuaScript2& script, const std::string& package) {
    releaseLevels();
    lua_State* L = script.getLuaState();
    TK::LuaStackGuard guard(L);
    for (int i = 0; i < MAX_LEVELS; ++i) {
        std::string key = i == 0 ? std::string("Image") : "MIP" + std::to_string(i);
        lua_getglobal(L, key.c_str());
        std::string image = lua_type(L, -1) == LUA_TSTRING ? lua_tostring(L, -1) : "";
        lua_pop(L, 1);
        // Levels are packed, so an absent image leaves no gap: with only Image and MIP2 present,
        // MIP2 becomes mLevels[1]. The strict string test above makes a number count as absent
        // too.
        if (image.empty())
            continue;
        Level& level = mLevels[mLevelCount++];
        // The suffix is i, not the packed position, so the scale of "Image" is read from
        // MIP0Scale.
        lua_getglobal(L, ("MIP" + std::to_string(i) + "Scale").c_str());
        level.scale = lua_isnumber(L, -1) ? float(lua_tonumber(L, -1)) : 1.0f;
        lua_pop(L, 1);
        level.image = image;
        level.package = package;
        level.sprite = nullptr;
        level.checked = false;
        level.usable = true;
        level.ink.clear();
        level.tightInk.clear();
        level.inkFound = false;
    }

    mGlyphCount = 0;
    lua_getglobal(L, "CharList");
    if (!lua_istable(L, -1))
        TK::reportAssert("TK", "", __FILE__, __LINE__);
    uint32_t count = 0;
    lua_pushnil(L);
    while (lua_next(L, -2)) {
        // Drops the value but keeps the key, which lua_next needs to find the following entry.
        lua_pop(L, 1);
        ++count;
    }
    lua_pop(L, 1);
    // Positions are 16-bit and 0xFFFF means "no glyph".
    if (count >= NO_GLYPH) {
        fail("more glyphs than a character index can hold");
        return;
    }
    mGlyphCount = count;

    for (uint32_t j = 0; j < mLevelCount && mValid; ++j) {
        std::string key = j == 0 ? std::string("CharList") : "CharList" + std::to_string(j);
        readGlyphList(script, key.c_str(), mLevels[j], j == 0);
    }
    // Checked before choosing, so no sprite is made for a refused font. Only this construction
    // step turns an unusable level into an invalid font; a level first chosen later just has its
    // own usable flag cleared.
    if (!mValid)
        return;
    // A font whose first chosen level does not fit its image is refused as a whole.
    if (Level* level = chooseLevel(); level && !level->usable)
        mValid = false;
}

bool UIFont::readGlyphList(TK::LuaScript2& script, const char* key, Level& level, bool firstLevel) {
    lua_State* L = script.getLuaState();
    TK::LuaStackGuard guard(L);
    // Sized by CharList for every level, so one position is meaningful in all of them. A shorter
    // list leaves zero-sized glyphs at its end, and a longer one is refused below before it can
    // write past the vector.
    level.glyphs.assign(mGlyphCount, Glyph());
    lua_getglobal(L, key);
    if (!lua_istable(L, -1)) {
        if (firstLevel)
            TK::reportAssert("TK", "", __FILE__, __LINE__);
        TK::reportAssert("TK", "Failed to open font CharList table!", __FILE__, __LINE__);
    }
    uint32_t entry = 0;
    lua_pushnil(L);
    while (lua_next(L, -2)) {
        if (!lua_istable(L, -1))
            TK::reportAssert("TK", "", __FILE__, __LINE__);
        if (entry >= mGlyphCount) {
            fail(("glyph list " + std::string(key) + " is longer than CharList").c_str());
            return false;
        }
        const double code = elementNumber(L, 1);
        if (code == double(NO_GLYPH))
            TK::reportAssert("TK", "", __FILE__, __LINE__);
        // Written as a negated range so that NaN, which fails every comparison, is refused as
        // well. The floor test refuses fractions such as 65.5, which the cast below would silently
        // turn into 65.
        if (!(code >= 0.0 && code < double(INDEX_SIZE)) || code != std::floor(code)) {
            char text[96];
            std::snprintf(text, sizeof text, "bad character code %g in %s", code, key);
            fail(text);
            return false;
        }
        double rect[4];
        for (int k = 0; k < 4; ++k) {
            // Element 1 is the code, so k + 2 reads elements 2 to 5: x, y, width and height.
            rect[k] = elementNumber(L, k + 2);
            if (!(rect[k] >= 0.0 && rect[k] <= kMaxGlyphCoordinate)) {
                fail(("glyph rectangle outside the image in " + std::string(key)).c_str());
                return false;
            }
        }
        // Every level writes this shared index, so all lists must give their characters in the
        // same order; otherwise the last list read would redirect the lookups of the others. A
        // repeated code leads to its latest entry.
        mCharacterIndex[size_t(code)] = uint16_t(entry);
        level.glyphs[entry] = Glyph{float(rect[0]), float(rect[1]), float(rect[2]), float(rect[3])};
        ++entry;
        lua_pop(L, 1);
    }
    return true;
}

void UIFont::computeLargestGlyphs() {
    if (mLevelCount == 0)
        return;
    // The first character of every position, for naming the widest and tallest ones.
    std::vector<uint16_t> firstCode(mGlyphCount, 0);
    std::vector<bool> found(mGlyphCount, false);
    for (uint32_t c = 0; c < INDEX_SIZE; ++c) {
        uint16_t position = mCharacterIndex[c];
        // NO_GLYPH fails the first test because the glyph count is kept below it. Codes rise, so
        // the lowest code of a shared position is the one kept.
        if (position < mGlyphCount && !found[position]) {
            found[position] = true;
            firstCode[position] = uint16_t(c);
        }
    }
    mLargestGlyphWidth = mLargestGlyphHeight = 0.0f;
    const std::vector<Glyph>& glyphs = mLevels[0].glyphs;
    for (uint32_t i = 0; i < mGlyphCount; ++i) {
        // The strict comparison keeps the earliest of equal glyphs. A position no code leads to,
        // such as one whose code a later entry repeated, still raises the size but leaves the
        // named character as it was.
        if (glyphs[i].width > mLargestGlyphWidth) {
            mLargestGlyphWidth = glyphs[i].width;
            if (found[i])
                mWidestCharacter = firstCode[i];
        }
        if (glyphs[i].height > mLargestGlyphHeight) {
            mLargestGlyphHeight = glyphs[i].height;
            if (found[i])
                mTallestCharacter = firstCode[i];
        }
    }
}

float UIFont::currentScreenScale() {
    TK::RenderSystem* renderSystem = TK::RenderSystem::instancePointer();
    if (!renderSystem || !TK::ConfigManager::instancePointer() || !renderSystem->getApplication())
        return 1.0f;
    const float scale = renderSystem->getScreenScale();
    // A window without a client area gives no scale to snap or choose by.
    return std::isfinite(scale) && scale > 0.0f ? scale : 1.0f;
}

int UIFont::nearestLevel(float screenScale) const {
    int best = -1;
    float bestDistance = FLT_MAX;
    for (uint32_t i = 0; i < mLevelCount; ++i) {
        const float distance = std::fabs(screenScale - mLevels[i].scale);
        // The equality gives ties to the later level: with scales 1 and 0.5, a screen scale of
        // 0.75 is 0.25 from both and picks the second. Without levels the result stays -1.
        if (distance <= bestDistance) {
            bestDistance = distance;
            best = int(i);
        }
    }
    return best;
}

UIFont::Level* UIFont::chooseLevel() {
    // The scale is read under the lock too: a thread that gets the lock after the main thread
    // chose a level for a new scale sees that scale, and leaves that level's sprite alone.
    const std::lock_guard<std::mutex> lock(mLevelMutex);
    const int chosen = nearestLevel(currentScreenScale());
    // The other levels' sprites go before the chosen one is made, so a change of scale does not
    // hold two levels' sprites at once.
    for (uint32_t i = 0; i < mLevelCount; ++i)
        if (int(i) != chosen)
            destroySprite(mLevels[i]);
    if (chosen < 0)
        return nullptr;
    Level& level = mLevels[chosen];
    if (!level.sprite) {
        // Without a sprite manager the level is still returned, with a null sprite, so callers
        // must check it. Ink is searched only when the rectangles fit the image.
        if (auto* sprites = TK::SpriteManager<TK::FastSprite>::instancePointer()) {
            level.sprite = sprites->createSpriteFromImage(level.image, level.package);
            if (checkLevelRectangles(level))
                findLevelInk(level);
        }
    }
    return &level;
}

bool UIFont::checkLevelRectangles(Level& level) {
    if (level.checked)
        return level.usable;
    level.checked = true;
    TK::Texture* texture = level.sprite ? level.sprite->getTexture(0) : nullptr;
    if (!texture || texture->getWidth() == 0 || texture->getHeight() == 0)
        return level.usable;
    const float w = float(texture->getWidth());
    const float h = float(texture->getHeight());
    for (const Glyph& g : level.glyphs) {
        // Touching the edge is allowed: in an image 128 wide, x 120 with width 8 fits and width 10
        // does not. Negative values need no test, as readGlyphList refuses them.
        if (g.x + g.width > w || g.y + g.height > h) {
            TK::logf("ERROR: Font %s: glyph rectangle outside the image %s", mName.c_str(), level.image.c_str());
            level.usable = false;
            break;
        }
    }
    return level.usable;
}

void UIFont::findLevelInk(Level& level) {
    if (level.inkFound)
        return;
    // Set before the work, so an image that fails to load is not read again each time the sprite
    // is remade; the ink lists then stay empty and whole cells are drawn.
    level.inkFound = true;
    TK::Texture* texture = level.sprite ? level.sprite->getTexture(0) : nullptr;
    if (!texture)
        return;
    // The image is read again rather than taken from the texture: the main thread frees a texture's
    // decoded pixels when it sends them to the GPU, which may come at any moment while a loading
    // job sets the level up.
    const std::unique_ptr<TK::Image> image = UIFontInk::loadImage(level.image, level.package);
    // Glyph rectangles are in texels of the texture, so ink found in an image of another size
    // would not line up.
    if (!image || image->getWidth() != texture->getWidth() || image->getHeight() != texture->getHeight())
        return;
    level.ink = UIFontInk::findInk(*image, level.glyphs, UIFontInk::kLooseMargin);
    level.tightInk = UIFontInk::findInk(*image, level.glyphs, UIFontInk::kTightMargin);
}

const UIFont::Glyph* UIFont::findGlyph(uint32_t code, const Level* level) const {
    if (!level) {
        if (mLevelCount == 0)
            return nullptr;
        level = &mLevels[0];
    }
    if (code >= INDEX_SIZE)
        return nullptr;
    const uint16_t position = mCharacterIndex[code];
    // The first test also catches NO_GLYPH. The second covers a level whose list was never read
    // because an earlier one failed.
    if (position >= mGlyphCount || position >= level->glyphs.size())
        return nullptr;
    return &level->glyphs[position];
}

float UIFont::getCharWidth(uint32_t code, const Level* level) const {
    const Glyph* glyph = findGlyph(code, level);
    return glyph ? glyph->width : 0.0f;
}

float UIFont::getCharHeight(uint32_t code, const Level* level) const {
    const Glyph* glyph = findGlyph(code, level);
    return glyph ? glyph->height : 0.0f;
}

float UIFont::snapToPixel(float value, float screenScale) {
    // With scale 1.5, 10.3 gives 15.45, which becomes 15 and returns 10, while 10.4 gives 15.6,
    // which becomes 16 and returns about 10.67. An exact half is dropped, and a negative value
    // moves toward zero: -2.7 at scale 1 gives -2. The scale must not be zero.
    const double v = double(value) * double(screenScale);
    double whole = std::trunc(v);
    if (v - whole > 0.5)
        whole += 1.0;
    return float(whole / double(screenScale));
}

bool UIFont::isCjkLanguage() {
    TK::ConfigManager* config = TK::ConfigManager::instancePointer();
    if (!config)
        return false;
    const std::string& language = config->getCurrentLanguage();
    static const char* const kCjk[] = {"ja", "JA", "ko", "KO", "ch", "CH"};
    // The whole string must match, so a longer tag such as "ja-JP" does not count.
    for (const char* code : kCjk)
        if (language == code)
            return true;
    return false;
}

bool UIFont::findBreak(uint32_t c, uint32_t next, bool cjk, uint16_t* character) {
    bool isBreak;
    if (!cjk) {
        isBreak = c == 32 || c == 10;
    } else if (next == 0x3001 || next == 0x3002 || next == 0xFF1F || next == 0xFF01) {
        isBreak = false;
    } else {
        // Scripts written without spaces may break after any character above 255, so 0x3042 is a
        // break here but not under the other rule. The branch above forbids it before an
        // ideographic comma or full stop or a fullwidth question or exclamation mark, which would
        // otherwise start a line.
        isBreak = c == 32 || c == 10 || c > 255;
    }
    *character = isBreak ? uint16_t(c) : 0;
    return isBreak;
}
