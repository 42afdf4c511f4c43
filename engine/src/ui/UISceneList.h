#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "PressHold.h"
#include "ui/UIWidget.h"

namespace AE {
class ISceneNode;
}

namespace TK {

class ScrollingHelper;
class UISceneListItem;

// A scrollable list of items inside a scene. The scene's node "#list" holds the items (its
// position is the scroll position) and "#mask" is the visible window; children of "#list" named
// "#indent:N", "#outside:N", "#correctionTime:N", "#padding:X[/Y]" and "#area_scale:X[/Y]" set the
// layout. A scrolling helper (strip, or book for type 1) moves "#list"; an over-scrolled list
// snaps back. The pointer reaches the items' buttons while the list's tree is the top widget.
// Every node of an item (sprite, text, effect) draws clipped to the stencil mask above "#list".
// The list holds one press at a time (PressHold's rule): taken where it lands on the list while
// the list can be reached; its rows, its drag and its bars follow that press alone, and a row
// acts only on its release.
class UISceneList : public UIWidget {
public:
    // A scene without "#list" or "#mask" gives an inert list (with an "ERROR:" line).
    UISceneList(const std::string& name, AE::ISceneNode* scene, int32_t type, bool ownsScene, UIWidget* parent);
    // Deletes the items, the helper and an owned scene.
    ~UISceneList() override;

    bool hitTest(const Vector2<float>& point) override;
    void setVisible(bool value) override;
    int32_t getType() override { return 11; }
    void render() override;
    void updateDerived(float dt) override;
    void load(LuaScript2& script) override;
    void stateChanged(UIState* state) override;
    // 7: the helper's step forward, 8: backward; never claims the message.
    int32_t processMessage(int32_t message) override;

    // The number of items; an item without a node is not added.
    int32_t addItem(UISceneListItem* item);
    // Takes the item (and its node) out of the list without deleting it.
    void removeItem(UISceneListItem* item);
    void clearItems();
    int32_t getItemCount() const { return int32_t(mItems.size()); }
    UISceneListItem* getItem(int32_t index) const { return mItems[size_t(index)]; }

    void setScrollingFlags(int32_t flags) { mScrollingFlags = flags; }
    void setVertical(bool vertical) { mVertical = vertical; }

    // For the scrolling helpers.
    AE::ISceneNode* getScene() const { return mScene; }
    AE::ISceneNode* getListNode() const { return mListNode; }
    AE::ISceneNode* getMaskNode() const { return mMaskNode; }
    const Vector2<float>& getMaskSize() const { return mMaskSize; }
    const Vector2<float>& getContentSize() const { return mContentSize; }
    const Vector2<float>& getPadding() const { return mPadding; }
    float getIndent() const { return mIndent; }
    int32_t getScrollingFlags() const { return mScrollingFlags; }
    float getRange() const { return mRange; }
    float getOutside() const { return mOutside; }
    float getCorrectionTime() const { return mCorrectionTime; }
    float getCorrectionTimer() const { return mCorrectionTimer; }
    void setCorrectionTimer(float seconds) { mCorrectionTimer = seconds; }
    bool isVertical() const { return mVertical; }
    bool isPressMoved() const { return mPressMoved; }
    // The list's press is down (it began on the list, which can still be reached).
    bool isPressHeld() const { return isHeld(mPressStep); }
    // The list's press was let go in this frame, the list still reached.
    bool isPressReleased() const { return mPressStep == PressStep::Released; }
    bool canScroll() const;
    ScrollingHelper* getScrollingHelper() const { return mScrollingHelper; }
    UISceneListItem* getPressedItem() const { return mPressedItem; }
    int32_t getListType() const { return mType; }
    // Whether the mask node holds the point (whole pixels).
    bool maskContains(const Vector2<float>& point) const;

private:
    void readSettings();
    void layout();
    void snapBack(float dt);

    int32_t mType;
    ScrollingHelper* mScrollingHelper = nullptr;
    AE::ISceneNode* mScene;
    AE::ISceneNode* mMaskNode = nullptr;
    AE::ISceneNode* mListNode = nullptr;
    std::vector<UISceneListItem*> mItems;
    UISceneListItem* mPressedItem = nullptr;
    Vector2<float> mPadding;
    float mIndent = 0.0f;
    Vector2<float> mMaskSize;
    Vector2<float> mContentSize;
    int32_t mScrollingFlags = 0;
    float mRange = 0.0f;
    bool mVertical = true;
    float mOutside = 0.0f;
    float mCorrectionTime = 0.25f;
    float mCorrectionTimer = 0.0f;
    float mCorrectionStart = 0.0f;
    float mCorrectionEnd = 0.0f;
    bool mPressMoved = false;
    Vector2<float> mPressPoint;
    PressHold mPress;
    PressStep mPressStep = PressStep::None;
    bool mOwnsScene;
};

// Along the list's axis: y when vertical, x otherwise.
inline float along(const Vector2<float>& v, bool vertical) { return vertical ? v.y : v.x; }
inline void setAlong(Vector2<float>& v, bool vertical, float value) { (vertical ? v.y : v.x) = value; }

}  // namespace TK
