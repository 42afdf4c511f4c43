// Timed value curves and value ranges: interpolation, the 25-sample cache and its first-line
// rule, colour arithmetic, copies, and the random draw on a segment.
#include <gtest/gtest.h>

#include <vector>

#include "Color.h"
#include "Random.h"
#include "TimedValueInterval.h"
#include "ValueRange.h"

using TK::Color;
using FloatCurve = TK::TimedValueInterval<float>;
using ColorCurve = TK::TimedValueInterval<Color>;
using V2 = TK::Vector2<float>;

namespace {

struct Point {
    int time;
    float value;
};

FloatCurve lineOf(const std::vector<Point>& points) {
    FloatCurve curve;
    for (const Point& p : points)
        curve.addValue(0, p.time, p.value);
    return curve;
}

const Color kWhite(255, 255, 255, 255);

}  // namespace

TEST(Curve, DefaultLinesSitAtTheMiddleOfTheBounds) {
    FloatCurve half(1, 0.0f, 5.0f);
    FloatCurve zero(1, -10.0f, 10.0f);
    for (int t : {0, 37, 100, 250}) {
        EXPECT_FLOAT_EQ(half.getAverageValue(t), 2.5f) << t;
        EXPECT_FLOAT_EQ(zero.getAverageValue(t), 0.0f) << t;
    }
    // Colour channels: min + (max - min) / 2, truncated per channel.
    ColorCurve colour(1, Color(0, 10, 200, 0), Color(255, 20, 100, 255));
    ASSERT_EQ(colour.getLines().size(), 1u);
    ASSERT_EQ(colour.getLines()[0].size(), 2u);
    for (const auto* point : colour.getLines()[0])
        EXPECT_EQ(point->value, Color(127, 15, 22, 127));  // blue: 100 - 200 wraps to 156, 200 + 78 wraps to 22
    // Between its two equal points the line passes through two weighted products: 127 -> 126.
    EXPECT_EQ(colour.evaluateLine(0, 50).getRed(), 126);
}

TEST(Curve, LinesInterpolateAndHoldFlatOutsideTheirPoints) {
    struct Case {
        std::vector<Point> points;
        int time;
        float uncached;  // evaluateLine
        float cached;    // getValue
    };
    const std::vector<Case> cases = {
        {{{0, 0.0f}, {100, 100.0f}}, 50, 50.0f, 50.0f},
        {{{0, 0.0f}, {100, 100.0f}}, 0, 0.0f, 0.0f},
        // Times at 96 and above read the sample at 96.
        {{{0, 0.0f}, {100, 100.0f}}, 98, 98.0f, 96.0f},
        {{{0, 0.0f}, {100, 100.0f}}, 150, 100.0f, 96.0f},
        // Between samples the cache is linear over steps of 4.
        {{{0, 0.0f}, {10, 10.0f}, {12, 0.0f}}, 10, 10.0f, 4.0f},
        {{{20, 1.0f}, {60, 3.0f}}, 0, 1.0f, 1.0f},
        {{{20, 1.0f}, {60, 3.0f}}, 20, 1.0f, 1.0f},
        {{{20, 1.0f}, {60, 3.0f}}, 40, 2.0f, 2.0f},
        {{{20, 1.0f}, {60, 3.0f}}, 60, 3.0f, 3.0f},
        {{{20, 1.0f}, {60, 3.0f}}, 90, 3.0f, 3.0f},
        // Out of time order: the same values as sorted.
        {{{60, 3.0f}, {20, 1.0f}}, 40, 2.0f, 2.0f},
        {{{60, 3.0f}, {20, 1.0f}}, 0, 1.0f, 1.0f},
        // Two points at one time: the last wins at that time, the first is approached from before
        // (the cache blends the samples at 48 and 52: 0.96 and 2).
        {{{0, 0.0f}, {50, 1.0f}, {50, 2.0f}}, 50, 2.0f, 1.48f},
        {{{0, 0.0f}, {50, 1.0f}, {50, 2.0f}}, 25, 0.5f, 0.5f},
        // One point: its value everywhere; negative times clamp to the first sample.
        {{{30, 7.0f}}, -20, 7.0f, 7.0f},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        FloatCurve curve = lineOf(c.points);
        EXPECT_FLOAT_EQ(curve.evaluateLine(0, c.time), c.uncached) << "case " << i;
        EXPECT_FLOAT_EQ(curve.getValue(0, c.time), c.cached) << "case " << i;
    }
}

TEST(Curve, EmptyLineIsZero) {
    FloatCurve curve;
    EXPECT_FLOAT_EQ(curve.evaluateLine(0, 10), 0.0f);
    EXPECT_FLOAT_EQ(curve.getAverageValue(10), 0.0f);
}

TEST(Curve, ColourArithmeticDarkensWhite) {
    struct Case {
        bool twoPoints;
        int time;
        int uncached;  // per channel, evaluateLine
        int cached;    // per channel, getValue
    };
    const Case cases[] = {
        {true, 0, 254, 253},    // (a * 255) >> 8 once at the point, once more from the table
        {false, 0, 255, 254},   // a single point is returned as it is, then weighted once
        {false, 2, 255, 252},   // half way between samples: two products with 127
        {false, 96, 255, 254},  // the last sample goes through a product with 255 too
        {false, 120, 255, 254},
    };
    for (const Case& c : cases) {
        ColorCurve curve;
        curve.addValue(0, 0, kWhite);
        if (c.twoPoints)
            curve.addValue(0, 100, kWhite);
        const Color uncached = curve.evaluateLine(0, c.time);
        const Color cached = curve.getValue(0, c.time);
        EXPECT_EQ(uncached, Color(c.uncached, c.uncached, c.uncached, c.uncached)) << c.time;
        EXPECT_EQ(cached, Color(c.cached, c.cached, c.cached, c.cached)) << c.time;
    }
}

TEST(Curve, TheCacheHoldsTheLineOfItsFirstCall) {
    FloatCurve curve = lineOf({{0, 0.0f}, {100, 100.0f}});
    EXPECT_FLOAT_EQ(curve.getValue(0, 40), 40.0f);
    // Points added after the first evaluation are not seen by the cached lookup.
    curve.addValue(0, 40, 0.0f);
    EXPECT_FLOAT_EQ(curve.getValue(0, 40), 40.0f);
    EXPECT_FLOAT_EQ(curve.evaluateLine(0, 40), 0.0f);
    // A copy starts stale and samples the points the source holds now.
    FloatCurve copy = curve;
    EXPECT_FLOAT_EQ(copy.getValue(0, 40), 0.0f);
    FloatCurve assigned(1, 0.0f, 2.0f);
    assigned.getValue(0, 0);
    assigned = curve;
    EXPECT_FLOAT_EQ(assigned.getValue(0, 40), 0.0f);
}

TEST(Curve, AverageCountsTheLinesInUse) {
    // Three lines claimed: the constructor fills line 0 (6) and leaves the others empty. Every
    // cached lookup reads the samples of the first line asked for, so the mean stays 6 with one
    // line or three; the single-line flag only changes how many lines are averaged.
    FloatCurve curve(3, 0.0f, 12.0f);
    ASSERT_EQ(curve.getStoredLinesCount(), 3u);
    EXPECT_FLOAT_EQ(curve.evaluateLine(0, 0), 6.0f);
    EXPECT_FLOAT_EQ(curve.evaluateLine(2, 0), 0.0f);
    EXPECT_EQ(curve.getLinesCount(), 3);
    EXPECT_FLOAT_EQ(curve.getAverageValue(0), 6.0f);
    curve.setSingleLine(true);
    EXPECT_EQ(curve.getLinesCount(), 1);
    EXPECT_FLOAT_EQ(curve.getAverageValue(0), 6.0f);
    // Colours are averaged channel-wise with an integer division.
    ColorCurve colour;
    colour.addValue(0, 0, Color(90, 90, 90, 90));
    ColorCurve three(3, Color(0, 0, 0, 0), Color(0, 0, 0, 0));
    three = colour;
    // mLinesCount 1 was copied; the average is the cached single line.
    EXPECT_EQ(three.getAverageValue(0), Color(89, 89, 89, 89));
}

TEST(CurveDeathTest, OnlyLineZeroTakesPoints) {
    FloatCurve curve;
    EXPECT_DEATH(curve.addValue(1, 0, 1.0f), "Only one line supported");
    EXPECT_DEATH((void)curve.evaluateLine(1, 0), "");
}

TEST(ValueRange, DrawsLieOnTheSegmentBetweenTheBounds) {
    TK::ValueRange<V2> range(V2(0.0f, 0.0f), V2(10.0f, 20.0f));
    TK::srand(99);
    for (int i = 0; i < 200; ++i) {
        const V2 v = range.getRandomValue();
        EXPECT_GE(v.x, 0.0f);
        EXPECT_LE(v.x, 10.0f);
        EXPECT_NEAR(v.y, 2.0f * v.x, 1e-4f);
    }
    // One generator draw per value, scaled by 1/32767.
    TK::srand(5);
    const int r = TK::rand();
    TK::srand(5);
    const V2 v = range.getRandomValue();
    EXPECT_NEAR(v.x, 10.0 * r / 32767.0, 1e-4);
}
