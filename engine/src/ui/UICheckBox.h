#pragma once
#include <cstdint>
#include <string>

#include "ui/UIWidget.h"

namespace TK {

// A toggle: the release over it of a press it took, while no modal window covers it, inverts the
// checked flag. Its check mark, a widget of its tree named by "thumb", is looked up at the first
// update and shown only while checked.
class UICheckBox : public UIWidget {
public:
    UICheckBox(const std::string& name, UIWidget* parent) : UIWidget(name, parent) {}

    int32_t processMessage(int32_t message) override;
    int32_t getType() override { return 2; }
    void updateDerived(float dt) override;
    void load(LuaScript2& script) override;

    bool isChecked() const { return mChecked; }
    void setChecked(bool value) { mChecked = value; }
    void toggle() { mChecked = !mChecked; }
    void setThumbName(const std::string& name) { mThumbName = name; }
    UIWidget* getThumb() const { return mThumb; }

private:
    bool mChecked = false;
    UIWidget* mThumb = nullptr;
    bool mThumbResolved = false;
    std::string mThumbName;
};

}  // namespace TK
