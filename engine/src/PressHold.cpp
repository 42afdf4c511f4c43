/*
 * Follows one press of a mouse button by its number, from the frame it lands until it is released
 * or lost. The queries compare the stored number with the mouse's current one on each call, and
 * update() turns their answers into a single step per frame.
 */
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
    // A newer press changes the mouse's number, so an old hold cannot pass for the new one.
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

Point PressHold::place() const {
    const MouseDeviceBase* mouse = findMouseDevice();
    return mouse ? mouse->getEdgePosition(mButton) : Point(0, 0);
}

Vector2<float> PressHold::placeF() const {
    const Point at = place();
    return Vector2<float>(static_cast<float>(at.x), static_cast<float>(at.y));
}

PressStep PressHold::update(const LandsAt& landsAt, bool reachable) {
    bool ended = false;
    if (mPress != 0) {
        // Tested before holds(), since a release seen there would count as a lost press.
        if (releasedNow()) {
            drop();
            return reachable ? PressStep::Released : PressStep::Ended;
        }
        if (reachable && holds())
            return PressStep::Held;
        // No return here: a new press landing in this same frame is still taken, and Began then
        // replaces Ended.
        drop();
        ended = true;
    }
    const MouseDeviceBase* mouse = findMouseDevice();
    if (reachable && mouse && mouse->isPressed(mButton) && landsAt(place()) && take())
        return PressStep::Began;
    return ended ? PressStep::Ended : PressStep::None;
}

}  // namespace TK
