/*
 * Scrolls a container's children by following a progress bar. The first update looks up the bar,
 * measures the content and sets the clip rectangle; updates then turn the bar's value into an
 * offset and move the children by its change. Wheel messages touch only the bar, so their effect
 * reaches the children at an update.
 */
#include "ui/UIScrollArea.h"

#include <cmath>

#include "ui/UIController.h"
#include "ui/UIManager.h"
#include "ui/UIProgressBar.h"

namespace TK {

namespace {
UIProgressBar* asProgressBar(UIWidget* widget) {
    return widget && widget->getType() == 6 ? static_cast<UIProgressBar*>(widget) : nullptr;
}
}  // namespace

int32_t UIScrollArea::processMessage(int32_t message) {
    if (!mProgressBar)
        return 0;
    if (UIMessage::kind(message) == UIMessage::WheelUp)
        mProgressBar->stepBack();
    else if (UIMessage::kind(message) == UIMessage::WheelDown)
        mProgressBar->stepForward();
    return 0;
}

void UIScrollArea::resolve() {
    // Set before the search, so the search runs once; if it finds no bar, the offset stays 0.
    mResolved = true;
    mProgressBar = nullptr;
    if (mParent) {
        mProgressBar = asProgressBar(mParent->findChild(mProgressBarName));
        if (!mProgressBar && mParent->getParent())
            mProgressBar = asProgressBar(mParent->getParent()->findChild(mProgressBarName));
    } else {
        for (UIWidget* root : UIManager::getInstance()->getTopLevelWidgets())
            if ((mProgressBar = asProgressBar(root->findChild(mProgressBarName))))
                break;
    }
    if (mProgressBar)
        mProgressBar->reset();
    else
        mScroll = 0.0f;
    mLastBarValue = 0.0f;
    mLastScroll = 0.0f;
    mContentExtent = getExtent();
    const Vector2<float> origin = getAbsolutePosition();
    setClipRect(Rect(origin, origin + mViewSize));
}

void UIScrollArea::updateDerived(float) {
    if (!mResolved)
        resolve();
    // Holds until the followed value is within 0.0001 of the settled one, so a bar still on its
    // way is tracked at each update.
    if (mProgressBar &&
        (mProgressBar->isDragging() || std::fabs(mLastBarValue - mProgressBar->getSettledValue()) > 0.0001f)) {
        // Content 500 wide in a view of 200 gives a range of 300; a bar value of 0.5 then gives a
        // scroll of 150.
        float range = mHorizontal ? mContentExtent.x - mViewSize.x : mContentExtent.y - mViewSize.y;
        if (range < 0.0f) {
            mProgressBar->setValueImmediately(0.0f);
            range = 0.0f;
        }
        mLastBarValue = mProgressBar->getValue();
        mScroll = mProgressBar->getValue() * range;
    }
    const float delta = mScroll - mLastScroll;
    mLastScroll = mScroll;
    if (delta == 0.0f)
        return;
    // Shifting by the change, not to a stored place, keeps moves made to a child elsewhere.
    for (UIWidget* child : mChildren) {
        Vector2<float> position = child->getPosition();
        (mHorizontal ? position.x : position.y) -= delta;
        child->setPosition(position);
    }
}

void UIScrollArea::load(LuaScript2& script) {
    UIManager* manager = UIManager::getInstance();
    manager->loadWidgetProperties(this, script);
    manager->loadScrollAreaProperties(this, script);
}

}  // namespace TK
