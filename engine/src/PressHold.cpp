#include "PressHold.h"

namespace TK {

bool PressHold::take() {
    MouseDeviceBase* mouse = findMouseDevice();
    if (!mouse || !mouse->isPressed(mButton) || mouse->isClaimed(mButton, mouse->getPress(mButton)))
        return false;
    mPress = mouse->getPress(mButton);
    return true;
}

MouseDeviceBase* PressHold::mouseOfPress() const {
    MouseDeviceBase* mouse = findMouseDevice();
    const bool own = mPress != 0 && mouse && mouse->getPress(mButton) == mPress && !mouse->isClaimed(mButton, mPress);
    return own ? mouse : nullptr;
}

bool PressHold::holds() const {
    MouseDeviceBase* mouse = mouseOfPress();
    return mouse && mouse->isDown(mButton);
}

bool PressHold::releasedNow() const {
    MouseDeviceBase* mouse = mouseOfPress();
    return mouse && mouse->isReleased(mButton);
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

}  // namespace TK
