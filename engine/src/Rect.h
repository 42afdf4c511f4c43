/*
 * Holds a rectangle as four float edges, not as a position and size. Neither the constructors nor
 * set() reorder the edges, so a caller passing right below left keeps it that way.
 */
#pragma once
#include "Vector2.h"

namespace TK {

// Top-left corner (left, top) followed by the bottom-right corner (right, bottom).
struct Rect {
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;

    Rect() = default;
    Rect(float l, float t, float r, float b) : left(l), top(t), right(r), bottom(b) {}
    Rect(const Vector2<float>& topLeft, const Vector2<float>& bottomRight)
        : left(topLeft.x), top(topLeft.y), right(bottomRight.x), bottom(bottomRight.y) {}

    void set(float l, float t, float r, float b) {
        left = l;
        top = t;
        right = r;
        bottom = b;
    }

    // Exact comparison without tolerance: a rounding difference in one edge makes two rectangles
    // unequal.
    bool operator==(const Rect& o) const {
        return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
    }
    bool operator!=(const Rect& o) const { return !(*this == o); }
};

}  // namespace TK
