#include "dialogs/PanelFrame.h"

#include <algorithm>
#include <cmath>

#include "animationeditor/SceneNode.h"
#include "animationeditor/markers/Marker.h"

namespace {

// Half an alpha step; a thousandth of a pixel over the width of the design screen.
constexpr float kAlphaSlack = 0.5f / 255.0f;
constexpr float kPlaceSlack = 1e-3f;
constexpr float kTurnSlack = kPlaceSlack / 2048.0f;

bool nearIdentity(const TK::DrawFrame& frame) {
    const float* m = frame.matrix.m;
    return std::fabs(m[0] - 1.0f) <= kTurnSlack && std::fabs(m[1]) <= kTurnSlack && std::fabs(m[3]) <= kTurnSlack &&
           std::fabs(m[4] - 1.0f) <= kTurnSlack && std::fabs(m[6]) <= kPlaceSlack && std::fabs(m[7]) <= kPlaceSlack &&
           frame.alpha >= 1.0f - kAlphaSlack;
}

}  // namespace

PanelFrame::PanelFrame(TK::UIWidget* sceneWidget, AE::ISceneNode* panel, AE::Marker* show)
    : mSceneWidget(sceneWidget), mPanel(panel), mShow(show) {}

TK::DrawFrame PanelFrame::current() const {
    if (!mPanel)
        return {};
    TK::Matrix3 restLocal = mPanel->getLocalMatrix();
    TK::Color restColor = mPanel->getColor();
    for (int i = 0; mShow && i < mShow->getSegmentCount(); ++i) {
        const AE::Marker::Segment& segment = mShow->getSegment(i);
        if (segment.node != mPanel || !segment.isValid())
            continue;
        const uint32_t end = uint32_t(segment.to != -1 ? segment.to : segment.from);
        restLocal = mPanel->getLocalMatrixAtFrame(end);
        restColor = mPanel->getColorAtFrame(end);
        break;
    }
    // Like with like: the panel's colour now and at rest, each as the scene derives it (its own
    // colour as its animation sets it, times the parent's), so that at rest the two are one.
    const AE::ISceneNode* parent = mPanel->getParent();
    const TK::Matrix3 rest = parent ? restLocal * parent->getWorldMatrix() : restLocal;
    const TK::Color restDerived = parent ? restColor * parent->getDerivedColor() : restColor;
    TK::DrawFrame frame;
    if (std::fabs(rest.determinant()) > 1e-6f)
        frame.matrix = rest.inverse() * mPanel->getWorldMatrix();
    if (restDerived.getAlpha() > 0)
        frame.alpha = std::clamp(float(mPanel->getDerivedColor().getAlpha()) / float(restDerived.getAlpha()), 0.0f, 1.0f);
    else if (restColor.getAlpha() > 0)
        frame.alpha = 0.0f;  // a hidden parent hides what rests on the panel as it hides the panel
    return nearIdentity(frame) ? TK::DrawFrame() : frame;
}

bool PanelFrame::frameOfChild(TK::UIWidget* child, TK::DrawFrame& frame) {
    if (child == mSceneWidget)
        return false;
    frame = current();
    return !frame.isIdentity();
}
