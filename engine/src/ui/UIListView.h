#pragma once
#include <cstdint>
#include <string>

#include "ui/FontPreset.h"
#include "ui/UIWidget.h"

namespace TK {

class Sprite;
class UIScrollArea;

// A selectable list: its lines are the children of its child scroll area. The release over a line
// of a press the list took, while no modal window covers it, selects the line, and the selection
// sprite is drawn over the selected line.
class UIListView : public UIWidget {
public:
    UIListView(const std::string& name, UIWidget* parent) : UIWidget(name, parent) {}
    ~UIListView() override;

    int32_t processMessage(int32_t message) override;
    int32_t getType() override { return 4; }
    void render() override;
    void updateDerived(float dt) override;
    void load(LuaScript2& script) override;

    // Keeps the area and adds it as a child (unless it lies in the list's tree already).
    void setScrollArea(UIScrollArea* area);
    UIScrollArea* getScrollArea() const { return mScrollArea; }
    // Takes over the preset's font reference and gives back the one held before.
    void setPreset(FontPreset& preset);
    const FontPreset& getPreset() const { return mPreset; }
    // Takes the sprite over; the one held before goes back to the sprite manager.
    void setSelectionSprite(Sprite* sprite);
    Sprite* getSelectionSprite() const { return mSelectionSprite; }
    int32_t getSelectedIndex() const { return mSelectedIndex; }
    void setSelectedIndex(int32_t index) { mSelectedIndex = index; }
    float getLineHeight() const { return mLineHeight; }
    void setLineHeight(float value) { mLineHeight = value; }

private:
    // The first line under the pointer becomes the selection (the pointer inside the list).
    void selectLineAt(const Vector2<float>& pointer);

    UIScrollArea* mScrollArea = nullptr;
    FontPreset mPreset;
    int32_t mSelectedIndex = -1;
    Sprite* mSelectionSprite = nullptr;
    float mLineHeight = 32.0f;
};

}  // namespace TK
