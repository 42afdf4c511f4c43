/*
 * Keeps one UIFont per name and counts its users: acquiring creates the font on first use, and
 * releasing the last reference deletes it. New fonts and preset scripts are both read from the
 * package named by the settings, which are loaded on first need. The table, the counts and the
 * settings share one lock, and acquireFont takes it again through loadSettings, so it has to be
 * recursive.
 */
#include "ui/UIFontManager.h"

#include <pugixml.hpp>

#include "Assert.h"
#include "LuaScript2.h"
#include "ResourceReader.h"
#include "ui/FontPreset.h"
#include "ui/UIFont.h"

namespace TK {

UIFontManager::UIFontManager() {
    mMutex.init(1);
}

UIFontManager::~UIFontManager() {
    {
        // Deletes the fonts whatever their counts, so no pointer may be used afterwards. The inner
        // scope frees the lock before the mutex is destroyed.
        ScopedLock lock(&mMutex);
        for (auto& entry : mFonts)
            delete entry.second;
        mFonts.clear();
    }
    mMutex.destroy();
}

UIFont* UIFontManager::acquireFont(const std::string& name) {
    if (name.empty())
        return nullptr;
    ScopedLock lock(&mMutex);
    auto it = mFonts.find(name);
    if (it == mFonts.end()) {
        UIFont* font = new UIFont(name, loadSettings());
        // A font that fails is not stored, so the next request tries again.
        if (!font->isValid()) {
            delete font;
            return nullptr;
        }
        it = mFonts.emplace(name, font).first;
    }
    // Counted under the lock, so a release on another thread cannot delete the font first.
    it->second->addReference();
    return it->second;
}

void UIFontManager::releaseFont(UIFont* font) {
    if (!font)
        return;
    ScopedLock lock(&mMutex);
    for (auto it = mFonts.begin(); it != mFonts.end(); ++it) {
        if (it->second != font)
            continue;
        if (font->removeReference() < 1) {
            delete font;
            mFonts.erase(it);
        }
        return;
    }
}

const std::string& UIFontManager::loadSettings() {
    ScopedLock lock(&mMutex);
    if (mFontPackageLoaded)
        return mFontPackage;
    std::string bytes;
    if (readResource("font_settings_xml", "localization", bytes)) {
        pugi::xml_document document;
        if (!document.load_buffer(bytes.data(), bytes.size()))
            reportAssert("TK", "Failed to parse XML", __FILE__, __LINE__);
        mFontPackage = document.child("root").child("package").attribute("value").value();
    } else {
        mFontPackage = "default";
    }
    // Set after a failure too, so the file is not read again. The string does not change
    // afterwards, which lets callers keep the reference without the lock.
    mFontPackageLoaded = true;
    return mFontPackage;
}

int UIFontManager::loadPreset(const std::string& file, const std::string& table, FontPreset* preset) {
    if (!preset)
        return 1;
    LuaScript2 script;
    if (!script.load(file, loadSettings()))
        return 1;
    LuaStackGuard guard(script);
    if (!script.openTable(table.c_str()))
        return 1;
    // Filled locally, so the early returns leave the caller's preset untouched. Missing numbers
    // keep the defaults of FontPreset.
    FontPreset read;
    int number = 0;
    if (script.getInt("halign", &number))
        read.halign = number;
    if (script.getInt("valign", &number))
        read.valign = number;
    script.getFloat("xcoeff", &read.xcoeff);
    script.getFloat("ycoeff", &read.ycoeff);
    bool wrap = false;
    if (script.getBool("wordWrap", &wrap))
        read.wordWrap = wrap ? 1 : 0;
    Color color;
    read.color = script.getColor("color", &color) ? color : Color(255, 255, 255, 255);
    std::string fontName;
    if (!script.getString("font", &fontName))
        fontName = "system_font_fnt";
    script.closeTable();
    read.font = acquireFont(fontName);
    *preset = read;
    return 0;
}

size_t UIFontManager::getFontCount() {
    ScopedLock lock(&mMutex);
    return mFonts.size();
}

UIFont* UIFontManager::findFont(const std::string& name) {
    ScopedLock lock(&mMutex);
    auto it = mFonts.find(name);
    return it == mFonts.end() ? nullptr : it->second;
}

}  // namespace TK
