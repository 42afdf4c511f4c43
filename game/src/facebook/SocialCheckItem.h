#pragma once
// A list item of the social windows with a check mark: the node "#check" of its scene, shown when
// checked. A click anywhere on the item (its button "#btn:item") turns the mark over; every change
// is told to the owner window.
#include <string>

#include "ui/UISceneListItem.h"

class CheckBoxListener;

class SocialCheckItem : public TK::UISceneListItem, public TK::UISceneListItemListener {
public:
    // Builds the item from the scene key and listens to its own clicks.
    SocialCheckItem(const std::string& sceneKey, CheckBoxListener* owner);

    bool isChecked() const;
    // Shows or hides the mark, then tells the owner.
    void setChecked(bool checked);
    void onEvent(TK::UISceneListItem* item, const std::string& elementName) override;

protected:
    // The scene's node of that name, or null.
    AE::ISceneNode* findNode(const std::string& name) const;

    CheckBoxListener* mOwner;
    AE::ISceneNode* mCheckNode = nullptr;
};
