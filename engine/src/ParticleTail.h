#pragma once
// A ribbon that follows one particle: a ring of quads laid along its recent path, textured with
// the emitter's sprite frame so that a fixed-width head part of the frame sits at the particle
// and the rest stretches along the body, and shortened from its far end at a fade speed.
#include <vector>

#include "Vector2.h"

namespace TK {

class Sprite;
struct ParticleTailBlock;

// One quad of a tail: A and D at the start (left and right of the centre line), B and C at the
// end; u0 and u1 the texture x of the start and end edges in texture pixels from the frame's left.
struct TailSegment {
    Vector2<float> normal;
    Vector2<float> start, end;
    Vector2<float> a, b, c, d;
    float u0 = 0.0f, u1 = 0.0f;
    Vector2<float> offset;
    Vector2<float> direction;
    Vector2<float> unit;
    float length = 0.0f;

    TailSegment() = default;
    TailSegment(const Vector2<float>& s, const Vector2<float>& e, float uStart, float uEnd)
        : start(s), end(e), u0(uStart), u1(uEnd) {}

    void computeDirection(float width);
    void computeCorners(const TailSegment& previous, const TailSegment& next, float width);
    void computeEndCorners(const TailSegment& next, float width);

private:
    void foldCorners();
};

class ParticleTail {
public:
    ParticleTail() = default;
    ParticleTail(const ParticleTail&) = delete;
    ParticleTail& operator=(const ParticleTail&) = delete;

    // Keeps the sprite and the block and sizes the ring from the block's capacity (at least 3).
    void init(Sprite* sprite, const ParticleTailBlock* block);
    void reset() {
        mCount = 0;
        mHead = 0;
    }
    void setWidth(float width) { mWidth = width; }
    // Follows the head to position head (in drawing coordinates) after dt seconds.
    void update(float dt, const Vector2<float>& head);
    // Draws the segments with the sprite the emitter configured for this particle.
    void render(Sprite* sprite);

    int getCount() const { return mCount; }
    int getHead() const { return mHead; }
    int getCapacity() const { return static_cast<int>(mSegments.size()); }
    float getTotalLength() const { return mTotalLength; }
    const Vector2<float>& getAnchor() const { return mAnchor; }
    // Segment k steps behind the head (0 is the head segment).
    const TailSegment& segmentBehindHead(int k) const { return mSegments[ring(mHead - k)]; }

private:
    int ring(int i) const {
        const int n = static_cast<int>(mSegments.size());
        return ((i % n) + n) % n;
    }
    void buildFront(const Vector2<float>& head, const Vector2<float>& dir);

    Sprite* mSprite = nullptr;
    std::vector<TailSegment> mSegments;
    const ParticleTailBlock* mBlock = nullptr;
    int mCount = 0;
    int mHead = 0;
    float mWidth = 0.0f;
    float mTotalLength = 0.0f;
    bool mMoved = false;
    Vector2<float> mAnchor;
    Vector2<float> mPreviousHead;
    // Direction from the anchor to the head at the last update where they differed.
    Vector2<float> mDirection{1.0f, 0.0f};
};

}  // namespace TK
