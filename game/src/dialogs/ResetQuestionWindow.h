#pragma once
// The question before the player's progress is wiped. It is confirmed only by holding the left
// button for three whole calendar seconds after pressing it on the scene node "btnAccept"; the
// text "#timer" counts 3, 2, 1, 0 meanwhile. Letting go earlier cancels the hold and keeps the
// question open, and so does anything else that ends the press first (the focus going with the
// button down, a window over the question); "btnReject" closes it. Result 0: confirmed; 1: not.
#include <cstdint>

#include "PressHold.h"
#include "dialogs/DialogWindow.h"

class ResetQuestionWindow : public DialogWindow {
public:
    static constexpr int64_t kHoldSeconds = 3;

    ResetQuestionWindow();
    // Result 1, no hold, the timer hidden; then the usual show.
    void show(bool replace) override;
    // The hold, once per frame.
    void update(float dt) override;

    bool isHolding() const { return mPress.isTaken(); }

private:
    void showTimer(int64_t seconds);
    void startHold();
    void endHold();

    AE::ISceneNode* mAcceptNode = nullptr;
    AE::ISceneNode* mTimerText = nullptr;
    // The press on "btnAccept" the hold counts from, taken until the hold ends.
    TK::PressHold mPress;
    int64_t mHoldStart = 0;
};
