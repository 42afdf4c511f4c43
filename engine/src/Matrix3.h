#pragma once
// 3 x 3 float matrix used with row vectors: (x, y, 1) times the matrix. Row-major:
// rows (m0 m1 m2), (m3 m4 m5), (m6 m7 m8); the translation is (m6, m7). A * B applies A first.
#include "Vector2.h"

namespace TK {

struct Matrix3 {
    float m[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};

    Matrix3() = default;
    Matrix3(float m0, float m1, float m2, float m3, float m4, float m5, float m6, float m7, float m8) {
        set(m0, m1, m2, m3, m4, m5, m6, m7, m8);
    }

    Matrix3& identity();
    void set(float m0, float m1, float m2, float m3, float m4, float m5, float m6, float m7, float m8);

    float* row(int index) { return m + index * 3; }
    const float* row(int index) const { return m + index * 3; }
    float& operator[](int index) { return m[index]; }
    float operator[](int index) const { return m[index]; }

    Vector2<float> getTranslation() const { return Vector2<float>(m[6], m[7]); }
    Vector2<float> getRow0() const { return Vector2<float>(m[0], m[1]); }
    Vector2<float> getRow1() const { return Vector2<float>(m[3], m[4]); }

    float determinant() const;
    // Adjugate divided by the determinant (a zero determinant is not tested for).
    Matrix3 inverse() const;
    // this * other.
    Matrix3 multiply(const Matrix3& other) const;
    Matrix3 operator*(const Matrix3& other) const { return multiply(other); }
    Vector2<float> transformPoint(const Vector2<float>& p) const;
    // atan2(m1, m0), plus 2 pi when m1 < -0.001.
    float getAngle() const;

    bool operator==(const Matrix3& o) const;
    bool operator!=(const Matrix3& o) const { return !(*this == o); }

    static Matrix3 makeScale(float sx, float sy);
    static Matrix3 makeRotation(float radians);
    static Matrix3 makeTranslation(float x, float y);
    static Matrix3 makeTranslation(const Vector2<float>& v);

    // T(-pivot) * S(scale) * extra * R(degrees) * T(position + pivot).
    static Matrix3 compose(const Vector2<float>& position, float degrees, const Vector2<float>& scale,
                           const Vector2<float>& pivot, const Matrix3& extra);
    // Recovers the parameters of compose from m. `angle` is read in degrees (the previous angle,
    // which picks the turn) and written back in radians.
    static void decompose(const Matrix3& m, float& angle, Vector2<float>& position, Vector2<float>& scale,
                          const Vector2<float>& pivot, Matrix3& extra);
};

}  // namespace TK
