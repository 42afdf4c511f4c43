#pragma once
// Angle constants and the small float functions of the 2-D maths.
#include "Vector2.h"

namespace TK {

inline constexpr float PI = 3.1415927f;
inline const float TWO_PI = PI * 2.0f;
inline const float HALF_PI = PI * 0.5f;
inline const float DEG_TO_RAD = PI / 180.0f;
inline const float RAD_TO_DEG = 180.0f / PI;

float absf(float x);
// 1 for x >= 0, else -1.
float signf(float x);
float atan2Float(float y, float x);
float fmodFloat(float x, float y);
float lerpFloat(float a, float b, float t);
Vector2<float> lerpVector2(const Vector2<float>& a, const Vector2<float>& b, float t);

// Places `angle` (radians) in the same turn as `reference` (radians).
float unwrapAngle(float reference, float angle);

// The coefficients (s, t) with p = s*u + t*v (Cramer's rule; near-zero determinants are
// replaced by 0.00001).
Vector2<float> solveBasis(const Vector2<float>& u, const Vector2<float>& v, const Vector2<float>& p);

// acos of v, with pi for v <= -1 and 0 for v >= 1.
float safeAcos(float v);

}  // namespace TK
