#pragma once
// The timed subtitle lines of one movie, drawn in a box near the bottom of the screen.
#include <string>
#include <vector>

#include "Rect.h"
#include "Vector2.h"
#include "ui/FontPreset.h"

class UIFont;

namespace TK {

class XmlDataReader;

class Subtitles {
public:
    struct Entry {
        const std::u16string* text = nullptr;  // the text manager's; not owned
        float begin = 0.0f;
        float end = 0.0f;
        Rect textRect;
        bool laidOut = false;
        Vector2<float> boxSize;
        Vector2<float> boxPosition;
    };

    Subtitles() = default;
    ~Subtitles();
    Subtitles(const Subtitles&) = delete;
    Subtitles& operator=(const Subtitles&) = delete;

    // Reads "FontProperties" and "Subtitles" below the reader's current node ("Movie"). 0.
    int load(XmlDataReader& reader);
    // Gives the font back and forgets the entries.
    void clear();
    void setTime(float seconds) { mTime = seconds; }
    void render();

    // The entry shown at the current time, or null.
    const Entry* currentEntry() const;
    const std::vector<Entry>& getEntries() const { return mEntries; }
    const Vector2<float>& getAreaPosition() const { return mAreaPosition; }
    const Vector2<float>& getAreaSize() const { return mAreaSize; }
    UIFont* getFont() const { return mFont; }
    bool hasPreset() const { return mHasPreset; }

private:
    void layoutArea();
    void layoutEntry(Entry& entry);
    // The drawing settings of the preset, or the fixed ones of the system font.
    void drawingSettings(bool& wordWrap, int& halign, int& valign, float& xcoeff, float& ycoeff) const;

    std::vector<Entry> mEntries;
    float mTime = 0.0f;
    Vector2<float> mAreaPosition;
    Vector2<float> mAreaSize;
    UIFont* mFont = nullptr;
    FontPreset mPreset;
    bool mHasPreset = false;
    float mBottomPercent = 12.5f;
};

}  // namespace TK
