/*
 * Places a scene node tree among the widgets, in one of two ways. An owned node is positioned,
 * advanced, drawn and deleted here; a borrowed one only takes the widget's transparency,
 * visibility and offset. Changes of widget state are shown by playing the marker that mStates
 * pairs with the new state. Without a node the methods leave the scene side alone.
 */
#include "ui/UISceneNode.h"

#include <cmath>

#include "animationeditor/SceneNode.h"
#include "animationeditor/markers/Marker.h"
#include "ui/UIManager.h"
#include "ui/UIState.h"

namespace TK {

UISceneNode::UISceneNode(const std::string& name, AE::ISceneNode* node, UIWidget* parent, bool ownsNode)
    : UIWidget(name, parent), mNode(node), mOwnsNode(ownsNode) {
    if (!mNode)
        return;
    // Measured once; a later setScale() does not change the widget's size.
    mSize = mNode->getBoundsSize();
    mNode->playForward(true);
}

UISceneNode::~UISceneNode() {
    if (mOwnsNode)
        delete mNode;
    mNode = nullptr;
}

void UISceneNode::load(LuaScript2& script) { UIManager::getInstance()->loadWidgetProperties(this, script); }

void UISceneNode::setScale(const Vector2<float>& scale) {
    if (!mNode)
        return;
    mNode->setScaleX(scale.x);
    mNode->setScaleY(scale.y);
}

bool UISceneNode::hitTest(const Vector2<float>& point) {
    if (!mNode || !mNode->isEnabled())
        return false;
    if (mClipping && !rectContainsPoint(mClipRect, point))
        return false;
    return mNode->hitTest(int(point.x), int(point.y), false);
}

void UISceneNode::setVisible(bool value) {
    UIWidget::setVisible(value);
    if (mNode)
        mNode->setEnabled(value);
}

void UISceneNode::render() {
    if (mNode && mOwnsNode)
        mNode->render();
}

void UISceneNode::updateDerived(float dt) {
    if (!mNode)
        return;
    const Color own = mNode->getColor();
    const float alpha = std::fmin(1.0f, std::fmax(0.0f, mTransparency));
    mNode->setColor(Color(own.getRed(), own.getGreen(), own.getBlue(), uint8_t(alpha * 255.0f)));
    if (mOwnsNode) {
        mNode->setPosition(getAbsolutePosition());
        mNode->update(dt);
        return;
    }
    // A borrowed node keeps its place in its own scene: shifted by the offset for this update only.
    const Vector2<float> place = mNode->getPosition();
    // The position is put back after the update, or the offset would add up: an offset of 5 would
    // give 5, 10, 15 over three frames. The update passes zero time, so this widget does not
    // advance the borrowed node's animation.
    mNode->setPosition(place + mOffset);
    mNode->update(0.0f);
    mNode->setPosition(place);
}

void UISceneNode::stateChanged(UIState* state) {
    if (!state || !mNode)
        return;
    // The name is only remembered in the loop and played afterwards, since a later pass could
    // otherwise stop the marker just started. If several names share the state, the last one
    // visited is played.
    std::string entered;
    for (const auto& entry : mStates) {
        if (AE::Marker* marker = mNode->findMarker(entry.first))
            marker->stop(true);
        if (entry.second == state)
            entered = entry.first;
    }
    if (!entered.empty())
        mNode->playMarkerIfExists(entered, true);
}

}  // namespace TK
