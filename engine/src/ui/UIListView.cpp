/*
 * Turns clicks on the rows of a scroll area into a selected index and marks that row with a
 * sprite. The press is claimed through the UI manager, and the release picks the row.
 * updateDerived then fits the index to the rows and places the sprite, while render only draws it,
 * so a new selection shows in place after the next update.
 */
#include "ui/UIListView.h"

#include <algorithm>

#include "Sprite.h"
#include "SpriteManager.h"
#include "ui/UIButton.h"
#include "ui/UIController.h"
#include "ui/UIFontManager.h"
#include "ui/UIManager.h"
#include "ui/UIScrollArea.h"

namespace TK {

UIListView::~UIListView() {
    if (UIFontManager* fonts = UIFontManager::instancePointer())
        if (UIFont* font = mPreset.takeFont())
            fonts->releaseFont(font);
    // Passing null makes the held sprite count as replaced, which sends it back to the sprite
    // manager.
    setSelectionSprite(nullptr);
}

void UIListView::setScrollArea(UIScrollArea* area) {
    mScrollArea = area;
    // An area described deeper in the list's tree stays where it is.
    if (area && !isAncestorOf(area))
        addChild(area);
}

void UIListView::setPreset(FontPreset& preset) {
    // Taken out before the assignment below overwrites the field, or the old font could no longer
    // be given back.
    UIFont* old = mPreset.takeFont();
    mPreset = preset;
    mPreset.font = preset.takeFont();
    if (old && old != mPreset.font)
        if (UIFontManager* fonts = UIFontManager::instancePointer())
            fonts->releaseFont(old);
}

void UIListView::setSelectionSprite(Sprite* sprite) {
    if (mSelectionSprite && mSelectionSprite != sprite)
        if (SpriteManager<Sprite>* sprites = SpriteManager<Sprite>::instancePointer())
            sprites->destroySprite(mSelectionSprite);
    mSelectionSprite = sprite;
}

int32_t UIListView::processMessage(int32_t message) {
    UIManager* manager = UIManager::getInstance();
    switch (UIMessage::kind(message)) {
    case UIMessage::LeftPressed:
        manager->takePress(this);
        break;
    case UIMessage::RightPressed:
        manager->takeRightPress(this);
        break;
    case UIMessage::LeftDown:
        if (manager->ownsReachablePress(this))
            setState("onPress");
        break;
    case UIMessage::LeftReleased:
        // Runs even when nothing gets selected, because it also gives up the capture.
        if (manager->endPress(this))
            selectLineAt(manager->getController()->getPointerPosition());
        break;
    default:
        break;
    }
    return 1;
}

void UIListView::selectLineAt(const Vector2<float>& pointer) {
    // The list is tested first, since a line scrolled out of view may still lie under a pointer
    // outside the list. A release that hits no line keeps the old selection.
    if (!mScrollArea || !hitTest(pointer))
        return;
    const std::vector<UIWidget*>& lines = mScrollArea->getChildren();
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i]->hitTest(pointer)) {
            mSelectedIndex = int32_t(i);
            playClickSound();
            return;
        }
}

void UIListView::updateDerived(float) {
    if (!mScrollArea)
        return;
    const Vector2<float> view = mScrollArea->getViewSize();
    mSize = view;
    const std::vector<UIWidget*>& lines = mScrollArea->getChildren();
    if (mSelectedIndex < 0 || !mSelectionSprite || lines.empty())
        return;
    // With 5 lines an index of 7 becomes 4. The empty list has returned above, so the result is at
    // least 0.
    mSelectedIndex = std::min<int32_t>(mSelectedIndex, int32_t(lines.size()) - 1);
    const Vector2<float> spriteSize = mSelectionSprite->getSize();
    const Vector2<float> line = lines[size_t(mSelectedIndex)]->getAbsolutePosition();
    // Centres the sprite on the row: a view 200 wide and a sprite 180 wide give an offset of 10.
    mSelectionSprite->setPosition(line + Vector2<float>(view.x / 2.0f - spriteSize.x / 2.0f,
                                                        mLineHeight / 2.0f - spriteSize.y / 2.0f));
    mSelectionSprite->setClipEnabled(true);
    // Cuts the sprite at the edge of the area when its row is partly scrolled out.
    mSelectionSprite->setClipRect(mScrollArea->getClipRect());
}

void UIListView::render() {
    if (mSelectedIndex < 0 || !mSelectionSprite)
        return;
    mSelectionSprite->setColor(Color(1.0f, 1.0f, 1.0f, std::clamp(mTransparency, 0.0f, 1.0f)));
    mSelectionSprite->render();
}

void UIListView::load(LuaScript2& script) {
    UIManager* manager = UIManager::getInstance();
    manager->loadWidgetProperties(this, script);
    manager->loadListViewProperties(this, script);
}

}  // namespace TK
