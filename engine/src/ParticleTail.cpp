/*
 * Draws a ribbon behind a moving particle from a ring of quads. mHead is the newest slot, mCount
 * the number in use, and older segments lie at mHead - k. Each update rebuilds the front around
 * the head, fades the oldest end, spreads the texture along what remains, and only then adds a
 * segment if the head has gone far enough. Directions must be computed before corners, because
 * corners are joined using the neighbours' offsets.
 */
#include "ParticleTail.h"

#include <algorithm>
#include <cmath>

#include "ParticleEmitter.h"
#include "Sprite.h"

namespace TK {

namespace {

Vector2<float> normalised(Vector2<float> v) { return v.normalize(); }

}  // namespace

void TailSegment::computeDirection(float width) {
    direction = end - start;
    length = direction.length();
    // A degenerate length becomes 1 so that the division stays finite. Normally direction (10, 0)
    // with width 5 gives unit (1, 0) and offset (0, 5).
    if (length < 0.0001f || length > 10000000.0f)
        length = 1.0f;
    unit = direction / length;
    offset = Vector2<float>(-unit.y, unit.x) * width;
}

void TailSegment::foldCorners() {
    const Vector2<float> ad = a - d;
    // n is perpendicular to the start edge and points along the segment: a = (0, 5) and d = (0,
    // -5) give n = (10, 0). An end corner behind that edge, such as b = (-1, 5), pulls its start
    // corner onto itself, so the quad shrinks to a triangle instead of crossing over.
    const Vector2<float> n(ad.y, -ad.x);
    if ((b - a).dot(n) < 0.0f)
        a = b;
    if ((c - d).dot(n) < 0.0f)
        d = c;
    normal = n;
}

void TailSegment::computeCorners(const TailSegment& previous, const TailSegment& next, float width) {
    // Adding both offsets gives the middle direction of the bend, so neighbouring quads meet
    // there. A segment passed as its own neighbour gets a plain square end.
    const Vector2<float> q = normalised(previous.offset + offset) * width;
    const Vector2<float> s = normalised(next.offset + offset) * width;
    const Vector2<float> base = start + unit * 0.1f;
    a = base + q;
    d = base - q;
    b = end + s;
    c = end - s;
    foldCorners();
}

// Leaves the start corners alone, so the joint with the older segment does not move.
void TailSegment::computeEndCorners(const TailSegment& next, float width) {
    const Vector2<float> s = normalised(next.offset + offset) * width;
    b = end + s;
    c = end - s;
    foldCorners();
}

void ParticleTail::init(Sprite* sprite, const ParticleTailBlock* block) {
    mSprite = sprite;
    mBlock = block;
    // At least three slots are needed: buildFront writes the head and the two before it, and a new
    // tail fills slots 0 to 2. The block is kept by pointer and must outlive the tail.
    mSegments.assign(static_cast<size_t>(std::max(3, block ? block->capacity : 3)), TailSegment());
    mCount = 0;
    mHead = 0;
}

void ParticleTail::buildFront(const Vector2<float>& head, const Vector2<float>& dir) {
    const float w = mBlock->frameSize.x;
    const float ht = static_cast<float>(mBlock->headSizeTex);
    const int i1 = ring(mHead - 1);
    const int i2 = ring(i1 - 1);
    const Vector2<float> half = dir * static_cast<float>(mBlock->headSize) * 0.5f;
    TailSegment& front = mSegments[mHead];
    // The front is centred on the head and takes the last headSizeTex of the frame: with width 64
    // and 16 for the head it covers 48 to 64, and the link behind it 38 to 48.
    front = TailSegment(head - half, head + half, w - ht, w);
    mSegments[i1] = TailSegment(mAnchor - dir * 0.1f, front.start, w - ht - 10.0f, w - ht);
    mSegments[i1].computeDirection(mWidth);
    mSegments[i2].computeDirection(mWidth);
    front.computeDirection(mWidth);
    front.computeCorners(front, front, mWidth);
    mSegments[i1].computeCorners(mSegments[i2], mSegments[i1], mWidth);
    mSegments[i2].computeEndCorners(mSegments[i1], mWidth);
}

void ParticleTail::update(float dt, const Vector2<float>& head) {
    if (!mBlock || mSegments.empty())
        return;
    mHead = ring(mHead);
    const Vector2<float> d = head - mAnchor;
    const float dist = d.length();
    // A head sitting on its anchor has no direction of its own: keep the last one.
    if (dist > 0.0f)
        mDirection = d / dist;
    const Vector2<float> dir = mDirection;
    const float headSize = static_cast<float>(mBlock->headSize);
    const int capacity = getCapacity();

    bool advance = false;
    if (mCount < capacity && mMoved) {
        buildFront(head, dir);
        // Only noted here, because moving mHead now would shift the indices the fading below
        // relies on. With headSize 20 and minDistance 10 the head must be more than 21 from the
        // anchor.
        advance = dist > headSize * 0.5f + mBlock->minDistance + 1.0f;
    }

    float fade = mBlock->fadeSpeed;
    // The head's speed is unknown over no time: keep the plain fade speed then.
    if (mCount > mBlock->maxSegments && dt > 0.0f)
        fade = std::max((mPreviousHead - head).length() / dt * 0.9f, mBlock->fadeSpeed);

    if (mCount > 0) {
        float r = fade * dt;
        int rounds = 0;
        int o = ring(mHead - mCount + 1);
        // Segments eaten whole are dropped and the rest shortens the next: r = 25 over lengths 10
        // and 20 removes the first and cuts 15 from the second.
        while (!(r < mSegments[o].length) && rounds <= mCount) {
            --mCount;
            r -= mSegments[o].length;
            ++rounds;
            o = ring(mHead - mCount + 1);
        }
        TailSegment& oldest = mSegments[o];
        oldest.start += oldest.unit * r;
        oldest.computeDirection(mWidth);
        oldest.computeCorners(oldest, mSegments[ring(o + 1)], mWidth);

        mTotalLength = 0.0f;
        for (int k = 1; k <= mCount - 1; ++k)
            mTotalLength += mSegments[ring(mHead - k)].length;
        const float w = mBlock->frameSize.x;
        const float body = w - static_cast<float>(mBlock->headSizeTex);
        float u = body;
        float run = 0.0f;
        // Runs from the newest body segment to the oldest, mapping length to texture. With body 48
        // and lengths 10 and 30, the first covers 48 to 36 and the second 36 to 0.
        for (int k = 1; k <= mCount - 1; ++k) {
            TailSegment& s = mSegments[ring(mHead - k)];
            s.u1 = u;
            run += s.length;
            u = mTotalLength > 0.0f ? body - (run / mTotalLength) * body : body;
            s.u0 = u;
        }
    }

    if (advance) {
        ++mCount;
        ++mHead;
        // The new anchor is the back of the front quad, and buildFront then turns the old front's
        // slot into the link between them.
        mAnchor = head - dir * 0.5f * headSize;
        if (mHead == capacity)
            mHead = 0;
        buildFront(head, dir);
    }

    mMoved = true;
    // mPreviousHead stays put on a small step, so slow movement adds up: 0.06 a frame is noticed
    // on the second frame.
    if (std::fabs(mPreviousHead.x - head.x) <= 0.1f && std::fabs(mPreviousHead.y - head.y) <= 0.1f) {
        mMoved = false;
        return;
    }
    mPreviousHead = head;
    // A new or fully faded tail starts again as three empty segments at the head, enough for
    // buildFront to have its two older neighbours.
    if (mCount <= 1) {
        mHead = 2;
        for (int i = 0; i < 3; ++i)
            mSegments[i] = TailSegment(head, head, 0.0f, 0.0f);
        mAnchor = head;
        mCount = 3;
        mTotalLength = 0.0f;
    }
}

void ParticleTail::render(Sprite* sprite) {
    // The four corners written below are those of a one-cell mesh, so a sprite with another grid
    // is not drawn.
    if (mCount < 2 || !sprite || !mBlock || sprite->getSizeX() != 1 || sprite->getSizeY() != 1)
        return;
    const Vector2<float> origin = mBlock->frameOrigin;
    const float ht = mBlock->frameSize.y;
    // Corners are in drawing coordinates already: the sprite adds no transform of its own.
    sprite->setPosition(0.0f, 0.0f);
    sprite->setRotationCenter(0.0f, 0.0f);
    sprite->setScale(1.0f, 1.0f);
    sprite->setAngle(0.0f);
    for (int i = 0; i < mCount; ++i) {
        // Goes from the oldest segment to the front, so newer quads are drawn over older ones.
        const TailSegment& s = mSegments[ring(mHead - (mCount - 1 - i))];
        sprite->setMeshPosition(s.a, 0, 0).setVertexUV(Vector2<float>(s.u0 + origin.x, origin.y), 0, 0);
        sprite->setMeshPosition(s.b, 1, 0).setVertexUV(Vector2<float>(s.u1 + origin.x, origin.y), 1, 0);
        sprite->setMeshPosition(s.c, 1, 1).setVertexUV(Vector2<float>(s.u1 + origin.x, ht + origin.y), 1, 1);
        sprite->setMeshPosition(s.d, 0, 1).setVertexUV(Vector2<float>(s.u0 + origin.x, ht + origin.y), 0, 1);
        sprite->render();
    }
}

}  // namespace TK
