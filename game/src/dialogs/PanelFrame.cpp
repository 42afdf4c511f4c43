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
    float restAlpha = mPanel->getColor().getAlphaFloat();
    for (int i = 0; mShow && i < mShow->getSegmentCount(); ++i) {
        const AE::Marker::Segment& segment = mShow->getSegment(i);
        if (segment.node != mPanel || !segment.isValid())
            continue;
        const uint32_t end = uint32_t(segment.to != -1 ? segment.to : segment.from);
        restLocal = mPanel->getLocalMatrixAtFrame(end);
        restAlpha = mPanel->getColorAtFrame(end).getAlphaFloat();
        break;
    }
    const AE::ISceneNode* parent = mPanel->getParent();
    const TK::Matrix3 rest = parent ? restLocal * parent->getWorldMatrix() : restLocal;
    TK::DrawFrame frame;
    if (std::fabs(rest.determinant()) > 1e-6f)
        frame.matrix = rest.inverse() * mPanel->getWorldMatrix();
    if (restAlpha > 0.0f)
        frame.alpha = std::clamp(mPanel->getDerivedColor().getAlphaFloat() / restAlpha, 0.0f, 1.0f);
    return nearIdentity(frame) ? TK::DrawFrame() : frame;
}

bool PanelFrame::frameOfChild(TK::UIWidget* child, TK::DrawFrame& frame) {
    if (child == mSceneWidget)
        return false;
    frame = current();
    return !frame.isIdentity();
}
