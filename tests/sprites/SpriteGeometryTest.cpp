// Geometry of sprites without a render device: what lands in the mesh and in the drawn quad.
#include <gtest/gtest.h>

#include "FastSprite.h"
#include "RenderData.h"
#include "Sprite.h"
#include "SpriteAnimation.h"
#include "SpriteTestSupport.h"
#include "VertexBuffer.h"

using TK::Color;
using TK::FastSprite;
using TK::Rect;
using TK::Sprite;
using V2 = TK::Vector2<float>;

namespace {

using spritestest::expectNear;
using spritestest::quadPos;
using spritestest::quadUV;

}  // namespace

TEST(SpriteGeometry, NullTextureGivesAnUntexturedThirtyTwoSquare) {
    Sprite s;
    EXPECT_TRUE(s.isDirty());
    s.setTexture(nullptr);
    EXPECT_EQ(s.getFrameRect(0), Rect(0, 0, 32, 32));
    EXPECT_EQ(s.getSize(), V2(32, 32));
    EXPECT_EQ(s.getRotationCenter(), V2(16, 16));
    EXPECT_EQ(s.getClipRect(), Rect(0, 0, 1024, 768));
    // Without a texture the texel scale is zero, and the drawn texture coordinates checked below
    // are (0, 0) at all four corners although the frame is 32 wide.
    EXPECT_EQ(s.getTexelScale(), V2(0, 0));
    EXPECT_EQ(s.getTextureCount(), 0u);
    EXPECT_EQ(s.getTexture(0), nullptr);
    EXPECT_EQ(s.getVertexColor(1, 1).argb, 0xFFFFFFFFu);
    s.render();
    for (unsigned k = 0; k < 4; ++k)
        EXPECT_EQ(quadUV(s.getQuad(), k), V2(0, 0));
    expectNear(quadPos(s.getQuad(), 2), V2(32, 32), "bottom-right");
}

TEST(SpriteGeometry, PositionScaleAndClockwiseRotationAboutTheCentre) {
    Sprite s;
    s.setTexture(nullptr);
    s.setPosition(10, 20).setScale(2, 1);
    s.updateScreenPositions();
    // Scale stretches from the position, not from the rotation centre: 10 + 32 * 2 = 74 and 20 +
    // 32 * 1 = 52.
    expectNear(s.getScreenPosition(1, 1), V2(74, 52), "scaled corner");

    // Scale and position go back to neutral so that the corners below show the rotation alone.
    s.setScale(1, 1).setPosition(0, 0).setAngle(90);
    s.updateScreenPositions();
    // Centre (16, 16): top-left turns to the top-right on a y-down screen.
    expectNear(s.getScreenPosition(0, 0), V2(32, 0), "top-left after 90");
    // Relative to the centre the corner is (16, -16). A clockwise quarter turn maps (x, y) to (-y,
    // x), which gives (16, 16), so (32, 32) on screen.
    expectNear(s.getScreenPosition(1, 0), V2(32, 32), "top-right after 90");
    EXPECT_FALSE(s.isDirty());
}

TEST(SpriteGeometry, SmallChangesDoNotCountUntilSomethingElseDoes) {
    Sprite s;
    s.setTexture(nullptr);
    // Recomputing clears the dirty flag a new sprite starts with; otherwise the checks below could
    // not tell whether a setter had raised it.
    s.updateScreenPositions();
    s.setPosition(0.0009f, 0.0009f);
    s.setAngle(0.0005f);
    s.setScale(1.0005f, 1.0f);
    EXPECT_FALSE(s.isDirty());
    s.render();
    // The tolerance is far tighter than the 0.0009 move, so a recompute that picked up the new
    // position would fail here.
    expectNear(s.getScreenPosition(0, 0), V2(0, 0), "old place still shown", 1e-6f);
    // The step is measured from the stored value: 0.0018 - 0.0009 = 0.0009 stays under 0.001,
    // although the sprite is by now 0.0018 away from where it was last drawn.
    s.setPosition(0.0018f, 0.0018f);  // accumulated, but each step below the threshold
    s.setAngle(0.0f);
    s.setScale(1.0f, 1.0f);
    EXPECT_FALSE(s.isDirty());
    // Setters below the threshold still store their values, so forcing a recompute is enough to
    // bring them on screen.
    s.invalidate();
    s.render();
    expectNear(s.getScreenPosition(0, 0), V2(0.0018f, 0.0018f), "stored values show at the next recompute", 1e-4f);

    Sprite t;
    t.setTexture(nullptr);
    t.updateScreenPositions();
    t.setPosition(0.001f, 0.0f);  // exactly 0.001 in one component counts
    EXPECT_TRUE(t.isDirty());
    t.updateScreenPositions();
    t.setSize(V2(32.0005f, 32.0f));  // size below the threshold: the grid is rewritten, not dirty
    EXPECT_FALSE(t.isDirty());
    EXPECT_FLOAT_EQ(t.getMeshPosition(1, 1).x, 32.0005f);
    t.setClipEnabled(true);
    EXPECT_TRUE(t.isDirty());
}

TEST(SpriteGeometry, RotationCentreAloneDoesNotMoveVertices) {
    Sprite s;
    s.setTexture(nullptr);
    s.setAngle(90);
    s.updateScreenPositions();
    // This is the top-left corner turned about the default centre (16, 16), so about (32, 0).
    const V2 before = s.getScreenPosition(0, 0);
    s.setRotationCenter(0, 0);
    s.render();
    // Exact equality is meant: the vertices must not have been recomputed at all, so the new
    // centre stays unseen until something else makes the sprite dirty.
    EXPECT_EQ(s.getScreenPosition(0, 0), before);
    s.invalidate();
    s.render();
    // The corner now coincides with the rotation centre, so the quarter turn leaves it at the
    // origin.
    expectNear(s.getScreenPosition(0, 0), V2(0, 0), "about the new centre");
}

TEST(SpriteGeometry, RenderTransformedIgnoresPlacementAndLeavesTheSpriteDirty) {
    Sprite s;
    s.setTexture(nullptr);
    s.setPosition(100, 100);
    TK::Matrix3 m(2, 0, 0, 0, 3, 0, 5, 7, 1);  // scale (2, 3), translate (5, 7)
    s.renderTransformed(m);
    // Row vectors with the translation in the last row: 32 * 2 + 5 = 69 and 32 * 3 + 7 = 103. The
    // position (100, 100) has no part in it.
    expectNear(s.getScreenPosition(1, 1), V2(69, 103), "transformed");
    // The vertices now hold the matrix's result. Staying dirty is what makes the next plain render
    // rebuild them from the sprite's own placement, 100 + 32 = 132.
    EXPECT_TRUE(s.isDirty());
    s.render();
    expectNear(s.getScreenPosition(1, 1), V2(132, 132), "own placement again");
}

TEST(SpriteGeometry, ClippingClampsVerticesOntoTheRectangle) {
    Sprite s;
    s.setTexture(nullptr);
    s.setClipRect(Rect(100, 0, 200, 50));
    s.setClipEnabled(true);
    // The sprite spans x 10 to 42, so both its left and right edges clamp to 100 and the quad
    // collapses to zero width instead of being dropped.
    s.setPosition(10, 10);  // wholly left of the rectangle
    s.render();
    for (unsigned k = 0; k < 4; ++k)
        EXPECT_EQ(quadPos(s.getQuad(), k).x, 100.0f) << k;
    EXPECT_EQ(quadPos(s.getQuad(), 2).y, 42.0f);  // y inside stays

    // Edges given the other way round clamp the same.
    s.setClipRect(Rect(200, 50, 100, 0));
    s.render();
    for (unsigned k = 0; k < 4; ++k)
        EXPECT_EQ(quadPos(s.getQuad(), k).x, 100.0f) << k;

    // A zero size gives no ratio (and no NaN) in the texel shift.
    s.setSize(V2(0, 0));
    s.invalidate();
    s.render();
    for (unsigned k = 0; k < 4; ++k) {
        EXPECT_FALSE(std::isnan(quadUV(s.getQuad(), k).x));
        EXPECT_FALSE(std::isnan(quadUV(s.getQuad(), k).y));
    }
}

TEST(SpriteGeometry, FramesAppendAndVertexAccessIsChecked) {
    Sprite s;
    s.setTexture(nullptr);
    // An index past the end appends one frame rather than leaving a gap: 7 becomes frame 1, and
    // the count is 2.
    s.setFrameRect(Rect(1, 2, 3, 4), 7, false);
    EXPECT_EQ(s.getFrameCount(), 2u);
    EXPECT_EQ(s.getFrameRect(1), Rect(1, 2, 3, 4));
    // Reading a frame outside the range, negative or past the end, yields an empty rectangle,
    // unlike vertex access, which ends the process.
    EXPECT_EQ(s.getFrameRect(-1), Rect());
    EXPECT_EQ(s.getFrameRect(2), Rect());
    // Passing true also rewrites the texel grid, so the last vertex takes the frame's right and
    // bottom edges.
    s.setFrameRect(Rect(8, 8, 24, 24), 0, true);
    EXPECT_EQ(s.getVertexUV(1, 1), V2(24, 24));

    s.setMeshPosition(V2(5, 6), 1, 0);
    EXPECT_TRUE(s.isDirty());
    s.setVertexColor(Color(1, 2, 3, 4), 0, 1);
    EXPECT_EQ(s.getVertexColor(0, 1).argb, Color(1, 2, 3, 4).argb);
}

TEST(SpriteGeometryDeathTest, CoordinatesOutsideTheGridAreFatal) {
    Sprite s;
    s.setTexture(nullptr);
    // A single cell has 2 x 2 vertices, so valid indices are 0 and 1. Each statement runs in a
    // child process, so the exit does not end the test itself.
    EXPECT_EXIT(s.setMeshPosition(V2(), 2, 1), ::testing::ExitedWithCode(255), "Bad coordinates specified");
    EXPECT_EXIT(s.setVertexUV(V2(), 0, 2), ::testing::ExitedWithCode(255), "Bad coordinates specified");
    EXPECT_EXIT(s.getVertexUV(0, 2), ::testing::ExitedWithCode(255), "Bad coordinates specified");
    EXPECT_EXIT(s.setVertexColor(Color(), 5, 5), ::testing::ExitedWithCode(255), "Bad coordinates specified");
}

TEST(SpriteGeometry, CopyHasItsOwnStorage) {
    Sprite s;
    s.setTexture(nullptr);
    s.setPosition(3, 4).setColor(Color(9, 8, 7, 6));
    Sprite copy(s);
    EXPECT_EQ(copy.getPosition(), V2(3, 4));
    EXPECT_EQ(copy.getVertexColor(1, 0).argb, Color(9, 8, 7, 6).argb);
    copy.setColor(Color(1, 1, 1, 1));
    // Recolouring the copy must not reach the original, which would happen if both shared one
    // vertex array.
    EXPECT_EQ(s.getVertexColor(1, 0).argb, Color(9, 8, 7, 6).argb);
    EXPECT_NE(copy.getMesh(), s.getMesh());
    copy.render();
    expectNear(quadPos(copy.getQuad(), 0), V2(3, 4), "copy draws at the copied place");
}

TEST(SpriteGeometry, BoundAnimationDrivesSpriteMembers) {
    Sprite s;
    s.setTexture(nullptr);
    TK::SpriteAnimation anim;
    s.bindAnimation(anim);
    anim.addFrame(1);
    anim.addFrame(1);
    // Key 0 is left unset and counts as (0, 0), so half way the position is (50, 0).
    anim.getParameterKey<V2>("pos", 1) = V2(100, 0);
    // Scale, centre and colour get equal keys at both ends, which leaves the position as the only
    // placement value that moves.
    anim.getParameterKey<V2>("scale", 0) = V2(1, 1);
    anim.getParameterKey<V2>("scale", 1) = V2(1, 1);
    anim.getParameterKey<V2>("rotCenter", 0) = V2(16, 16);
    anim.getParameterKey<V2>("rotCenter", 1) = V2(16, 16);
    anim.getParameterKey<Color>("color", 0) = Color(255, 0, 0, 255);
    anim.getParameterKey<Color>("color", 1) = Color(255, 0, 0, 255);
    anim.getParameterKey<Rect>("SrcRect0", 0) = Rect(0, 0, 8, 8);
    anim.getParameterKey<Rect>("SrcRect0", 1) = Rect(8, 0, 16, 8);
    // This clears the dirty flag, so that finding it set after the update is the callbacks' doing.
    s.updateScreenPositions();
    anim.update(0.5f);
    EXPECT_TRUE(s.isDirty());  // the callbacks invalidated it
    s.updateScreenPositions();
    expectNear(s.getScreenPosition(0, 0), V2(50, 0), "half way");
    EXPECT_EQ(s.getVertexColor(1, 1).getRed(), 252);  // colour blend of red with red at t = 0.5: 126 + 126
    // Rectangles are not blended; a blend at 0.5 would have given (4, 0, 12, 8).
    EXPECT_EQ(s.getFrameRect(0), Rect(0, 0, 8, 8));  // stepped
    EXPECT_EQ(s.getVertexUV(1, 1), V2(8, 8));         // texel grid followed the frame
    EXPECT_EQ(anim.findTrack("p0"), nullptr);          // no custom mesh: no per-vertex tracks
}

TEST(FastSpriteGeometry, RotationOnlyBeyondOneDegree) {
    FastSprite f;
    f.setTexture(nullptr);
    f.setAngle(0.9f);
    f.render();
    EXPECT_EQ(quadPos(f.getQuad(), 0), V2(0, 0));
    f.setAngle(1.1f);
    f.render();
    EXPECT_NE(quadPos(f.getQuad(), 0), V2(0, 0));
    // The limit applies to the size of the angle, not its sign: -90 is below 1 but still turns the
    // sprite.
    f.setAngle(-90.0f);
    f.render();
    // About the centre (16, 16), -90 turns the top-left corner to the bottom-left.
    expectNear(quadPos(f.getQuad(), 0), V2(0, 32), "counter-clockwise");
}

TEST(FastSpriteGeometry, ClippingAndTransformedCorners) {
    FastSprite f;
    f.setTexture(nullptr);
    EXPECT_EQ(f.getFrameRect(0), Rect(0, 0, 32, 32));
    EXPECT_EQ(f.getSize(), V2(32, 32));
    EXPECT_EQ(f.getTexelScale(), V2(0, 0));
    // The sprite spans y -100 to -68, so once clipping is on, both edges clamp to the rectangle's
    // top at 0.
    f.setPosition(V2(10, -100));  // wholly above
    f.setClipRect(Rect(0, 0, 100, 100));
    f.render();
    EXPECT_EQ(quadPos(f.getQuad(), 0).y, -100.0f);  // clip rectangle alone changes nothing
    f.setClipEnabled(true);
    f.render();
    for (unsigned k = 0; k < 4; ++k)
        EXPECT_EQ(quadPos(f.getQuad(), k).y, 0.0f) << k;

    FastSprite g;
    g.setTexture(nullptr);
    g.setPosition(V2(1, 2)).setScale(V2(2, 1)).setAngle(45);
    // Unlike Sprite, the placement counts here: the corner is (1 + 32 * 2, 2 + 32) = (65, 34), and
    // the translation (10, 20) takes it to (75, 54).
    g.renderTransformed(TK::Matrix3(1, 0, 0, 0, 1, 0, 10, 20, 1));
    // Placed corners (position, size and scale) transformed; the angle is ignored.
    expectNear(quadPos(g.getQuad(), 2), V2(75, 54), "bottom-right");
    EXPECT_EQ(g.getColor().argb, 0xFFFFFFFFu);
}
