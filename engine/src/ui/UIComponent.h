#pragma once

namespace TK {

struct DrawFrame;
class LuaScript2;
class UIState;
class UIWidget;

// An object attached to a widget by the "components" list of its description, told of the
// widget's drawing, update, state changes, showing, hiding and enabling. The widget owns it.
class UIComponent {
public:
    virtual ~UIComponent() = default;
    virtual void load(LuaScript2& script) { (void)script; }
    virtual void widgetRendered() {}
    // The frame a child of the owner (the child and everything below it) is drawn in, asked
    // each time the owner draws it: true with frame set, or false to leave it as it is. The owner
    // holds the frame for exactly the child's drawing (TK::DrawFrameScope).
    virtual bool frameOfChild(UIWidget* child, DrawFrame& frame) {
        (void)child;
        (void)frame;
        return false;
    }
    virtual void widgetUpdated(float dt) { (void)dt; }
    virtual void widgetStateChanged(UIState* state) { (void)state; }
    virtual void widgetShown() {}
    virtual void widgetShownForcibly() {}
    virtual void widgetHidden() {}
    virtual void widgetHiddenByOutsideClick() {}
    virtual void widgetHiddenForcibly() {}
    virtual void widgetEnabled() {}
    virtual void widgetDisabled() {}

    void setOwner(UIWidget* owner) { mOwner = owner; }
    UIWidget* getOwner() const { return mOwner; }

protected:
    UIWidget* mOwner = nullptr;
};

}  // namespace TK
