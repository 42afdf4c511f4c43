/*
 * Exercises an animation as a list of frame durations plus named tracks that hold one key per
 * frame. Parameters are bound to fields first, then frames are added by hand or loaded from a Lua
 * table. An update advances the time, finds the current frame, the next one and the fraction
 * between them, and lets the tracks write the blended keys into the bound fields. The tests check
 * that path at frame boundaries, at the end of the animation, when looping or stopped, and for
 * input that fails to load.
 */
#include <gtest/gtest.h>

#include <string>

#include "LuaScript2.h"
#include "SpriteAnimation.h"

using TK::Color;
using TK::Rect;
using TK::SpriteAnimation;
using V2 = TK::Vector2<float>;

namespace {

// Frame i gets the key i * 10, so the value read from the field tells which frames were blended.
// The field passed in is not bound to the returned copy, so callers have to bind it again before
// update can write to it.
SpriteAnimation framed(std::initializer_list<float> durations, float* field) {
    SpriteAnimation anim;
    anim.bindParameter<float>("value", field, true);
    int i = 0;
    for (float d : durations) {
        anim.addFrame(d);
        // The frame has to be added first, because addFrame creates the key that this reference
        // points to and an index without a key is fatal.
        anim.getParameterKey<float>("value", static_cast<unsigned>(i)) = static_cast<float>(i * 10);
        ++i;
    }
    return SpriteAnimation(anim);  // exercises the copy (tracks cloned, nothing bound)
}

struct Located {
    unsigned frame, next;
    float t;
};

Located locateAt(SpriteAnimation& anim, float time) {
    anim.setTime(time);
    Located l{};
    anim.locate(&l.frame, &l.next, &l.t);
    return l;
}

// Runs a Lua chunk and opens the global table `table` in it.
void loadChunk(TK::LuaScript2& script, const std::string& text, const char* table) {
    // The ASSERT macros return without a value, so this helper has to be void. A failure leaves
    // the helper but does not end the calling test.
    ASSERT_TRUE(script.loadBuffer(text.data(), text.size(), "test"));
    ASSERT_TRUE(script.openTable(table));
}

}  // namespace

TEST(SpriteAnimation, FrameSearchAtBoundaries) {
    float f = 0;
    SpriteAnimation anim;
    anim.bindParameter<float>("value", &f, true);
    anim.addFrame(1);
    anim.addFrame(2);
    anim.addFrame(1);
    EXPECT_FLOAT_EQ(anim.getTotalDuration(), 4.0f);
    struct Case {
        float time;
        unsigned frame, next;
        float t;
    };
    // With durations 1, 2, 1 the frames start at 0, 1 and 3. Time 1.5 is in frame 1 at (1.5 - 1) /
    // 2 = 0.25, and time 1.0 already belongs to frame 1, not to the end of frame 0. The last frame
    // has no successor, so next repeats it, and times past the total end up at t = 1.
    const Case cases[] = {
        {0.0f, 0, 1, 0.0f}, {1.5f, 1, 2, 0.25f}, {1.0f, 1, 2, 0.0f},
        {3.5f, 2, 2, 0.5f}, {4.0f, 2, 2, 1.0f},  {9.0f, 2, 2, 1.0f},
    };
    for (const Case& c : cases) {
        Located l = locateAt(anim, c.time);
        EXPECT_EQ(l.frame, c.frame) << c.time;
        EXPECT_EQ(l.next, c.next) << c.time;
        EXPECT_FLOAT_EQ(l.t, c.t) << c.time;
    }
}

TEST(SpriteAnimation, ZeroLengthFrames) {
    float f = 0;
    SpriteAnimation anim;
    anim.bindParameter<float>("value", &f, true);
    anim.addFrame(1);
    anim.addFrame(0);
    anim.addFrame(1);
    Located l = locateAt(anim, 1.0f);  // the zero-length frame 1 is skipped
    EXPECT_EQ(l.frame, 2u);

    SpriteAnimation tail;
    tail.bindParameter<float>("value", &f, true);
    tail.addFrame(1);
    tail.addFrame(0);
    // Here the zero-length frame is the last, so the search must settle on it. The fraction has to
    // be 1 and cannot come from dividing by the duration, which is 0.
    l = locateAt(tail, 1.0f);
    EXPECT_EQ(l.frame, 1u);
    EXPECT_EQ(l.next, 1u);
    EXPECT_FLOAT_EQ(l.t, 1.0f);
}

TEST(SpriteAnimation, UpdateAppliesLoopsAndFinishes) {
    float field = -1;
    SpriteAnimation anim = framed({1, 2, 1}, &field);
    anim.bindParameter<float>("value", &field, true);  // keys 0, 10, 20

    anim.update(1.5f);  // frame 1 (10) to frame 2 (20) at 0.25
    EXPECT_FLOAT_EQ(field, 12.5f);
    EXPECT_TRUE(anim.isPlaying());
    EXPECT_FALSE(anim.isFinished());

    // 1.5 + 10 is past the total of 4. Without looping the last key is held, and the animation
    // counts as finished.
    anim.update(10.0f);
    EXPECT_FLOAT_EQ(field, 20.0f);
    EXPECT_TRUE(anim.isFinished());
    EXPECT_FALSE(anim.isPlaying());

    // Setting the time back is enough to leave the finished state; no play call is needed. 3.9 +
    // 0.3 = 4.2 wraps to 0.2, which is frame 0 between keys 0 and 10 and gives 2. The subtraction
    // is not exact in floats, hence the tolerance.
    anim.setLoop(true);
    anim.setTime(3.9f);
    anim.update(0.3f);
    EXPECT_NEAR(anim.getTime(), 0.2f, 1e-5f);
    EXPECT_NEAR(field, 2.0f, 1e-4f);
    EXPECT_FALSE(anim.isFinished());

    anim.setTime(4.0f);
    // Wrapping starts beyond the total, not at it. At exactly 4.0 the animation is no longer
    // playing even though looping is on.
    anim.update(0.0f);  // exactly the total is kept
    EXPECT_FLOAT_EQ(anim.getTime(), 4.0f);
    EXPECT_FALSE(anim.isPlaying());

    anim.setTime(-5.0f);
    EXPECT_EQ(anim.getTime(), 0.0f);
}

TEST(SpriteAnimation, StopKeepsTimeButStillWritesAndSpeedScalesTime) {
    float field = -1;
    SpriteAnimation anim = framed({1, 1}, &field);
    anim.bindParameter<float>("value", &field, true);
    anim.setTime(0.5f);
    anim.stop();
    // The 0.25 is dropped while stopped, but the tracks are still applied at time 0.5, halfway
    // between keys 0 and 10, so the field becomes 5.
    anim.update(0.25f);
    EXPECT_FLOAT_EQ(anim.getTime(), 0.5f);
    EXPECT_FLOAT_EQ(field, 5.0f);
    EXPECT_FALSE(anim.isPlaying());

    anim.play();
    anim.setSpeedCoef(2.0f);
    anim.setTime(0.0f);
    anim.update(0.5f);
    EXPECT_FLOAT_EQ(anim.getTime(), 1.0f);
}

TEST(SpriteAnimation, AddFrameKeepsOneKeyPerFrame) {
    float a = 0;
    V2 v;
    SpriteAnimation anim;
    anim.bindParameter<float>("a", &a, true);
    anim.bindParameter<V2>("v", &v, true);
    anim.addFrame(1);
    EXPECT_EQ(anim.getParameterKey<float>("a", 0), 0.0f);
    anim.getParameterKey<float>("a", 0) = 5.0f;
    anim.addFrame(2, -1);  // copy of the last key
    EXPECT_EQ(anim.getParameterKey<float>("a", 1), 5.0f);
    anim.getParameterKey<float>("a", 1) = 9.0f;
    // Duration and keys are inserted at the same index so that they stay aligned. The durations go
    // 1, 2 to 3, 1, 2 and then 3, 1, 2, 4, while the keys of "a" go 5, 9 to 5, 5, 9 and then 5, 5,
    // 9, 9.
    anim.addFrame(3, 0);  // copy of key 0 inserted before it
    anim.addFrame(4, 99);  // past the end: appended
    for (auto* track : anim.getTracks())
        EXPECT_EQ(track->getKeyCount(), 4u) << track->getName();
    EXPECT_EQ(anim.getDurations(), std::vector<float>({3, 1, 2, 4}));
    EXPECT_FLOAT_EQ(anim.getTotalDuration(), 10.0f);
    EXPECT_EQ(anim.getParameterKey<float>("a", 0), 5.0f);
    EXPECT_EQ(anim.getParameterKey<float>("a", 3), 9.0f);

    anim.clearFrames();
    EXPECT_EQ(anim.getFrameCount(), 0u);
    EXPECT_EQ(anim.getTotalDuration(), 0.0f);
    for (auto* track : anim.getTracks())
        EXPECT_EQ(track->getKeyCount(), 0u);
    anim.update(1.0f);  // no frames: nothing happens
}

TEST(SpriteAnimation, SharedTrackAndCallbacks) {
    float a = 0, b = 0;
    int calls = 0;
    struct Count : TK::IFunction {
        int* n;
        explicit Count(int* p) : n(p) {}
        void call() override { ++*n; }
    };
    SpriteAnimation anim;
    anim.bindParameter<float>("x", &a, true);
    anim.bindParameter<float>("x", &b, false);  // same track: the flag is the last one given
    EXPECT_EQ(anim.getTracks().size(), 1u);
    // On success the animation takes the callback over, and its track deletes it, so it is created
    // with new. The refused one below stays with the caller and can therefore live on the stack.
    EXPECT_TRUE(anim.addParameterFunction("x", new Count(&calls)));
    Count orphan(&calls);
    EXPECT_FALSE(anim.addParameterFunction("missing", &orphan));
    anim.addFrame(1);
    anim.addFrame(1);
    anim.getParameterKey<float>("x", 1) = 8.0f;
    // The track has two targets but runs its callback once per update, and the refused callback
    // must not add to the count.
    anim.update(0.5f);
    EXPECT_EQ(a, 0.0f);  // stepped: key of frame 0
    EXPECT_EQ(b, 0.0f);
    EXPECT_EQ(calls, 1);

    anim.setCurved(true);
    EXPECT_TRUE(anim.getTracks()[0]->isCurved());
    float c = 0;
    anim.bindParameter<float>("y", &c, true);
    EXPECT_TRUE(anim.findTrack("y")->isCurved());  // new tracks take the animation's flag
}

// EXPECT_EXIT runs its statement in a child process, so the failed bind of "x" as a vector leaves
// this animation unchanged for the next check. With one frame added, key 0 is valid and index 1 is
// the first bad one.
TEST(SpriteAnimationDeathTest, TypeAndLookupErrorsAreFatal) {
    float f = 0;
    V2 v;
    SpriteAnimation anim;
    anim.bindParameter<float>("x", &f, true);
    anim.addFrame(1);
    EXPECT_EXIT(anim.bindParameter<V2>("x", &v, true), ::testing::ExitedWithCode(255), "Bad type specified");
    EXPECT_EXIT(anim.getParameterKey<float>("nope", 0), ::testing::ExitedWithCode(255),
                "Failed to find parameter with specified name");
    EXPECT_EXIT(anim.getParameterKey<float>("x", 1), ::testing::ExitedWithCode(255), "Bad frameid specified");
}

TEST(SpriteAnimation, LoadsFramesFromLuaTable) {
    TK::LuaScript2 script;
    loadChunk(script, R"(
        walk = { Animation = { loop = 1, speedCoef = 2,
          Frames = {
            { duration = 1, pos = {0, 0}, angle = 0, color = {255, 255, 255, 255}, SrcRect0 = {0, 0, 16, 16} },
            { duration = 1, pos = {10, 20}, angle = 90, color = {0, 0, 0, 255}, SrcRect0 = {16, 0, 32, 16} },
          } } }
    )", "walk");
    V2 pos;
    float angle = 0;
    V2 scale(7, 7);
    Rect frame;
    Color color;
    SpriteAnimation anim;
    anim.bindParameter<V2>("pos", &pos, true);
    anim.bindParameter<float>("angle", &angle, true);
    anim.bindParameter<V2>("scale", &scale, true);  // absent from the frames: silently off
    anim.bindParameter<Color>("color", &color, true);
    anim.bindParameter<Rect>("SrcRect0", &frame, false);
    // Parameters must be bound before loading, since the bound names decide which keys are read
    // from each frame. The table "walk" is already open here, so the depth must be back at 1
    // afterwards.
    ASSERT_TRUE(anim.load(script));
    EXPECT_EQ(script.getDepth(), 1);
    EXPECT_TRUE(anim.getLoop());
    EXPECT_FLOAT_EQ(anim.getSpeedCoef(), 2.0f);
    EXPECT_EQ(anim.getFrameCount(), 2u);

    // The speed of 2 turns 0.25 into 0.5, so pos and angle are halfway. SrcRect0 was bound without
    // interpolation and keeps the rectangle of frame 0.
    anim.update(0.25f);  // time 0.5
    EXPECT_FLOAT_EQ(pos.x, 5.0f);
    EXPECT_FLOAT_EQ(pos.y, 10.0f);
    EXPECT_FLOAT_EQ(angle, 45.0f);
    EXPECT_EQ(scale, V2(7, 7));
    EXPECT_EQ(frame, Rect(0, 0, 16, 16));
    // 255 * C(0.5)=127 >> 8 = 126 for rgb; alpha 126 + 126
    EXPECT_EQ(color.argb, Color(126, 126, 126, 252).argb);

    anim.update(0.5f);  // time 1.5: frame 1 (the last) held
    EXPECT_EQ(frame, Rect(16, 0, 32, 16));
}

TEST(SpriteAnimation, LoadDefaultsAndFailures) {
    TK::LuaScript2 script;
    loadChunk(script, R"(
        plain = { Animation = { Frames = { { pos = {1, 2} } } } }
        noframes = { Animation = { loop = 1 } }
        noanim = { }
        badframe = { Animation = { Frames = { { duration = 1, pos = {0, 0} }, 7, { duration = 1, pos = {0, 0} } } } }
    )", "plain");
    V2 pos;
    SpriteAnimation plain;
    plain.bindParameter<V2>("pos", &pos, true);
    ASSERT_TRUE(plain.load(script));
    EXPECT_FALSE(plain.getLoop());
    EXPECT_FLOAT_EQ(plain.getSpeedCoef(), 1.0f);
    EXPECT_EQ(plain.getDurations(), std::vector<float>({0.0f}));
    script.closeTable();

    // The tables are globals, so "plain" is closed before the loop and each one is closed at the
    // end of its pass. In "badframe" the second entry is the number 7: loading stops there,
    // leaving one frame and never reaching the third.
    for (const char* name : {"noframes", "noanim", "badframe"}) {
        ASSERT_TRUE(script.openTable(name));
        SpriteAnimation anim;
        anim.bindParameter<V2>("pos", &pos, true);
        EXPECT_FALSE(anim.load(script)) << name;
        EXPECT_EQ(script.getDepth(), 1) << name;  // every table it opened is closed again
        if (std::string(name) == "badframe") {
            EXPECT_EQ(anim.getFrameCount(), 1u);  // frames read before the failure stay
        }
        script.closeTable();
    }
}

// The first frame decides which bound parameters are in use. One that is absent there is switched
// off, as with "scale" above, but one that is present in the first frame and missing later would
// leave its track without a key for that frame, and this is fatal.
TEST(SpriteAnimationDeathTest, ParameterMissingAfterFirstFrameIsFatal) {
    TK::LuaScript2 script;
    loadChunk(script, R"(
        broken = { Animation = { Frames = { { duration = 1, angle = 0 }, { duration = 1 } } } }
    )", "broken");
    float angle = 0;
    SpriteAnimation anim;
    anim.bindParameter<float>("angle", &angle, true);
    EXPECT_EXIT(anim.load(script), ::testing::ExitedWithCode(255), "Failed to load animation parameter angle");
}
