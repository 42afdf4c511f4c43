/*
 * Implements affine 2-D transforms for row vectors, so products read left to right in the order
 * they are applied. compose chains the factory matrices around a pivot; decompose takes such a
 * product apart again with inverse, getAngle and unwrapAngle.
 */
#include "Matrix3.h"

#include <cmath>

#include "MathUtils.h"

namespace TK {

Matrix3& Matrix3::identity() {
    set(1, 0, 0, 0, 1, 0, 0, 0, 1);
    return *this;
}

void Matrix3::set(float m0, float m1, float m2, float m3, float m4, float m5, float m6, float m7, float m8) {
    m[0] = m0;
    m[1] = m1;
    m[2] = m2;
    m[3] = m3;
    m[4] = m4;
    m[5] = m5;
    m[6] = m6;
    m[7] = m7;
    m[8] = m8;
}

float Matrix3::determinant() const {
    return m[0] * (m[4] * m[8] - m[5] * m[7]) - m[1] * (m[3] * m[8] - m[5] * m[6]) +
           m[2] * (m[3] * m[7] - m[4] * m[6]);
}

Matrix3 Matrix3::inverse() const {
    // A zero determinant makes the entries infinite or NaN, so callers need an invertible matrix.
    const float d = determinant();
    Matrix3 r(m[4] * m[8] - m[5] * m[7], m[2] * m[7] - m[1] * m[8], m[1] * m[5] - m[2] * m[4],
              m[5] * m[6] - m[3] * m[8], m[0] * m[8] - m[2] * m[6], m[2] * m[3] - m[0] * m[5],
              m[3] * m[7] - m[4] * m[6], m[1] * m[6] - m[0] * m[7], m[0] * m[4] - m[1] * m[3]);
    for (float& v : r.m)
        v /= d;
    return r;
}

Matrix3 Matrix3::multiply(const Matrix3& o) const {
    Matrix3 r;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            r.m[i * 3 + j] = m[i * 3] * o.m[j] + m[i * 3 + 1] * o.m[3 + j] + m[i * 3 + 2] * o.m[6 + j];
    return r;
}

Vector2<float> Matrix3::transformPoint(const Vector2<float>& p) const {
    // The third column is ignored, which is right only while it stays (0, 0, 1).
    return Vector2<float>(m[0] * p.x + m[3] * p.y + m[6], m[1] * p.x + m[4] * p.y + m[7]);
}

float Matrix3::getAngle() const {
    float a = atan2Float(m[1], m[0]);
    // Moves negative angles up by a full turn, while the tolerance leaves rounding noise just
    // below zero near zero.
    if (m[1] < -0.001f)
        a += TWO_PI;
    return a;
}

bool Matrix3::operator==(const Matrix3& o) const {
    // Compares exactly, with no tolerance, so results that differ by rounding are unequal.
    for (int i = 0; i < 9; ++i)
        if (m[i] != o.m[i])
            return false;
    return true;
}

Matrix3 Matrix3::makeScale(float sx, float sy) { return Matrix3(sx, 0, 0, 0, sy, 0, 0, 0, 1); }

Matrix3 Matrix3::makeRotation(float a) {
    const float c = std::cos(a);
    const float s = std::sin(a);
    return Matrix3(c, s, 0, -s, c, 0, 0, 0, 1);
}

Matrix3 Matrix3::makeTranslation(float x, float y) { return Matrix3(1, 0, 0, 0, 1, 0, x, y, 1); }

Matrix3 Matrix3::makeTranslation(const Vector2<float>& v) { return makeTranslation(v.x, v.y); }

Matrix3 Matrix3::compose(const Vector2<float>& position, float degrees, const Vector2<float>& scale,
                         const Vector2<float>& pivot, const Matrix3& extra) {
    // With an identity extra, pivot (10, 0), scale 2, 90 degrees and position (5, 5), the pivot
    // lands on (15, 5) and the point (11, 0) on (15, 7).
    return makeTranslation(-pivot) * makeScale(scale.x, scale.y) * extra * makeRotation(degrees * DEG_TO_RAD) *
           makeTranslation(position + pivot);
}

void Matrix3::decompose(const Matrix3& mat, float& angle, Vector2<float>& position, Vector2<float>& scale,
                        const Vector2<float>& pivot, Matrix3& extra) {
    const float previous = angle * DEG_TO_RAD;
    float a = unwrapAngle(previous, mat.getAngle());

    Matrix3 linear = mat;
    linear.m[6] = 0;
    linear.m[7] = 0;
    linear.m[8] = 1;
    const Matrix3 about = makeTranslation(-pivot) * linear * makeTranslation(pivot);
    // Undoing the linear part about the pivot leaves a pure translation, which is the position
    // given to compose.
    position = (about.inverse() * mat).getTranslation();

    // Removes the rotation and final translation, leaving scale times extra.
    extra = makeTranslation(pivot) * mat * (makeRotation(a) * makeTranslation(position + pivot)).inverse();

    // Row lengths carry no sign, so mirroring and half turns are settled below. A zero-length row
    // would make the divisions fail.
    scale.set(extra.getRow0().length(), extra.getRow1().length());
    extra.m[0] /= scale.x;
    extra.m[1] /= scale.x;
    extra.m[3] /= scale.y;
    extra.m[4] /= scale.y;

    const bool mirrored = mat.m[0] * mat.m[4] - mat.m[1] * mat.m[3] < 0.0f;
    const bool jump = absf(previous - a) > 1.0f;
    if (mirrored) {
        if (jump) {
            a -= signf(previous - a) * 3.1415925f;
            scale.x = -scale.x;
        } else {
            scale.y = -scale.y;
        }
        extra.m[3] = -extra.m[3];
        extra.m[4] = -extra.m[4];
    } else if (jump) {
        // A half turn negates both axes, so negating both scales keeps the product the same.
        a -= signf(previous - a) * 3.1415925f;
        scale.x = -scale.x;
        scale.y = -scale.y;
    }
    angle = a;
}

}  // namespace TK
