/*
 * Keeps a list of checkable items and a select-all mark in step in both directions. A click on
 * either select-all button sends the opposite of the mark through checkAll() to the items; an
 * item's change comes back through onCheckChanged() to thumbFollowsItems(), which works the mark
 * out anew. The two share mBusy, so that neither sets off the other.
 */
#include "facebook/CheckListWindow.h"

#include <algorithm>

#include "animationeditor/SceneNode.h"
#include "dialogs/PanelFrame.h"
#include "facebook/SocialCheckItem.h"
#include "ui/UISceneList.h"

namespace {

// Between the select-all mark and its button, in the window's units.
constexpr float kThumbGap = 8.0f;

}  // namespace

CheckListWindow::CheckListWindow(const std::string& uiKey, const std::string& windowName)
    : DialogWindow(uiKey, windowName, "gui") {
    if (getWidget())
        mList = dynamic_cast<TK::UISceneList*>(getWidget()->findChild("requests_list"));
    mThumb = findSceneNode("#thumb");
    // Uses mThumb, so it must come after the lookup above.
    placeThumbByItsButton();
    connectButton<CheckListWindow>("btnSelectAll", &CheckListWindow::selectAllClicked);
    connectButton<CheckListWindow>("btnSelectAllBox", &CheckListWindow::selectAllClicked);
    connectButton<DialogWindow>("btnClose", &DialogWindow::closeClicked);
}

void CheckListWindow::placeThumbByItsButton() {
    TK::UIWidget* button = getWidget() ? getWidget()->findChild("btnSelectAll") : nullptr;
    const PanelFrame* frame = getPanelFrame();
    if (!button || !mThumb || !frame || !button->isCustomContentRectEnabled())
        return;
    // The button's rectangle as the panel's own coordinates at rest have it.
    const TK::Matrix3 toWindow = frame->restingMatrix();
    // The button lies in the window's coordinates but the marks are placed in the panel's, hence
    // the inverse.
    const TK::Matrix3 toPanel = toWindow.inverse();
    const TK::Rect face = button->getCustomContentRect();
    const TK::Vector2<float> at = button->getPosition();
    const TK::Vector2<float> topLeft = toPanel.transformPoint(at + TK::Vector2<float>(face.left, face.top));
    const TK::Vector2<float> bottomLeft = toPanel.transformPoint(at + TK::Vector2<float>(face.left, face.bottom));
    AE::ISceneNode* box = findSceneNode("thumbBox");
    for (AE::ISceneNode* mark : {box, mThumb}) {
        // A position counts in the parent's frame, so a node under another parent would land
        // elsewhere and is left alone.
        if (!mark || mark->getParent() != frame->getPanel())
            continue;
        const TK::Vector2<float> size = mark->getSize();
        // A button face with its left at 200, top at 100 and bottom at 140 puts a mark of 24 by 24
        // at x 200 - 8 - 24 = 168 and y (240 - 24) / 2 = 108, so both have their middle at 120.
        mark->setPosition(TK::Vector2<float>(topLeft.x - kThumbGap - size.x, (topLeft.y + bottomLeft.y - size.y) / 2.0f));
    }
    // The box is a picture of the scene, which takes no clicks: the area laid over it clicks for
    // it, as the button does.
    TK::UIWidget* area = getWidget()->findChild("btnSelectAllBox");
    if (!area || !box || box->getParent() != frame->getPanel())
        return;
    // The content rectangle is relative to the widget's position, which is therefore taken off.
    // The min and max below keep its sides in order should the matrix flip an axis.
    const TK::Vector2<float> a = toWindow.transformPoint(box->getPosition()) - area->getPosition();
    const TK::Vector2<float> b = toWindow.transformPoint(box->getPosition() + box->getSize()) - area->getPosition();
    area->setCustomContentRect(TK::Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)));
    area->setCustomContentRectEnabled(true);
}

int CheckListWindow::itemCount() const { return mList ? mList->getItemCount() : 0; }

SocialCheckItem* CheckListWindow::itemAt(int index) const {
    // Needs a list: callers stay below itemCount(), which is 0 without one. An item of another
    // type gives null.
    return dynamic_cast<SocialCheckItem*>(mList->getItem(index));
}

bool CheckListWindow::isThumbOn() const { return mThumb && mThumb->isEnabled(); }

void CheckListWindow::clearItems() {
    if (mList)
        mList->clearItems();
}

void CheckListWindow::selectAllClicked() { checkAll(!isThumbOn()); }

void CheckListWindow::checkAll(bool on) {
    if (mBusy)
        return;
    // Without the flag, an item reporting its change would have the mark recomputed halfway
    // through, while later items still hold their old value.
    mBusy = true;
    if (mThumb)
        mThumb->setEnabled(on);
    for (int i = 0; i < itemCount(); ++i)
        if (SocialCheckItem* item = itemAt(i))
            item->setChecked(on);
    mBusy = false;
}

void CheckListWindow::onCheckChanged(bool /*checked*/) { thumbFollowsItems(); }

void CheckListWindow::thumbFollowsItems() {
    if (mBusy)
        return;
    mBusy = true;
    // An empty list leaves this true and turns the mark on; an item of another type counts as
    // unchecked.
    bool all = true;
    for (int i = 0; i < itemCount() && all; ++i) {
        SocialCheckItem* item = itemAt(i);
        all = item && item->isChecked();
    }
    if (mThumb)
        mThumb->setEnabled(all);
    mBusy = false;
}
