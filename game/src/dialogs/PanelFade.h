#pragma once
// The fade of a window's widgets with its panel. While the window shows or hides, its scene's
// markers fade the panel in or out; the widgets that stand over the scene (buttons, lists) are
// drawn as strong as the panel then: each at its strength at rest times the alpha of the scene
// node that carries the panel, in every frame drawn.
//
// The fade is a component of the window's scene widget, told after the scene has stepped each
// frame: the widgets that come after the scene widget in the tree take the panel's alpha of the
// same frame. It lives and dies with the tree.
#include <utility>
#include <vector>

#include "ui/UIComponent.h"
#include "ui/UIWidget.h"

namespace AE {
class ISceneNode;
}

class PanelFade : public TK::UIComponent {
public:
    // tree: the window's top widget; sceneWidget: its scene widget (which the fade leaves to the
    // scene's own markers); panel: the scene node whose alpha the widgets take.
    PanelFade(TK::UIWidget* tree, TK::UIWidget* sceneWidget, AE::ISceneNode* panel);

    // Records every widget's strength at rest (what it has now, a fade running gives its own
    // back first) and draws them at the panel's alpha from now on.
    void begin();
    // Gives every widget its strength at rest; the widgets no longer follow the panel.
    void end();
    bool isRunning() const { return mRunning; }

    void widgetUpdated(float dt) override;

private:
    void record(TK::UIWidget* widget);
    void apply();

    TK::UIWidget* mTree;
    TK::UIWidget* mSceneWidget;
    AE::ISceneNode* mPanel;
    std::vector<std::pair<TK::UIWidget::Handle, float>> mAtRest;
    bool mRunning = false;
};
