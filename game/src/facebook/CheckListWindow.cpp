#include "facebook/CheckListWindow.h"

#include "animationeditor/SceneNode.h"
#include "facebook/SocialCheckItem.h"
#include "ui/UISceneList.h"

CheckListWindow::CheckListWindow(const std::string& uiKey, const std::string& windowName)
    : DialogWindow(uiKey, windowName, "gui") {
    if (getWidget())
        mList = dynamic_cast<TK::UISceneList*>(getWidget()->findChild("requests_list"));
    mThumb = findSceneNode("#thumb");
    connectButton<CheckListWindow>("btnSelectAll", &CheckListWindow::selectAllClicked);
    connectButton<DialogWindow>("btnClose", &DialogWindow::closeClicked);
}

int CheckListWindow::itemCount() const { return mList ? mList->getItemCount() : 0; }

SocialCheckItem* CheckListWindow::itemAt(int index) const {
    return dynamic_cast<SocialCheckItem*>(mList->getItem(index));
}

bool CheckListWindow::isThumbOn() const { return mThumb && mThumb->isEnabled(); }

void CheckListWindow::clearItems() {
    if (mList)
        mList->clearItems();
}

void CheckListWindow::selectAllClicked() {
    if (mBusy)
        return;
    mBusy = true;
    const bool on = !isThumbOn();
    if (mThumb)
        mThumb->setEnabled(on);
    for (int i = 0; i < itemCount(); ++i)
        if (SocialCheckItem* item = itemAt(i))
            item->setChecked(on);
    mBusy = false;
}

void CheckListWindow::onCheckChanged(bool /*checked*/) {
    if (mBusy)
        return;
    mBusy = true;
    bool all = true;
    for (int i = 0; i < itemCount() && all; ++i) {
        SocialCheckItem* item = itemAt(i);
        all = item && item->isChecked();
    }
    if (mThumb)
        mThumb->setEnabled(all);
    mBusy = false;
}
