#pragma once
#include <cstdint>
#include <string>

#include "ui/UIWidget.h"

namespace AE {
class ISceneNode;
}

namespace TK {

// A node of an animation-editor scene shown as a widget. An owned node (loaded for the widget)
// is placed at the widget, advanced and drawn by it; a borrowed node (found in an ancestor's
// scene) is only shifted by the widget's offset and faded, its own scene draws it. Entering a
// widget state plays the node's marker of the same name and stops those of the other states.
class UISceneNode : public UIWidget {
public:
    // The widget takes the node's bounding size; the node starts playing forward, recursively.
    UISceneNode(const std::string& name, AE::ISceneNode* node, UIWidget* parent, bool ownsNode);
    // Deletes an owned node.
    ~UISceneNode() override;

    // The node's own hit test (inside the clip rectangle when clipping); false without a node or
    // with a disabled one.
    bool hitTest(const Vector2<float>& point) override;
    // The base's, then the node subtree is enabled or disabled alike.
    void setVisible(bool value) override;
    int32_t getType() override { return 7; }
    void render() override;
    void updateDerived(float dt) override;
    void load(LuaScript2& script) override;
    void stateChanged(UIState* state) override;

    AE::ISceneNode* getNode() const { return mNode; }
    bool ownsNode() const { return mOwnsNode; }
    void setScale(const Vector2<float>& scale);

private:
    AE::ISceneNode* mNode;
    bool mOwnsNode;
};

}  // namespace TK
