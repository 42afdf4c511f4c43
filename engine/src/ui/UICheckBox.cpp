/*
 * Turns routed mouse messages into a checked flag and mirrors it onto a thumb widget.
 * processMessage() flips the flag when a press the box owns ends over it; updateDerived() applies
 * the thumb's visibility, so a change shows at the next update.
 */
#include "ui/UICheckBox.h"

#include "ui/UIButton.h"
#include "ui/UIController.h"
#include "ui/UIManager.h"

namespace TK {

int32_t UICheckBox::processMessage(int32_t message) {
    UIManager* manager = UIManager::getInstance();
    switch (UIMessage::kind(message)) {
    case UIMessage::LeftPressed:
        if (manager->takePress(this))
            setState("onPress");
        return 1;
    case UIMessage::RightPressed:
        manager->takeRightPress(this);
        return 1;
    case UIMessage::LeftReleased:
        // endPress() stands first so that it runs wherever the pointer is.
        if (manager->endPress(this) && hitTest(manager->getController()->getPointerPosition())) {
            toggle();
            playClickSound();
        }
        setState("onSelect");
        return 1;
    default:
        return 0;
    }
}

void UICheckBox::updateDerived(float) {
    if (!mThumbResolved) {
        mThumb = findChild(mThumbName);
        if (mThumb == this)
            mThumb = nullptr;
        // Set even when nothing was found, so the search is not repeated.
        mThumbResolved = true;
    }
    if (mThumb)
        mThumb->setVisible(mChecked);
}

void UICheckBox::load(LuaScript2& script) {
    UIManager* manager = UIManager::getInstance();
    manager->loadWidgetProperties(this, script);
    manager->loadCheckBoxProperties(this, script);
}

}  // namespace TK
