#pragma once
// Owner of the UI fonts, shared by name with reference counts, and reader of the font presets.
// The font package is read once from "font_settings_xml". Loading jobs and the main thread
// acquire and release fonts at the same time, so the table is guarded by a recursive lock.
#include <map>
#include <string>

#include "Mutex.h"
#include "Singleton.h"

class UIFont;

namespace TK {

struct FontPreset;

class UIFontManager : public Singleton<UIFontManager> {
public:
    UIFontManager();
    ~UIFontManager() override;

    // The font of that name with one more reference, read from the font package when it is not
    // held yet. Null for the empty name and for a description that cannot be trusted (reported
    // with an "ERROR:" line).
    UIFont* acquireFont(const std::string& name);
    // One reference less; the last one destroys the font. A font not in the table is ignored.
    void releaseFont(UIFont* font);
    // The font package: the "value" of <root><package> in "font_settings_xml" (package
    // "localization"), read on the first call; "default" when the file is missing.
    const std::string& loadSettings();
    // Reads the preset table of the preset file (font package) into the preset: 0 on success,
    // then the preset holds one reference of its font; 1 (preset unchanged) when the preset is
    // null, the file does not load or has no such table.
    int loadPreset(const std::string& file, const std::string& table, FontPreset* preset);

    // Fonts held now (for checks).
    size_t getFontCount();
    UIFont* findFont(const std::string& name);

private:
    std::map<std::string, UIFont*> mFonts;
    std::string mFontPackage;
    bool mFontPackageLoaded = false;
    Mutex mMutex;
};

}  // namespace TK
