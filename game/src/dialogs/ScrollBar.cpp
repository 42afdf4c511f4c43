/*
 * Turns a held pointer into a value from 0 to 1 and poses the bar's nodes to match. The knob's
 * first and last key frames give the track, valueAt() maps the pointer onto it, and showValue()
 * sets the animation times; setValue() joins at that last step.
 */
#include "dialogs/ScrollBar.h"

#include <algorithm>
#include <cmath>

#include "InputManager.h"
#include "animationeditor/SceneNode.h"
#include "animationeditor/SceneNodeAnimation.h"
#include "animationeditor/markers/Marker.h"

ScrollBar::ScrollBar(AE::ISceneNode* root) : mRoot(root) {
    if (!mRoot)
        return;
    mThumb = mRoot->findNode("#thumb");
    if (!mThumb)
        mThumb = mRoot->findNode("#thumb1");
    mThumbs = mRoot->findMarker("#thumbs");
    if (AE::SceneNodeAnimation* animation = mRoot->getAnimation())
        mLength = animation->getDuration();
    mVertical = mRoot->findMarker("#ver") != nullptr;
}

float ScrollBar::valueAt(float p, float first, float last) {
    const float span = std::fabs(last - first);
    // Written as a negated test so that NaN is caught too.
    if (!(span > 0.0f) || !std::isfinite(span))
        return 0.0f;
    // On a track from 100 to 300, a pointer at 150 gives 50 / 200 = 0.25.
    const float value = (p - first) / span;
    if (!(value > 0.0f))
        return 0.0f;
    return std::min(value, 1.0f);
}

void ScrollBar::setValue(float value) {
    mValue = std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : 0.0f;
    showValue();
}

void ScrollBar::showValue() {
    if (!mThumbs)
        return;
    for (int i = 0; i < mThumbs->getSegmentCount(); ++i) {
        const AE::Marker::Segment& segment = mThumbs->getSegment(i);
        // With a length of 2 and a value of 0.25, each node is put at time 0.5.
        if (segment.node)
            segment.node->setTime(mLength * mValue, segment.recursive);
    }
}

void ScrollBar::update(float /*dt*/) {
    if (!mRoot || !mThumb || !TK::findMouseDevice()) {
        // Without this, a hold could outlast the loss of the mouse.
        mPress.drop();
        return;
    }
    const auto onBar = [this](const TK::Point& at) { return mRoot->hitTest(at.x, at.y, false); };
    if (!TK::isHeld(mPress.update(onBar, mActive)))
        return;
    // The held thumb follows the pointer.
    const TK::Point mouse = TK::getMousePosition();
    const char* axis = mVertical ? "posY" : "posX";
    AE::SceneNodeAnimation* animation = mThumb->getAnimation();
    if (!animation || animation->getFrameCount() == 0 || !animation->findTrack(axis))
        return;
    float origin = 0.0f;
    if (AE::ISceneNode* parent = mThumb->getParent())
        origin = mVertical ? parent->getWorldPosition().y : parent->getWorldPosition().x;
    // Key positions are relative to the parent: a mouse at 450 with the parent at 200 gives 250.
    const float p = float(mVertical ? mouse.y : mouse.x) - origin;
    const float first = animation->getValue<float>(axis, 0);
    const float last = animation->getValue<float>(axis, animation->getFrameCount() - 1);
    mValue = valueAt(p, first, last);
    // The listener is told before the nodes move, so if it calls setValue(), the value it sets is
    // the one shown.
    if (mListener)
        mListener->scrolled(this, mValue);
    showValue();
}
