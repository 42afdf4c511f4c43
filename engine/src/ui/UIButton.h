#pragma once
#include <cstdint>
#include <string>

#include "ui/UIWidget.h"

namespace TK {

class Signal;

// A clickable widget: it takes a press that lands on it (UIManager::takePress) and clicks when
// that press is released over it while no modal window covers it. "clicked" handlers run after
// the message is routed.
class UIButton : public UIWidget {
public:
    UIButton(const std::string& name, UIWidget* parent);
    ~UIButton() override;

    // "clicked" connects the function; any other slot deletes it.
    void connect(const std::string& slotName, IFunction* function) override;
    int32_t processMessage(int32_t message) override;
    int32_t getType() override { return 1; }
    void load(LuaScript2& script) override;

    Signal* getClickedSignal() const { return mClickedSignal; }

private:
    Signal* mClickedSignal;
};

// The UI manager's click sound through the sound manager, when there is one.
void playClickSound();

}  // namespace TK
