#pragma once

namespace TK {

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
    // Around the drawing of each child of the owner (the child and everything below it), in
    // every frame the owner is drawn.
    virtual void widgetChildDrawing(UIWidget* child) { (void)child; }
    virtual void widgetChildDrawn(UIWidget* child) { (void)child; }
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
