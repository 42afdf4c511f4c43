/*
 * Keeps the check mark's state in the scene node itself: isChecked() reads whether the node is
 * enabled, so there is no separate flag to keep in step.
 */
#include "facebook/SocialCheckItem.h"

#include "animationeditor/SceneNode.h"
#include "facebook/CheckBoxListener.h"

SocialCheckItem::SocialCheckItem(const std::string& sceneKey, CheckBoxListener* owner)
    : TK::UISceneListItem(sceneKey, ""), mOwner(owner) {
    addListener(this);
    mCheckNode = findNode("#check");
}

AE::ISceneNode* SocialCheckItem::findNode(const std::string& name) const {
    return getNode() ? getNode()->findNode(name) : nullptr;
}

bool SocialCheckItem::isChecked() const { return mCheckNode && mCheckNode->isEnabled(); }

void SocialCheckItem::setChecked(bool checked) {
    if (mCheckNode)
        mCheckNode->setEnabled(checked);
    // The owner is told on every call, even when the mark already had this state.
    if (mOwner)
        mOwner->onCheckChanged(checked);
}

void SocialCheckItem::onEvent(TK::UISceneListItem* /*item*/, const std::string& /*elementName*/) {
    setChecked(!isChecked());
}
