#include "PressHold.h"

namespace TK {

bool PressHold::take() {
    MouseDeviceBase* mouse = findMouseDevice();
    if (!mouse || !mouse->isPressed(mButton) || mouse->isClaimed(mButton, mouse->getPress(mButton)))
        return false;
    mPress = mouse->getPress(mButton);
    return true;
}

bool PressHold::holds() const {
    MouseDeviceBase* mouse = findMouseDevice();
    return mPress != 0 && mouse && mouse->isDown(mButton) && mouse->getPress(mButton) == mPress &&
           !mouse->isClaimed(mButton, mPress);
}

bool PressHold::releasedNow() const {
    MouseDeviceBase* mouse = findMouseDevice();
    return mPress != 0 && mouse && mouse->isReleased(mButton) && mouse->getPress(mButton) == mPress &&
           !mouse->isClaimed(mButton, mPress);
}

PressStep PressHold::update(bool lands, bool reachable) {
    bool ended = false;
    if (mPress != 0) {
        if (releasedNow()) {
            drop();
            return reachable ? PressStep::Released : PressStep::Ended;
        }
        if (reachable && holds())
            return PressStep::Held;
        drop();
        ended = true;
    }
    if (lands && reachable && take())
        return PressStep::Began;
    return ended ? PressStep::Ended : PressStep::None;
}

bool PressButton::update(bool hit, bool reachable) {
    const bool over = hit && reachable;
    const PressStep step = mPress.update(over, reachable);
    const bool held = step == PressStep::Began || step == PressStep::Held;
    mLook = !over ? Look::Idle : held ? Look::Pressed : Look::Hovered;
    return step == PressStep::Released && over;
}

void PressButton::reset() {
    mPress.drop();
    mLook = Look::Idle;
}

}  // namespace TK
