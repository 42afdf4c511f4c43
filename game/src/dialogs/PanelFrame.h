#pragma once
// The frame a window's widgets are drawn in. A window's scene carries its panel on one node that
// the scene's markers scale, move and fade while the window shows and hides; the widgets over the
// scene (buttons, lists) are placed where the panel stands at rest. While the tree is drawn, every
// child of it but the scene widget is drawn through the panel node's pose and alpha relative to
// its resting pose, the pose the "show" marker ends in: the widgets move, scale and fade as
// children of the panel would. The frame is derived from the scene each time a widget is drawn;
// at rest it is the identity and the widgets draw as they are.
//
// A component of the window's top widget: it lives and dies with the tree.
#include "RenderSystemBase.h"
#include "ui/UIComponent.h"

namespace AE {
class ISceneNode;
class Marker;
}  // namespace AE

class PanelFrame : public TK::UIComponent {
public:
    // sceneWidget: the tree's scene widget, drawn as it is; panel: the node that carries the panel;
    // show: the scene's "show" marker, whose segment of the panel ends at the resting pose (null,
    // or no segment of the panel: the panel's own values now are its resting pose).
    PanelFrame(TK::UIWidget* sceneWidget, AE::ISceneNode* panel, AE::Marker* show);

    // Where and how strong what rests on the panel is drawn now: the map from the panel's resting
    // frame to its frame now, and its derived alpha now over its derived alpha at rest (the colour
    // its animation sets at the show's end, times its parent's now). Within a thousandth of a
    // pixel (and half an alpha step) of the identity it is the identity.
    TK::DrawFrame current() const;
    // The panel node's world matrix at rest: from the panel's own coordinates to those the
    // window's widgets are placed in.
    TK::Matrix3 restingMatrix() const;
    AE::ISceneNode* getPanel() const { return mPanel; }

    // Every child but the scene widget: the current frame, unless it is the identity.
    bool frameOfChild(TK::UIWidget* child, TK::DrawFrame& frame) override;

private:
    // The frame the show marker's segment of the panel ends on; -1 without one.
    int restFrame() const;
    // restingMatrix with that frame already found (-1: the panel's own values now), panel set.
    TK::Matrix3 restingMatrix(int end) const;

    TK::UIWidget* mSceneWidget;
    AE::ISceneNode* mPanel;
    AE::Marker* mShow;
};
