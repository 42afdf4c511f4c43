/*
 * Scales the transparency of a window's widgets by one scene node's alpha, working from a list of
 * weak handles paired with resting strengths. begin() fills the list, each update multiplies from
 * it rather than from the current value, so the fade does not compound, and end() writes the
 * strengths back.
 */
#include "dialogs/PanelFade.h"

#include "animationeditor/SceneNode.h"

PanelFade::PanelFade(TK::UIWidget* tree, TK::UIWidget* sceneWidget, AE::ISceneNode* panel)
    : mTree(tree), mSceneWidget(sceneWidget), mPanel(panel) {}

void PanelFade::begin() {
    // Restoring first matters: a widget of strength 0.8 drawn at alpha 0.5 would otherwise be
    // recorded at 0.4.
    end();
    record(mTree);
    mRunning = true;
    apply();
}

void PanelFade::end() {
    for (const auto& [widget, strength] : mAtRest)
        if (TK::UIWidget* w = widget.get())
            w->setTransparency(strength);
    mAtRest.clear();
    mRunning = false;
}

void PanelFade::widgetUpdated(float /*dt*/) {
    if (mRunning)
        apply();
}

void PanelFade::record(TK::UIWidget* widget) {
    // Returning here leaves out the scene widget's children as well.
    if (widget == mSceneWidget)
        return;
    if (widget != mTree)
        mAtRest.emplace_back(widget->handle(), widget->getTransparency());
    for (TK::UIWidget* child : widget->getChildren())
        record(child);
}

void PanelFade::apply() {
    const float alpha = mPanel ? mPanel->getDerivedColor().getAlphaFloat() : 1.0f;
    for (const auto& [widget, strength] : mAtRest)
        if (TK::UIWidget* w = widget.get())
            w->setTransparency(strength * alpha);
}
