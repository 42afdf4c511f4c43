/*
 * Provides the scalar and vector helpers behind the 2-D maths, including angle unwrapping and
 * solving for basis coefficients.
 */
#include "MathUtils.h"

#include <cmath>

namespace TK {

float absf(float x) { return std::fabs(x); }

float signf(float x) { return x >= 0.0f ? 1.0f : -1.0f; }

float atan2Float(float y, float x) { return std::atan2(y, x); }

float fmodFloat(float x, float y) { return std::fmod(x, y); }

float lerpFloat(float a, float b, float t) { return a * (1.0f - t) + b * t; }

Vector2<float> lerpVector2(const Vector2<float>& a, const Vector2<float>& b, float t) {
    return a * (1.0f - t) + b * t;
}

float unwrapAngle(float reference, float angle) {
    // The remainder keeps the reference's sign. For reference 7 and angle -1, r is 0.717, the
    // angle becomes 5.283 and the result is 11.566.
    float r = signf(reference) * fmodFloat(absf(reference), TWO_PI);
    if (signf(angle) < 0.0f && signf(r) > 0.0f)
        angle += TWO_PI;
    else if (signf(angle) > 0.0f && signf(r) < 0.0f)
        angle -= TWO_PI;
    return reference - r + angle;
}

Vector2<float> solveBasis(const Vector2<float>& u, const Vector2<float>& v, const Vector2<float>& p) {
    float d1 = u.y * v.x - v.y * u.x;
    float d2 = v.y * u.x - v.x * u.y;
    // Parallel vectors would otherwise divide by zero; the coefficients are then finite but not
    // exact.
    if (absf(d1) < 0.00001f)
        d1 = 0.00001f;
    if (absf(d2) < 0.00001f)
        d2 = 0.00001f;
    float s = (p.y * v.x - v.y * p.x) / d1;
    float t = (p.y * u.x - u.y * p.x) / d2;
    return Vector2<float>(s, t);
}

float safeAcos(float v) {
    // Rounding can push a cosine just past 1, where std::acos gives NaN.
    if (v <= -1.0f)
        return PI;
    if (v >= 1.0f)
        return 0.0f;
    return std::acos(v);
}

}  // namespace TK
