/*
 * Checks how a key track turns two key indices and a fraction into one value and writes it through
 * the target pointers registered on it. The tests add keys, set the curved and interpolate flags,
 * register a target, then call apply and read the target back. Colours go through the same calls
 * but round in their own way. The later tests cover editing the key list, cloning, and deletion of
 * the callbacks a track holds.
 */
#include <gtest/gtest.h>

#include <memory>

#include "Animation.h"

using TK::Color;
using TK::Rect;
using TK::Animation::Container;
using V2 = TK::Vector2<float>;

namespace {

template <class T>
std::unique_ptr<Container<T>> track(std::initializer_list<T> keys, bool curved = false, bool interpolate = true) {
    auto c = std::make_unique<Container<T>>("p");
    for (const T& k : keys)
        c->addKey(k);
    c->setCurved(curved);
    c->setInterpolate(interpolate);
    return c;
}

Color rgba(int r, int g, int b, int a) { return Color(r, g, b, a); }

}  // namespace

TEST(KeyFrameTrack, FloatEvaluationStepLinearCurved) {
    struct Case {
        const char* what;
        std::vector<float> keys;
        bool curved, interpolate;
        // a and b are key indices and t is the position between them. t is not clamped: -0.5
        // between 0 and 10 must give 0 - 0.5 * 10 = -5.
        unsigned a, b;
        float t, expected;
    };
    // Curved segments use the weights (1-t)^2, 2t(1-t) and t^2. P1 is the midpoint of the segment,
    // and an inner end is the mean of the two neighbouring midpoints: keys 0, 10, 20 give (5 + 15)
    // / 2 = 10 in the middle. Evenly spaced keys are therefore hit exactly, while 0, 10, 40 puts
    // the curve at 15 on the second key. The first and last keys stand for themselves.
    const Case cases[] = {
        {"stepped holds key a at t=1", {3, 9}, false, false, 0, 1, 1.0f, 3.0f},
        {"stepped ignores curved", {3, 9, 12}, true, false, 1, 2, 0.7f, 9.0f},
        {"linear midpoint", {2, 6}, false, true, 0, 1, 0.25f, 3.0f},
        {"linear beyond 1 extrapolates", {0, 10}, false, true, 0, 1, -0.5f, -5.0f},
        {"curved inner segment t=0", {0, 10, 20, 30}, true, true, 1, 2, 0.0f, 10.0f},
        {"curved inner segment t=1", {0, 10, 20, 30}, true, true, 1, 2, 1.0f, 20.0f},
        {"curved first segment t=0 is key a", {0, 10, 20, 30}, true, true, 0, 1, 0.0f, 0.0f},
        {"curved last segment t=1 is key b", {0, 10, 20, 35}, true, true, 2, 3, 1.0f, 35.0f},
        // P0 = 0, P1 = 5, P2 = m(m(0,10), m(10,40)) = 15 -> 0.25*0 + 0.5*5 + 0.25*15
        {"curved uneven keys", {0, 10, 40}, true, true, 0, 1, 0.5f, 6.25f},
        {"curved with two keys is linear", {0, 10}, true, true, 0, 1, 0.5f, 5.0f},
        {"curved with a == b is linear", {0, 10, 20}, true, true, 2, 2, 0.5f, 20.0f},
    };
    for (const Case& c : cases) {
        Container<float> tr("p");
        for (float k : c.keys)
            tr.addKey(k);
        tr.setCurved(c.curved);
        tr.setInterpolate(c.interpolate);
        // -1 matches none of the expected values, so a track that fails to write cannot pass, not
        // even where 0 is expected.
        float target = -1.0f;
        tr.addTarget(&target);
        tr.apply(c.a, c.b, c.t);
        EXPECT_NEAR(target, c.expected, 1e-5f) << c.what;
    }
}

TEST(KeyFrameTrack, VectorAndRectWorkPerComponent) {
    auto v = track<V2>({V2(0, 10), V2(10, 30)});
    V2 out;
    v->addTarget(&out);
    v->apply(0, 1, 0.25f);
    EXPECT_FLOAT_EQ(out.x, 2.5f);
    EXPECT_FLOAT_EQ(out.y, 15.0f);

    auto cv = track<V2>({V2(0, 0), V2(10, 100), V2(20, 200), V2(30, 300)}, true);
    cv->addTarget(&out);
    cv->apply(1, 2, 0.5f);
    EXPECT_FLOAT_EQ(out.x, 15.0f);
    EXPECT_FLOAT_EQ(out.y, 150.0f);

    auto r = track<Rect>({Rect(0, 0, 64, 64), Rect(64, 32, 128, 96)});
    Rect rect;
    r->addTarget(&rect);
    r->apply(0, 1, 0.5f);
    EXPECT_EQ(rect, Rect(32, 16, 96, 80));

    // rect still holds the blended value from the track above, so the check also shows that the
    // stepped track wrote key a.
    auto stepped = track<Rect>({Rect(0, 0, 64, 64), Rect(64, 32, 128, 96)}, false, false);
    stepped->addTarget(&rect);
    stepped->apply(0, 1, 0.99f);
    EXPECT_EQ(rect, Rect(0, 0, 64, 64));
}

// Each key is multiplied by its own integer weight, made from t or 1 - t, shifted right by 8 and
// then added. The shift divides by 256, so even the full weight gives 255 * 255 >> 8 = 254.
// Truncation hits both keys, which is why opaque alpha drops to 190 + 62 = 252.
TEST(KeyFrameTrack, ColorBlendUsesChannelProducts) {
    struct Case {
        const char* what;
        Color a, b;
        float t;
        Color expected;
    };
    const Case cases[] = {
        {"white with white at t=0 gives 254", rgba(255, 255, 255, 255), rgba(255, 255, 255, 255), 0.0f,
         rgba(254, 254, 254, 254)},
        {"white with white at t=1 gives 254", rgba(255, 255, 255, 255), rgba(255, 255, 255, 255), 1.0f,
         rgba(254, 254, 254, 254)},
        // C(0.5) = 127: 200*127>>8 = 99, 100*127>>8 = 49, 50*127>>8 = 24, 255*127>>8 = 126
        {"half way to black", rgba(200, 100, 50, 255), rgba(0, 0, 0, 0), 0.5f, rgba(99, 49, 24, 126)},
        // 0.25 -> C = 63 and 0.75 -> C = 191: 255*191>>8 = 190, 255*63>>8 = 62
        {"quarter way between red and blue", rgba(255, 0, 0, 255), rgba(0, 0, 255, 255), 0.25f,
         rgba(190, 0, 62, 252)},
    };
    for (const Case& c : cases) {
        auto tr = track<Color>({c.a, c.b});
        Color out;
        tr->addTarget(&out);
        tr->apply(0, 1, c.t);
        EXPECT_EQ(out.argb, c.expected.argb) << c.what << std::hex << " got 0x" << out.argb;
    }
}

// The curve does not go through the shifted products of the linear blend: alpha stays at 63.75 +
// 127.5 + 63.75 = 255, where the linear blend gives 252 at the midpoint.
TEST(KeyFrameTrack, CurvedColorWorksOnChannelNumbers) {
    // Red channel keys 0, 100, 200, 100: P0 = 100, P1 = 150, P2 = 150 -> 137.5 truncated.
    auto tr = track<Color>({rgba(0, 0, 0, 255), rgba(100, 0, 0, 255), rgba(200, 0, 0, 255), rgba(100, 0, 0, 255)},
                           true);
    Color out;
    tr->addTarget(&out);
    tr->apply(1, 2, 0.5f);
    EXPECT_EQ(out.getRed(), 137);
    EXPECT_EQ(out.getAlpha(), 255);
    EXPECT_EQ(out.getGreen(), 0);
}

TEST(KeyFrameTrack, EveryTargetReceivesTheValueAndDisabledTrackWritesNothing) {
    auto tr = track<float>({1, 3});
    float first = 0, second = 0;
    tr->addTarget(&first);
    tr->addTarget(&second);
    tr->apply(0, 1, 0.5f);
    EXPECT_EQ(first, 2.0f);
    EXPECT_EQ(second, 2.0f);

    // Without keys there is no key 0 to read, so apply must leave the target alone instead of
    // writing a default value.
    Container<float> empty("p");
    float untouched = 42.0f;
    empty.addTarget(&untouched);
    empty.apply(0, 0, 0.5f);
    EXPECT_EQ(untouched, 42.0f);
}

TEST(KeyFrameTrack, InsertRemoveClearAndClone) {
    Container<float> tr("p");
    tr.insertKey(3);  // empty track: a zero key whatever the index
    ASSERT_EQ(tr.getKeys(), std::vector<float>({0.0f}));

    auto last7 = track<float>({1, 7});
    last7->insertKey(-1);
    EXPECT_EQ(last7->getKeys(), std::vector<float>({1, 7, 7}));

    auto t12 = track<float>({1, 2});
    // An index inside the list copies the key found there and puts the copy before it, whereas -1
    // above duplicates the last key at the end.
    t12->insertKey(0);
    EXPECT_EQ(t12->getKeys(), std::vector<float>({1, 1, 2}));
    t12->insertKey(1);
    EXPECT_EQ(t12->getKeys(), std::vector<float>({1, 1, 1, 2}));
    t12->insertKey(10);  // past the end: appends a copy of the last key
    EXPECT_EQ(t12->getKeys(), std::vector<float>({1, 1, 1, 2, 2}));

    t12->removeKey(99);  // past the end: nothing
    EXPECT_EQ(t12->getKeyCount(), 5u);
    t12->removeKey(0);
    EXPECT_EQ(t12->getKeys(), std::vector<float>({1, 1, 2, 2}));

    float target = -1;
    t12->addTarget(&target);
    t12->setCurved(true);
    t12->setInterpolate(false);
    // clone returns a new object that the caller must delete, hence the unique_ptr. Name, keys and
    // flags are copied but targets are not, so a copy has to be bound again before it can write.
    std::unique_ptr<TK::Animation::IContainer> copy(t12->clone());
    auto* typed = dynamic_cast<Container<float>*>(copy.get());
    ASSERT_NE(typed, nullptr);
    EXPECT_EQ(typed->getName(), "p");
    EXPECT_EQ(typed->getKeys(), t12->getKeys());
    EXPECT_TRUE(typed->isCurved());
    EXPECT_FALSE(typed->isInterpolated());
    EXPECT_TRUE(typed->getTargets().empty());
    // Key 2 is 2, so a target carried over into the clone would change from -1 to 2.
    typed->apply(2, 3, 0.0f);
    EXPECT_EQ(target, -1.0f);  // the clone drives nothing

    t12->clearKeys();
    EXPECT_EQ(t12->getKeyCount(), 0u);
}

namespace {
struct Counter : TK::IFunction {
    int* count;
    explicit Counter(int* c) : count(c) {}
    ~Counter() override { ++*count; }
    void call() override {}
};
}  // namespace

TEST(KeyFrameTrack, DestructorDeletesCallbacks) {
    int deleted = 0;
    {
        // Leaving the block destroys the track, which owns the callbacks given to addFunction.
        // They must come from new and must not be deleted by the caller.
        Container<float> tr("p");
        tr.addFunction(new Counter(&deleted));
        tr.addFunction(new Counter(&deleted));
    }
    EXPECT_EQ(deleted, 2);
}
