#pragma once
#include <cstdint>
#include <string>

#include "ui/UIWidget.h"

namespace TK {

class Signal;
class UILabel;

// A one-line text entry field. Typed characters go into its caption label (the child named
// "caption") at a blinking caret; Return posts "textEntered". The field sizes itself to
// maxLength of the caption font's widest glyph when it first finds its caption.
class UITextEdit : public UIWidget {
public:
    UITextEdit(const std::string& name, UIWidget* parent);
    ~UITextEdit() override;

    // "textEntered" connects the function; any other slot deletes it.
    void connect(const std::string& slotName, IFunction* function) override;
    int32_t processMessage(int32_t message) override;
    int32_t getType() override { return 10; }
    void renderAfterChildren() override;
    void updateDerived(float dt) override;
    void load(LuaScript2& script) override;

    Signal* getTextEnteredSignal() const { return mTextEnteredSignal; }
    UILabel* getCaption();
    void setMaxLength(int32_t value) { mMaxLength = value; }
    int32_t getMaxLength() const { return mMaxLength; }
    void setFilterSpecialCharacters(bool value) { mFilterSpecialCharacters = value; }
    uint32_t getCaretPos() const { return mCaretPos; }
    void setCaretPos(uint32_t value) { mCaretPos = value; }
    float getCaretTimer() const { return mCaretTimer; }

    // Whether a key code types a character (digits, letters, 97..122 and 128 up).
    static bool isCharacterKey(int code);
    // Controls and ASCII punctuation (the space passes).
    static bool isSpecialCharacter(char16_t c);

private:
    void resolveCaption();
    void handleKey(int code);
    void addCharacter(int code);

    Signal* mTextEnteredSignal;
    UILabel* mCaption = nullptr;
    bool mCaptionResolved = false;
    int32_t mMaxLength = 10;
    float mCaretTimer = 0.0f;
    uint32_t mCaretPos = 0;
    bool mFilterSpecialCharacters = false;
};

}  // namespace TK
