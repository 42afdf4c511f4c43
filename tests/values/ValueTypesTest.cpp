/*
 * Compares vectors, points, colours, rectangles, matrices, transforms, float helpers and a
 * replaceable clock with values worked out by hand. Most tests hold a table of cases walked by one
 * loop, with SCOPED_TRACE adding the case's name or key to a failure. Computed vectors and
 * matrices mostly go through expectNear with a tolerance, while colours are compared exactly on
 * their packed word. The matrix tests also feed the output of decompose back into compose. The
 * time source is the one global setting replaced here, and its test puts it back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Color.h"
#include "MathUtils.h"
#include "Matrix3.h"
#include "Point.h"
#include "Rect.h"
#include "Transform2D.h"
#include "Vector2.h"

using TK::Color;
using TK::Matrix3;
using V2 = TK::Vector2<float>;

namespace {

// The default tolerance leaves room for the rounding of sines and cosines; tests of plain
// arithmetic pass 1e-6 instead.
void expectNear(const V2& actual, const V2& expected, float eps = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, eps);
    EXPECT_NEAR(actual.y, expected.y, eps);
}

// Goes element by element so that a failure names the index that differs, which a single
// comparison of whole matrices would not.
void expectNear(const Matrix3& actual, const Matrix3& expected, float eps = 1e-4f) {
    for (int i = 0; i < 9; ++i)
        EXPECT_NEAR(actual.m[i], expected.m[i], eps) << "element " << i;
}

// A computed colour against the one expected, by name.
struct ColourCase {
    // Shown through SCOPED_TRACE when the case fails; the table row has no other label.
    const char* name;
    Color got, want;
};

// Taking the array by reference lets N be deduced, so a row can be added to a table without
// updating a count.
template <size_t N>
void expectColours(const ColourCase (&cases)[N]) {
    for (const ColourCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The message is in hexadecimal because each channel is then two digits of the word, alpha
        // first.
        EXPECT_EQ(c.got.argb, c.want.argb) << std::hex << c.got.argb << " vs " << c.want.argb;
    }
}

}  // namespace

TEST(Vector2, ArithmeticOperators) {
    const V2 a(3, 4), b(1, -2);
    // The results are computed while the table is built. Each compound assignment works on a
    // temporary V2(a), so a stays (3, 4) for the rows after it and for the checks below the loop.
    // The lerp row is 3 + (1 - 3) * 0.25 = 2.5 and 4 + (-2 - 4) * 0.25 = 2.5.
    struct Case {
        const char* name;
        V2 got, want;
    } cases[] = {
        {"sum", a + b, V2(4, 2)},
        {"difference", a - b, V2(2, 6)},
        {"unary minus", -a, V2(-3, -4)},
        {"times float", a * 2.0f, V2(6, 8)},
        {"float times", 2.0f * a, V2(6, 8)},
        {"component product", a * b, V2(3, -8)},
        {"over float", a / 2.0f, V2(1.5f, 2)},
        {"component quotient", a / V2(2, 8), V2(1.5f, 0.5f)},
        {"+=", V2(a) += b, V2(4, 2)},
        {"-=", V2(a) -= b, V2(2, 6)},
        {"*= float", V2(a) *= 3.0f, V2(9, 12)},
        {"*= vector", V2(a) *= b, V2(3, -8)},
        {"/= float", V2(a) /= 2.0f, V2(1.5f, 2)},
        {"lerp", TK::lerpVector2(a, b, 0.25f), V2(2.5f, 2.5f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expectNear(c.got, c.want, 1e-6f);
    }
    // 3 * 1 + 4 * -2 = -5.
    EXPECT_FLOAT_EQ(a.dot(b), -5.0f);
    EXPECT_FLOAT_EQ(a.length(), 5.0f);
    EXPECT_FLOAT_EQ(a.distance(V2(0, 0)), 5.0f);
    EXPECT_FLOAT_EQ(TK::lerpFloat(2.0f, 4.0f, 0.5f), 3.0f);
}

TEST(Vector2, NormalizeLeavesZeroVectorAlone) {
    V2 zero;
    // A zero vector has no direction and dividing by its length would give NaN, so it has to come
    // back unchanged.
    zero.normalize();
    EXPECT_EQ(zero, V2(0, 0));
    V2 v(3, 4);
    // normalize returns the vector it has changed; the length of (3, 4) is 5, hence 0.6 and 0.8.
    expectNear(v.normalize(), V2(0.6f, 0.8f), 1e-6f);
}

TEST(Vector2, RotationAboutAPivot) {
    // Angles are in degrees and a positive one turns +x towards +y. For (5, 5) about (5, 3) by -90
    // the offset (0, 2) becomes (2, 0), and adding the pivot back gives (7, 3).
    struct Case {
        V2 v;
        float degrees;
        V2 pivot, want;
    } cases[] = {
        {V2(1, 0), 90, V2(0, 0), V2(0, 1)},
        {V2(2, 1), 90, V2(1, 1), V2(1, 2)},
        {V2(2, 1), 180, V2(1, 1), V2(0, 1)},
        {V2(5, 5), -90, V2(5, 3), V2(7, 3)},
        {V2(4, 2), 360, V2(1, 1), V2(4, 2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.degrees);
        // rotateAround changes its own vector, so each of its two overloads gets a fresh copy;
        // getRotated leaves c.v as it was.
        V2 inPlace = c.v;
        inPlace.rotateAround(c.degrees, c.pivot.x, c.pivot.y);
        expectNear(inPlace, c.want);
        expectNear(c.v.getRotated(c.degrees, c.pivot), c.want);
        V2 byVector = c.v;
        expectNear(byVector.rotateAround(c.degrees, c.pivot), c.want);
    }
}

TEST(Vector2, ToPointTruncatesTowardZero) {
    // Rounding down would give -2 for -1.9, and -1 for the -0.5 in the next check.
    EXPECT_EQ(V2(1.9f, -1.9f).toPoint(), TK::Point(1, -1));
    EXPECT_EQ(V2(-0.5f, 7.0f).toPoint(), TK::Point(0, 7));
}

TEST(Point, AssignSubtractDivideCompare) {
    TK::Point p(7, -9);
    TK::Point q;
    EXPECT_EQ(q, TK::Point(0, 0));
    EXPECT_EQ(q.assign(p), p);
    q -= TK::Point(2, 1);
    EXPECT_EQ(q, TK::Point(5, -10));
    EXPECT_EQ(q / 2, TK::Point(2, -5));
    EXPECT_NE(q, p);
}

TEST(Color, PackingFromBytesAndFloats) {
    // The word holds alpha, red, green and blue from the top byte down, though the constructor
    // takes alpha last. A float is scaled by 255 and cut, so 0.5 gives 127 (0x7F), and 300 keeps
    // only its low byte 0x2C. A single argument fills all four channels, alpha included.
    struct Case {
        const char* name;
        Color got;
        uint32_t want;
    } cases[] = {
        {"floats truncate", Color(1.0f, 0.5f, 0.0f, 1.0f), 0xFFFF7F00u},
        {"bytes", Color(0x12, 0x34, 0x56, 0x78), 0x78123456u},
        {"bytes keep low 8 bits", Color(300, 0, 0, 256), 0x002C0000u},
        {"one float", Color(0.5f), 0x7F7F7F7Fu},
        {"one byte", Color(uint8_t(0x40)), 0x40404040u},
        {"default", Color(), 0u},
        {"word", Color::fromARGB(0xA1B2C3D4u), 0xA1B2C3D4u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.got.argb, c.want);
    }
    const Color c(0x12, 0x34, 0x56, 0xFF);
    EXPECT_EQ(c.getRed(), 0x12);
    EXPECT_EQ(c.getGreen(), 0x34);
    EXPECT_EQ(c.getBlue(), 0x56);
    EXPECT_EQ(c.getAlpha(), 0xFF);
    // The float getters divide by 255, so a full byte reads back as exactly one.
    EXPECT_FLOAT_EQ(c.getAlphaFloat(), 1.0f);
    EXPECT_FLOAT_EQ(c.getRedFloat(), 0x12 / 255.0f);
    EXPECT_FLOAT_EQ(c.getGreenFloat(), 0x34 / 255.0f);
    EXPECT_FLOAT_EQ(c.getBlueFloat(), 0x56 / 255.0f);
}

TEST(Color, ChannelArithmeticWrapsAndScales) {
    const Color a(200, 10, 255, 128), b(100, 20, 255, 2);
    // Each channel is worked out alone, with no carry into its neighbour: 200 + 100 = 300 wraps to
    // 44, and 10 - 20 = -10 wraps to 246. The product is 200 * 100 >> 8 = 78. A zero divisor
    // yields 0 for that channel while the others still divide.
    const ColourCase cases[] = {
        {"sum wraps", a + b, Color(44, 30, 254, 130)},
        {"+= wraps", Color(a) += b, Color(44, 30, 254, 130)},
        {"difference wraps", a - b, Color(100, 246, 0, 126)},
        {"-= wraps", Color(a) -= b, Color(100, 246, 0, 126)},
        {"product shifts", a * b, Color(78, 0, 254, 1)},
        {"quotient", a / b, Color(2, 0, 1, 64)},
        {"/=", Color(a) /= b, Color(2, 0, 1, 64)},
        {"zero divisor channel gives 0", Color(9, 9, 9, 9) / Color(0, 3, 0, 1), Color(0, 3, 0, 9)},
    };
    expectColours(cases);
}

TEST(Color, ProductShiftsTheByteProductRight) {
    // (a * b) >> 8 per channel: 255 is one short of the identity, so every product with a full
    // channel loses one and a full channel under full parents darkens one step per parent.
    const Color white(255, 255, 255, 255);
    // With three parents the channel goes from 255 to 254, 253 and then 252, because each product
    // is shifted before the next one starts.
    const ColourCase cases[] = {
        {"255 * 255 is 254", white * white, Color(254, 254, 254, 254)},
        {"255 * x is x - 1", Color(1, 46, 128, 200) * white, Color(0, 45, 127, 199)},
        {"half of half", Color(128, 128, 128, 128) * Color(128, 128, 128, 128), Color(64, 64, 64, 64)},
        {"0 times anything", Color(0, 0, 0, 0) * white, Color(0, 0, 0, 0)},
        {"three full parents", white * white * white * white, Color(252, 252, 252, 252)},
    };
    expectColours(cases);
}

TEST(Color, MixWeighsWithTruncatedByteColours) {
    // a * C(1 - t) + b * C(t), C(w) = trunc(w * 255) in every channel.
    const Color white(255, 255, 255, 255), black(0, 0, 0, 255);
    // Halfway, both weights are trunc(127.5) = 127, and 255 * 127 >> 8 = 126. Alpha is full in
    // both keys, so it collects 126 twice and ends at 252, not 255.
    const ColourCase cases[] = {
        {"white with itself at t = 0 is 254", Color::mix(white, white, 0.0f), Color(254, 254, 254, 254)},
        {"at t = 1 the second key, also 254", Color::mix(black, white, 1.0f), Color(254, 254, 254, 254)},
        {"halfway: two products with 127", Color::mix(black, white, 0.5f), Color(126, 126, 126, 252)},
        // C(0.75) = 191, C(0.25) = 63: 200 * 191 >> 8 = 149, 255 * 63 >> 8 = 62
        {"a quarter of the way", Color::mix(Color(200, 0, 0, 255), Color(0, 0, 255, 255), 0.25f),
         Color(149, 0, 62, 252)},
        {"t is held to 0..1", Color::mix(white, black, -3.0f), Color(254, 254, 254, 254)},
        {"a NaN t is held to 0", Color::mix(Color(200, 0, 0, 255), Color(0, 0, 255, 255), std::nanf("")),
         Color(199, 0, 0, 254)},
    };
    expectColours(cases);
}

TEST(Color, MixMatchesItsChannelDefinitionForEveryPairOfBytes) {
    // Every pair of channel bytes (each in every one of the four channels, against a different
    // partner in each), at the curve lookup's weights, the ends, values outside 0..1 and weights
    // whose byte truncates: per channel, ((a * trunc((1 - w) * 255)) >> 8) + ((b * trunc(w * 255))
    // >> 8), low 8 bits, with w = t held to 0..1; and the same as the colour operators give.
    const float ts[] = {0.0f, 0.25f, 0.5f, 0.75f, 1.0f, -3.0f, 2.0f, 1e-7f, 0.9999999f, 0.3f, 0.7f, 0.1234f, 1.0f / 255.0f};
    // Counted over all weights and pairs, so the limit on printed failures holds for the whole
    // test.
    int mismatches = 0;
    for (float t : ts) {
        // The weights are derived here independently of mix, from the clamped t, so that values
        // such as -3 and 2 land on the ends.
        const float w = std::clamp(t, 0.0f, 1.0f);
        const uint32_t wa = uint32_t(int((1.0f - w) * 255.0f)) & 0xFFu;
        const uint32_t wb = uint32_t(int(w * 255.0f)) & 0xFFu;
        auto channel = [&](uint32_t a, uint32_t b) { return (((a * wa) >> 8) + ((b * wb) >> 8)) & 0xFFu; };
        for (uint32_t x = 0; x < 256; ++x) {
            for (uint32_t y = 0; y < 256; ++y) {
                // The masks keep the derived channels within a byte. Since 7 is odd, y * 7 still
                // visits each byte value once as y runs through 0..255.
                const Color a(x, y, 255 - x, (x + 85) & 0xFF);
                const Color b(y, x, 255 - y, (y * 7) & 0xFF);
                const Color got = Color::mix(a, b, t);
                const Color want(channel(x, y), channel(y, x), channel(255 - x, 255 - y),
                                 channel((x + 85) & 0xFF, (y * 7) & 0xFF));
                // The third route to the same colour: Color(float) puts the truncated weight in
                // every channel, then the operators multiply, shift and add.
                const Color byOperators = a * Color(1.0f - w) + b * Color(w);
                // The counter goes up only when a result differs, because && stops before it
                // otherwise. The first five are printed and the rest only counted, which keeps a
                // broken mix from flooding the log.
                if ((got != want || got != byOperators) && ++mismatches <= 5)
                    ADD_FAILURE() << "t " << t << " a " << std::hex << a.argb << " b " << b.argb << ": " << got.argb
                                  << " want " << want.argb << " (operators " << byOperators.argb << ")";
            }
        }
    }
    EXPECT_EQ(mismatches, 0);
}

TEST(Rect, ConstructionAndCopy) {
    // The second vector is the right and bottom corner, not a size: bottom is 4 below, where a
    // height of 4 would have made it 6.
    TK::Rect r(V2(1, 2), V2(3, 4));
    EXPECT_EQ(r, TK::Rect(1, 2, 3, 4));
    TK::Rect s;
    EXPECT_EQ(s, TK::Rect(0, 0, 0, 0));
    s = r;
    EXPECT_EQ(s.left, 1);
    EXPECT_EQ(s.bottom, 4);
    s.set(5, 6, 7, 8);
    EXPECT_EQ(s, TK::Rect(5, 6, 7, 8));
}

TEST(MathUtils, ConstantsAndFloatFunctions) {
    // Exact comparison works here because multiplying a float by 2 or 0.5 changes only its
    // exponent.
    EXPECT_EQ(TK::TWO_PI, 3.1415927f * 2.0f);
    EXPECT_EQ(TK::HALF_PI, 3.1415927f * 0.5f);
    EXPECT_FLOAT_EQ(TK::DEG_TO_RAD * TK::RAD_TO_DEG, 1.0f);
    // Zero counts as positive, so signf never gives 0 for it.
    EXPECT_EQ(TK::signf(0.0f), 1.0f);
    EXPECT_EQ(TK::signf(-0.1f), -1.0f);
    EXPECT_EQ(TK::absf(-2.5f), 2.5f);
    EXPECT_FLOAT_EQ(TK::fmodFloat(7.5f, 2.0f), 1.5f);
    EXPECT_FLOAT_EQ(TK::atan2Float(1.0f, 1.0f), TK::PI / 4);
    // An argument past -1 is treated as -1; a plain acos would return NaN for it.
    EXPECT_EQ(TK::safeAcos(-1.5f), TK::PI);
    EXPECT_EQ(TK::safeAcos(1.0f), 0.0f);
    EXPECT_FLOAT_EQ(TK::safeAcos(0.0f), TK::HALF_PI);
}

TEST(MathUtils, UnwrapAnglePlacesAngleInTheReferenceTurn) {
    // The result lies in the same whole turn as the reference, counted from zero on the
    // reference's side, and is not simply the nearest equivalent angle. 14 lies in the third turn
    // (12.57 to 18.85), so 6 becomes 18.57 although 12.28 would be closer. For -0.2 the turn runs
    // from -6.28 to 0, so 3 becomes -3.28.
    struct Case {
        float reference, angle, want;
    } cases[] = {
        {7.0f, 0.5f, 0.5f + TK::TWO_PI},
        {0.2f, 0.5f, 0.5f},
        {-7.0f, -0.5f, -0.5f - TK::TWO_PI},
        {-0.2f, 3.0f, 3.0f - TK::TWO_PI},
        {0.2f, -3.0f, -3.0f + TK::TWO_PI},
        {14.0f, 6.0f, 6.0f + TK::TWO_PI * 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reference);
        EXPECT_NEAR(TK::unwrapAngle(c.reference, c.angle), c.want, 1e-5f);
    }
}

TEST(MathUtils, SolveBasis) {
    expectNear(TK::solveBasis(V2(1, 0), V2(0, 1), V2(3, -2)), V2(3, -2));
    // solveBasis finds the factors x and y for which u * x + v * y = p, so building p from 1.5 and
    // -0.5 must give those two back.
    const V2 u(2, 1), v(-1, 3), p = u * 1.5f + v * -0.5f;
    expectNear(TK::solveBasis(u, v, p), V2(1.5f, -0.5f));
    // Parallel axes: the determinant is replaced, the result stays finite.
    V2 r = TK::solveBasis(V2(1, 1), V2(2, 2), V2(1, 0));
    // Only finiteness is checked, since (1, 0) cannot be reached along two parallel axes and has
    // no exact answer.
    EXPECT_TRUE(std::isfinite(r.x) && std::isfinite(r.y));
}

TEST(Matrix3, RowVectorConventionAndProducts) {
    // Points are row vectors, so the translation sits in the third row, as the matrix with 5 and 6
    // there shows.
    const Matrix3 t = Matrix3::makeTranslation(10, 20);
    const Matrix3 s = Matrix3::makeScale(2, 3);
    expectNear(t.transformPoint(V2(0, 0)), V2(10, 20));
    expectNear(Matrix3(1, 2, 0, 3, 4, 0, 5, 6, 1).transformPoint(V2(0, 0)), V2(5, 6));
    // A * B applies A first.
    expectNear((s * t).transformPoint(V2(1, 1)), V2(12, 23));
    // The other order moves first: (1, 1) goes to (11, 21) and is then scaled to (22, 63), where
    // scaling first gave (12, 23).
    expectNear((t * s).transformPoint(V2(1, 1)), V2(22, 63));
    expectNear(s.multiply(t), s * t);
    expectNear(Matrix3::makeRotation(TK::HALF_PI).transformPoint(V2(1, 0)), V2(0, 1));
    expectNear(Matrix3::makeTranslation(V2(-1, 2)).getTranslation(), V2(-1, 2));

    // The last column is 0, 0, 1, so the determinant comes down to 2 * 3 - 1 * -1 = 7, which is
    // not zero and allows the inverse.
    const Matrix3 m(2, 1, 0, -1, 3, 0, 4, 5, 1);
    EXPECT_FLOAT_EQ(m.determinant(), 7.0f);
    expectNear(m * m.inverse(), Matrix3());
    expectNear(m.getRow0(), V2(2, 1));
    expectNear(m.getRow1(), V2(-1, 3));
    EXPECT_EQ(m.row(2)[1], 5.0f);
    // Starts with no element right, so identity has to write all nine.
    Matrix3 id(9, 9, 9, 9, 9, 9, 9, 9, 9);
    expectNear(id.identity(), Matrix3());
}

TEST(Matrix3, GetAngleAddsATurnBelowTheAxis) {
    EXPECT_NEAR(Matrix3::makeRotation(0.5f).getAngle(), 0.5f, 1e-6f);
    // Negative angles come back a turn higher: -0.5 reads as about 5.783.
    EXPECT_NEAR(Matrix3::makeRotation(-0.5f).getAngle(), TK::TWO_PI - 0.5f, 1e-5f);
    // Within the 0.001 band the turn is not added.
    EXPECT_NEAR(Matrix3::makeRotation(-0.0005f).getAngle(), -0.0005f, 1e-6f);
}

TEST(Matrix3, ComposeDecomposeRoundTrip) {
    const V2 pivot(5, 5), position(10, 20), scale(2, 3);
    const Matrix3 m = Matrix3::compose(position, 30.0f, scale, pivot, Matrix3());
    // Goes in as the previous angle in degrees and comes back as the found angle in radians, so 30
    // turns into 0.5236.
    float angle = 30.0f;
    V2 outPos, outScale;
    // Starts as zeros, so the identity expected below can only come from decompose writing it.
    Matrix3 extra(0, 0, 0, 0, 0, 0, 0, 0, 0);
    Matrix3::decompose(m, angle, outPos, outScale, pivot, extra);
    EXPECT_NEAR(angle, 0.5236f, 1e-4f);
    expectNear(outPos, position);
    expectNear(outScale, scale);
    expectNear(extra, Matrix3());
}

TEST(Matrix3, DecomposeRecomposesEveryCase) {
    // The second row (0.4, 1) has length sqrt(0.16 + 1) = sqrt(1.16). In the sheared case
    // decompose counts that length as part of the y scale, which is why its wanted scale is 0.5 *
    // sqrt(1.16) and not 0.5.
    const Matrix3 shear(1, 0, 0, 0.4f, 1, 0, 0, 0, 1);
    struct Case {
        const char* name;
        V2 position;
        float degrees;
        V2 scale, pivot;
        Matrix3 extra;
        // One matrix fits several pairs of angle and scale, and the previous angle decides which
        // is returned. In the rotation jump, 180 degrees with scale (2, 2) after a previous 0
        // comes back as a full turn with scale (-2, -2), which is the same matrix.
        float previousDegrees;
        float wantRadians;
        V2 wantScale;
    } cases[] = {
        {"plain", V2(3, 4), 45, V2(1, 1), V2(0, 0), Matrix3(), 45, 45 * TK::DEG_TO_RAD, V2(1, 1)},
        {"sheared", V2(-7, 2), 20, V2(1.5f, 0.5f), V2(2, 3), shear, 20, 20 * TK::DEG_TO_RAD,
         V2(1.5f, 0.5f * std::sqrt(1.16f))},
        {"mirrored in y, no jump", V2(10, 20), 30, V2(2, -3), V2(5, 5), Matrix3(), 30, 30 * TK::DEG_TO_RAD,
         V2(2, -3)},
        {"mirrored in x, jump", V2(0, 0), 0, V2(-1, 1), V2(0, 0), Matrix3(), 0, TK::PI + 3.1415925f, V2(-1, 1)},
        {"rotation jump", V2(1, 1), 180, V2(2, 2), V2(0, 0), Matrix3(), 0, TK::PI + 3.1415925f, V2(-2, -2)},
        {"previous angle a turn later", V2(0, 0), 10, V2(1, 1), V2(0, 0), Matrix3(), 370,
         370 * TK::DEG_TO_RAD, V2(1, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Matrix3 m = Matrix3::compose(c.position, c.degrees, c.scale, c.pivot, c.extra);
        // A copy, because decompose overwrites it with the result in radians.
        float angle = c.previousDegrees;
        V2 pos, scale;
        Matrix3 extra;
        Matrix3::decompose(m, angle, pos, scale, c.pivot, extra);
        EXPECT_NEAR(angle, c.wantRadians, 1e-4f);
        expectNear(scale, c.wantScale);
        expectNear(pos, c.position);
        // compose takes degrees while decompose returned radians, hence the conversion. Where the
        // angle and scale differ from those put in, this shows that they still describe the same
        // matrix.
        const Matrix3 again = Matrix3::compose(pos, angle * TK::RAD_TO_DEG, scale, c.pivot, extra);
        // The wider tolerance allows for rounding gathered over two compositions and one
        // decomposition.
        expectNear(again, m, 1e-3f);
    }
}

TEST(Transform2D, DefaultsCopyAndImage) {
    TK::Transform2D t;
    expectNear(t.position, V2(0, 0));
    expectNear(t.scale, V2(1, 1));
    EXPECT_EQ(t.angle, 0.0f);
    EXPECT_EQ(t.hasMatrix, 0);
    expectNear(t.matrix, Matrix3());
    // The fields checked on the copy get values unlike their defaults, so one missed by the
    // assignment would show.
    t.position = V2(1, 2);
    t.angle = 90;
    t.hasMatrix = 1;
    t.matrix = Matrix3::makeScale(2, 2);
    TK::Transform2D copy;
    copy = t;
    EXPECT_EQ(copy.position, t.position);
    EXPECT_EQ(copy.angle, 90.0f);
    EXPECT_EQ(copy.hasMatrix, 1);
    EXPECT_EQ(copy.matrix, t.matrix);
    // Pins the size, of which the nine matrix floats take 36 bytes, so a member added or widened
    // fails here.
    EXPECT_EQ(sizeof(TK::Transform2D), 60u);
}

#include <ctime>

#include "StdTime.h"

TEST(StdTime, SystemClockOrAReplacement) {
    // Read before stdTimeNow so that it is a lower bound; the five seconds above it allow for a
    // slow run.
    const int64_t before = static_cast<int64_t>(std::time(nullptr));
    const int64_t now = TK::stdTimeNow();
    EXPECT_GE(now, before);
    EXPECT_LE(now, before + 5);
    // This value is beyond the signed 32-bit range, so it also shows that the time is carried in
    // 64 bits.
    TK::setTimeSource([]() -> int64_t { return 4102444800; });  // 2100-01-01
    EXPECT_EQ(TK::stdTimeNow(), 4102444800);
    // Null brings the system clock back; otherwise later tests in the same process would go on
    // seeing the replacement.
    TK::setTimeSource(nullptr);
    EXPECT_LE(TK::stdTimeNow() - before, 5);
}
