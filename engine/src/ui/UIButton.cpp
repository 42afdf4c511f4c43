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
        // The press is this button's when it lands on it: holding the capture from here on, a tap
        // (pressed and let go before the next frame) clicks as a longer press does.
        if (hitTest(controller->getPressPosition()))
            manager->setCapture(this);
        return 1;
    case UIMessage::LeftDown:
        // A button held down by a press it did not see start (one that another window took, which
        // then went away) does not take it over.
        if (manager->getCapturedWidget() != this || !hitTest(controller->getPressPosition()))
            return 0;
        setState("onPress");
        return 1;
    case UIMessage::LeftReleased: {
        const bool tookPress = manager->getCapturedWidget() == this;
        if (tookPress && hitTest(controller->getPointerPosition()) && hitTest(controller->getPressPosition())) {
            manager->postSignal(mClickedSignal);
            playClickSound();
        }
        setState("onSelect");
        manager->releaseCapture(this);
        return 1;
    }
    default:
        return 0;
    }
}

}  // namespace TK
