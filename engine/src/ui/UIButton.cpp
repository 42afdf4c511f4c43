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
    UIController* controller = manager->getController();
    switch (UIMessage::kind(message)) {
    case UIMessage::LeftPressed:
        return 1;
    case UIMessage::LeftDown:
        if (!hitTest(controller->getPressPosition()))
            return 0;
        setState("onPress");
        manager->setCapture(this);
        return 1;
    case UIMessage::LeftReleased:
        if (hitTest(controller->getPointerPosition()) && hitTest(controller->getPressPosition())) {
            manager->postSignal(mClickedSignal);
            playClickSound();
        }
        setState("onSelect");
        manager->releaseCapture(this);
        return 1;
    default:
        return 0;
    }
}

}  // namespace TK
