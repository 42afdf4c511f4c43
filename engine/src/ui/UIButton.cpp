#include "ui/UIButton.h"

#include "IFunction.h"
#include "sound_system/SoundManager.h"
#include "ui/Signal.h"
#include "ui/UIController.h"
#include "ui/UIManager.h"

namespace TK {

void playClickSound() {
    UIManager* manager = UIManager::instancePointer();
    SoundManager* sounds = SoundManager::instancePointer();
    if (manager && sounds)
        sounds->playSound(manager->getClickSoundName());
}

UIButton::UIButton(const std::string& name, UIWidget* parent) : UIWidget(name, parent), mClickedSignal(new Signal()) {}

UIButton::~UIButton() {
    // A click still queued must not reach a signal that is gone.
    if (UIManager* manager = UIManager::instancePointer())
        manager->cancelSignal(mClickedSignal);
    delete mClickedSignal;
}

void UIButton::connect(const std::string& slotName, IFunction* function) {
    if (slotName == "clicked")
        mClickedSignal->connect(function);
    else
        delete function;
}

void UIButton::load(LuaScript2& script) {
    UIManager* manager = UIManager::getInstance();
    manager->loadWidgetProperties(this, script);
    manager->loadWidgetProperties(this, script);
}

int32_t UIButton::processMessage(int32_t message) {
    UIManager* manager = UIManager::getInstance();
    switch (UIMessage::kind(message)) {
    case UIMessage::LeftPressed:
        // Taken at the press itself, a tap (pressed and let go before the next frame) clicks as a
        // longer press does.
        manager->takePress(this);
        return 1;
    case UIMessage::RightPressed:
        manager->takeRightPress(this);
        return 1;
    case UIMessage::LeftDown:
        // A press this button did not take (another window took it, then went away), or one that
        // a window now covers, does not show it pressed.
        if (!manager->ownsReachablePress(this))
            return 0;
        setState("onPress");
        return 1;
    case UIMessage::LeftReleased:
        if (manager->endPress(this) && hitTest(manager->getController()->getPointerPosition())) {
            manager->postSignal(mClickedSignal);
            playClickSound();
        }
        setState("onSelect");
        return 1;
    default:
        return 0;
    }
}

}  // namespace TK
