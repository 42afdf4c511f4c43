/*
 * Shows a scene list as pages and animates it from one to another. Each update() steps the buttons
 * first, then the drag, the page animation and the page bar. Button presses, page bar releases,
 * wheel turns and the end of a drag all just set mFromPage, mToPage and mRemaining; pageStep()
 * then moves the list from these. The page shown is not stored but computed from the list's
 * position, so the parts agree on it.
 */
#include "ui/UIBookScrollingHelper.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "animationeditor/SceneNode.h"
#include "ui/UIController.h"
#include "ui/UIManager.h"
#include "ui/UISceneList.h"
#include "ui/UISceneListItem.h"

namespace TK {

namespace {

std::string pageName(int number) {
    char name[32];
    std::snprintf(name, sizeof name, "#page%d", number);
    return name;
}

AE::ISceneNode* childNamed(AE::ISceneNode* node, const std::string& name) {
    for (AE::ISceneNode* child : node->getChildren())
        if (child->getName() == name)
            return child;
    return nullptr;
}

}  // namespace

// ---- helper ----------------------------------------------------------------------------------

BookScrollingHelper::BookScrollingHelper(UISceneList& owner, AE::ISceneNode* scene) : ScrollingHelper(owner) {
    if (AE::ISceneNode* bar = scene->findNode("#page_bar"))
        mPageBar = new BookPageBar(*this, bar);
    if (AE::ISceneNode* strip = scene->findNode("#scroll_bar"))
        strip->setEnabled(false);
    for (const char* name : {"#btn_next", "#btn_prev", "#btn_begin", "#btn_end"})
        if (AE::ISceneNode* node = scene->findNode(name))
            mButtons.push_back(new BookNavigationButton(*this, node));
    for (AE::ISceneNode* child : owner.getListNode()->getChildren()) {
        const std::string& name = child->getName();
        float value = 0.0f, ignored = 0.0f;
        if (name.starts_with("#listTime:")) {
            // 10 is the length of "#listTime:", as 13 below is that of "#toScrolling:"; a renamed
            // prefix needs its number changed too.
            parseSceneNumbers(name.substr(10), &value, &ignored);
            mListTime = value;
        } else if (name.starts_with("#toScrolling:")) {
            parseSceneNumbers(name.substr(13), &value, &ignored);
            mToScrolling = value;
        }
    }
}

// The page bar and the buttons belong to this helper; the scene nodes they point to are not
// deleted here.
BookScrollingHelper::~BookScrollingHelper() {
    delete mPageBar;
    for (BookNavigationButton* button : mButtons)
        delete button;
}

float BookScrollingHelper::getPageSize() const { return along(mOwner.getMaskSize(), mOwner.isVertical()); }

float BookScrollingHelper::getCurrentPage() const {
    const float size = getPageSize();
    if (size <= 0.0f)
        return 0.0f;
    // The list moves towards negative positions as pages advance: with a page of 400 and a
    // position of -600 the result is 1.5.
    return -along(listPosition(), mOwner.isVertical()) / size;
}

int BookScrollingHelper::getLastPage() const {
    const float size = getPageSize();
    if (size <= 0.0f)
        return 0;
    // The range is the list's far end, zero or negative, and adding 0.5 rounds to the nearest
    // page: with a page of 400, -900 gives int(2.75) = 2 and -1100 gives int(3.25) = 3.
    return int(-mOwner.getRange() / size + 0.5f);
}

void BookScrollingHelper::animateTo(float page) {
    mFromPage = getCurrentPage();
    mToPage = page;
    // The time grows with the distance: from page 1 to page 3 at 0.18 it is 0.36 seconds.
    mRemaining = std::fabs(mFromPage - mToPage) * mListTime;
}

void BookScrollingHelper::goToPage(float page) {
    const int last = getLastPage();
    // Limits the upper end alone; previousPage() does its own limiting at zero.
    animateTo(int(page) >= last ? float(last) : page);
}

// Truncating after adding 1 - mToScrolling picks the page the list counts as being on. With 0.45,
// page 1.4 gives int(1.95) = 1 and so goes to 2, while page 1.5 gives int(2.05) = 2 and goes to 3.
void BookScrollingHelper::nextPage() { goToPage(float(int(1.0f - mToScrolling + getCurrentPage()) + 1)); }

void BookScrollingHelper::previousPage() {
    const int page = int(1.0f - mToScrolling + getCurrentPage()) - 1;
    animateTo(float(std::max(page, 0)));
}

void BookScrollingHelper::update(float dt) {
    // The first button under the pointer ends the walk, so overlapping buttons cannot both act on
    // one press.
    for (BookNavigationButton* button : mButtons)
        if (button->step())
            break;
    if (!mOwner.canScroll())
        return;
    // Bit 2 of the flags enables dragging; bit 1, tested in scrollStep(), enables turning pages
    // there.
    if (mOwner.getScrollingFlags() & 2)
        dragStep();
    // During a drag dragStep() places the list itself, and the animation must not move it as well.
    // On release it clears mDragging, so the snap starts in this same update.
    if (!mDragging)
        pageStep(dt);
    if (mPageBar)
        mPageBar->step();
}

void BookScrollingHelper::dragStep() {
    UIController* c = currentController();
    if (!c)
        return;
    const bool held = mOwner.isPressHeld();
    if (!mDragging) {
        if (held && mOwner.isPressMoved()) {
            // The origin is where the press was made, not where the pointer is now, so the
            // distance covered before the drag was recognised counts from the next update on. A
            // press made outside the mask starts no drag.
            mDragStart = c->getPressPosition();
            mDragStartList = listPosition();
            if (mOwner.maskContains(mDragStart))
                mDragging = true;
        }
        return;
    }
    if (held) {
        const bool vertical = mOwner.isVertical();
        const float outside = mOwner.getOutside();
        const Vector2<float> moved = mDragStartList + (c->getPointerPosition() - mDragStart);
        Vector2<float> position;
        // Lets the list be pulled past either end by the outside margin: a range of -900 and a
        // margin of 50 allow -950 to 50. std::clamp needs its lower bound not above the upper one,
        // which holds for a range of at most zero and a margin of at least zero.
        setAlong(position, vertical, std::clamp(along(moved, vertical), mOwner.getRange() - outside, outside));
        mOwner.setCorrectionTimer(0.0f);
        mOwner.getListNode()->setPosition(position);
        return;
    }
    mFromPage = getCurrentPage();
    // Snaps by the same rule as nextPage(): with 0.45, letting go at 1.4 returns to page 1 and at
    // 1.5 goes on to page 2.
    mToPage = float(int(1.0f - mToScrolling + mFromPage));
    mRemaining = mListTime;
    mDragging = false;
}

void BookScrollingHelper::pageStep(float dt) {
    if (mRemaining <= 0.0f)
        return;
    mRemaining = std::max(0.0f, mRemaining - dt);
    // The end of a drag sets a full mListTime however short the way is, so a distance below one
    // page counts as one here; otherwise the fraction would start above 1.
    const float span = std::max(1.0f, std::fabs(mFromPage - mToPage)) * mListTime;
    const float a = span > 0.0f ? mRemaining / span : 0.0f;
    // The fraction falls to 0, so the last step lands exactly on mToPage. From page 1 to 3 with
    // 0.18 of 0.36 seconds left it is 0.5, which gives page 2.
    const float page = mToPage - (mToPage - mFromPage) * a;
    Vector2<float> position = listPosition();
    setAlong(position, mOwner.isVertical(), -getPageSize() * page);
    mOwner.getListNode()->setPosition(position);
}

void BookScrollingHelper::scrollStep(bool forward) {
    if (mDragging || !(mOwner.getScrollingFlags() & 1))
        return;
    UIController* c = currentController();
    if (!c || !mOwner.maskContains(c->getPointerPosition()))
        return;
    if (forward)
        nextPage();
    else
        previousPage();
}

// ---- navigation buttons ----------------------------------------------------------------------

BookNavigationButton::BookNavigationButton(BookScrollingHelper& owner, AE::ISceneNode* node)
    : mOwner(owner), mNode(node) {
    mNode->setEnabled(true);
}

bool BookNavigationButton::step() {
    UIController* c = currentController();
    if (!c)
        return false;
    const bool held = mOwner.getOwner().isPressHeld();
    if (nodeContains(mNode, c->getPointerPosition())) {
        setState(held ? 2 : 1);
        return true;
    }
    // While the press is held outside the button its state stays as it was, so sliding off and
    // back does not trigger the action a second time.
    if (!held)
        setState(0);
    return false;
}

// The action hangs on the change into state 2, and an unchanged state returns early, so a held
// press acts once and not in each frame.
void BookNavigationButton::setState(int state) {
    if (state == mState)
        return;
    playButtonTransition(mNode, mState, state, true);
    mState = state;
    if (state != 2)
        return;
    const std::string& name = mNode->getName();
    if (name == "#btn_next")
        mOwner.nextPage();
    else if (name == "#btn_prev")
        mOwner.previousPage();
    else if (name == "#btn_begin")
        mOwner.firstPage();
    else if (name == "#btn_end")
        mOwner.lastPage();
}

// ---- page bar --------------------------------------------------------------------------------

BookPageBar::BookPageBar(BookScrollingHelper& owner, AE::ISceneNode* node) : mOwner(owner), mNode(node) {
    // Page children must be numbered from 1 without a gap; the first missing number ends the
    // search.
    for (int number = 1;; ++number) {
        AE::ISceneNode* page = childNamed(node, pageName(number));
        if (!page)
            break;
        // mHovered later points into this vector, so it must not grow after the constructor.
        mPageButtons.push_back(BookPageButton{page, 0, number});
    }
    node->setEnabled(true);
    showPage(0);
}

void BookPageBar::showPage(int page) {
    if (page == mCurrentPage)
        return;
    mCurrentPage = page;
    // Pages count from 0 and markers from 1: page 0 plays "#page1". mCurrentPage starts at -1 so
    // that the constructor's showPage(0) is not skipped as unchanged.
    mNode->playMarker(pageName(page + 1), true);
}

void BookPageBar::setState(BookPageButton& button, int state) {
    if (state == button.state)
        return;
    playButtonTransition(button.node, button.state, state, true);
    button.state = state;
}

void BookPageBar::step() {
    // Done before the early return so that the bar follows the list during a drag as well.
    showPage(int(1.0f - mOwner.getToScrolling() + mOwner.getCurrentPage()));
    UIController* c = currentController();
    if (mOwner.isDragging() || !c)
        return;
    const Vector2<float> pointer = c->getPointerPosition();
    const bool held = mOwner.getOwner().isPressHeld();
    // A hovered button keeps the bar's attention until the pointer is off it with nothing held. A
    // press let go elsewhere therefore resets the button without changing the page.
    if (mHovered) {
        const bool over = nodeContains(mHovered->node, pointer);
        if (over && held) {
            setState(*mHovered, 2);
        } else if (over && mHovered->state == 2) {
            setState(*mHovered, 1);
            if (mOwner.getOwner().isPressReleased())
                mOwner.goToPage(float(mHovered->pageNumber - 1));
        } else if (!over && !held) {
            setState(*mHovered, 0);
            mHovered = nullptr;
        }
        return;
    }
    for (BookPageButton& button : mPageButtons) {
        if (nodeContains(button.node, pointer)) {
            mHovered = &button;
            setState(button, 1);
            break;
        }
    }
}

}  // namespace TK
