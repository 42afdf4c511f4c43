#pragma once
// The window that describes a passive bonus offered in the level start dialog and sells it.
//
// Stand-in: opening records the kind, the alignment and the anchor and shows nothing; the window
// is closed with a result (1 bought) through hide, which tells the listeners.
#include <cstdint>
#include <string>

#include "Vector2.h"
#include "dialogs/DialogWindow.h"

class InfoPassiveBonusWindow : public DialogWindow {
public:
    InfoPassiveBonusWindow() : DialogWindow(Detached{}) {}

    // The kind's texts for a level with a time limit (true) or a move limit.
    void setLimitKind(bool isTime) { mIsTime = isTime; }
    // Opens the window for the passive bonus kind, aligned "left", "center" or "right".
    void open(int32_t kind, const std::string& align) {
        mKind = kind;
        mAlign = align;
        ++mOpenCount;
    }
    // Where the window points.
    void setOrigin(const TK::Vector2<float>& origin) { mOrigin = origin; }
    void hide() override { notifyHidden(); }

    int32_t getKind() const { return mKind; }
    const std::string& getAlign() const { return mAlign; }
    const TK::Vector2<float>& getOrigin() const { return mOrigin; }
    bool isTimeLimit() const { return mIsTime; }
    int32_t getOpenCount() const { return mOpenCount; }

private:
    int32_t mKind = -1;
    std::string mAlign;
    TK::Vector2<float> mOrigin;
    bool mIsTime = false;
    int32_t mOpenCount = 0;
};
