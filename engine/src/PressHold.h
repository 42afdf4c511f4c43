#pragma once
// The one rule for everything that keeps something between a press of a mouse button and its
// release (a pressed look, a hold, a drag, a timer), inside and outside the widget tree:
// - a holder takes a press only at the press's own down edge, where it landed on the holder while
//   the holder could be reached;
// - the hold ends as soon as the button is no longer down, a new press has begun, or the holder can
//   no longer be reached, whether or not a release came (the focus went with the button down, a
//   window opened over the holder);
// - only the release of that same press, while the holder can still be reached, acts on it.
// - a press something else spent (MouseDeviceBase::claimPress) is no holder's.
// Presses are told apart by the number the mouse device gives each press (MouseDeviceBase::getPress).
// The rule also gives the place where a holder tests its press and its release (place): where each
// was made, whatever moves came after it before the frame. A holder never tests them at the
// pointer's place by itself.
#include <cstdint>
#include <functional>

#include "InputManager.h"

namespace TK {

// What became of a holder's press in this frame.
enum class PressStep : uint8_t {
    None,      // the holder holds no press
    Began,     // this frame's press landed on the holder, which holds it now
    Held,      // the press goes on
    Released,  // the press was let go in this frame, the holder still reached: it may act
    Ended,     // the hold ended without a release the holder may act on
};

// The step leaves the press down on the holder (it began now or goes on).
inline bool isHeld(PressStep step) { return step == PressStep::Began || step == PressStep::Held; }

class PressHold {
public:
    explicit PressHold(MouseButton button = MouseButton::Left) : mButton(button) {}

    // Whether a press made at a place (design coordinates) lands on the holder.
    using LandsAt = std::function<bool(const Point& at)>;

    // Once per frame, after the input update. `landsAt` is asked, only when a press of the button
    // begins in this frame, with the place that press was made at; `reachable`: the holder can be
    // reached now.
    PressStep update(const LandsAt& landsAt, bool reachable);
    // Where this frame's step is tested, in design coordinates: where the button's press or
    // release of this frame was made; the pointer's place when the button did not change in this
    // frame (a press going on follows the pointer). (0, 0) without a mouse.
    Point place() const;
    Vector2<float> placeF() const;

    // At a press's down edge: the holder holds that press. False when no press began in this frame.
    bool take();
    // The press taken is still down.
    bool holds() const;
    // The press taken was let go in this frame (its own release, not a button put up by the system).
    bool releasedNow() const;
    // The press taken is down or was let go in this frame: it has not ended otherwise.
    bool isCurrent() const { return holds() || releasedNow(); }
    // A press is taken and not yet given up (it may have ended since; update() tells).
    bool isTaken() const { return mPress != 0; }
    void drop() { mPress = 0; }

private:
    // The mouse while the press taken is the button's current press and nothing else spent it.
    MouseDeviceBase* mouseOfPress() const;

    MouseButton mButton;
    uint32_t mPress = 0;
};

}  // namespace TK
