/*
 * Drives a list of rows living inside a scene. The constructor finds the marked nodes and reads
 * the layout settings, layout() places the rows one after another and works out how far they
 * scroll, and updateDerived() does the work of a frame in a fixed order: the press is followed
 * first, then the rows get the pointer, then the scrolling helper runs, and last an over-scrolled
 * list slides back. The helper runs only while no row holds the pointer. A change to the rows has
 * to end in layout(), or positions and scroll range go stale. When a needed node is absent,
 * mListNode is null and there is no helper.
 */
#include "ui/UISceneList.h"

#include <algorithm>
#include <cmath>

#include "LogSystem.h"
#include "animationeditor/ParticleSceneNode.h"
#include "animationeditor/SceneNode.h"
#include "animationeditor/SpriteSceneNode.h"
#include "animationeditor/TextSceneNode.h"
#include "ui/UIBookScrollingHelper.h"
#include "ui/UIController.h"
#include "ui/UIManager.h"
#include "ui/UISceneListItem.h"
#include "ui/UIScrollingHelper.h"
#include "ui/UIState.h"

namespace TK {

namespace {

// A press that moves this far from where it started is a drag, not a click.
constexpr float kPressMoveLimit = 16.5f;

// Every node of a row draws clipped to the list's stencil mask, whatever its scene asked: a row
// scrolled past the list's edge shows nothing there, its texts and effects no more than its
// pictures. A sprite that is itself a mask stays one.
void clipToList(AE::ISceneNode& node) {
    switch (node.getType()) {
    case AE::SCENE_NODE_SPRITE: {
        auto& sprite = static_cast<AE::SpriteSceneNode&>(node);
        if (sprite.getUseStencil() != 1)
            sprite.setUseStencil(2);
        break;
    }
    case AE::SCENE_NODE_TEXT: static_cast<AE::TextSceneNode&>(node).setStencil(true); break;
    case AE::SCENE_NODE_PARTICLE: static_cast<AE::ParticleSceneNode&>(node).setStencil(true); break;
    default: break;
    }
    for (AE::ISceneNode* child : node.getChildren())
        clipToList(*child);
}

}  // namespace

UISceneList::UISceneList(const std::string& name, AE::ISceneNode* scene, int32_t type, bool ownsScene,
                         UIWidget* parent)
    : UIWidget(name, parent), mType(type), mScene(scene), mOwnsScene(ownsScene) {
    if (!mScene)
        return;
    mSize = mScene->getBoundsSize();
    mListNode = mScene->findNode("#list");
    AE::ISceneNode* item = mScene->findNode("#item");
    mMaskNode = mScene->findNode("#mask");
    if (!mListNode || !mMaskNode) {
        logf("ERROR: Scene list '%s': Not found %s scene node! The list shows its scene only", name.c_str(),
             mListNode ? "#mask" : "#list");
        // Both are cleared even when just one was absent, so that a test of either pointer is
        // enough to recognise an inert list.
        mListNode = nullptr;
        mMaskNode = nullptr;
        return;
    }
    if (item) {
        // The template row's offset from the list node is the default padding. It has to be
        // measured before the list node is moved to zero below, and before the template is
        // deleted.
        mPadding = item->getWorldPosition() - mListNode->getWorldPosition();
        delete item;
    }
    mMaskSize = mMaskNode->getSize();
    // The node's size does not take its rotation into account, so a mask turned a quarter either
    // way has its sides swapped: 300 x 80 at 90 or -90 degrees counts as 80 x 300.
    if (std::fabs(std::fabs(mMaskNode->getRotation()) - 90.0f) < 0.001f)
        std::swap(mMaskSize.x, mMaskSize.y);
    mListNode->setPosition(Vector2<float>(0.0f, 0.0f));
    mContentSize = mPadding * 2.0f;
    readSettings();
    // The helper is created last, when the sizes and settings it can ask the list for are in
    // place.
    if (mType == 1)
        mScrollingHelper = new BookScrollingHelper(*this, mScene);
    else
        mScrollingHelper = new StripScrollingHelper(*this, mScene);
}

// The items go while their list pointer is still set, which tells their destructors to leave the
// nodes alone. Calling setList(nullptr) first would make each item delete a node that the scene
// still holds.
UISceneList::~UISceneList() {
    for (UISceneListItem* item : mItems)
        delete item;  // its node belongs to the scene
    mItems.clear();
    delete mScrollingHelper;
    mScrollingHelper = nullptr;
    if (mOwnsScene)
        delete mScene;
    mScene = nullptr;
}

void UISceneList::readSettings() {
    for (AE::ISceneNode* child : mListNode->getChildren()) {
        const std::string& name = child->getName();
        float a = 0.0f, b = 0.0f;
        bool pair = false;
        if (name.starts_with("#indent:")) {
            parseSceneNumbers(name.substr(8), &a, &b);
            mIndent = a;
        } else if (name.starts_with("#outside:")) {
            parseSceneNumbers(name.substr(9), &a, &b);
            mOutside = a;
        } else if (name.starts_with("#correctionTime:")) {
            parseSceneNumbers(name.substr(16), &a, &b);
            // Zero, a negative number or unreadable text falls back to 0.25, because snapBack()
            // divides by this time.
            mCorrectionTime = a > 0.0f ? a : 0.25f;
        } else if (name.starts_with("#padding:")) {
            parseSceneNumbers(name.substr(9), &a, &b, &pair);
            mPadding.set(a, b);
            // The content size starts as the padding on both sides, so it is computed again
            // whenever the padding changes.
            mContentSize = mPadding * 2.0f;
            if (!pair)
                break;  // a single padding value ends the settings
        } else if (name.starts_with("#area_scale:")) {
            parseSceneNumbers(name.substr(12), &a, &b);
            // Scales the mask size measured in the constructor, not the node itself:
            // "#area_scale:0.5" halves both sides for the scroll range, while maskContains() still
            // tests the real mask.
            mMaskSize.set(mMaskSize.x * a, mMaskSize.y * b);
        }
    }
}

void UISceneList::load(LuaScript2& script) { UIManager::getInstance()->loadWidgetProperties(this, script); }

bool UISceneList::canScroll() const {
    // A positive outside value lets even a list that fits its mask scroll; an empty list never
    // does.
    return !mItems.empty() && (mOutside > 0.0f || along(mContentSize, mVertical) > along(mMaskSize, mVertical));
}

bool UISceneList::maskContains(const Vector2<float>& p) const {
    return mMaskNode && mMaskNode->hitTest(int(p.x), int(p.y), false);
}

// ---- items -----------------------------------------------------------------------------------

int32_t UISceneList::addItem(UISceneListItem* item) {
    // A refused item stays with the caller. An accepted one belongs to the list, which deletes it
    // in clearItems() or its destructor.
    if (!item || !item->getNode() || !mListNode) {
        logf("ERROR: Scene list '%s': an item without a scene node is not added", mName.c_str());
        return int32_t(mItems.size());
    }
    mListNode->addChild(item->getNode(), false);
    clipToList(*item->getNode());
    mItems.push_back(item);
    item->setList(this);
    mPressedItem = nullptr;
    layout();
    return int32_t(mItems.size());
}

void UISceneList::removeItem(UISceneListItem* item) {
    auto it = std::find(mItems.begin(), mItems.end(), item);
    if (it == mItems.end())
        return;
    // From here the caller owns the item, and the item owns its node again, since it is in no
    // list.
    item->setList(nullptr);
    // The node leaves the list too, or it would still be drawn there.
    if (mListNode && item->getNode())
        mListNode->removeChild(item->getNode(), true);
    mItems.erase(it);
    // The pressed row may be the one just removed; a pointer kept here would dangle once the
    // caller deletes it.
    mPressedItem = nullptr;
    layout();
}

void UISceneList::clearItems() {
    for (UISceneListItem* item : mItems) {
        // With the list pointer cleared, the item's destructor deletes its node as well, unlike in
        // the list's own destructor.
        item->setList(nullptr);
        delete item;
    }
    mItems.clear();
    mPressedItem = nullptr;
    layout();
}

void UISceneList::layout() {
    if (!mListNode)
        return;
    // With padding 10, indent 5 and two rows of 100, the size along the axis starts at 20. The
    // first row lands at 20 - 10 = 10 and the size grows to 125; the second lands at 115 and the
    // size ends at 230. The indent is thus counted after the last row too. Across the axis each
    // row sits at the padding.
    mContentSize = mPadding * 2.0f;
    for (UISceneListItem* item : mItems) {
        item->getNode()->setPosition(mContentSize - mPadding);
        setAlong(mContentSize, mVertical,
                 along(mContentSize, mVertical) + along(item->getSize(), mVertical) + mIndent);
    }
    // The range is the lowest scroll position: a mask of 200 and content of 230 give -30. The cap
    // at 0 matters when the outside value permits scrolling of content shorter than the mask,
    // where the difference would be positive.
    if (canScroll())
        mRange = std::min(along(mMaskSize, mVertical) - along(mContentSize, mVertical), 0.0f);
    mScene->update(0.0f);
}

// ---- frame work ------------------------------------------------------------------------------

void UISceneList::updateDerived(float dt) {
    UIWidget* root = this;
    while (root->getParent())
        root = root->getParent();
    UIManager* manager = UIManager::getInstance();
    UIController* controller = manager->getController();
    // Requiring mListNode also protects the code further down, which uses the helper without a
    // null test: an inert list has none and is never reachable.
    const bool reachable = root->isShown() && mScene && mListNode && controller && root == manager->getTopWidget();
    const Vector2<float> p = controller ? controller->getPointerPosition() : Vector2<float>();
    // Done before any early return, so that a hidden or covered list also has its press step
    // brought up to date instead of keeping one from an earlier frame.
    mPressStep = mPress.update(
        [this](const Point& at) {
            const Vector2<float> point(static_cast<float>(at.x), static_cast<float>(at.y));
            return maskContains(point) || hitTest(point);
        },
        reachable);
    if (!root->isShown() || !mScene)
        return;
    const Color own = mScene->getColor();
    // Clamped before the cast, as a value outside 0..255 does not fit the byte; 0.5 gives 127.
    const float alpha = std::fmin(1.0f, std::fmax(0.0f, mTransparency));
    mScene->setColor(Color(own.getRed(), own.getGreen(), own.getBlue(), uint8_t(alpha * 255.0f)));
    if (mOwnsScene) {
        mScene->setPosition(getAbsolutePosition());
        mScene->update(dt);
    }
    if (!reachable) {
        // Covered: the row held or hovered lets go; what it held clicks nothing when the list is
        // reached again.
        if (mPressedItem)
            mPressedItem->releaseActive();
        mPressedItem = nullptr;
        mPressMoved = false;
        return;
    }
    const bool held = isPressHeld();
    int result = 0;
    if (mPressedItem && mPressStep == PressStep::Began) {
        // A press starts here: the move limit counts from this point, and when the pointer came
        // with the press onto another row, the row it left lets go and the one under it is found
        // below, as a button under the pointer takes the press.
        mPressPoint = p;
        const UISceneListItem::Element* active = mPressedItem->getActiveElement();
        if (!active || !active->node->hitTest(int(p.x), int(p.y), false)) {
            mPressedItem->releaseActive();
            mPressedItem = nullptr;
            mPressMoved = false;
        }
    }
    if (mPressedItem) {
        // While the pointer only hovers, the press point follows it. Once held, the distance from
        // that point counts: a move of (10, 10) is about 14.1 and stays a press, (12, 12) is about
        // 17 and becomes a drag. The row then gets no more pointer steps and is released in the
        // next frame, when the helper takes over.
        if (maskContains(p) && !mPressMoved) {
            if (held)
                mPressMoved = (p - mPressPoint).length() >= kPressMoveLimit;
            else
                mPressPoint = p;
            if (!mPressMoved)
                mPressedItem->processPointer(p, mPressStep, result);
        } else {
            mPressedItem->releaseActive();
            result = 2;
        }
        if (result == 2) {
            mPressedItem = nullptr;
            mPressPoint = p;
            // A press still held after its row let go counts as moved, which keeps the other rows
            // from reacting to it.
            mPressMoved = held;
        }
    } else if (!mScrollingHelper->isDragging() && maskContains(p) && !mPressMoved) {
        // The loop does not stop at a hit, so a row whose button stayed active when mPressedItem
        // was cleared by an added or removed row can still let go.
        for (UISceneListItem* item : mItems) {
            int own = 0;
            item->processPointer(p, mPressStep, own);
            if (own == 1) {
                mPressedItem = item;
                mPressPoint = p;
            }
        }
    }
    if (!mPressedItem) {
        mScrollingHelper->update(dt);
        if (!mScrollingHelper->isDragging()) {
            // A held press that no row took is marked as moved, so sliding it onto a button later
            // does not activate that button. Letting go clears the mark.
            mPressMoved = held;
            if (!held)
                mPressPoint = p;
        }
    }
    if (!mScrollingHelper->isDragging())
        snapBack(dt);
}

void UISceneList::snapBack(float dt) {
    if (!canScroll())
        return;
    Vector2<float> position = mListNode->getPosition();
    const float x = along(position, mVertical);
    // The list slides linearly from start to end as the timer runs out. From 40 back to 0 in 0.25
    // s, a first step of 0.05 s leaves 0.2 on the timer and gives 40 * 0.2 / 0.25 = 32. At timer 0
    // the position is exactly the end. The frame that notices the overshoot only arms the timer.
    if (mCorrectionTimer > 0.0f) {
        mCorrectionTimer = std::max(0.0f, mCorrectionTimer - dt);
        setAlong(position, mVertical,
                 mCorrectionEnd - (mCorrectionEnd - mCorrectionStart) * mCorrectionTimer / mCorrectionTime);
        mListNode->setPosition(position);
    } else if (x > 0.0f) {
        mCorrectionStart = x;
        mCorrectionEnd = 0.0f;
        mCorrectionTimer = mCorrectionTime;
    } else if (x < mRange) {
        mCorrectionStart = x;
        mCorrectionEnd = mRange;
        mCorrectionTimer = mCorrectionTime;
    }
}

void UISceneList::render() {
    if (mScene && mOwnsScene)
        mScene->render();
}

bool UISceneList::hitTest(const Vector2<float>& point) {
    if (mClipping && !rectContainsPoint(mClipRect, point))
        return false;
    return mScene && mScene->hitTest(int(point.x), int(point.y), false);
}

void UISceneList::setVisible(bool value) {
    UIWidget::setVisible(value);
    if (mScene)
        mScene->setEnabled(value);
}

void UISceneList::stateChanged(UIState* state) {
    if (!state || !mScene)
        return;
    // The map goes from marker name to state, so several markers may belong to one state and each
    // of them is played.
    for (const auto& entry : mStates)
        if (entry.second == state)
            mScene->playMarker(entry.first, true);
}

int32_t UISceneList::processMessage(int32_t message) {
    if (mScrollingHelper && message == 7)
        mScrollingHelper->scrollStep(true);
    else if (mScrollingHelper && message == 8)
        mScrollingHelper->scrollStep(false);
    return 0;
}

}  // namespace TK
