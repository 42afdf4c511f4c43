// Animation key tracks: evaluation of every value type (straight, stepped, curved), the raw key
// records of the stream, Lua key loading and the key operations.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "LuaScript2.h"
#include "animationeditor/SceneNodeAnimation.h"
#include "animationeditor/VectorStream.h"
#include "support/LogCapture.h"

using AE::SceneNodeAnimation;
using TK::Color;
using V2 = TK::Vector2<float>;
template <class T>
using Track = SceneNodeAnimation::Container<T>;
using Bytes = std::vector<uint8_t>;

namespace {

// One key as a test writes it: value, frame, optional curve handle and coefficient.
template <class T>
struct K {
    T value;
    uint32_t frame;
    bool curved;
    T handle;
    float coeff;
    // Only the value and the frame are required. A plain key is straight, with a zero handle and
    // coefficient 0.5, the coefficient that KeyOperations also expects from addKey.
    K(T v, uint32_t f, bool c = false, T h = T(), float k = 0.5f) : value(v), frame(f), curved(c), handle(h), coeff(k) {}
};

// Builds a track by pushing the keys straight into the vector, so they keep the order given and
// nothing sorts them. Tables must therefore list their keys by rising frame.
template <class T>
Track<T> makeTrack(const std::vector<K<T>>& keys, bool interpolate = true) {
    Track<T> track("p");
    track.setInterpolate(interpolate);
    for (const K<T>& k : keys) {
        SceneNodeAnimation::Key<T> key;
        key.value = k.value;
        key.frame = k.frame;
        key.bezierEnabled = k.curved;
        key.bezier = k.handle;
        key.bezierCoeff = k.coeff;
        track.keys.push_back(key);
    }
    return track;
}

// Applies segment a..b at t and returns what the bound field received.
template <class T>
T applied(Track<T>& track, uint32_t a, uint32_t b, float t) {
    // The field starts at the zero value of T, so an apply that wrote nothing shows up as zero.
    // Cases that expect zero can't tell the two apart.
    T field{};
    track.targets.push_back(&field);
    track.apply(a, b, t);
    // The track holds a raw pointer to the local field, so it has to be dropped before the
    // function returns.
    track.targets.clear();
    return field;
}

template <class T>
struct Case {
    const char* name;
    std::vector<K<T>> keys;
    bool interpolate;
    // Indices into keys, not frame numbers: 1 and 2 mean the segment from the second key to the
    // third.
    uint32_t a, b;
    // Position inside the segment from 0 to 1, which apply takes directly. The frames of the keys
    // play no part in the result.
    float t;
    T expected;
};

}  // namespace

TEST(KeyTrack, FloatEvaluation) {
    // The curve is a cubic Bezier. With A = 0, B = 10 and a handle of 4 on the first key, P1 = 4
    // and P2 = 10, so t = 0.5 gives 0.375 * 4 + 0.375 * 10 + 0.125 * 10 = 6.5. With the handle on
    // the second key, P2 = 6 and the sum is 2.25 + 1.25 = 3.5. Coefficient 0.25 lowers the first
    // result by 0.375, as if P1 stood at 3.
    const Case<float> cases[] = {
        {"straight blend", {{0, 0}, {10, 10}}, true, 0, 1, 0.25f, 2.5f},
        {"stepped holds the first key even at t = 1", {{0, 0}, {10, 10}}, false, 0, 1, 1.0f, 0.0f},
        {"handle on the first key: P1 = A + h", {{0, 0, true, 4}, {10, 10}}, true, 0, 1, 0.5f, 6.5f},
        {"handle on the second key: P2 = B - h", {{0, 0}, {10, 10, true, 4}}, true, 0, 1, 0.5f, 3.5f},
        {"coefficient of the first key weights the handle", {{0, 0, true, 4, 0.25f}, {10, 10}}, true, 0, 1, 0.5f, 6.125f},
        {"curve at t = 0 is the first key", {{3, 0, true, 4}, {10, 10}}, true, 0, 1, 0.0f, 3.0f},
        {"segment without curved keys is straight though another key is curved",
         {{0, 0, true, 100}, {10, 10}, {20, 20}}, true, 1, 2, 0.5f, 15.0f},
        {"a = b is a straight blend", {{0, 0, true, 100}, {10, 10}}, true, 0, 0, 0.5f, 0.0f},
        {"a single key is a straight blend", {{7, 0, true, 100}}, true, 0, 0, 0.3f, 7.0f},
    };
    for (const auto& c : cases) {
        Track<float> track = makeTrack(c.keys, c.interpolate);
        EXPECT_FLOAT_EQ(applied(track, c.a, c.b, c.t), c.expected) << c.name;
    }
}

TEST(KeyTrack, Vector2EvaluationPerComponent) {
    // In the curved case x is the float example again. For y, P1 = -2 and P2 = P3 = 20, so 0.375 *
    // -2 + 0.375 * 20 + 0.125 * 20 = 9.25.
    const Case<V2> cases[] = {
        {"straight", {{V2(0, 0), 0}, {V2(10, 20), 10}}, true, 0, 1, 0.5f, V2(5, 10)},
        {"handle per component", {{V2(0, 0), 0, true, V2(4, -2)}, {V2(10, 20), 10}}, true, 0, 1, 0.5f, V2(6.5f, 9.25f)},
        {"stepped", {{V2(1, 2), 0}, {V2(10, 20), 10}}, false, 0, 1, 0.9f, V2(1, 2)},
    };
    for (const auto& c : cases) {
        Track<V2> track = makeTrack(c.keys, c.interpolate);
        const V2 got = applied(track, c.a, c.b, c.t);
        EXPECT_FLOAT_EQ(got.x, c.expected.x) << c.name;
        EXPECT_FLOAT_EQ(got.y, c.expected.y) << c.name;
    }
}

TEST(KeyTrack, ColourEvaluationUsesTheChannelProducts) {
    const Color white = Color::fromARGB(0xFFFFFFFFu);
    const Color black = Color::fromARGB(0xFF000000u);
    // Weights become whole bytes, and each product is divided by 256 and truncated before the sum.
    // At t = 0.5 the weight is 127 and 255 * 127 / 256 gives 126 (0x7E); alpha adds two of these,
    // 0xFC. The curve's weights are 31, 95, 95 and 31: alpha is 30 + 94 + 94 + 30 = 248 (0xF8),
    // and a colour channel with handle 0x40 is 0 + 23 + 94 + 30 = 147 (0x93).
    const Case<Color> cases[] = {
        {"white with itself at t = 0 is 254 everywhere", {{white, 0}, {white, 10}}, true, 0, 1, 0.0f,
         Color::fromARGB(0xFEFEFEFEu)},
        {"halfway: two products of 127", {{black, 0}, {white, 10}}, true, 0, 1, 0.5f, Color::fromARGB(0xFC7E7E7Eu)},
        {"t = 1 is the second key scaled by 255/256", {{black, 0}, {white, 10}}, true, 0, 1, 1.0f,
         Color::fromARGB(0xFEFEFEFEu)},
        {"stepped keeps the exact first colour", {{black, 0}, {white, 10}}, false, 0, 1, 0.7f, black},
        {"curve with weights as colours", {{black, 0, true, Color::fromARGB(0x00404040u)}, {white, 10}}, true, 0, 1,
         0.5f, Color::fromARGB(0xF8939393u)},
    };
    // Compared as packed ARGB with no tolerance, because the truncation of each product is part of
    // what is tested.
    for (const auto& c : cases) {
        Track<Color> track = makeTrack(c.keys, c.interpolate);
        EXPECT_EQ(applied(track, c.a, c.b, c.t).argb, c.expected.argb) << c.name;
    }
}

TEST(KeyTrack, IntAndBoolEvaluation) {
    // t is cut to thousandths: 0.9999 becomes 999, and 10 * 999 / 1000 truncates to 9. For -10 at
    // 0.55 the exact -5.5 becomes -5, not -6. The large pair guards the width of the intermediate
    // result, since 2147 is the last whole number that can be multiplied by a million within 32
    // bits.
    const Case<int> ints[] = {
        {"0 to 10 at 0.5", {{0, 0}, {10, 10}}, true, 0, 1, 0.5f, 5},
        {"0 to 10 at 0.9999 (k = 999)", {{0, 0}, {10, 10}}, true, 0, 1, 0.9999f, 9},
        {"negative values truncate toward zero", {{0, 0}, {-10, 10}}, true, 0, 1, 0.55f, -5},
        {"values beyond 2147 do not overflow", {{100000, 0}, {200000, 10}}, true, 0, 1, 0.5f, 150000},
        {"stepped", {{3, 0}, {10, 10}}, false, 0, 1, 1.0f, 3},
    };
    for (const auto& c : ints) {
        Track<int> track = makeTrack(c.keys, c.interpolate);
        EXPECT_EQ(applied(track, c.a, c.b, c.t), c.expected) << c.name;
    }
    // A blended bool is true as soon as any part of a true key remains. False to true therefore
    // flips just after t = 0, while true to false holds until t reaches 1.
    const Case<bool> bools[] = {
        {"false to true at 0", {{false, 0}, {true, 10}}, true, 0, 1, 0.0f, false},
        {"false to true just above 0", {{false, 0}, {true, 10}}, true, 0, 1, 0.01f, true},
        {"true to false just below 1", {{true, 0}, {false, 10}}, true, 0, 1, 0.99f, true},
        {"true to false at 1", {{true, 0}, {false, 10}}, true, 0, 1, 1.0f, false},
        {"stepped", {{true, 0}, {false, 10}}, false, 0, 1, 1.0f, true},
    };
    for (const auto& c : bools) {
        Track<bool> track = makeTrack(c.keys, c.interpolate);
        EXPECT_EQ(applied(track, c.a, c.b, c.t), c.expected) << c.name;
    }
}

TEST(KeyTrack, DisabledTrackWritesNothingAndEveryBoundFieldReceivesTheValue) {
    Track<float> track = makeTrack<float>({{0, 0}, {10, 10}});
    // Both fields start at -1, a value the blend can't give, so a field that was skipped is
    // noticed.
    float first = -1, second = -1;
    track.targets = {&first, &second};
    track.apply(0, 1, 0.5f);
    EXPECT_EQ(first, 5.0f);
    EXPECT_EQ(second, 5.0f);
    track.enabled = 0;
    // An enabled track would write 10 here, so the field still reading 5 shows that the flag
    // stopped the write.
    track.apply(0, 1, 1.0f);
    EXPECT_EQ(first, 5.0f);
}

TEST(KeyTrack, StreamRecordsHaveTheirFixedLayout) {
    Track<float> f = makeTrack<float>({{1.0f, 7, true, 2.0f}});
    Track<bool> b = makeTrack<bool>({{true, 3}});
    Track<V2> v = makeTrack<V2>({{V2(1, 2), 5}});
    // Set to 0 because the other two tracks end in 1, 1. The last byte checked below can then be
    // told from the enabled flag before it.
    v.firstKey = 0;
    Bytes fb, bb, vb;
    AE::VectorStream fs(fb), bs(bb), vs(vb);
    f.write(fs);
    b.write(bs);
    v.write(vs);
    // A float record takes 20 bytes. With the 4-byte count in front and the two flag bytes behind,
    // the stream is 26 bytes long.
    EXPECT_EQ(fb, (Bytes{1, 0, 0, 0,                        // count
                         0x00, 0x00, 0x80, 0x3F,            // value 1.0
                         0x00, 0x00, 0x00, 0x40,            // bezier 2.0
                         0x00, 0x00, 0x00, 0x3F,            // coefficient 0.5
                         7, 0, 0, 0,                        // frame
                         1, 0, 0, 0,                        // curve flag, padding
                         1, 1}));                           // enabled, firstKey
    // A bool record is 16 bytes: one byte of value, one of handle, then two of padding that bring
    // the coefficient to a 4-byte boundary.
    EXPECT_EQ(bb, (Bytes{1, 0, 0, 0, 1, 0, 0, 0, 0x00, 0x00, 0x00, 0x3F, 3, 0, 0, 0, 0, 0, 0, 0, 1, 1}));
    // For a vector the value and the handle take 8 bytes each, and coefficient, frame and flag 4
    // each, which makes 28. The frame therefore starts at 4 + 8 + 8 + 4 = 24.
    ASSERT_EQ(vb.size(), 4u + 28u + 2u);
    EXPECT_EQ(Bytes(vb.begin() + 4, vb.begin() + 12), (Bytes{0, 0, 0x80, 0x3F, 0, 0, 0, 0x40}));
    EXPECT_EQ(Bytes(vb.begin() + 24, vb.begin() + 28), (Bytes{5, 0, 0, 0}));
    EXPECT_EQ(vb.back(), 0) << "firstKey";
}

TEST(KeyTrack, ReadingBackRestoresKeysAndFlagsButNotBindingOrInterpolation) {
    Track<Color> source = makeTrack<Color>({{Color::fromARGB(0x80112233u), 0, true, Color::fromARGB(0x01020304u), 0.25f},
                                            {Color::fromARGB(0xFFFFFFFFu), 12}});
    source.enabled = 0;
    source.firstKey = 0;
    Bytes buffer;
    AE::VectorStream s(buffer);
    source.write(s);

    // The target differs from the source in everything the stream should leave alone:
    // interpolation is off and one field is bound.
    Track<Color> target("p");
    target.setInterpolate(false);
    Color field;
    target.targets.push_back(&field);
    // Five stale keys, so that a read that appended or kept old entries would not end with two.
    target.keys.resize(5);
    target.read(s);
    ASSERT_EQ(target.keys.size(), 2u);
    EXPECT_EQ(target.keys[0].value.argb, 0x80112233u);
    EXPECT_EQ(target.keys[0].bezier.argb, 0x01020304u);
    EXPECT_EQ(target.keys[0].bezierCoeff, 0.25f);
    EXPECT_EQ(target.keys[0].bezierEnabled, 1);
    EXPECT_EQ(target.keys[1].frame, 12u);
    EXPECT_EQ(target.enabled, 0);
    EXPECT_EQ(target.firstKey, 0);
    // The source was interpolating, so a 0 here means the target kept its own setting.
    EXPECT_EQ(target.interpolate, 0);
    ASSERT_EQ(target.targets.size(), 1u);
    EXPECT_EQ(target.targets[0], &field);
}

TEST(KeyTrackDeath, AKeyCountLargerThanTheStreamIsRefusedBeforeAllocating) {
    // The first four bytes are the count 0x7FFFFFFF in little-endian order, with three bytes of
    // data behind it. The check has to come before the keys are resized, or the read would first
    // ask for over two thousand million records.
    Bytes buffer{0xFF, 0xFF, 0xFF, 0x7F, 1, 2, 3};
    EXPECT_EXIT(
        {
            AE::VectorStream s(buffer);
            Track<V2> t("p");
            t.read(s);
        },
        ::testing::ExitedWithCode(255), "Read data from out of range!");
}

TEST(KeyTrack, KeyOperations) {
    Track<float> t("p");
    t.addKey(5, false);
    EXPECT_EQ(t.keys[0].value, 0.0f) << "a first key has the zero value";
    EXPECT_EQ(t.keys[0].bezierCoeff, 0.5f);
    t.keys[0].value = 7.0f;
    // Frame 2 is added after frame 5, so this one call shows both rules: the value 7 comes from
    // the key that was last before the call, and the new key then moves to the front.
    t.addKey(2, false);
    ASSERT_EQ(t.keys.size(), 2u);
    EXPECT_EQ(t.keys[0].frame, 2u) << "keys are sorted by frame";
    EXPECT_EQ(t.keys[0].value, 7.0f) << "a new key copies the last key's value";

    // There is no key at frame 9, so the call changes nothing.
    t.removeKey(9);
    EXPECT_EQ(t.keys.size(), 2u);
    // Moving reports false when no key stands at the source frame.
    EXPECT_FALSE(t.moveKey(3, 4));
    // The moved key passes the one at frame 5, so the order has to be restored after the move.
    EXPECT_TRUE(t.moveKey(2, 9));
    EXPECT_EQ(t.keys[0].frame, 5u);
    EXPECT_EQ(t.keys[1].frame, 9u);

    float field = 0;
    t.targets.push_back(&field);
    t.interpolate = 0;
    // clone returns a new object through the interface. The cast shows that the copy kept the
    // value type, and the unique_ptr frees it.
    std::unique_ptr<SceneNodeAnimation::IContainer> copy(t.clone());
    auto* typed = dynamic_cast<Track<float>*>(copy.get());
    ASSERT_NE(typed, nullptr);
    EXPECT_EQ(typed->name, "p");
    EXPECT_EQ(typed->keys.size(), 2u);
    EXPECT_EQ(typed->interpolate, 0);
    EXPECT_TRUE(typed->targets.empty()) << "a clone drives nothing until bound";
}

class KeyTrackLua : public ::testing::Test {
protected:
    testsupport::LogScope log;
    TK::LuaScript2 script;
    void SetUp() override {
        // The gaps are deliberate: k0 has no alpha and k2 has no posX, which gives one track a
        // missing first value and another a missing later one.
        const char* text = "k0 = { posX = 1.5, tint = {1, 2, 3, 4} }\n"
                           "k1 = { posX = 2.5, alpha = 3 }\n"
                           "k2 = { alpha = 1 }\n";
        ASSERT_TRUE(script.loadBuffer(text, strlen(text), "keys"));
    }
    // Reads one key from the named global table, using the track's name as the field. The table is
    // closed again so that the next call opens from the same level. A failed ASSERT leaves this
    // helper but not the test that called it.
    template <class T>
    void load(Track<T>& track, const char* table, uint32_t frame) {
        ASSERT_TRUE(script.openTable(table));
        track.loadKey(script, frame);
        script.closeTable();
    }
};

TEST_F(KeyTrackLua, KeysAreLoadedInCallOrderAndAMissingFirstValueDisablesTheTrack) {
    Track<float> posX("posX");
    // Frame 10 goes in before frame 0 on purpose. Callers have to load frames in rising order
    // themselves, unlike with addKey.
    load(posX, "k1", 10);
    load(posX, "k0", 0);
    ASSERT_EQ(posX.keys.size(), 2u);
    EXPECT_EQ(posX.keys[0].frame, 10u) << "appended, not sorted";
    EXPECT_EQ(posX.keys[1].value, 1.5f);
    EXPECT_EQ(posX.keys[1].bezierCoeff, 0.5f);

    Track<int> alpha("alpha");
    load(alpha, "k0", 0);
    // k1 does hold an alpha, so the list staying empty comes from the disabled flag and not from a
    // missing value.
    load(alpha, "k1", 10);
    EXPECT_EQ(alpha.enabled, 0);
    EXPECT_TRUE(alpha.keys.empty()) << "a disabled track loads nothing more";
}

TEST_F(KeyTrackLua, AValueMissingAfterTheFirstKeyIsFatal) {
    Track<float> posX("posX");
    load(posX, "k0", 0);
    // The statement runs in a child process, where the exit ends only that process. The message
    // has to name the track so that the faulty table can be found.
    EXPECT_EXIT(load(posX, "k2", 10), ::testing::ExitedWithCode(255), "Failed to load animation parameter posX");
}
