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

int PanelFrame::restFrame() const {
    for (int i = 0; mPanel && mShow && i < mShow->getSegmentCount(); ++i) {
        const AE::Marker::Segment& segment = mShow->getSegment(i);
        if (segment.node == mPanel && segment.isValid())
            return segment.to != -1 ? segment.to : segment.from;
    }
    return -1;
}

TK::Matrix3 PanelFrame::restingMatrix() const { return mPanel ? restingMatrix(restFrame()) : TK::Matrix3(); }

TK::Matrix3 PanelFrame::restingMatrix(int end) const {
    const TK::Matrix3 restLocal = end >= 0 ? mPanel->getLocalMatrixAtFrame(uint32_t(end)) : mPanel->getLocalMatrix();
    const AE::ISceneNode* parent = mPanel->getParent();
    return parent ? restLocal * parent->getWorldMatrix() : restLocal;
}

TK::DrawFrame PanelFrame::current() const {
    if (!mPanel)
        return {};
    const int end = restFrame();
    const TK::Color restColor = end >= 0 ? mPanel->getColorAtFrame(uint32_t(end)) : mPanel->getColor();
    // Like with like: the panel's colour now and at rest, each as the scene derives it (its own
    // colour as its animation sets it, times the parent's), so that at rest the two are one.
    const AE::ISceneNode* parent = mPanel->getParent();
    const TK::Matrix3 rest = restingMatrix(end);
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
