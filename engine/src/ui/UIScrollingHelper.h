#pragma once
// Scrolling helpers of scene lists: the base, and the strip helper with its scroll bar. A strip
// is dragged with inertia, stepped by the wheel and scrolled by an optional scroll bar
// ("#scroll_bar", whose "#thumbs" marker names the nodes animated to show the position, and whose
// "#thumb" can be dragged along the track that starts at "#beginPos").
#include <utility>
#include <vector>

#include "Vector2.h"

namespace AE {
class ISceneNode;
}

namespace TK {

class UISceneList;

class ScrollingHelper {
public:
    explicit ScrollingHelper(UISceneList& owner) : mOwner(owner) {}
    virtual ~ScrollingHelper() = default;
    ScrollingHelper(const ScrollingHelper&) = delete;
    ScrollingHelper& operator=(const ScrollingHelper&) = delete;

    virtual void update(float dt) { (void)dt; }
    virtual void scrollStep(bool forward) { (void)forward; }
    virtual void scrollTo(float offset) { (void)offset; }

    bool isDragging() const { return mDragging; }
    void setDragging(bool dragging) { mDragging = dragging; }
    UISceneList& getOwner() const { return mOwner; }

    // Clamps the position along the axis into range - outside .. outside, cancels a running
    // snap-back and moves "#list" there.
    void setScrollPosition(Vector2<float> position);

protected:
    // The same clamp of the current position, the cross component set to 0 (snap-back kept).
    void reclamp();
    Vector2<float> listPosition() const;

    UISceneList& mOwner;
    bool mDragging = false;
};

class StripScrollingHelper;

class StripScrollBar {
public:
    // Null (with an "ERROR:" line) when the bar's animation has fewer than 2 or more than 4 key
    // frames or its "#thumbs" marker lists no node.
    static StripScrollBar* create(StripScrollingHelper& owner, AE::ISceneNode* node);

    // Shows the position on the segment nodes and runs the thumb.
    void step();
    // The zone (0 start over-scroll, 1 inside, 2 end over-scroll) and its fraction as animation time.
    void setThumbTime(float fraction, int zone);
    int getState() const { return mState; }
    AE::ISceneNode* getNode() const { return mNode; }
    float getEdgeTime() const { return mEdgeTime; }
    float getDuration() const { return mDuration; }
    float getTrackLength() const { return mTrackLength; }

private:
    StripScrollBar(StripScrollingHelper& owner, AE::ISceneNode* node) : mNode(node), mOwner(owner) {}
    void thumbStep();
    void setState(int state);

    AE::ISceneNode* mNode;
    StripScrollingHelper& mOwner;
    std::vector<std::pair<AE::ISceneNode*, bool>> mThumbs;
    float mEdgeTime = 0.0f;
    float mDuration = 0.0f;
    AE::ISceneNode* mThumb = nullptr;
    AE::ISceneNode* mBeginPos = nullptr;
    float mTrackLength = 0.0f;
    int mState = 0;
};

class StripScrollingHelper : public ScrollingHelper {
public:
    StripScrollingHelper(UISceneList& owner, AE::ISceneNode* scene);
    ~StripScrollingHelper() override;

    void update(float dt) override;
    // 24 pixels along the axis.
    void scrollStep(bool forward) override;
    // The position becomes -offset, kept within range .. 0.
    void scrollTo(float offset) override;

    StripScrollBar* getScrollBar() const { return mScrollBar; }
    const Vector2<float>& getVelocity() const { return mVelocity; }
    bool hasInertia() const { return mInertia; }

private:
    void dragStep(float dt);
    void inertiaStep(float dt);

    StripScrollBar* mScrollBar = nullptr;
    Vector2<float> mLastPointer;
    Vector2<float> mVelocity;
    bool mInertia = false;
};

// Shared by the helpers' buttons: the node's markers (and its children's, with recursive)
// stopped, then the transition "old>new" of the three looks played.
void playButtonTransition(AE::ISceneNode* node, int from, int to, bool recursive);
// The node holds the point (whole pixels).
bool nodeContains(AE::ISceneNode* node, const Vector2<float>& point);

}  // namespace TK
