/*
 * Measures what a sprite shows in world coordinates and works out where an arrow's tip should
 * stand. The two measuring functions start from shownExtent, whose rectangle is in the parent's
 * coordinates; pointerTipPlace is plain arithmetic and touches no node.
 */
#include "ScenePointer.h"

#include <cmath>

#include "Matrix3.h"
#include "SceneRow.h"
#include "animationeditor/SceneNode.h"

namespace {

// The node's parent's world matrix; the identity for a node without one.
TK::Matrix3 parentWorld(const AE::ISceneNode& node) {
    return node.getParent() ? node.getParent()->getWorldMatrix() : TK::Matrix3();
}

}  // namespace

bool shownInWorld(AE::ISceneNode* node, TK::Rect& box) {
    TK::Rect shown;
    if (!node || !shownExtent(node, shown))
        return false;
    // The parent's matrix, not the node's own, which would apply the node's placement twice.
    box = boxAround(parentWorld(*node), shown);
    return true;
}

bool arrowTip(AE::ISceneNode* arrow, TK::Vector2<float>& tip, TK::Vector2<float>& direction) {
    TK::Rect shown;
    if (!arrow || !shownExtent(arrow, shown))
        return false;
    const TK::Matrix3 world = parentWorld(*arrow);
    const float middle = (shown.top + shown.bottom) * 0.5f;
    tip = world.transformPoint(TK::Vector2<float>(shown.right, middle));
    const TK::Vector2<float> tail = world.transformPoint(TK::Vector2<float>(shown.left, middle));
    const TK::Vector2<float> along = tip - tail;
    const float length = std::sqrt(along.x * along.x + along.y * along.y);
    // Written as a negation so that a NaN length is refused along with zero.
    if (!(length > 0.0f))
        return false;
    direction = along * (1.0f / length);
    return true;
}

TK::Vector2<float> pointerTipPlace(const TK::Vector2<float>& target, const TK::Vector2<float>& size,
                                   const TK::Vector2<float>& direction) {
    // Half the box measured along the direction: size 100 x 40 and direction (1, 0) give 50, so
    // the tip stands 55 left of the target.
    const float reach = std::fabs(direction.x) * size.x * 0.5f + std::fabs(direction.y) * size.y * 0.5f;
    return target - direction * (reach + kPointerGap);
}
