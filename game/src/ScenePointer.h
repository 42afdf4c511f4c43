#pragma once
// Pointers: an arrow picture that shows the player something on the screen (a lesson's arrow, the
// arrow of a window that explains a picture). Every pointer follows one rule: its tip stops
// kPointerGap short of the edge of what it points at, as drawn, and reaches it from outside.
#include "Rect.h"
#include "Vector2.h"

namespace AE {
class ISceneNode;
}

// The room between a pointer's tip, as drawn, and the edge of what it points at, in design units.
constexpr float kPointerGap = 5.0f;

// What the sprite node's picture shows (shownExtent), in world coordinates by its parent's world
// matrix as last updated. False when it shows nothing.
bool shownInWorld(AE::ISceneNode* node, TK::Rect& box);

// The tip of an arrow sprite node as drawn, in world coordinates by its parent's world matrix as
// last updated: its picture points right, so the tip is the middle of the right edge of what it
// shows; `direction` (of length 1) runs from the middle of the left edge to it. False when the
// node shows nothing.
bool arrowTip(AE::ISceneNode* arrow, TK::Vector2<float>& tip, TK::Vector2<float>& direction);

// Where a pointer's tip stands when it points along `direction` (of length 1) at what is drawn
// over `size`, centred on `target` (a size of zero: the target lies on that edge itself).
TK::Vector2<float> pointerTipPlace(const TK::Vector2<float>& target, const TK::Vector2<float>& size,
                                   const TK::Vector2<float>& direction);
