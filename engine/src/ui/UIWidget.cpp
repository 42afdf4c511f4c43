/*
 * Keeps a tree of widgets, each placed relative to its parent, with a map of named states, at most
 * one of them current, and a list of components that are told of its changes. Showing, hiding,
 * enabling and disabling go through enterState, which picks the state, starts or finishes it and
 * hands idle and hide on to the children. The update pass steps states from the parent down. The
 * draw pass marks each widget it has drawn and skips it until resetDrawn clears the mark.
 */
#include "ui/UIWidget.h"

#include <algorithm>

#include "IFunction.h"
#include "RenderSystem.h"
#include "ui/UIComponent.h"
#include "ui/UIManager.h"
#include "ui/UIState.h"

namespace TK {

namespace {
// Names with rules of their own in the state code below. A state with another name can still be
// entered; it clears the selection and does not reach the children.
const char kIdle[] = "onIdle";
const char kHide[] = "onHide";
const char kSelect[] = "onSelect";
const char kDisable[] = "onDisable";
}  // namespace

bool rectsIntersect(const Rect& a, const Rect& b) {
    return !(b.left > a.right || b.right < a.left || b.top > a.bottom || b.bottom < a.top);
}

bool rectContainsPoint(const Rect& r, const Vector2<float>& p) {
    return r.left <= p.x && p.x <= r.right && r.top <= p.y && p.y <= r.bottom;
}

UIWidget::UIWidget(const std::string& name, UIWidget* parent) : mName(name), mParent(parent) {}

UIWidget::~UIWidget() {
    // Handles are cut first, so code run by the deletions below reads null through them and not a
    // half-destroyed widget.
    mLife.clear();
    for (auto& entry : mStates)
        delete entry.second;
    mStates.clear();
    mCurrentState = nullptr;
    for (UIWidget* child : mChildren)
        delete child;
    mChildren.clear();
    for (UIComponent* component : mComponents)
        delete component;
    mComponents.clear();
}

template <class Notify>
void UIWidget::tellComponents(Notify notify) {
    for (UIComponent* component : mComponents)
        notify(component);
}

// ---- virtual slots ---------------------------------------------------------------------------------

Vector2<float> UIWidget::getSize() { return mSize; }

void UIWidget::connect(const std::string&, IFunction* function) { delete function; }

int32_t UIWidget::processMessage(int32_t) { return mProcessMessageReturnValue; }

bool UIWidget::hitTest(const Vector2<float>& point) {
    if (mNotSelecting || !mVisible)
        return false;
    const Vector2<float> origin = getAbsolutePosition();
    Rect area;
    if (mCustomClientRectEnabled) {
        // The custom rectangle is relative to the widget: with the origin at (100, 50), a
        // rectangle from (-10, 0) to (20, 10) covers (90, 50) to (120, 60).
        area = Rect(origin.x + mCustomClientRect.left, origin.y + mCustomClientRect.top,
                    origin.x + mCustomClientRect.right, origin.y + mCustomClientRect.bottom);
    } else {
        const Vector2<float> size = getSize();
        area = Rect(origin.x, origin.y, origin.x + size.x, origin.y + size.y);
    }
    const bool insideClip = !mClipping || (rectContainsPoint(mClipRect, point) && rectsIntersect(area, mClipRect));
    if (insideClip && rectContainsPoint(area, point))
        return true;
    if (mCustomClientRectEnabled)
        return false;
    // Children are tried even when the point misses this widget's own area, so a child placed
    // outside its parent can still be hit.
    for (UIWidget* child : mChildren)
        if (child->hitTest(point))
            return true;
    return false;
}

void UIWidget::setClipRect(const Rect& rect) {
    mClipRect = rect;
    mClipping = true;
    for (UIWidget* child : mChildren)
        child->setClipRect(rect);
    // Runs last, when the children have already been given the new rectangle. A child added later
    // does not get it, as addChild passes on no clip state.
    clipRectChanged();
}

void UIWidget::load(LuaScript2& script) { UIManager::getInstance()->loadWidgetProperties(this, script); }

// ---- tree ------------------------------------------------------------------------------------------

int32_t UIWidget::addChild(UIWidget* child) {
    // Null is refused with the same 1 as a duplicate. The destructor deletes each entry, so a
    // child listed twice would be deleted twice.
    if (!child || std::find(mChildren.begin(), mChildren.end(), child) != mChildren.end())
        return 1;
    child->mParent = this;
    mChildren.push_back(child);
    return 0;
}

int32_t UIWidget::insertChild(UIWidget* child, int32_t index) {
    if (!child || index < 0 || std::find(mChildren.begin(), mChildren.end(), child) != mChildren.end())
        return 1;
    child->mParent = this;
    // An index past the end appends: with three children, index 5 makes the new child the fourth.
    if (static_cast<size_t>(index) >= mChildren.size())
        mChildren.push_back(child);
    else
        mChildren.insert(mChildren.begin() + index, child);
    return 0;
}

UIWidget* UIWidget::findChild(const std::string& name) {
    if (mName == name)
        return this;
    for (UIWidget* child : mChildren)
        if (UIWidget* found = child->findChild(name))
            return found;
    return nullptr;
}

bool UIWidget::isAncestorOf(const UIWidget* widget) const {
    for (const UIWidget* child : mChildren)
        if (child == widget || child->isAncestorOf(widget))
            return true;
    return false;
}

// ---- geometry --------------------------------------------------------------------------------------

Vector2<float> UIWidget::getAbsolutePosition() const {
    // Nothing is cached, so moving a parent moves its subtree at once. With the parent at (100,
    // 50), position (10, 5) and offset (-2, 0) give (108, 55).
    const Vector2<float> base = mParent ? mParent->getAbsolutePosition() : Vector2<float>();
    return base + mPosition + mOffset;
}

// Returns a size, not a corner. For a widget at (10, 10) sized 100 by 50 with a child at (100, 30)
// of extent 40 by 10, the farthest corner is (140, 60) and the result is (130, 50). Children
// reaching out to the left or above add nothing.
Vector2<float> UIWidget::getExtent() {
    const Vector2<float> origin = getAbsolutePosition();
    Vector2<float> corner = origin + mSize;
    for (UIWidget* child : mChildren) {
        const Vector2<float> childCorner = child->getAbsolutePosition() + child->getExtent();
        corner.x = std::max(corner.x, childCorner.x);
        corner.y = std::max(corner.y, childCorner.y);
    }
    return corner - origin;
}

bool UIWidget::isClippedOut() {
    if (!mClipping)
        return false;
    const Vector2<float> origin = getAbsolutePosition();
    const Vector2<float> corner = origin + getExtent();
    return !rectsIntersect(Rect(origin, corner), mClipRect);
}

// ---- states ----------------------------------------------------------------------------------------

void UIWidget::setCurrentState(UIState* state) {
    // Entering the current state again notifies nobody, though enterState still starts or finishes
    // it once more.
    if (state == mCurrentState)
        return;
    mCurrentState = state;
    stateChanged(state);
    tellComponents([state](UIComponent* c) { c->widgetStateChanged(state); });
}

void UIWidget::enterState(const std::string& name, bool forcibly) {
    std::string effective = name;
    if (!mEnabled) {
        if (name == kSelect)
            return;
        if (name == kIdle)
            effective = kDisable;
    }
    // The selection is cleared even when the widget has no state of that name. Entering onSelect
    // does not set the flag; that is left to setSelected.
    if (effective != kSelect)
        mSelected = false;
    auto it = mStates.find(effective);
    // Without a state of this name the current state and the shown flag stay as they were, yet the
    // name can still go on to the children.
    if (it != mStates.end()) {
        UIState* state = it->second;
        setCurrentState(state);
        if (forcibly)
            state->finish();
        else
            state->start();
        mShown = effective != kHide;
    }
    // Tests the replaced name: a disabled widget asked for onIdle has switched to onDisable, so
    // its children are not woken. onHide still passes through a disabled widget.
    if (effective == kIdle || effective == kHide) {
        for (UIWidget* child : mChildren)
            child->enterState(effective, forcibly);
    }
}

void UIWidget::setState(const std::string& name) { enterState(name, false); }

void UIWidget::setStateForcibly(const std::string& name) { enterState(name, true); }

void UIWidget::applyState(UIState* state) {
    if (!state || !mEnabled)
        return;
    // The name comes from the state itself, not from the key it is stored under, so the two should
    // agree.
    const std::string& name = state->getName();
    if (name != kSelect)
        mSelected = false;
    setCurrentState(state);
    state->finish();
    mShown = name != kHide;
    if (name == kIdle || name == kHide)
        for (UIWidget* child : mChildren)
            child->setStateForcibly(name);
}

bool UIWidget::addState(const std::string& name, UIState* state) {
    if (!state || mStates.count(name))
        return false;
    mStates.emplace(name, state);
    // The new state is entered at once, so the order of adding counts: an enabled widget given
    // onIdle and then onHide ends up hidden. A disabled widget only stores the state.
    applyState(state);
    return true;
}

UIState* UIWidget::findState(const std::string& name) const {
    auto it = mStates.find(name);
    return it == mStates.end() ? nullptr : it->second;
}

std::string UIWidget::getCurrentStateName() const { return mCurrentState ? mCurrentState->getName() : std::string(); }

void UIWidget::addDefaultShowState() {
    auto* state = new UIState(kIdle);
    state->addPropertyChange(new UIState::PropertyChange<float>(&mTransparency, 1.0f, 0.25f));
    if (!addState(kIdle, state))
        delete state;
}

void UIWidget::addDefaultHideState() {
    // This also ends the recursion: children below a widget that already has onHide get neither
    // the state nor the duration.
    if (mStates.count(kHide))
        return;
    auto* state = new UIState(kHide);
    state->addPropertyChange(new UIState::PropertyChange<float>(&mTransparency, 0.0f, mHideStateDuration));
    if (!addState(kHide, state))
        delete state;
    for (UIWidget* child : mChildren) {
        child->mHideStateDuration = mHideStateDuration;
        child->addDefaultHideState();
    }
}

// ---- showing and enabling --------------------------------------------------------------------------

void UIWidget::show() {
    setState(mEnabled ? kIdle : kDisable);
    tellComponents([](UIComponent* c) { c->widgetShown(); });
    // Without a manager the widget still changes state and tells its components; it is just not
    // registered as shown.
    if (UIManager* manager = UIManager::instancePointer())
        manager->addToShown(this);
}

void UIWidget::showForcibly() {
    setStateForcibly(mEnabled ? kIdle : kDisable);
    tellComponents([](UIComponent* c) { c->widgetShownForcibly(); });
    if (UIManager* manager = UIManager::instancePointer())
        manager->addToShown(this);
}

void UIWidget::hide() {
    setState(kHide);
    tellComponents([](UIComponent* c) { c->widgetHidden(); });
    if (UIManager* manager = UIManager::instancePointer())
        manager->onWidgetHidden(this);
}

// Makes the same transition as hide; only the notice differs, so components can tell a click
// elsewhere from a plain hide.
void UIWidget::hideByOutsideClick() {
    setState(kHide);
    tellComponents([](UIComponent* c) { c->widgetHiddenByOutsideClick(); });
    if (UIManager* manager = UIManager::instancePointer())
        manager->onWidgetHidden(this);
}

void UIWidget::hideForcibly() {
    setStateForcibly(kHide);
    tellComponents([](UIComponent* c) { c->widgetHiddenForcibly(); });
    if (UIManager* manager = UIManager::instancePointer())
        manager->onWidgetHidden(this);
}

void UIWidget::setEnabled(bool value) {
    if (mEnabled && !value)
        disable();
    else if (!mEnabled && value)
        enable();
}

void UIWidget::enable() {
    // The flag must be set first: while it is false, enterState would turn onIdle into onDisable.
    mEnabled = true;
    setStateForcibly(kIdle);
    tellComponents([](UIComponent* c) { c->widgetEnabled(); });
}

void UIWidget::disable() {
    setStateForcibly(kDisable);
    // The flag falls after the state change, so stateChanged and widgetStateChanged still see an
    // enabled widget. Children keep their own flag and state.
    mEnabled = false;
    tellComponents([](UIComponent* c) { c->widgetDisabled(); });
}

// ---- per frame -------------------------------------------------------------------------------------

void UIWidget::update(float dt) {
    if (mCurrentState)
        mCurrentState->update(dt);
    updateDerived(dt);
    tellComponents([dt](UIComponent* c) { c->widgetUpdated(dt); });
    // The vector is walked directly, so nothing called from this loop may add children to this
    // widget: growth can invalidate the iterators.
    for (UIWidget* child : mChildren)
        child->update(dt);
}

void UIWidget::draw(bool force) {
    if (!mVisible || mDrawnThisFrame)
        return;
    if (mTransparency > 0.0f) {
        render();
        tellComponents([](UIComponent* c) { c->widgetRendered(); });
    }
    for (UIWidget* child : mChildren) {
        DrawFrame frame;
        const bool framed = frameOfChild(child, frame);
        // The scope object lasts for one pass of the loop, so it is gone before the next child's
        // is made. A child without a frame passes null.
        const DrawFrameScope scope(RenderSystem::instancePointer(), framed ? &frame : nullptr);
        child->draw(force);
    }
    if (mTransparency > 0.0f)
        renderAfterChildren();
    mDrawnThisFrame = true;
}

bool UIWidget::frameOfChild(UIWidget* child, DrawFrame& frame) {
    bool framed = false;
    for (UIComponent* component : mComponents) {
        DrawFrame own;
        if (!component->frameOfChild(child, own))
            continue;
        // With frames from component A and then B, the first pass stores A and the second stores B
        // within A. Components that give none are skipped.
        frame = framed ? own.within(frame) : own;
        framed = true;
    }
    return framed;
}

void UIWidget::resetDrawn() {
    mDrawnThisFrame = false;
    // Invisible widgets are reset too, so one shown again later is not held back by an old mark.
    for (UIWidget* child : mChildren)
        child->resetDrawn();
}

void UIWidget::addComponent(UIComponent* component) {
    // Null and duplicates are dropped silently; a second entry would make the destructor delete
    // the component twice.
    if (component && std::find(mComponents.begin(), mComponents.end(), component) == mComponents.end())
        mComponents.push_back(component);
}

}  // namespace TK
