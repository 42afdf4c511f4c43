/*
 * Turns presses and set values into a number from 0 to 1, and shows it by resizing a fill sprite
 * and moving a thumb. Messages only start or stop a drag; the pointer is followed in
 * updateDerived, which also eases a kinetic value, measures the bar and finds its child sprites by
 * name.
 */
#include "ui/UIProgressBar.h"

#include <algorithm>
#include <cmath>

#include "FastSprite.h"
#include "ui/UIController.h"
#include "ui/UIManager.h"
#include "ui/UISprite.h"

namespace TK {

namespace {
// NaN needs its own test because std::clamp would let it through.
float unitClamp(float v) { return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f); }
}  // namespace

int32_t UIProgressBar::processMessage(int32_t message) {
    // The thumb follows only a press that began on the bar, up to its release.
    UIManager* manager = UIManager::getInstance();
    switch (UIMessage::kind(message)) {
    case UIMessage::LeftPressed:
        // The lock is tested first, so a locked bar does not claim the press.
        mDragging = !mLocked && manager->takePress(this);
        break;
    case UIMessage::RightPressed:
        if (!mLocked)
            manager->takeRightPress(this);
        break;
    case UIMessage::LeftReleased:
        manager->endPress(this);
        mDragging = false;
        break;
    default:
        break;
    }
    return 0;
}

void UIProgressBar::setValue(float value) {
    value = unitClamp(value);
    // A kinetic bar only gets a new target; updateDerived moves the shown value towards it.
    if (mKinetic)
        mTarget = value;
    else
        mValue = value;
}

void UIProgressBar::setValueImmediately(float value) {
    mValue = unitClamp(value);
    // With target and value equal, no easing follows.
    if (mKinetic)
        mTarget = mValue;
}

UISprite* UIProgressBar::findSprite(const std::string& name) {
    // Only a sprite widget can serve as the fill or the thumb.
    UIWidget* found = findChild(name);
    return found && found != this && found->getType() == 9 ? static_cast<UISprite*>(found) : nullptr;
}

void UIProgressBar::updateDerived(float dt) {
    const bool vertical = isVertical();
    if (mKinetic) {
        const float d = mTarget - mValue;
        const float t = std::fabs(mLength) > 1.1920929e-7f ? mLength : 1e-10f;
        // The step factor is limited so that the approach converges at any frame time.
        const float k = std::min(std::max(0.02f, d * d / t) * (500.0f * mKineticSpeed) * dt, kMaxKineticStep);
        // With d 0.5 and length 200, d * d / t is 0.00125, so 0.02 applies. At speed 1 and dt
        // 0.016 that makes k 0.16, if below the limit, and a move of 0.08.
        mValue = unitClamp(mValue + d * k);
    }
    // A negative length means not yet measured. An extent of 220 with offsets 10 and 10 gives 200.
    if (mLength < 0.0f) {
        const Vector2<float> extent = getExtent();
        mLength = (vertical ? extent.y : extent.x) - mLROffsets.x - mLROffsets.y;
    }
    // A press that ended with no release (the focus went, something else spent it) ends the drag.
    if (mDragging && !UIManager::getInstance()->ownsReachablePress(this))
        mDragging = false;
    if (mDragging && std::fabs(mLength) >= 1e-6f) {
        const Vector2<float> pointer = UIManager::getInstance()->getController()->getPointerPosition();
        const Vector2<float> origin = getAbsolutePosition();
        // A pointer 50 along a length of 200 gives 0.25; setValue clamps positions beyond the
        // ends.
        setValue(((vertical ? pointer.y - origin.y : pointer.x - origin.x)) / mLength);
    }
    // The search runs once, even if it finds nothing. The original rectangle and size are kept
    // because the drawing below overwrites the sprite's own.
    if (!mBarResolved) {
        mBar = findSprite(mBarName);
        if (mBar && mBar->getSprite()) {
            mBarRect = mBar->getSprite()->getFrameRect(0);
            mBarSize = mBar->getSprite()->getSize();
        }
        mBarResolved = true;
    }
    if (!mThumbResolved) {
        mThumb = findSprite(mThumbName);
        mThumbResolved = true;
    }
    if (mBar && mBar->getSprite()) {
        FastSprite* sprite = mBar->getSprite();
        const float caps = mLROffsets.x + mLROffsets.y;
        Rect rect = mBarRect;
        if (!vertical) {
            // With a width of 200 and offsets 10 and 10, the span is 180, so value 0.5 draws 100.
            // The source rectangle is cut the same way, which keeps the picture from being
            // squeezed.
            const float span = mBarSize.x - caps;
            const float src = (mBarRect.right - mBarRect.left) - caps;
            sprite->setSize(span * mValue + mLROffsets.x, mBarSize.y);
            rect.right = mBarRect.left + mLROffsets.x + src * mValue;
        } else {
            const float span = mBarSize.y - caps;
            const float src = (mBarRect.bottom - mBarRect.top) - caps;
            sprite->setSize(mBarSize.x, span * mValue + mLROffsets.x);
            rect.bottom = mBarRect.top + mLROffsets.x + src * mValue;
        }
        sprite->setFrameRect(rect, 0);
    }
    if (mThumb && mThumb->getSprite()) {
        const Vector2<float> size = mThumb->getSprite()->getSize();
        const float half = (vertical ? size.y : size.x) / 2.0f;
        float along = mValue * mLength + mLROffsets.x - half;
        // With length 200, offset 10 and a thumb 20 wide, value 0 is raised from 0 to 10 and value
        // 1 lowered from 200 to 190.
        along = std::min(std::max(along, mLROffsets.x), mLength - half);
        Vector2<float> position = mThumb->getPosition();
        (vertical ? position.y : position.x) = along;
        mThumb->setPosition(position);
    }
}

void UIProgressBar::load(LuaScript2& script) {
    UIManager* manager = UIManager::getInstance();
    manager->loadWidgetProperties(this, script);
    manager->loadProgressBarProperties(this, script);
}

}  // namespace TK
