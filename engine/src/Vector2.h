/*
 * Plain value type for 2-D arithmetic, computed in the component type T. The binary operators
 * return new vectors, while the compound ones, normalize() and rotateAround() change the object
 * and return it for chaining. getRotated() runs the in-place rotation on a copy.
 */
#pragma once
// Two-component vector. Angles are in degrees.
#include <cmath>

#include "Point.h"

namespace TK {

// Holds just the two components and has no virtual functions; the 60-byte size check of
// Transform2D depends on this.
template <class T>
struct Vector2 {
    T x = T();
    T y = T();

    Vector2() = default;
    Vector2(T px, T py) : x(px), y(py) {}

    void set(T px, T py) {
        x = px;
        y = py;
    }

    Vector2 operator+(const Vector2& o) const { return Vector2(x + o.x, y + o.y); }
    Vector2 operator-(const Vector2& o) const { return Vector2(x - o.x, y - o.y); }
    Vector2 operator-() const { return Vector2(-x, -y); }
    Vector2 operator*(T s) const { return Vector2(x * s, y * s); }
    // Component by component: (2, 3) * (4, 5) is (8, 15), whereas dot() gives 23.
    Vector2 operator*(const Vector2& o) const { return Vector2(x * o.x, y * o.y); }
    Vector2 operator/(T s) const { return Vector2(x / s, y / s); }
    Vector2 operator/(const Vector2& o) const { return Vector2(x / o.x, y / o.y); }

    Vector2& operator+=(const Vector2& o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    Vector2& operator-=(const Vector2& o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    Vector2& operator*=(T s) {
        x *= s;
        y *= s;
        return *this;
    }
    Vector2& operator*=(const Vector2& o) {
        x *= o.x;
        y *= o.y;
        return *this;
    }
    // The divisor is passed by value, so v /= v.x still divides y by the old x.
    Vector2& operator/=(T s) {
        x /= s;
        y /= s;
        return *this;
    }

    // Exact comparison without a tolerance; a NaN component makes a vector unequal even to itself.
    bool operator==(const Vector2& o) const { return x == o.x && y == o.y; }
    bool operator!=(const Vector2& o) const { return !(*this == o); }

    T dot(const Vector2& o) const { return x * o.x + y * o.y; }
    T length() const { return static_cast<T>(std::sqrt(x * x + y * y)); }
    T distance(const Vector2& o) const { return (*this - o).length(); }

    // Divides by the length when it is above 0; a zero vector stays as it is.
    Vector2& normalize() {
        // Taken once before x changes, since both divisions need the original length: (3, 4) has
        // length 5 and becomes (0.6, 0.8).
        T len = length();
        if (len > T()) {
            x /= len;
            y /= len;
        }
        return *this;
    }

    // Turns the vector in place about the pivot by `degrees`.
    Vector2& rotateAround(float degrees, T pivotX, T pivotY) {
        const float a = degrees * (3.1415927f / 180.0f);
        const float c = std::cos(a);
        const float s = std::sin(a);
        // Both distances are saved before x is overwritten, because the new y needs the old x.
        // Turning (2, 0) by 90 degrees about (1, 0) gives dx = 1, dy = 0 and, up to rounding, the
        // result (1, 1).
        const float dx = static_cast<float>(x - pivotX);
        const float dy = static_cast<float>(y - pivotY);
        x = static_cast<T>(c * dx - s * dy) + pivotX;
        y = static_cast<T>(s * dx + c * dy) + pivotY;
        return *this;
    }
    Vector2& rotateAround(float degrees, const Vector2& pivot) { return rotateAround(degrees, pivot.x, pivot.y); }

    // A copy turned about the pivot by `degrees`.
    Vector2 getRotated(float degrees, const Vector2& pivot = Vector2()) const {
        Vector2 r(*this);
        r.rotateAround(degrees, pivot);
        return r;
    }

    // Both components truncated toward zero.
    Point toPoint() const { return Point(static_cast<int32_t>(x), static_cast<int32_t>(y)); }
};

// T is deduced from both operands, so the scalar's type must match exactly: 2.0f * v compiles for
// a float vector, 2 * v does not.
template <class T>
inline Vector2<T> operator*(T s, const Vector2<T>& v) {
    return v * s;
}

}  // namespace TK
