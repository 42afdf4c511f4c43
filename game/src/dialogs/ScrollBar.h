#pragma once
// A slider made of scene nodes, used for the volume settings of the menus and the options.
//
// The bar is a scene node whose animation gives the bar's length in time. Under it, "#thumb" (or
// "#thumb1") is the knob: its first and last key frames on the bar's axis ("posX", or "posY" for a
// bar with a marker "#ver") are the two ends of the track. The bar's marker "#thumbs" names the
// nodes that show the value: each is put at the time length x value of its animation. A press
// that begins on the active bar holds it: while it is held the pointer's place on the axis sets
// the value (0 at the first end, 1 at the last; beyond them, the end) and the listener is told.
// The hold ends with the press, or when the bar stops being active.
#include <string>

#include "PressHold.h"

namespace AE {
class ISceneNode;
class Marker;
}  // namespace AE

class ScrollBar;

// Told when the player moves a bar.
class ScrollBarListener {
public:
    virtual ~ScrollBarListener() = default;
    virtual void scrolled(ScrollBar* bar, float value) = 0;
};

class ScrollBar {
public:
    // A null root gives a bar that never moves.
    explicit ScrollBar(AE::ISceneNode* root);
    ScrollBar(const ScrollBar&) = delete;
    ScrollBar& operator=(const ScrollBar&) = delete;

    // Shows the value (clamped to 0..1); the listener is not told.
    void setValue(float value);
    float getValue() const { return mValue; }
    void setActive(bool active) { mActive = active; }
    bool isActive() const { return mActive; }
    // A press that began on the bar holds it.
    bool isHeld() const { return mPress.isTaken(); }
    void setListener(ScrollBarListener* listener) { mListener = listener; }
    // The drag, once per frame.
    void update(float dt);

    // The value of a pointer at p on the axis for the track from first to last: the share of the
    // way, clamped to 0..1; a track without length (or a value that is not a number) gives 0.
    static float valueAt(float p, float first, float last);

    AE::ISceneNode* getRoot() const { return mRoot; }
    AE::ISceneNode* getThumb() const { return mThumb; }
    bool isVertical() const { return mVertical; }
    float getLength() const { return mLength; }

private:
    void showValue();

    AE::ISceneNode* mRoot = nullptr;
    AE::ISceneNode* mThumb = nullptr;
    AE::Marker* mThumbs = nullptr;
    float mLength = 0.0f;
    bool mVertical = false;
    float mValue = 0.0f;
    bool mActive = false;
    TK::PressHold mPress;
    ScrollBarListener* mListener = nullptr;
};
