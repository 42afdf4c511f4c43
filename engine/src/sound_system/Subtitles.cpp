/*
 * Loads a movie's timed lines and draws the one whose interval holds the current time. load takes
 * a font and resolves each text key to a string, setTime moves the clock, and render picks the
 * entry, measures it on its first showing and draws it. The one font reference is shared by mFont
 * and mPreset.font, and clear gives it back once, so load starts with clear and the destructor
 * ends with it.
 */
#include "sound_system/Subtitles.h"

#include <algorithm>
#include <cmath>

#include "ScreenFit.h"
#include "XmlDataReader.h"
#include "ui/TextManager.h"
#include "ui/UIFont.h"
#include "ui/UIFontManager.h"

namespace TK {

namespace {

// Yields a pointer to the text manager's string, or null without a manager; render skips an entry
// whose text is null.
const std::u16string* translation(const std::string& key) {
    TextManager* texts = TextManager::instancePointer();
    return texts ? &texts->translate(key) : nullptr;
}

}  // namespace

Subtitles::~Subtitles() { clear(); }

void Subtitles::clear() {
    if (mFont)
        if (UIFontManager* fonts = UIFontManager::instancePointer())
            fonts->releaseFont(mFont);
    mFont = nullptr;
    mPreset.font = nullptr;  // its reference was the one just given back
    mEntries.clear();
}

// The area is a centred strip at the bottom, two thirds of the design width. For a 1024 by 768
// design and 12.5 percent it is 682.67 by 96, placed at (170.67, 672).
void Subtitles::layoutArea() {
    const Vector2<float> design = getDesignSize();
    const float margin = design.y * mBottomPercent * 0.01f;
    mAreaSize = Vector2<float>(design.x / 1.5f, margin);
    mAreaPosition = Vector2<float>((design.x - design.x / 1.5f) / 2.0f, design.y - margin);
}

int Subtitles::load(XmlDataReader& reader) {
    clear();
    layoutArea();
    UIFontManager* fonts = UIFontManager::instancePointer();
    mHasPreset = false;
    if (reader.openNode("FontProperties")) {
        std::string file, table;
        reader.getString("FontPresetFile", &file);
        reader.getString("FontPresetTable", &table);
        mPreset = FontPreset();
        if (fonts)
            fonts->loadPreset(file, table, &mPreset);
        mFont = mPreset.font;
        // Set after loadPreset, which could otherwise overwrite it: long lines must wrap inside
        // the area whatever the preset says.
        mPreset.wordWrap = 1;
        reader.closeNode();
        mHasPreset = true;
    } else if (fonts) {
        mFont = fonts->acquireFont("system_font_fnt");
    }
    if (reader.openNode("Subtitles")) {
        for (auto it = reader.begin(); it != reader.end(); ++it) {
            Entry entry;
            std::string key;
            reader.getFloat("beg", &entry.begin);
            reader.getFloat("end", &entry.end);
            reader.getString("text", &key);
            entry.text = translation(key);
            mEntries.push_back(entry);
        }
        reader.closeNode();
    }
    return 0;
}

// The interval includes its begin and excludes its end, so of two lines meeting at 5.0 s the
// second shows at exactly 5.0. Where intervals overlap, the earlier entry in the file wins.
const Subtitles::Entry* Subtitles::currentEntry() const {
    for (const Entry& entry : mEntries)
        if (entry.begin <= mTime && mTime < entry.end)
            return &entry;
    return nullptr;
}

void Subtitles::drawingSettings(bool& wordWrap, int& halign, int& valign, float& xcoeff, float& ycoeff) const {
    if (mHasPreset) {
        wordWrap = mPreset.wordWrap != 0;
        halign = mPreset.halign;
        valign = mPreset.valign;
        xcoeff = mPreset.xcoeff;
        ycoeff = mPreset.ycoeff;
    } else {
        wordWrap = true;
        halign = 1;
        valign = 1;
        xcoeff = 0.0f;
        ycoeff = 0.0f;
    }
}

void Subtitles::layoutEntry(Entry& entry) {
    bool wrap;
    int halign, valign;
    float xcoeff, ycoeff;
    drawingSettings(wrap, halign, valign, xcoeff, ycoeff);
    entry.textRect = mFont->getTextBounds(mAreaPosition, *entry.text, wrap, mAreaSize.x, mAreaSize.y, halign, valign,
                                          xcoeff, ycoeff, false, Rect(), true, -1);
    const float height = std::fabs(entry.textRect.bottom - entry.textRect.top);
    const float width = std::fabs(entry.textRect.right - entry.textRect.left);
    // The box is at least as large as the area. A text 120 high in an area 96 high gets a box 120
    // high, moved up by 24, so its bottom edge stays where it was.
    entry.boxSize = Vector2<float>(std::max(mAreaSize.x, width), std::max(mAreaSize.y, height));
    // A text larger than the area grows its box up and to the left.
    entry.boxPosition = mAreaPosition - (entry.boxSize - mAreaSize);
    entry.laidOut = true;
}

void Subtitles::render() {
    Entry* entry = const_cast<Entry*>(currentEntry());
    if (!entry || !entry->text || !mFont)
        return;
    if (!entry->laidOut)
        layoutEntry(*entry);
    bool wrap;
    int halign, valign;
    float xcoeff, ycoeff;
    drawingSettings(wrap, halign, valign, xcoeff, ycoeff);
    mFont->setColor(mHasPreset ? mPreset.color : Color(1.0f, 1.0f, 1.0f, 1.0f));
    mFont->drawText(entry->boxPosition, *entry->text, wrap, entry->boxSize.x, entry->boxSize.y, halign, valign,
                    xcoeff, ycoeff, false, Rect(), true, -1);
}

}  // namespace TK
