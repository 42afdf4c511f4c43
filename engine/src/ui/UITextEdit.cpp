/*
 * Edits the text of a child label named "caption" and draws a blinking caret over it. The label
 * holds the text; this widget keeps only the caret index and the blink timer. A key message goes
 * through handleKey(), which changes a copy of the text and writes it back, while Return posts a
 * signal through the manager. The label is looked up once, on first need, and the widget takes its
 * size from the label's font.
 */
#include "ui/UITextEdit.h"

#include <algorithm>
#include <cmath>

#include "IFunction.h"
#include "InputManager.h"
#include "ui/Signal.h"
#include "ui/UIController.h"
#include "ui/UIFont.h"
#include "ui/UILabel.h"
#include "ui/UIManager.h"

namespace TK {

namespace {
constexpr int kBackspace = 8, kReturn = 13, kLeft = 37, kRight = 39, kDelete = 46;
}  // namespace

UITextEdit::UITextEdit(const std::string& name, UIWidget* parent)
    : UIWidget(name, parent), mTextEnteredSignal(new Signal()) {}

UITextEdit::~UITextEdit() {
    // A signal posted by Return may still be pending in the manager, so it is cancelled before
    // being deleted.
    if (UIManager* manager = UIManager::instancePointer())
        manager->cancelSignal(mTextEnteredSignal);
    delete mTextEnteredSignal;
}

// Takes ownership of the function in both cases: for an unknown slot it is deleted, so the caller
// must not use it afterwards.
void UITextEdit::connect(const std::string& slotName, IFunction* function) {
    if (slotName == "textEntered")
        mTextEnteredSignal->connect(function);
    else
        delete function;
}

bool UITextEdit::isCharacterKey(int code) {
    return (code >= 48 && code <= 57) || (code >= 65 && code <= 90) || (code >= 97 && code <= 122) || code >= 128;
}

// Control characters and ASCII punctuation count as special; space, digits, letters and everything
// from 127 up do not.
bool UITextEdit::isSpecialCharacter(char16_t c) {
    return c <= 31 || (c >= 33 && c <= 47) || (c >= 58 && c <= 64) || (c >= 91 && c <= 96) ||
           (c >= 123 && c <= 126);
}

UILabel* UITextEdit::getCaption() {
    resolveCaption();
    return mCaption;
}

void UITextEdit::resolveCaption() {
    if (mCaptionResolved)
        return;
    // Set first, so a missing caption is not searched for again and the shifts below are applied
    // once.
    mCaptionResolved = true;
    UIWidget* found = findChild("caption");
    // The type number is checked before the cast, and the widget itself is ruled out as its own
    // caption.
    mCaption = found && found != this && found->getType() == 3 ? static_cast<UILabel*>(found) : nullptr;
    if (!mCaption)
        return;
    Vector2<float> size;
    if (UIFont* font = mCaption->getFont()) {
        // Room for the longest text allowed: the widest character repeated mMaxLength times, a
        // negative limit counting as 0.
        const std::u16string widest(size_t(std::max(mMaxLength, 0)), char16_t(font->getWidestCharacter()));
        size = Vector2<float>(font->measureText(widest, mCaption->getXCoeff()), font->getLargestGlyphHeight());
    }
    mSize = size;
    // Centres the box on the old position; the caption moves by the same half size the other way.
    // A size of 200 x 20 shifts the widget by (-100, -10) and the caption by (100, 10).
    mPosition -= size / 2.0f;
    mCaption->setPosition(mCaption->getPosition() + size / 2.0f);
}

// Returns 1 for a message the field takes. Presses depend on the manager's answer, while a key is
// taken even when it changes nothing.
int32_t UITextEdit::processMessage(int32_t message) {
    UIManager* manager = UIManager::getInstance();
    switch (UIMessage::kind(message)) {
    case UIMessage::LeftPressed:
        return manager->takePress(this) ? 1 : 0;
    case UIMessage::RightPressed:
        return manager->takeRightPress(this) ? 1 : 0;
    case UIMessage::LeftDown:
        return manager->ownsReachablePress(this) ? 1 : 0;
    case UIMessage::LeftReleased:
        manager->endPress(this);
        return 1;
    case UIMessage::KeyPressed:
        handleKey(UIMessage::key(message));
        return 1;
    default:
        return 0;
    }
}

// The caret index n stands before character n. In "abcd" with the caret at 2, Backspace leaves
// "acd" and caret 1, Delete leaves "abd" and caret 2.
void UITextEdit::handleKey(int code) {
    UILabel* caption = mCaption;
    switch (code) {
    case kBackspace:
        if ((caption = getCaption())) {
            std::u16string text = caption->getText();
            mCaretPos = std::min<uint32_t>(mCaretPos, uint32_t(text.size()));
            if (mCaretPos > 0) {
                text.erase(mCaretPos - 1, 1);
                --mCaretPos;
                caption->setText(text);
            }
        }
        return;
    case kDelete:
        if ((caption = getCaption())) {
            std::u16string text = caption->getText();
            mCaretPos = std::min<uint32_t>(mCaretPos, uint32_t(text.size()));
            if (mCaretPos < text.size()) {
                text.erase(mCaretPos, 1);
                caption->setText(text);
            }
        }
        return;
    case kReturn:
        UIManager::getInstance()->postSignal(mTextEnteredSignal);
        return;
    case kLeft:
        if (mCaretPos > 0)
            --mCaretPos;
        return;
    case kRight:
        if ((caption = getCaption()))
            mCaretPos = std::min<uint32_t>(mCaretPos + 1, uint32_t(caption->getText().size()));
        return;
    default:
        // Only the low byte counts here: 0x141 is treated as 0x41.
        if (isCharacterKey(code & 0xFF))
            addCharacter(code & 0xFF);
        return;
    }
}

void UITextEdit::addCharacter(int code) {
    InputManager* input = InputManager::instancePointer();
    const char16_t c = input ? input->keyToUnicode(code) : char16_t(0);
    // A key without a character under the layout types nothing (no NUL enters the text).
    if (c == 0)
        return;
    if (mFilterSpecialCharacters && isSpecialCharacter(c))
        return;
    UILabel* caption = getCaption();
    if (!caption)
        return;
    std::u16string text = caption->getText();
    // Compared as signed 64-bit values, so a negative limit refuses all text instead of turning
    // into a huge unsigned one.
    if (int64_t(text.size()) >= int64_t(mMaxLength))
        return;
    // The caret may lie past a text shortened from outside.
    mCaretPos = std::min<uint32_t>(mCaretPos, uint32_t(text.size()));
    text.insert(text.begin() + mCaretPos, c);
    ++mCaretPos;
    caption->setText(text);
}

void UITextEdit::updateDerived(float dt) {
    resolveCaption();
    // Grows by 2 a second, so the whole part changes every half second; the caret shows while it
    // is odd.
    mCaretTimer += 2.0f * dt;
    // Only the parity of the whole part matters; keep the timer small so it keeps counting.
    if (mCaretTimer >= 2.0f)
        mCaretTimer = std::fmod(mCaretTimer, 2.0f);
}

void UITextEdit::renderAfterChildren() {
    UILabel* caption = getCaption();
    UIFont* font = caption ? caption->getFont() : nullptr;
    if (!font)
        return;
    const bool visible = (int64_t(mCaretTimer) % 2) == 1;
    Color color = mColor;
    const float alpha = mColor.getAlphaFloat() * mTransparency * (visible ? 1.0f : 0.0f);
    // Replaces only the top alpha byte and keeps the colour: an alpha of 0.5 becomes 127, and the
    // hidden phase gives 0.
    color.argb = (color.argb & 0x00FFFFFFu) | (uint32_t(std::clamp(alpha, 0.0f, 1.0f) * 255.0f) << 24);
    font->setColor(color);
    const std::u16string& text = caption->getText();
    mCaretPos = std::min<uint32_t>(mCaretPos, uint32_t(text.size()));
    const float xcoeff = caption->getXCoeff();
    const Vector2<float> box = caption->getSize();
    // Start of the centred text, plus the width before the caret, less half the bar's width. A box
    // of 200, text of 80, 30 before the caret and a bar of 4 give 100 - 40 + 30 - 2 = 88.
    const float x = box.x / 2.0f - font->measureText(text, xcoeff) / 2.0f +
                    font->measureText(std::u16string_view(text).substr(0, mCaretPos), xcoeff) -
                    font->measureText(u"|", xcoeff) / 2.0f;
    font->drawNarrowText(caption->getAbsolutePosition() + Vector2<float>(x, 0.0f), "|", false, box.x, box.y, 0, 1,
                         xcoeff, caption->getYCoeff(), mClipping, mClipRect, true, 0);
}

void UITextEdit::load(LuaScript2& script) {
    UIManager* manager = UIManager::getInstance();
    manager->loadWidgetProperties(this, script);
    manager->loadTextEditProperties(this, script);
}

}  // namespace TK
