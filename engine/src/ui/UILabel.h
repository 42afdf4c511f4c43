#pragma once
#include <cstdint>
#include <string>

#include "ui/UIWidget.h"

class UIFont;

namespace TK {

struct FontPreset;

// A text drawn with a UI font in the widget's box. The label holds one reference of its font and
// gives it back when the font is replaced and in its destructor. It never claims a message.
class UILabel : public UIWidget {
public:
    UILabel(const std::string& name, UIWidget* parent);
    ~UILabel() override;

    int32_t processMessage(int32_t message) override;
    int32_t getType() override { return 3; }
    void render() override;
    void load(LuaScript2& script) override;

    UIFont* getFont() const { return mFont; }
    // Takes over one reference of the font (null allowed) and gives back the one held before.
    void setFont(UIFont* font);
    // A byte string: "#id" (longer than the '#') is the localised text of id; anything else is
    // widened byte by byte as signed 8-bit values.
    void setText(const std::string& text);
    void setText(const std::u16string& text) { mText = text; }
    const std::u16string& getText() const { return mText; }
    void setHAlign(int32_t value) { mHAlign = value; }
    void setVAlign(int32_t value) { mVAlign = value; }
    int32_t getHAlign() const { return mHAlign; }
    int32_t getVAlign() const { return mVAlign; }
    void setWordWrap(bool value) { mWordWrap = value; }
    bool getWordWrap() const { return mWordWrap; }
    void setXCoeff(float value) { mXCoeff = value; }
    float getXCoeff() const { return mXCoeff; }
    void setYCoeff(float value) { mYCoeff = value; }
    float getYCoeff() const { return mYCoeff; }
    void setPixelPrecision(bool value) { mPixelPrecision = value; }
    // Alignment, wrap, spacing factors and colour of the preset, and its font with a reference
    // of the label's own (the preset keeps its reference).
    void applyFontPreset(const FontPreset& preset);

private:
    UIFont* mFont = nullptr;
    std::u16string mText;
    int32_t mHAlign = 0;
    int32_t mVAlign = 0;
    bool mWordWrap = false;
    float mXCoeff = 0.0f;
    float mYCoeff = 0.0f;
    bool mPixelPrecision = true;
};

}  // namespace TK
