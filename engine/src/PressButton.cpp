/*
 * Turns each frame's press step into a look and a click, and a change of look into scene markers
 * to play.
 */
#include "PressButton.h"

namespace TK {

bool PressButton::update(const HitAt& hitAt, bool reachable) {
    const bool over = reachable && findMouseDevice() && hitAt(mPress.place());
    const PressStep step = mPress.update([over](const Point&) { return over; }, reachable);
    // A held press that moves off the button looks idle but is not dropped, so moving back shows
    // it pressed again.
    mLook = !over ? Look::Idle : isHeld(step) ? Look::Pressed : Look::Hovered;
    return step == PressStep::Released && over;
}

void PressButton::reset() {
    mPress.drop();
    mLook = Look::Idle;
}

void showLookChange(PressButton::Look from, PressButton::Look to, const LookNames& names,
                    const std::function<bool(const std::string& marker)>& play) {
    if (from == to)
        return;
    const auto step = [&names](PressButton::Look a, PressButton::Look b) {
        return std::string(names[size_t(a)]) + ">" + names[size_t(b)];
    };
    if (play(step(from, to)))
        return;
    // The look that is neither: the three numbers add up to 3.
    const auto by = static_cast<PressButton::Look>(3 - int(from) - int(to));
    // From Idle (0) to Pressed (2) the way is 3 - 0 - 2 = 1, Hovered.
    play(step(from, by));
    play(step(by, to));
}

}  // namespace TK
