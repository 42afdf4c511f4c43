#pragma once
// The window that sells extra moves (kind 0) or extra time (kind 1) during a level.
//
// Stand-in: opening records the kind and shows nothing; the window is closed with a result
// (1 bought, anything else nothing bought) through hide, which tells the listeners.
#include <cstdint>
#include <cstdio>

#include "LogSystem.h"
#include "dialogs/DialogWindow.h"

class BuyMovesTimeWindow : public DialogWindow {
public:
    BuyMovesTimeWindow() : DialogWindow(Detached{}) {}

    void open(int32_t kind) {
        mKind = kind;
        ++mOpenCount;
        char line[96];
        std::snprintf(line, sizeof line, "BuyMovesTimeWindow: buying is not available yet (kind %d)", kind);
        TK::logLine(line);
    }
    void hide() override { notifyHidden(); }
    int32_t getKind() const { return mKind; }
    int32_t getOpenCount() const { return mOpenCount; }

private:
    int32_t mKind = -1;
    int32_t mOpenCount = 0;
};
