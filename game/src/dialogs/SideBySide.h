#pragma once
// Pictures and texts of a scene that stand side by side as one group (a coin and its price, two
// rewards in a row), laid out on a middle given by the layout: the group's width follows the text
// it shows, so that the group stays in the middle of what holds it whatever the number's length.
#include <vector>

#include "Vector2.h"

namespace AE {
class ISceneNode;
}

// The space between a coin and the price beside it, and between what is bought and its price.
constexpr float kCoinToPriceSpace = 8.0f;
constexpr float kLimitToCoinSpace = 24.0f;
// The space between a window's picture and its title beside it.
constexpr float kPictureToTitleSpace = 20.0f;

// Lays the shown parts (enabled sprites, and enabled texts with something to show; the others are
// passed over) out left to right in their order, gaps[i] units after part i (the last gap given
// after the later parts), so that the group's middle
// stands at middle.x and each part's middle at middle.y. Every part has the same parent, whose
// frame `middle` is in, and stands upright with its pivot at its top left. A text is as wide as
// its font lays its line out; it is drawn from its left (HAlign 0) and centred down on its line
// (VAlign 1 and a text area of no height), as the scene describes it.
void layOutSideBySide(const std::vector<AE::ISceneNode*>& parts, const std::vector<float>& gaps,
                      TK::Vector2<float> middle);

// The middle of a sprite node's picture in its parent's frame (its place if it is no sprite).
TK::Vector2<float> pictureMiddle(const AE::ISceneNode* sprite);
