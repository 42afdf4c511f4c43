#pragma once
// A button outside the widget tree (a node of a scene) under the rule of PressHold: its look and
// its click. A press that began elsewhere (on the interface, on the map that is being dragged)
// neither presses nor clicks it.
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "PressHold.h"

namespace TK {

class PressButton {
public:
    enum class Look : uint8_t { Idle, Hovered, Pressed };

    // Whether the button lies at a place (design coordinates).
    using HitAt = std::function<bool(const Point& at)>;

    // Once per frame, after the input update. `hitAt` is asked at the place the press rule gives
    // (PressHold::place: a press or a release where it was made, else the pointer); `reachable`:
    // nothing covers the button. True when the button is clicked: its own press was let go over it.
    bool update(const HitAt& hitAt, bool reachable);
    Look getLook() const { return mLook; }
    void reset();

private:
    PressHold mPress;
    Look mLook = Look::Idle;
};

// The names a button's scene gives its looks, by Look (idle, hovered, pressed).
using LookNames = std::array<const char*, 3>;

// Shows a change of look on a button drawn by a scene whose markers "<from>><to>" (the looks'
// names) play the steps between looks. `play` plays a marker and says whether the scene has it. A
// change without a marker of its own goes by way of the third look: a tap goes idle, hovered,
// pressed.
void showLookChange(PressButton::Look from, PressButton::Look to, const LookNames& names,
                    const std::function<bool(const std::string& marker)>& play);

}  // namespace TK
