/*
 * Condenses the input devices' state into UI messages and walks each through the widget trees.
 * update() samples the devices and calls processMessage(), which picks the captured widget or the
 * shown roots and lets routeMessage() recurse from there. Widgets return bits that are ORed
 * together on the way up, and no result stops the walk.
 */
#include "ui/UIController.h"

#include <vector>

#include "InputManager.h"
#include "Mutex.h"
#include "ui/Signal.h"
#include "ui/UIManager.h"
#include "ui/UIWidget.h"

namespace TK {

void UIController::processMessage(int32_t message) {
    UIManager* manager = UIManager::getInstance();
    {
        // The inner block ends the lock before emitPostedSignals(), so handlers run without this
        // hold on it.
        ScopedLock lock(manager->getLock());
        int32_t result = 0;
        // A captured widget gets the message in place of the roots, so widgets outside its subtree
        // do not see it.
        if (UIWidget* captured = manager->getCapturedWidget()) {
            result |= routeMessage(message, captured);
        } else {
            // Handlers that load or free trees run after routing; a copy keeps the walk valid
            // should a widget register a tree while it handles the message.
            const std::vector<UIWidget*> roots = manager->getTopLevelWidgets();
            for (UIWidget* root : roots)
                if (root->isShown())
                    result |= routeMessage(message, root);
        }
        mLastResult = result;
    }
    emitPostedSignals();
}

int32_t UIController::routeMessage(int32_t message, UIWidget* widget) {
    UIManager* manager = UIManager::getInstance();
    const int32_t kind = UIMessage::kind(message);
    const bool keyMessage = UIMessage::isKey(message);
    int32_t result = 0;

    const bool reachable = manager->isReachable(widget);
    const bool captured = manager->getCapturedWidget() == widget;

    // Comes before the interactivity test, so a widget that is not interactive still gets keys,
    // although its children are not visited.
    if (keyMessage && (captured || (reachable && !widget->isClippedOut())))
        result |= widget->processMessage(message);
    if (!widget->isInteractive())
        return result;

    bool over = true;
    if (!captured) {
        // Keys need no hit test; other messages count as over when the pointer is on a reachable
        // widget. A selected widget that fails this goes back to idle here.
        over = reachable && (keyMessage || widget->hitTest(mPointerPosition));
        if (!over && widget->isSelected()) {
            widget->setState("onIdle");
            widget->setSelected(false);
        }
    }
    // Children are visited through a parent that passed the test, so a child reaching beyond its
    // parent's hit area gets nothing there.
    if (over) {
        if (!(captured && manager->isCaptureExclusive())) {
            const std::vector<UIWidget*> children = widget->getChildren();
            for (UIWidget* child : children)
                result |= routeMessage(message, child);
        }
        // Runs for None messages too, which keeps hover states current in frames without input.
        if (!keyMessage && !widget->isSelected()) {
            widget->setState("onSelect");
            widget->setSelected(true);
        }
        // The children have already had the message, so a parent handles a mouse message after its
        // subtree.
        if (UIMessage::isMouse(message))
            result |= widget->processMessage(message);
    }
    // Stands outside the block above because a click beside the widget is just the case in which
    // that block is skipped.
    if (widget->getHideWidgetOnOutsideClick() && reachable && widget->isModal() && !keyMessage &&
        kind == UIMessage::LeftPressed && !widget->hitTest(mPointerPosition))
        widget->hideByOutsideClick();
    return result;
}

void UIController::emitPostedSignals() {
    UIManager* manager = UIManager::getInstance();
    manager->emitPostedSignals();
}

int32_t UIPCController::makeMessage(bool leftPressed, bool leftDown, bool leftReleased, int pressedKey,
                                    int releasedKey, int downKey, int wheel) {
    // The order is a priority, and one message comes out: with the left button held and a key
    // pressed in the same frame the result is LeftDown. Key codes of 0 or less mean no key.
    if (leftPressed)
        return UIMessage::LeftPressed;
    if (leftDown)
        return UIMessage::LeftDown;
    if (leftReleased)
        return UIMessage::LeftReleased;
    if (pressedKey > 0)
        return UIMessage::make(UIMessage::KeyPressed, pressedKey);
    if (releasedKey > 0)
        return UIMessage::make(UIMessage::KeyReleased, releasedKey);
    if (downKey > 0)
        return UIMessage::make(UIMessage::KeyDown, downKey);
    if (wheel >= 1)
        return UIMessage::WheelUp;
    if (wheel < 0)
        return UIMessage::WheelDown;
    return UIMessage::None;
}

void UIPCController::update() {
    InputManager* input = InputManager::instancePointer();
    MouseDeviceBase* mouse = input ? input->getMouseDevice() : nullptr;
    KeyboardDeviceBase* keyboard = input ? input->getKeyboardDevice() : nullptr;
    int32_t message = UIMessage::None;
    // Cleared first so that a frame without devices does not repeat an earlier press.
    mLeftButtonPressed = false;
    if (mouse && keyboard) {
        // A frame's press or release is tested where it was made, not where later moves left the
        // pointer.
        if (mouse->isRightButtonPressed()) {
            mPointerPosition = mPressPosition = mouse->getEdgePositionF(MouseButton::Right);
            processMessage(UIMessage::RightPressed);
        }
        // Replaces the position of the right press, so it has to follow the routing of that press.
        mPointerPosition = mouse->getEdgePositionF(MouseButton::Left);
        mLeftButtonDown = mouse->isLeftButtonDown();
        mLeftButtonPressed = mouse->isLeftButtonPressed();
        // Changed at a press and not while the button stays down, so it remains the origin of a
        // drag.
        if (mouse->isLeftButtonPressed())
            mPressPosition = mPointerPosition;
        message = makeMessage(mouse->isLeftButtonPressed(), mouse->isLeftButtonDown(), mouse->isLeftButtonReleased(),
                              keyboard->getPressedKey(), keyboard->getReleasedKey(), keyboard->getDownKey(),
                              mouse->getWheel());
    }
    // Sent even when it is None, since routing also updates hover states and emits posted signals.
    processMessage(message);
}

}  // namespace TK
