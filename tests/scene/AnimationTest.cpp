// Scene node animation: the clock, segments and blend factor, frame operations, the coefficient
// curve, binding and key access with their fatal messages, and the animation stream.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "animationeditor/SceneNodeAnimation.h"
#include "animationeditor/VectorStream.h"
#include "support/LogCapture.h"

using AE::SceneNodeAnimation;
using Bytes = std::vector<uint8_t>;

namespace {

// An animation with its coefficient curve and one float track "x" bound to `x`, keyed at the
// given frames with the given values.
struct Anim {
    SceneNodeAnimation a{true};
    // No key in these tests has the value -1, so an x that still reads -1 was never written by an
    // evaluation.
    float x = -1.0f;
    // The two lists are paired by index and values[i] is not checked, so values must be at least
    // as long as frames. The track is bound before the frames are added, so that each addFrame
    // gives it a key. The binding holds the address of this object's x: a copied or moved Anim
    // would go on writing to the old one.
    Anim(std::vector<uint32_t> frames, std::vector<float> values) {
        a.bindParameter<float>("x", &x, true);
        for (size_t i = 0; i < frames.size(); ++i) {
            a.addFrame(frames[i], false);
            uint32_t index = 0;
            // Keys are addressed by their place in the sorted frame list, not by frame number or
            // order of adding, so the index is looked up before the value is set.
            a.findFrame(frames[i], &index);
            a.getValue<float>("x", index) = values[i];
        }
    }
};

}  // namespace

// With no frames an update leaves the bound field untouched, and the looping switched on here
// reads back as off.
TEST(Animation, WithoutFramesNothingIsEvaluated) {
    Anim t({}, {});
    t.a.setLooped(true);
    t.a.update(1.0f);
    EXPECT_EQ(t.x, -1.0f);
    EXPECT_EQ(t.a.getDuration(), 0.0f);
    EXPECT_FALSE(t.a.isLooped());
    EXPECT_EQ(t.a.getSegmentIndex(), -1);
}

// Segment i runs from key i to key i + 1; -1 stands for the time before the first key, except that
// a lone key counts as segment 0 even before its frame. With gaps, 34/24 s is frame 34, in segment
// 1 from 20 to 48: the factor is 14/28 = 0.5 and x is 10 + 0.5 * 28 = 24. The time of the last key
// is written as a product because 20.0f / 24 need not round to the same float, and a hair below
// the key would still be segment 0.
TEST(Animation, SegmentIndexAndBlendFollowTheClock) {
    struct Case {
        const char* name;
        std::vector<uint32_t> frames;
        std::vector<float> values;
        float time;
        int segment;
        float x;
    } cases[] = {
        {"before the first key frame: its value", {10, 20}, {0, 10}, 0.0f, -1, 0.0f},
        {"halfway through the segment", {10, 20}, {0, 10}, 15.0f / 24, 0, 5.0f},
        {"at the last key frame (frame x frame time)", {10, 20}, {0, 10}, 20 * (1.0f / 24), 1, 10.0f},
        {"past the last key frame", {10, 20}, {0, 10}, 5.0f, 1, 10.0f},
        {"a single key frame holds throughout", {6}, {4}, 0.0f, 0, 4.0f},
        {"a single key frame holds later too", {6}, {4}, 9.0f, 0, 4.0f},
        {"gaps between frames", {10, 20, 48}, {0, 10, 38}, 34.0f / 24, 1, 24.0f},
    };
    for (const Case& c : cases) {
        Anim t(c.frames, c.values);
        t.a.setTime(c.time);
        // A step of 0 evaluates at the time just set without moving the clock.
        t.a.update(0.0f);
        EXPECT_EQ(t.a.getSegmentIndex(), c.segment) << c.name;
        EXPECT_NEAR(t.x, c.x, 1e-4f) << c.name;
    }
}

// Keys at 0 and 48 make 2 s at 24 frames a second. Looped, 5.0 + 0.5 = 5.5 s loses two whole
// rounds and leaves 1.5 s, which is frame 36.
TEST(Animation, ClockWrapsOnlyWhenLoopedAndPlaying) {
    Anim looped({0, 48}, {0, 48});
    looped.a.setLooped(true);
    looped.a.setTime(5.0f);
    looped.a.update(0.5f);
    EXPECT_NEAR(looped.a.getTime(), 1.5f, 1e-5f);
    EXPECT_NEAR(looped.x, 36.0f, 1e-3f);

    // A length of 0 has no usable remainder to wrap by, so the clock has to be held at 0 as a case
    // of its own.
    Anim zero({0}, {3});
    zero.a.setLooped(true);
    zero.a.update(2.0f);
    EXPECT_EQ(zero.a.getTime(), 0.0f) << "a looped animation of length 0 stays at 0";

    // Without looping the clock runs on past the 2 s while the value holds at the last key.
    Anim open({0, 48}, {0, 48});
    open.a.update(5.0f);
    EXPECT_EQ(open.a.getTime(), 5.0f);
    EXPECT_EQ(open.x, 48.0f);
    open.a.pause();
    open.a.update(1.0f);
    EXPECT_EQ(open.a.getTime(), 5.0f) << "paused: the clock does not move";

    // The clock may go below 0 through update, and evaluation then gives the first key's value;
    // setTime, by contrast, stops at 0.
    Anim back({0, 48}, {0, 48});
    back.a.update(-1.0f);
    EXPECT_EQ(back.a.getTime(), -1.0f) << "the animation does not wrap a backward clock";
    EXPECT_EQ(back.x, 0.0f);
}

// A frame rate of 0 gives a frame time of 1 s rather than a division by zero. At 12 frames a
// second the gap from 0 to 24 lasts 24/12 = 2 s. A frame's length is the time to the next key, so
// the last key has length 0, and so has an index past the end.
TEST(Animation, ClockAndRateEdges) {
    Anim t({0, 24}, {0, 1});
    t.a.setTime(-1.0f);
    EXPECT_EQ(t.a.getTime(), 0.0f);
    t.a.setFrameRate(0.0f);
    EXPECT_EQ(t.a.getFrameTime(), 1.0f);
    t.a.setFrameRate(12.0f);
    EXPECT_FLOAT_EQ(t.a.getFrameTime(), 1.0f / 12);
    EXPECT_FLOAT_EQ(t.a.getDuration(), 2.0f);
    EXPECT_FLOAT_EQ(t.a.getFrameLength(0), 2.0f);
    EXPECT_EQ(t.a.getFrameLength(1), 0.0f);
    EXPECT_EQ(t.a.getFrameLength(7), 0.0f);
}

// moveFrame takes frame numbers and goes on to the next free one when its target is taken, while
// removeFrame takes an index. Values travel with their frames: the 1 keyed at frame 5 ends up at
// index 2, under frame 9.
TEST(Animation, FrameOperationsKeepEveryTrackInStep) {
    Anim t({5, 7, 8}, {1, 2, 3});
    int flag = 0;
    t.a.bindParameter<int>("flag", &flag, false);  // bound late: only for this test's checks
    EXPECT_FALSE(t.a.addFrame(7, false)) << "an existing frame adds no key";
    EXPECT_TRUE(t.a.moveFrame(5, 7)) << "7 and 8 are taken: frame 5 moves to 9";
    EXPECT_EQ(t.a.getFrames(), (std::vector<uint32_t>{7, 8, 9}));
    EXPECT_EQ(t.a.getValue<float>("x", 2), 1.0f);
    // There is no frame 4 to move, and a move onto itself counts as no move; both return false.
    EXPECT_FALSE(t.a.moveFrame(4, 6));
    EXPECT_FALSE(t.a.moveFrame(7, 7));

    // Index 0 is frame 7 here, so frame 8 with its value 3 becomes the first. An index past the
    // end, as in removeFrame(5) below, changes nothing.
    t.a.removeFrame(0);
    EXPECT_EQ(t.a.getFrames(), (std::vector<uint32_t>{8, 9}));
    EXPECT_EQ(t.a.getValue<float>("x", 0), 3.0f);
    t.a.removeFrame(5);
    EXPECT_EQ(t.a.getFrameCount(), 2u);

    uint32_t frame = 0;
    EXPECT_TRUE(t.a.getFrameData(1, &frame));
    EXPECT_EQ(frame, 9u);
    EXPECT_FALSE(t.a.getFrameData(2, &frame));
    EXPECT_FALSE(t.a.findFrame(5, nullptr));
}

// The curve's value multiplies the blend factor, and the product is held at 1. Frame 15 lies
// halfway, so 0.5 * 0.5 = 0.25 gives x = 2.5, while 0.5 * 3 = 1.5 is cut to 1 and gives the next
// key's 10.
TEST(Animation, CoefficientCurveReshapesTheBlend) {
    Anim t({10, 20}, {0, 10});
    t.a.setTime(15.0f / 24);
    t.a.update(0.0f);
    EXPECT_NEAR(t.x, 5.0f, 1e-4f) << "a curve without keys leaves the factor as it is";
    EXPECT_EQ(t.a.getLerpCoeff(), 1.0f);

    SceneNodeAnimation* coeff = t.a.getCoeffAnimation();
    ASSERT_NE(coeff, nullptr);
    // One key is enough for a constant coefficient, since a single key holds at all times.
    coeff->addFrame(0, false);
    coeff->getValue<float>("mLerpCoeff", 0) = 0.5f;
    t.a.update(0.0f);
    EXPECT_NEAR(t.x, 2.5f, 1e-4f);
    coeff->getValue<float>("mLerpCoeff", 0) = 3.0f;
    t.a.update(0.0f);
    EXPECT_NEAR(t.x, 10.0f, 1e-4f) << "the factor is held at the next key";
}

// Bindings of one name share a single track, and one evaluation writes to every bound field. The
// same field may be bound twice; one unbind then removes both entries, and the field keeps its
// last value of 15. Unbinding an unknown name does nothing, unlike key access by an unknown name,
// which ends the process.
TEST(Animation, BindingAndKeyAccess) {
    SceneNodeAnimation a(false);
    float first = 0, second = 0;
    a.bindParameter<float>("posX", &first, true);
    a.bindParameter<float>("posX", &second, true);
    a.bindParameter<float>("posX", &second, true);
    EXPECT_EQ(a.getTrackCount(), 1u);
    a.addFrame(0, false);
    a.addFrame(10, false);
    a.addFrame(20, false);
    a.getValue<float>("posX", 1) = 10.0f;
    a.getValue<float>("posX", 2) = 20.0f;
    a.setTime(15.0f / 24);
    a.update(0.0f);
    EXPECT_NEAR(first, 15.0f, 1e-4f);
    EXPECT_NEAR(second, 15.0f, 1e-4f);
    EXPECT_EQ(a.getCurrentValue<float>("posX"), 10.0f) << "the key that starts the segment, not a blend";

    a.unbindParameter<float>("posX", &second);
    a.unbindParameter<float>("nothing", &second);
    a.setTime(0.0f);
    a.update(0.0f);
    EXPECT_EQ(first, 0.0f);
    EXPECT_NEAR(second, 15.0f, 1e-4f) << "both bindings of the field are gone";

    int step = 0;
    a.bindParameter<int>("blendMode", &step, false);
    EXPECT_EQ(a.getInterpolateFlag("blendMode"), 0);
    // The flag is returned by reference, so assigning to it changes the track itself, as the cast
    // below confirms.
    a.getInterpolateFlag("blendMode") = 1;
    EXPECT_EQ(dynamic_cast<SceneNodeAnimation::Container<int>*>(a.findTrack("blendMode"))->interpolate, 1);
}

TEST(AnimationDeath, BindingAndKeyAccessStopOnBadNamesTypesAndIndices) {
    struct Case {
        const char* name;
        void (*run)(SceneNodeAnimation&);
        const char* message;
    } cases[] = {
        {"bind an int under a float name",
         [](SceneNodeAnimation& a) {
             // The field is static because a binding keeps its address, and the animation outlives
             // this lambda's locals.
             static int v;
             a.bindParameter<int>("posX", &v, false);
         },
         "Bad type specified"},
        {"unbind a colour from a float track",
         [](SceneNodeAnimation& a) {
             static TK::Color c;
             a.unbindParameter<TK::Color>("posX", &c);
         },
         "Bad type specified"},
        {"key index past the keys", [](SceneNodeAnimation& a) { a.getValue<float>("posX", 3); },
         "Bad frameIndex specified"},
        {"unknown name", [](SceneNodeAnimation& a) { a.getBezier("posY", 0); },
         "Failed to find parameter with specified name"},
        {"current value of a track without keys",
         [](SceneNodeAnimation&) {
             SceneNodeAnimation empty(false);
             static float e;
             empty.bindParameter<float>("empty", &e, true);
             empty.getCurrentValue<float>("empty");
         },
         "Bad frameIndex specified"},
    };
    // EXPECT_EXIT runs its block in a child process, so every case builds its own animation there
    // and one exit does not end the others. An ordinary exit with code 255 is required; a crash by
    // signal would fail the case. Three keys make 3 the first index out of range.
    for (const Case& c : cases) {
        EXPECT_EXIT(
            {
                SceneNodeAnimation a(false);
                float x = 0;
                a.bindParameter<float>("posX", &x, true);
                for (uint32_t f : {0u, 1u, 2u})
                    a.addFrame(f, false);
                a.getValue<float>("posX", 2);  // index 2 of 3 is fine
                c.run(a);
            },
            ::testing::ExitedWithCode(255), c.message)
            << c.name;
    }
}

// Bindings are not part of the stream, so the reader must have bound the same tracks beforehand.
// The rate, looping and coefficient are set away from the values other tests start with, so that a
// field lost on the way shows.
TEST(Animation, StreamRoundTripIntoAnAnimationWithTheSameTracks) {
    Anim source({0, 12, 30}, {1, 2, 3});
    source.a.setFrameRate(30.0f);
    source.a.setLooped(true);
    source.a.setTime(0.25f);
    source.a.getBezier("x", 1) = 4.0f;
    source.a.getCoeffAnimation()->addFrame(0, false);
    source.a.getCoeffAnimation()->getValue<float>("mLerpCoeff", 0) = 0.75f;
    source.a.update(0.0f);
    Bytes buffer;
    AE::VectorStream out(buffer);
    source.a.write(out);

    Anim copy({}, {});
    AE::VectorStream in(buffer);
    copy.a.read(in);
    // The reader must consume exactly what was written, or whatever follows in a larger stream
    // would be read from the wrong place.
    EXPECT_EQ(in.remaining(), 0);
    EXPECT_EQ(copy.a.getFrames(), source.a.getFrames());
    EXPECT_EQ(copy.a.getFrameRate(), 30.0f);
    EXPECT_FLOAT_EQ(copy.a.getFrameTime(), 1.0f / 30);
    EXPECT_EQ(copy.a.getTime(), 0.25f);
    EXPECT_TRUE(copy.a.isLooped());
    EXPECT_EQ(copy.a.getBezier("x", 1), 4.0f);
    EXPECT_EQ(copy.a.getCoeffAnimation()->getValue<float>("mLerpCoeff", 0), 0.75f);
    copy.a.update(0.0f);
    source.a.update(0.0f);
    EXPECT_EQ(copy.x, source.x) << "the copy evaluates as the source, through its own binding";
}

// The 0 that ends the stream makes the reader skip its own curve rather than clear it, so a
// pointer taken before the read stays valid and keeps its key.
TEST(Animation, AStreamWithoutCoefficientCurveLeavesTheReadersCurve) {
    SceneNodeAnimation plain(false);
    float x = 0;
    plain.bindParameter<float>("x", &x, true);
    plain.addFrame(0, false);
    Bytes buffer;
    AE::VectorStream out(buffer);
    plain.write(out);
    EXPECT_EQ(buffer.back(), 0) << "no coefficient animation";

    Anim reader({}, {});
    SceneNodeAnimation* before = reader.a.getCoeffAnimation();
    before->addFrame(3, false);
    AE::VectorStream in(buffer);
    reader.a.read(in);
    EXPECT_EQ(reader.a.getCoeffAnimation(), before);
    EXPECT_EQ(before->getFrames(), (std::vector<uint32_t>{3}));
}

// Unlike the misuse in the death test, a bad stream is logged and the run goes on. The reader is
// left with no frames, so a later update has no keys to index and leaves the bound fields alone.
TEST(Animation, AStreamWhoseTracksDoNotMatchItsFramesIsRefused) {
    testsupport::LogScope log;
    Anim source({0, 10}, {1, 2});
    // One track gets a key too many: evaluation would index past another track's keys.
    dynamic_cast<SceneNodeAnimation::Container<float>*>(source.a.findTrack("x"))->addKey(20, false);
    float y = 0;
    source.a.bindParameter<float>("y", &y, true);
    Bytes buffer;
    AE::VectorStream out(buffer);
    source.a.write(out);

    SceneNodeAnimation reader(true);
    float rx = 0, ry = 0;
    reader.bindParameter<float>("x", &rx, true);
    reader.bindParameter<float>("y", &ry, true);
    AE::VectorStream in(buffer);
    reader.read(in);
    EXPECT_EQ(reader.getFrameCount(), 0u);
    EXPECT_TRUE(log.lines->has("ERROR:", "do not match"));
    reader.setTime(1.0f);
    reader.update(0.5f);  // nothing to evaluate, nothing read out of range
    EXPECT_EQ(rx, 0.0f);
}
