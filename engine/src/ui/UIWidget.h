#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Color.h"
#include "LifeHandle.h"
#include "Rect.h"
#include "Vector2.h"

namespace TK {

struct DrawFrame;
class IFunction;
class LuaScript2;
class UIComponent;
class UIState;

// Touching edges intersect.
bool rectsIntersect(const Rect& a, const Rect& b);
// Edges included.
bool rectContainsPoint(const Rect& r, const Vector2<float>& p);

// Base of every widget: a node of a widget tree with geometry, flags, named states, components,
// the per-frame traversals and the hit test used by input routing. A widget owns its children,
// states and components; only roots are freed from outside, through the UI manager.
class UIWidget {
public:
    UIWidget(const std::string& name, UIWidget* parent);
    virtual ~UIWidget();
    UIWidget(const UIWidget&) = delete;
    UIWidget& operator=(const UIWidget&) = delete;

    // ---- virtual slots
    virtual Vector2<float> getSize();
    // The base widget has no slots: the function is deleted at once.
    virtual void connect(const std::string& slotName, IFunction* function);
    virtual int32_t processMessage(int32_t message);
    // Whether the point lies on the widget's area or, without a custom rectangle, a child's; an
    // invisible widget is not shown and takes no pointer, nor does its subtree.
    virtual bool hitTest(const Vector2<float>& point);
    // Stores the rectangle, turns clipping on, passes it to every child, then clipRectChanged().
    virtual void setClipRect(const Rect& rect);
    virtual void setVisible(bool value) { mVisible = value; }
    virtual int32_t getType() { return 0; }
    virtual void render() {}
    virtual void renderAfterChildren() {}
    virtual void updateDerived(float dt) { (void)dt; }
    // The common description keys of the open table.
    virtual void load(LuaScript2& script);
    virtual void stateChanged(UIState* state) { (void)state; }
    virtual void clipRectChanged() {}
    // The scale that "scale" property changes move; only sprite widgets have one.
    virtual Vector2<float>* getScaleField() { return nullptr; }

    // Reads the widget while it lives and null once it is deleted: its tree freed by the UI
    // manager, or the widget by its parent or an owner.
    using Handle = LifeHandle<UIWidget>;
    Handle handle() const { return mLife.handle(); }

    // ---- tree
    const std::string& getName() const { return mName; }
    void setName(const std::string& name) { mName = name; }
    UIWidget* getParent() const { return mParent; }
    const std::vector<UIWidget*>& getChildren() const { return mChildren; }
    // 1 when the child is already there; otherwise adopted and appended, 0.
    int32_t addChild(UIWidget* child);
    // 1 for a negative index or a present child; otherwise adopted and inserted before index
    // (appended when the index is not below the number of children), 0.
    int32_t insertChild(UIWidget* child, int32_t index);
    // This widget when the name matches, else the first pre-order match among the descendants.
    UIWidget* findChild(const std::string& name);
    // A child or, recursively, a descendant (not the widget itself).
    bool isAncestorOf(const UIWidget* widget) const;

    // ---- geometry
    Vector2<float>& getPosition() { return mPosition; }
    void setPosition(const Vector2<float>& position) { mPosition = position; }
    void setSize(const Vector2<float>& size) { mSize = size; }
    Vector2<float>& getOffset() { return mOffset; }
    void setOffset(const Vector2<float>& offset) { mOffset = offset; }
    // Parent's absolute position (0, 0 at a root) + position + offset.
    Vector2<float> getAbsolutePosition() const;
    // From the absolute position to the farthest bottom-right corner of the widget and of every
    // descendant's box.
    Vector2<float> getExtent();
    const Rect& getClipRect() const { return mClipRect; }
    bool isClipping() const { return mClipping; }
    float getTransparency() const { return mTransparency; }
    void setTransparency(float value) { mTransparency = value; }
    float* getTransparencyField() { return &mTransparency; }
    Vector2<float>* getOffsetField() { return &mOffset; }
    Color* getColorField() { return &mColor; }
    const Color& getColor() const { return mColor; }
    void setColor(const Color& color) { mColor = color; }

    // ---- flags
    bool isVisible() const { return mVisible; }
    bool isModal() const { return mModal; }
    void setModal(bool value) { mModal = value; }
    bool isSelectable() const { return !mNotSelecting; }
    void setSelectable(bool value) { mNotSelecting = !value; }
    bool isSelected() const { return mSelected; }
    void setSelected(bool value) { mSelected = value; }
    bool isShown() const { return mShown; }
    bool isEnabled() const { return mEnabled; }
    float getHideStateDuration() const { return mHideStateDuration; }
    void setHideStateDuration(float seconds) { mHideStateDuration = seconds; }
    int32_t getTabOrder() const { return mTabOrder; }
    void setTabOrder(int32_t value) { mTabOrder = value; }
    int32_t getDefaultChildTabOrder() const { return mDefaultChildTabOrder; }
    void setDefaultChildTabOrder(int32_t value) { mDefaultChildTabOrder = value; }
    uint8_t getHotkey() const { return mHotkey; }
    void setHotkey(uint8_t value) { mHotkey = value; }
    int32_t getTabNavigation() const { return mTabNavigation; }
    void setTabNavigation(int32_t value) { mTabNavigation = value; }
    int32_t getProcessMessageReturnValue() const { return mProcessMessageReturnValue; }
    void setProcessMessageReturnValue(int32_t value) { mProcessMessageReturnValue = value; }
    const Rect& getCustomContentRect() const { return mCustomClientRect; }
    void setCustomContentRect(const Rect& rect) { mCustomClientRect = rect; }
    bool isCustomContentRectEnabled() const { return mCustomClientRectEnabled; }
    void setCustomContentRectEnabled(bool value) { mCustomClientRectEnabled = value; }
    bool getHideWidgetOnOutsideClick() const { return mHideWidgetOnOutsideClick; }
    void setHideWidgetOnOutsideClick(bool value) { mHideWidgetOnOutsideClick = value; }
    void markForDeletion() { mMarkedForDeletion = true; }
    bool isMarkedForDeletion() const { return mMarkedForDeletion; }
    // Enabled, visible and not marked for deletion.
    bool isInteractive() const { return mEnabled && mVisible && !mMarkedForDeletion; }

    // ---- states
    // Enters the named state with a transition: a disabled widget turns "onIdle" into "onDisable"
    // and ignores "onSelect"; "onIdle" and "onHide" reach every child.
    void setState(const std::string& name);
    // The same, with the final values at once.
    void setStateForcibly(const std::string& name);
    // Enters the given state at once (nothing when it is null or the widget is disabled).
    void applyState(UIState* state);
    // Takes the state when the name is free (and applies it); false when the name is taken: the
    // caller still owns the state then.
    bool addState(const std::string& name, UIState* state);
    UIState* findState(const std::string& name) const;
    UIState* getCurrentState() const { return mCurrentState; }
    std::string getCurrentStateName() const;
    // "onIdle": transparency to 1 in 0.25 s.
    void addDefaultShowState();
    // "onHide": transparency to 0 in hideStateDuration, also for every child (which takes this
    // widget's duration); nothing when the widget already has an "onHide" state.
    void addDefaultHideState();

    // ---- showing and enabling
    void show();
    void showForcibly();
    void hide();
    void hideByOutsideClick();
    void hideForcibly();
    void setEnabled(bool value);
    void enable();
    void disable();

    // ---- per frame
    // Steps the current state, then the class's own update, the components and the children.
    void update(float dt);
    // Draws the widget and its subtree once per frame; an invisible widget skips its subtree,
    // a fully transparent one only its own drawing. The components are told around each child.
    void draw(bool force);
    void resetDrawn();
    bool isDrawnThisFrame() const { return mDrawnThisFrame; }

    // True when clipping is on and the box of the extent lies outside the clip rectangle.
    bool isClippedOut();

    // ---- components
    void addComponent(UIComponent* component);
    const std::vector<UIComponent*>& getComponents() const { return mComponents; }

protected:
    void setCurrentState(UIState* state);

    std::string mName;
    UIWidget* mParent;
    std::vector<UIWidget*> mChildren;
    Vector2<float> mPosition;
    Vector2<float> mOffset;
    Vector2<float> mSize;
    float mTransparency = 1.0f;
    bool mSelected = false;
    bool mShown = true;
    bool mModal = true;
    Rect mClipRect;
    bool mClipping = false;
    float mHideStateDuration = 0.25f;
    bool mNotSelecting = false;
    std::map<std::string, UIState*> mStates;
    UIState* mCurrentState = nullptr;
    bool mVisible = true;
    bool mEnabled = true;
    Color mColor = Color(255, 255, 255, 255);
    int32_t mTabOrder = -1;
    int32_t mDefaultChildTabOrder = -1;
    uint8_t mHotkey = 0;
    int32_t mTabNavigation = 0;
    bool mDrawnThisFrame = false;
    int32_t mProcessMessageReturnValue = 0;
    Rect mCustomClientRect;
    bool mCustomClientRectEnabled = false;
    bool mMarkedForDeletion = false;
    bool mHideWidgetOnOutsideClick = false;
    std::vector<UIComponent*> mComponents;

private:
    void enterState(const std::string& name, bool forcibly);
    template <class Notify>
    void tellComponents(Notify notify);
    // The frame the components give the child, composed (the first component's outermost).
    bool frameOfChild(UIWidget* child, DrawFrame& frame);

    LifeCell<UIWidget> mLife{this};
};

}  // namespace TK
