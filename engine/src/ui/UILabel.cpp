/*
 * Stores a UTF-16 text with its layout and colour, filled by loading, presets and setters, and
 * hands all of it to a reference-counted font each time render runs.
 */
#include "ui/UILabel.h"

#include "ui/FontPreset.h"
#include "ui/TextManager.h"
#include "ui/UIFont.h"
#include "ui/UIFontManager.h"
#include "ui/UIManager.h"

namespace TK {

UILabel::UILabel(const std::string& name, UIWidget* parent) : UIWidget(name, parent) { mColor = Color(); }

UILabel::~UILabel() { setFont(nullptr); }

int32_t UILabel::processMessage(int32_t) { return 0; }

void UILabel::setFont(UIFont* font) {
    UIFont* old = mFont;
    mFont = font;
    if (old && old != font)
        if (UIFontManager* fonts = UIFontManager::instancePointer())
            fonts->releaseFont(old);
}

void UILabel::setText(const std::string& text) {
    // Needed because the byte loop below appends to mText.
    mText.clear();
    if (text.size() > 1 && text[0] == '#') {
        const std::string id = text.substr(1);
        if (TextManager* texts = TextManager::instancePointer())
            mText = texts->translate(id);
        else
            mText = u"!ERROR!";
        return;
    }
    mText.reserve(text.size());
    // The sign is extended: 'A' becomes 0x0041, but the byte 0xE9 becomes 0xFFE9.
    for (char c : text)
        mText.push_back(static_cast<char16_t>(static_cast<int16_t>(static_cast<int8_t>(c))));
}

void UILabel::applyFontPreset(const FontPreset& preset) {
    mHAlign = preset.halign;
    mVAlign = preset.valign;
    mWordWrap = preset.wordWrap != 0;
    mXCoeff = preset.xcoeff;
    mYCoeff = preset.ycoeff;
    mColor = preset.color;
    if (preset.font)
        preset.font->addReference();
    setFont(preset.font);
}

void UILabel::load(LuaScript2& script) {
    UIManager* manager = UIManager::getInstance();
    manager->loadWidgetProperties(this, script);
    manager->loadLabelProperties(this, script);
}

void UILabel::render() {
    if (!mFont || mText.empty())
        return;
    // The fade goes into a copy, since writing it back to mColor would compound it from frame to
    // frame.
    Color color = mColor;
    // mTransparency acts as an opacity: alpha 200 at 0.5 gives 100, and a factor of 0 gives alpha
    // 0.
    const int alpha = static_cast<int>(float(mColor.getAlpha()) * mTransparency);
    color.argb = (color.argb & 0x00FFFFFFu) | (uint32_t(uint8_t(alpha)) << 24);
    // The colour is state of the font, which other labels may share, so it is set before each
    // draw.
    mFont->setColor(color);
    mFont->drawText(getAbsolutePosition(), mText, mWordWrap, mSize.x, mSize.y, mHAlign, mVAlign, mXCoeff, mYCoeff,
                    mClipping, mClipRect, mPixelPrecision, 0);
}

}  // namespace TK
