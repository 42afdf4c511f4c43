#pragma once
// The common part of the request window and the ask-friends window: a scene list of checkable
// items ("requests_list") and the select-all mark "#thumb", kept in step with the items: the thumb
// is on exactly when every item is checked. "btnSelectAll" turns the thumb over and sets every
// item to it, and so does a click on the mark's box (the area "btnSelectAllBox", laid over it);
// "btnClose" hides the window. The mark (its box "thumbBox" and its tick, children of the panel's
// node) stands at the left of "btnSelectAll", on the button's middle line, wherever the window's
// description lays the button out.
#include <string>

#include "dialogs/DialogWindow.h"
#include "facebook/CheckBoxListener.h"

class SocialCheckItem;

namespace TK {
class UISceneList;
}

class CheckListWindow : public DialogWindow, public CheckBoxListener {
public:
    CheckListWindow(const std::string& uiKey, const std::string& windowName);

    void selectAllClicked();
    void onCheckChanged(bool checked) override;

    TK::UISceneList* getList() const { return mList; }
    int itemCount() const;
    SocialCheckItem* itemAt(int index) const;
    bool isThumbOn() const;

protected:
    // Puts the mark and its box by the select-all button, and the box's area over the box.
    void placeThumbByItsButton();
    // Deletes every item of the list.
    void clearItems();
    // Sets the thumb and every item to `on`.
    void checkAll(bool on);
    // Turns the thumb on exactly when every item is checked.
    void thumbFollowsItems();

    TK::UISceneList* mList = nullptr;
    AE::ISceneNode* mThumb = nullptr;
    bool mBusy = false;
};
