#pragma once
// The window that sells extra moves (kind 0) or extra time (kind 1) for gold while a level's limit
// still runs; the mode opens it when the limit helper's buy button offers the purchase, and the
// helper adds its amount when it hides with result 1. It opens in the middle of the screen.
#include <cstdint>

#include "dialogs/BuyItemWindow.h"

class BuyMovesTimeWindow : public BuyItemWindow {
public:
    static constexpr int32_t kMoves = 0;
    static constexpr int32_t kTime = 1;

    BuyMovesTimeWindow();

    // Fills the window for the kind (another kind keeps the previous contents), asks for it to be
    // shown (replacing a visible window), result 0.
    void open(int32_t kind);
    // "root_group" in the middle of the screen and the marker "center_v" or "center_h".
    void refresh() override;
    // "btnClose": result 2 and hide.
    void closeClicked();

    int32_t getKind() const { return mKind; }

private:
    int32_t mKind = -1;
};
