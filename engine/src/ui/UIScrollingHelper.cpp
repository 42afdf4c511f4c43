/*
 * Moves a scene list's node along one axis by drag, coasting, wheel or scroll bar. Position 0 is
 * the start and the negative range the end, with some over-scroll allowed beyond both. An update
 * handles the drag, then the bar, then the coasting. The strip and its bar share mDragging: the
 * bar sets it while its thumb is pressed, and the strip's drag step then stands back. The bar
 * reads the list's position back to pose its thumb nodes.
 */
#include "ui/UIScrollingHelper.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "LogSystem.h"
#include "animationeditor/SceneNode.h"
#include "animationeditor/markers/Marker.h"
#include "ui/UIController.h"
#include "ui/UIManager.h"
#include "ui/UISceneList.h"

namespace TK {

namespace {

// Indexed by the scroll bar's state 0, 1 or 2; going from 0 to 1 plays the marker
// "regular>select".
const char* const kLooks[] = {"regular", "select", "pressed"};

void stopMarkers(AE::ISceneNode* node, bool recursive) {
    for (int i = 0; i < node->getMarkerCount(); ++i)
        node->getMarkerAt(i)->stop(true);
    if (recursive)
        for (AE::ISceneNode* child : node->getChildren())
            stopMarkers(child, true);
}

// The drag speed kept at release, and the slow-down of the coasting list per second.
constexpr float kReleaseFactor = 0.78f;
constexpr float kFriction = 4.33f;
// A velocity component under this many pixels per second is set to 0; the proportional slow-down
// alone would only creep towards it.
constexpr float kStopSpeed = 60.0f;
constexpr float kWheelStep = 24.0f;

}  // namespace

void playButtonTransition(AE::ISceneNode* node, int from, int to, bool recursive) {
    stopMarkers(node, recursive);
    node->playMarker(std::string(kLooks[from]) + ">" + kLooks[to], true);
}

bool nodeContains(AE::ISceneNode* node, const Vector2<float>& p) {
    return node && node->hitTest(int(p.x), int(p.y), false);
}

// ---- base ------------------------------------------------------------------------------------

Vector2<float> ScrollingHelper::listPosition() const { return mOwner.getListNode()->getPosition(); }

// With range -300 and outside 50 the position is kept within -350 .. 50, so 80 becomes 50. The
// cross component passes through unchanged.
void ScrollingHelper::setScrollPosition(Vector2<float> position) {
    const bool vertical = mOwner.isVertical();
    const float x = along(position, vertical);
    const float outside = mOwner.getOutside();
    if (x > outside)
        setAlong(position, vertical, outside);
    else if (x < mOwner.getRange() - outside)
        setAlong(position, vertical, mOwner.getRange() - outside);
    mOwner.setCorrectionTimer(0.0f);
    mOwner.getListNode()->setPosition(position);
}

// Drops the cross component, which a drag or a coasting step brings in from the pointer's free
// movement.
void ScrollingHelper::reclamp() {
    const bool vertical = mOwner.isVertical();
    const float outside = mOwner.getOutside();
    const float x = along(listPosition(), vertical);
    Vector2<float> position;
    setAlong(position, vertical, std::clamp(x, mOwner.getRange() - outside, outside));
    mOwner.getListNode()->setPosition(position);
}

// ---- strip -----------------------------------------------------------------------------------

StripScrollingHelper::StripScrollingHelper(UISceneList& owner, AE::ISceneNode* scene) : ScrollingHelper(owner) {
    if (AE::ISceneNode* bar = scene->findNode("#scroll_bar"))
        mScrollBar = StripScrollBar::create(*this, bar);
    if (AE::ISceneNode* pages = scene->findNode("#page_bar"))
        pages->setEnabled(false);
}

StripScrollingHelper::~StripScrollingHelper() { delete mScrollBar; }

void StripScrollingHelper::update(float dt) {
    if (!mOwner.canScroll())
        return;
    if (mOwner.getScrollingFlags() & 2)
        dragStep(dt);
    if (mScrollBar)
        mScrollBar->step();
    inertiaStep(dt);
}

void StripScrollingHelper::dragStep(float dt) {
    UIController* c = currentController();
    if (!c)
        return;
    const Vector2<float> pointer = c->getPointerPosition();
    const bool held = mOwner.isPressHeld();
    if (mDragging) {
        // The pressed thumb holds mDragging now and moves the list itself.
        if (mScrollBar && mScrollBar->getState() != 0)
            return;
        if (held) {
            const Vector2<float> moved = listPosition() + (pointer - mLastPointer);
            mLastPointer = pointer;
            setScrollPosition(moved);
            reclamp();
        } else {
            // A frame without time gives no speed rather than an infinite one; a drag cut short
            // (no release came) gives none either.
            mVelocity = dt > 0.0f && mOwner.isPressReleased() ? (mLastPointer - pointer) * (kReleaseFactor / dt)
                                                               : Vector2<float>();
            mInertia = mVelocity.x != 0.0f || mVelocity.y != 0.0f;
            mDragging = false;
        }
        return;
    }
    if (held && mOwner.isPressMoved()) {
        // Starting from the present pointer keeps the list from jumping by the distance covered
        // before the drag was recognised.
        mLastPointer = pointer;
        if (mOwner.maskContains(mLastPointer))
            mDragging = true;
    }
}

void StripScrollingHelper::inertiaStep(float dt) {
    if (!mInertia)
        return;
    // The velocity is the last pointer minus the current one, hence the subtraction: a pointer
    // going from 100 to 90 in 0.02 s gives 10 * 0.78 / 0.02 = 390, and the list first coasts on by
    // -7.8 in such a frame.
    const Vector2<float> p = listPosition() - mVelocity * dt;
    mVelocity = mVelocity - mVelocity * (dt * kFriction);
    setScrollPosition(p);
    reclamp();
    if (std::fabs(mVelocity.x) < kStopSpeed)
        mVelocity.x = 0.0f;
    if (std::fabs(mVelocity.y) < kStopSpeed)
        mVelocity.y = 0.0f;
    mInertia = mVelocity.x != 0.0f || mVelocity.y != 0.0f;
    const float low = mOwner.getRange() - mOwner.getOutside();
    const float high = mOwner.getOutside();
    // p is the position before clamping, so running past the over-scroll limit ends the coasting.
    if (p.x < low || p.x > high || p.y < low || p.y > high)
        mInertia = false;
}

void StripScrollingHelper::scrollStep(bool forward) {
    if (mDragging || !(mOwner.getScrollingFlags() & 1))
        return;
    UIController* c = currentController();
    if (!c)
        return;
    const Vector2<float> pointer = c->getPointerPosition();
    if (!mOwner.maskContains(pointer) && mScrollBar && !nodeContains(mScrollBar->getNode(), pointer))
        return;
    Vector2<float> position = listPosition();
    const bool vertical = mOwner.isVertical();
    // A larger position lies nearer the start: forward takes -100 to -76.
    setAlong(position, vertical, along(position, vertical) + (forward ? kWheelStep : -kWheelStep));
    setScrollPosition(position);
    reclamp();
}

void StripScrollingHelper::scrollTo(float offset) {
    Vector2<float> position;
    // No over-scroll here, unlike the wheel: with range -300 an offset of 120 gives -120 and 500
    // gives -300. std::clamp needs a range not above 0.
    setAlong(position, mOwner.isVertical(), std::clamp(-offset, mOwner.getRange(), 0.0f));
    mOwner.setCorrectionTimer(0.0f);
    mOwner.getListNode()->setPosition(position);
}

// ---- scroll bar ------------------------------------------------------------------------------

StripScrollBar* StripScrollBar::create(StripScrollingHelper& owner, AE::ISceneNode* node) {
    const AE::SceneNodeAnimation& animation = *node->getAnimation();
    const uint32_t keys = animation.getFrameCount();
    if (keys < 2 || keys > 4) {
        logf("ERROR: Scroll bar '%s': Progress bar must be contains 2 or 4 key frames! (it has %u); no scroll bar",
             node->getName().c_str(), keys);
        return nullptr;
    }
    AE::Marker* thumbs = node->findMarker("#thumbs");
    if (!thumbs || thumbs->getSegmentCount() == 0) {
        logf("ERROR: Scroll bar '%s': Progress bar does not contain any thumbs!; no scroll bar",
             node->getName().c_str());
        return nullptr;
    }
    auto* bar = new StripScrollBar(owner, node);
    node->setEnabled(true);
    for (int i = 0; i < thumbs->getSegmentCount(); ++i) {
        const AE::Marker::Segment& segment = thumbs->getSegment(i);
        if (segment.node)
            bar->mThumbs.emplace_back(segment.node, segment.recursive);
    }
    // Two keys leave no over-scroll zones, so the inside zone fills the animation. Otherwise the
    // second key ends the start zone, and the end zone is given the same length.
    bar->mEdgeTime = keys == 2 ? 0.0f : float(animation.getFrames()[1]) * animation.getFrameTime();
    bar->mDuration = animation.getDuration();
    // Uses mEdgeTime and mDuration, so it has to come after them.
    bar->setThumbTime(0.0f, 1);
    bar->mThumb = node->findNode("#thumb");
    bar->mBeginPos = node->findNode("#beginPos");
    if (bar->mThumb && !bar->mBeginPos) {
        logf("ERROR: Scroll bar '%s' has a #thumb but no #beginPos; the thumb cannot be dragged",
             node->getName().c_str());
        // thumbStep() reads mBeginPos unchecked, so a thumb without it is dropped here.
        bar->mThumb = nullptr;
    }
    if (bar->mThumb) {
        AE::SceneNodeAnimation& t = *bar->mThumb->getAnimation();
        if (t.getFrameCount() >= 2) {
            const float dx = t.getValue<float>("posX", 1) - t.getValue<float>("posX", 0);
            const float dy = t.getValue<float>("posY", 1) - t.getValue<float>("posY", 0);
            // The longer component of the move between the first two keys is the track; with fewer
            // keys it stays 0, and so does the drag fraction.
            bar->mTrackLength = std::fabs(dy) < std::fabs(dx) ? std::fabs(dx) : std::fabs(dy);
        }
        bar->mThumb->playMarker("regular", true);
    }
    return bar;
}

// Neighbouring zones meet at the same time. With an edge of 0.2 and a duration of 1.4, f going
// from 0 to 1 runs zone 0 from 0.2 back to 0, zone 1 from 0.2 to 1.2 and zone 2 from 1.2 to 1.4.
void StripScrollBar::setThumbTime(float f, int zone) {
    float t = 0.0f;
    if (zone == 0)
        t = (1.0f - f) * mEdgeTime;
    else if (zone == 1)
        t = mEdgeTime + f * (mDuration - 2.0f * mEdgeTime);
    else
        t = mDuration - (1.0f - f) * mEdgeTime;
    for (auto& [node, recursive] : mThumbs)
        node->setTime(t, recursive);
}

void StripScrollBar::step() {
    UISceneList& list = mOwner.getOwner();
    const float p = along(list.getListNode()->getPosition(), list.isVertical());
    const float range = list.getRange();
    const float outside = list.getOutside();
    const float eps = 1e-6f;
    // With range -300 and outside 50, position 25 is halfway into the start zone, -150 halfway
    // through the inside and -325 halfway into the end zone. With no over-scroll the fraction is 1
    // instead of a division by 0.
    if (p > 0.0f)
        setThumbTime(outside > eps ? std::fmin(1.0f, p / outside) : 1.0f, 0);
    else if (p < range)
        setThumbTime(outside > eps ? std::fmin(1.0f, (range - p) / outside) : 1.0f, 2);
    else
        setThumbTime(std::fabs(range) > eps ? p / range : 0.0f, 1);  // no range: the start
    // While the strip itself is dragged the thumb must not react: entering state 1 would call
    // setDragging(false) and end the drag.
    if (!(mOwner.isDragging() && mState == 0))
        thumbStep();
}

void StripScrollBar::thumbStep() {
    UIController* c = currentController();
    if (!mThumb || !c)
        return;
    const Vector2<float> pointer = c->getPointerPosition();
    const bool held = mOwner.getOwner().isPressHeld();
    const bool over = nodeContains(mThumb, pointer);
    // The checks are not chained by else, so a press found over the thumb passes from 0 through 1
    // to 2 and moves the list in one update.
    if (mState == 0 && over)
        setState(1);
    if (mState == 1) {
        if (held)
            setState(2);
        else if (!over)
            setState(0);
    }
    if (mState == 2) {
        if (held) {
            UISceneList& list = mOwner.getOwner();
            const bool vertical = list.isVertical();
            const float moved = along(pointer, vertical) - along(mBeginPos->getWorldPosition(), vertical);
            const float f = mTrackLength > 1e-6f ? std::clamp(moved / mTrackLength, 0.0f, 1.0f) : 0.0f;
            Vector2<float> position = list.getListNode()->getPosition();
            // Fraction 0 maps to outside and 1 to range - outside, so the track covers the
            // over-scroll too: with range -300 and outside 50, halfway gives 50 - 400 * 0.5 =
            // -150.
            setAlong(position, vertical, list.getOutside() + (list.getRange() - 2.0f * list.getOutside()) * f);
            mOwner.setScrollPosition(position);
        } else {
            setState(over ? 1 : 0);
        }
    }
}

void StripScrollBar::setState(int state) {
    if (state == mState)
        return;
    mOwner.setDragging(state == 2);
    // The transition starts from the old look, so mState may change only afterwards.
    playButtonTransition(mThumb, mState, state, false);
    mState = state;
}

}  // namespace TK
